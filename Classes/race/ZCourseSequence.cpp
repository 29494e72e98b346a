/*
 * Builds the course objects, decides which of them are open and turns them into dialog buttons.
 * The list holds the shipped courses first and the players' courses after them, with
 * m_shippedCount marking the border. The opening rule, the search for a newly opened course and
 * the name written on a card all depend on that border. Maps that gave no record stay outside the
 * list and only come back as disabled buttons at the end of the play dialog.
 */
#include "race/ZCourseSequence.h"

#include <cstring>
#include <filesystem>
#include <utility>

#include "engine/ColorLayer.h"
#include "engine/Label.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "race/ZAbstractCourse.h"
#include "race/ZCourseFile.h"
#include "race/ZCourseRegistry.h"
#include "race/ZRaceLevel.h"
#include "race/ZRecordCourse.h"
#include "ui/ZFonts.h"

ZCourseSequence::ZCourseSequence() {
    for (const std::string& name : ZCourseRegistry::courseNames()) {
        m_courses.push_back(ZCourseRegistry::makeCourse(name));
    }
    // Taken before the players' courses are appended, so it is also the index of the first of
    // them: with 5 shipped courses, 0 to 4 are shipped and 5 is a player's.
    m_shippedCount = m_courses.size();
    for (ZCourseRegistry::PlayerCourse& course : ZCourseRegistry::playerCourses()) {
        if (course.record) {
            m_courses.push_back(new ZRecordCourse(*course.record));
        } else {
            // Moving out of the element is fine because the list is a temporary that ends with
            // this loop.
            m_refused.push_back(std::move(course));
        }
    }
}

// All courses given here count as shipped, so each must be opened by the one before it and none
// gets its name written on its card. The size is read from the member, which works because
// m_courses is declared before m_shippedCount and so is filled first.
ZCourseSequence::ZCourseSequence(std::vector<ZAbstractCourse*> courses)
    : m_courses(std::move(courses)), m_shippedCount(m_courses.size()) {}

ZCourseSequence::~ZCourseSequence() {
    while (!m_courses.empty()) {
        ZAbstractCourse* course = m_courses.back();
        m_courses.pop_back();
        // The course handed to a race leaves the list undeleted; whoever took it over has to
        // delete it.
        if (course != m_courseToKeepAlive) {
            delete course;
        }
    }
}

