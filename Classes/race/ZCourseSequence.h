// The courses in play order, and which of them are open: the first always, every later one when every
// level of the course just before it has been passed. Stores nothing: each sequence makes its course
// objects anew, so it sees the progress stored at the moment it is made. It also makes the course
// buttons of the dialogs, from the frames of "CourseButtons.plist" and "CommonGraphics.plist" (which the
// scenes load).
#pragma once

#include <cstddef>
#include <vector>

class ZAbstractCourse;

namespace eng {
class MenuItemImage;
}

class ZCourseSequence {
public:
    // The registry's courses, in play order.
    ZCourseSequence();
    // These courses in this order; takes ownership.
    explicit ZCourseSequence(std::vector<ZAbstractCourse*> courses);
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

    // One button per course in play order; not playable ones are disabled, and announced ones carry
    // the "ComingSoon.png" overlay. Autoreleased: add them to a menu in this frame.
    std::vector<eng::MenuItemImage*> prepareMenuItemsToSelectCourseToPlay() const;
    // One enabled button per course that can be played once open, in play order.
    std::vector<eng::MenuItemImage*> prepareMenuItemsToSelectCourseToViewBestScores() const;

private:
    static eng::MenuItemImage* courseButton(const ZAbstractCourse* course);

    std::vector<ZAbstractCourse*> m_courses;
    ZAbstractCourse* m_courseToKeepAlive = nullptr;
};
