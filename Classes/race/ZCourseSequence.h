// The courses in play order, and which of them are open: the first always, every later one when every
// level of the course just before it has been passed. Stores nothing: each sequence makes its course
// objects anew, so it sees the progress stored at the moment it is made.
#pragma once

#include <cstddef>
#include <vector>

class ZAbstractCourse;

class ZCourseSequence {
public:
    ZCourseSequence();
    // Destroys the courses, except the one handed to a race.
    virtual ~ZCourseSequence();
    ZCourseSequence(const ZCourseSequence&) = delete;
    ZCourseSequence& operator=(const ZCourseSequence&) = delete;

    // A copy of the list; the courses stay owned by the sequence.
    std::vector<ZAbstractCourse*> getCourses() const { return m_courses; }
    // The course that a race has taken over, which the destructor must leave alive.
    void setCourseToKeepAlive(ZAbstractCourse* course) { m_courseToKeepAlive = course; }
    // The course that passing every level of `course` opens (matched by name), or null.
    ZAbstractCourse* newCourseEnabled(const ZAbstractCourse* course) const;

    // Position `index` (from 0) is open: the first always, a later one when every level of the
    // course before it is passed.
    bool isCourseOpen(size_t index) const;
    // Open, and not only announced.
    bool isCoursePlayable(size_t index) const;

private:
    std::vector<ZAbstractCourse*> m_courses;
    ZAbstractCourse* m_courseToKeepAlive = nullptr;
};
