// The courses in play order, and which of them are open: the first always, every later one when every
// level of the course just before it has been passed. Stores nothing: each sequence makes its course
// objects anew, so it sees the progress stored at the moment it is made. It also makes the course
// buttons of the dialogs, from the frames of "CourseButtons.plist" and "CommonGraphics.plist" (which the
// scenes load).
#pragma once

#include <cstddef>
#include <vector>

#include "race/ZCourseRegistry.h"

class ZAbstractCourse;

namespace eng {
class MenuItemImage;
}

class ZCourseSequence {
public:
    // The registry's courses in play order, then the players' courses of the data folder, which are
    // always open; a player's course that cannot be raced is kept apart with its first problem.
    ZCourseSequence();
    // These courses in this order, each opened by the one before it; takes ownership.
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

    // How many of the courses, the first ones, are the game's own; the players' courses follow.
    size_t shippedCourseCount() const { return m_shippedCount; }
    // The players' courses that cannot be raced, with their first problem.
    const std::vector<ZCourseRegistry::PlayerCourse>& refusedCourses() const { return m_refused; }

    // Position `index` (from 0) is open: the first always, a player's course always, another when
    // every level of the course before it is passed.
    bool isCourseOpen(size_t index) const;
    // Open, and not only announced.
    bool isCoursePlayable(size_t index) const;

    // One button per course in play order; not playable ones are disabled, and announced ones carry
    // the "ComingSoon.png" overlay; a player's course carries its name. Then a disabled button for
    // each refused course, with its name and first problem. Autoreleased: add them to a menu in this
    // frame.
    std::vector<eng::MenuItemImage*> prepareMenuItemsToSelectCourseToPlay() const;
    // One enabled button per course that can be played once open, in play order.
    std::vector<eng::MenuItemImage*> prepareMenuItemsToSelectCourseToViewBestScores() const;

private:
    eng::MenuItemImage* courseButton(size_t index) const;
    static eng::MenuItemImage* refusedCourseButton(const ZCourseRegistry::PlayerCourse& course);

    std::vector<ZAbstractCourse*> m_courses;
    size_t m_shippedCount = 0;
    std::vector<ZCourseRegistry::PlayerCourse> m_refused;
    ZAbstractCourse* m_courseToKeepAlive = nullptr;
};
