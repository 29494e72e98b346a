#include "ZCourseSequence.h"

#include <cstring>

#include "ZAbstractCourse.h"
#include "ZCourseRegistry.h"
#include "ZRaceLevel.h"

ZCourseSequence::ZCourseSequence() {
    for (const std::string& name : ZCourseRegistry::courseNames()) {
        m_courses.push_back(ZCourseRegistry::makeCourse(name));
    }
}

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
        if (std::strcmp(m_courses[i]->getCourseName(), course->getCourseName()) == 0 &&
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