// Compares storage names, not pointers, so `course` may be an object from another sequence. Its
// own levels decide the result, not those of the object in this list.
ZAbstractCourse* ZCourseSequence::newCourseEnabled(const ZAbstractCourse* course) const {
    if (!course->getRaceLevel()->areAllLevelsPassed()) {
        return nullptr;
    }
    ZAbstractCourse* opened = nullptr;
    // Stops one short of the last shipped course, which therefore opens nothing, and never reaches
    // a player's course. Writing i + 1 on the left also keeps a count of 0 from wrapping below
    // zero.
    for (size_t i = 0; i + 1 < m_shippedCount; ++i) {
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
    // The order of the tests matters: index 0 is accepted before index - 1 is computed, and a
    // player's course before its neighbour is asked.
    return index == 0 || index >= m_shippedCount ||
           m_courses[index - 1]->getRaceLevel()->areAllLevelsPassed();
}

bool ZCourseSequence::isCoursePlayable(size_t index) const {
    // isCourseOpen() comes first because it rejects an index past the end before the list is read.
    return isCourseOpen(index) && m_courses[index]->getCourseStatus() == COURSE_AVAILABLE;
}

namespace {

constexpr eng::Color4B kProblemPanel{10, 25, 45, 225};

// The card of a course, pressed and disabled alike shown darkened.
eng::MenuItemImage* card(const std::string& frame, const std::string& selectedFrame) {
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::instance();
    eng::MenuItemImage* item = eng::MenuItemImage::create();
    item->setNormalSpriteFrame(frames.spriteFrameByName(frame));
    item->setSelectedSpriteFrame(frames.spriteFrameByName(selectedFrame));
    item->setDisabledSpriteFrame(frames.spriteFrameByName(selectedFrame));
    return item;
}

// The course's name written on the band at the bottom of its card, on one line.
void writeName(eng::MenuItemImage* item, const std::string& name) {
    const eng::Size card = item->getContentSize();
    eng::Label* label = eng::Label::create(name, ZFonts::messageFontName(), card.height / 7.f);
    const float room = card.width * 0.84f;
    // Only shrinks, never enlarges: on a card 200 wide the room is 168, so a label 210 wide is
    // scaled by 0.8, while a short name keeps its size.
    if (label->getContentSize().width > room) {
        label->setScale(room / label->getContentSize().width);
    }
    label->setPosition(card.width / 2, card.height * 0.11f);
    item->addChild(label);
}

// Why the course cannot be raced, over the picture of its card on a dark panel.
void writeProblem(eng::MenuItemImage* item, const std::string& problem) {
    const eng::Size card = item->getContentSize();
    // Together with the offset below, the panel covers the card from 25% to 89% of its height,
    // which leaves the name band at the bottom free.
    const eng::Size panel(card.width * 0.86f, card.height * 0.64f);
    eng::ColorLayer* backing = eng::ColorLayer::create(kProblemPanel, panel.width, panel.height);
    backing->setPosition((card.width - panel.width) / 2, card.height * 0.25f);
    item->addChild(backing);
    eng::Label* label = eng::Label::create(problem, ZFonts::messageFontName(), card.height / 15.f,
                                           eng::Size(panel.width * 0.94f, panel.height * 0.94f),
                                           eng::TextHAlignment::Center, eng::TextVAlignment::Center);
    // The middle of the panel: its lower edge plus half its height.
    label->setPosition(card.width / 2, card.height * 0.25f + panel.height / 2);
    item->addChild(label);
}

}  // namespace

// Does not check `index`, which must be below m_courses.size().
eng::MenuItemImage* ZCourseSequence::courseButton(size_t index) const {
    const ZAbstractCourse* course = m_courses[index];
    eng::MenuItemImage* item =
        card(course->courseImageNameForButton(), course->courseImageNameForSelectedButton());
    if (index >= m_shippedCount) {
        writeName(item, course->getCourseName());
    }
    return item;
}

eng::MenuItemImage* ZCourseSequence::refusedCourseButton(const ZCourseRegistry::PlayerCourse& course) {
    eng::MenuItemImage* item = card(ZCourseFile::kButton, ZCourseFile::kSelectedButton);
    item->setEnabled(false);
    // A refused course has no record to take a name from, so the file name without folder and
    // extension stands in: "courses/bay.tmx" gives "bay".
    writeName(item, std::filesystem::path(course.file).stem().string());
    writeProblem(item, course.problem);
    return item;
}

// Button i belongs to m_courses[i], since no course is skipped; the refused ones come after, from
// m_courses.size() on.
std::vector<eng::MenuItemImage*> ZCourseSequence::prepareMenuItemsToSelectCourseToPlay() const {
    std::vector<eng::MenuItemImage*> items;
    for (size_t i = 0; i < m_courses.size(); ++i) {
        eng::MenuItemImage* item = courseButton(i);
        if (!isCourseOpen(i)) {
            item->setEnabled(false);
        }
        // Tested apart from being open, so an announced course stays disabled even when the course
        // before it has been passed.
        if (m_courses[i]->getCourseStatus() == COURSE_COMING_SOON) {
            item->setEnabled(false);
            eng::Sprite* overlay = eng::Sprite::createWithSpriteFrameName("ComingSoon.png");
            overlay->setAnchorPoint(eng::Vec2(0, 0));
            overlay->setPosition(0, 0);
            item->addChild(overlay);
        }
        items.push_back(item);
    }
    for (const ZCourseRegistry::PlayerCourse& course : m_refused) {
        items.push_back(refusedCourseButton(course));
    }
    return items;
}

std::vector<eng::MenuItemImage*> ZCourseSequence::prepareMenuItemsToSelectCourseToViewBestScores() const {
    std::vector<eng::MenuItemImage*> items;
    for (size_t i = 0; i < m_courses.size(); ++i) {
        // Skipping announced courses shifts the positions: if course 2 is only announced, button 2
        // shows course 3. Whether the course is open is not asked.
        if (m_courses[i]->getCourseStatus() == COURSE_AVAILABLE) {
            items.push_back(courseButton(i));
        }
    }
    return items;
}
