// The course buttons of a course choice, centred on the node's position: all in one row while they are
// at most four of one kind, otherwise four a page with an arrow either side that turns the pages, so
// that any number of courses can be chosen. The buttons from `sectionStart` on (the players' courses)
// begin a page of their own, under the heading "Your courses". The page first shown is the one that
// holds the last enabled button of the game's own courses (the course opened last). The arrows use the
// "BackButton.png" frames of the common graphics sheet.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/Node.h"

namespace eng {
class Label;
class Menu;
class MenuItemImage;
}  // namespace eng

class ZCourseButtonPages : public eng::Node {
public:
    static constexpr size_t kButtonsPerPage = 4;
    static constexpr const char* kPlayerCoursesHeading = "Your courses";

    // `buttons` come scaled and with their call-backs; `gap` is the space between two of them.
    // Autoreleased.
    static ZCourseButtonPages* create(const std::vector<eng::MenuItemImage*>& buttons, size_t sectionStart,
                                      float gap);

    size_t pageCount() const { return m_pages.size(); }
    size_t currentPage() const { return m_currentPage; }
    // Shows page `page` (from 0) alone; a page that does not exist is ignored.
    void showPage(size_t page);
    // Shows the page that holds button `button` (its index among the buttons given).
    void showPageOf(size_t button);
    // The arrows that turn to the page before and after, each hidden where there is no such page; null
    // when there is one page.
    eng::MenuItemImage* previousPageButton() const { return m_previous; }
    eng::MenuItemImage* nextPageButton() const { return m_next; }
    // The heading over the players' courses, shown on their pages; null without such courses.
    eng::Label* heading() const { return m_heading; }

private:
    ZCourseButtonPages() = default;
    void addPages(const std::vector<eng::MenuItemImage*>& buttons, size_t begin, size_t end, float gap);
    void addArrows(float distanceFromTheMiddle);
    void addHeading(float rowHalfHeight);
    void previousPressed(eng::Ref* sender);
    void nextPressed(eng::Ref* sender);

    std::vector<eng::Menu*> m_pages;  // children
    size_t m_firstSectionPage = 0;    // the first page of the players' courses; pageCount() when none
    size_t m_sectionStart = 0;        // the first button of the players' courses
    eng::MenuItemImage* m_previous = nullptr;
    eng::MenuItemImage* m_next = nullptr;
    eng::Label* m_heading = nullptr;
    size_t m_currentPage = 0;
};
