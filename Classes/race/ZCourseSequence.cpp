#include "race/ZCourseSequence.h"

#include <cstring>
#include <utility>

#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "race/ZAbstractCourse.h"
#include "race/ZCourseRegistry.h"
#include "race/ZRaceLevel.h"

ZCourseSequence::ZCourseSequence() {
    for (const std::string& name : ZCourseRegistry::courseNames()) {
        m_courses.push_back(ZCourseRegistry::makeCourse(name));
    }
}

ZCourseSequence::ZCourseSequence(std::vector<ZAbstractCourse*> courses) : m_courses(std::move(courses)) {}

ZCourseSequence::~ZCourseSequence() {
    while (!m_courses.empty()) {
        ZAbstractCourse* course = m_courses.back();
        m_courses.pop_back();
        if (course != m_courseToKeepAlive) {
            delete course;
        }
    }
}

ZAbstractCourse* ZCourseSequence::newCourseEnabled(const ZAbstractCourse* course) const {
    if (!course->getRaceLevel()->areAllLevelsPassed()) {
        return nullptr;
    }
    ZAbstractCourse* opened = nullptr;
    for (size_t i = 0; i + 1 < m_courses.size(); ++i) {
        ZAbstractCourse* next = m_courses[i + 1];
        if (std::strcmp(m_courses[i]->storageName(), course->storageName()) == 0 &&
            next->getCourseStatus() == COURSE_AVAILABLE) {
            opened = next;
        }
    }
    return opened;
}

bool ZCourseSequence::isCourseOpen(size_t index) const {
    if (index >= m_courses.size()) {
        return false;
    }
    return index == 0 || m_courses[index - 1]->getRaceLevel()->areAllLevelsPassed();
}

bool ZCourseSequence::isCoursePlayable(size_t index) const {
    return isCourseOpen(index) && m_courses[index]->getCourseStatus() == COURSE_AVAILABLE;
}

eng::MenuItemImage* ZCourseSequence::courseButton(const ZAbstractCourse* course) {
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::instance();
    eng::MenuItemImage* item = eng::MenuItemImage::create();
    item->setNormalSpriteFrame(frames.spriteFrameByName(course->courseImageNameForButton()));
    item->setSelectedSpriteFrame(frames.spriteFrameByName(course->courseImageNameForSelectedButton()));
    item->setDisabledSpriteFrame(frames.spriteFrameByName(course->courseImageNameForSelectedButton()));
    return item;
}

std::vector<eng::MenuItemImage*> ZCourseSequence::prepareMenuItemsToSelectCourseToPlay() const {
    std::vector<eng::MenuItemImage*> items;
    for (size_t i = 0; i < m_courses.size(); ++i) {
        eng::MenuItemImage* item = courseButton(m_courses[i]);
        if (!isCourseOpen(i)) {
            item->setEnabled(false);
        }
        if (m_courses[i]->getCourseStatus() == COURSE_COMING_SOON) {
            item->setEnabled(false);
            eng::Sprite* overlay = eng::Sprite::createWithSpriteFrameName("ComingSoon.png");
            overlay->setAnchorPoint(eng::Vec2(0, 0));
            overlay->setPosition(0, 0);
            item->addChild(overlay);
        }
        items.push_back(item);
    }
    return items;
}

std::vector<eng::MenuItemImage*> ZCourseSequence::prepareMenuItemsToSelectCourseToViewBestScores() const {
    std::vector<eng::MenuItemImage*> items;
    for (const ZAbstractCourse* course : m_courses) {
        if (course->getCourseStatus() == COURSE_AVAILABLE) {
            items.push_back(courseButton(course));
        }
    }
    return items;
}
