// The course buttons of a course choice, centred on the node's position: all in one row while there
// are at most four, otherwise three a page with an arrow either side that turns the pages, so that any
// number of courses can be chosen. The page first shown is the one that holds the last enabled button
// (the course opened last). Uses the "BackButton.png" frames of the common graphics sheet.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/Node.h"

namespace eng {
class Menu;
class MenuItemImage;
}  // namespace eng

class ZCourseButtonPages : public eng::Node {
public:
    static constexpr size_t kButtonsInOneRow = 4;
    static constexpr size_t kButtonsPerPage = 3;

    // `buttons` come scaled and with their call-backs; `gap` is the space between two of them.
    // Autoreleased.
    static ZCourseButtonPages* create(const std::vector<eng::MenuItemImage*>& buttons, float gap);

    size_t pageCount() const { return m_pages.size(); }
    size_t currentPage() const { return m_currentPage; }
    // Shows page `page` (from 0) alone; a page that does not exist is ignored.
    void showPage(size_t page);
    // The arrows that turn to the page before and after, each hidden where there is no such page; null
    // when all buttons stand in one row.
    eng::MenuItemImage* previousPageButton() const { return m_previous; }
    eng::MenuItemImage* nextPageButton() const { return m_next; }

private:
    ZCourseButtonPages() = default;
    void addPages(const std::vector<eng::MenuItemImage*>& buttons, float gap);
    void addArrows(float gap);
    void previousPressed(eng::Ref* sender);
    void nextPressed(eng::Ref* sender);

    std::vector<eng::Menu*> m_pages;  // children
    eng::MenuItemImage* m_previous = nullptr;
    eng::MenuItemImage* m_next = nullptr;
    size_t m_currentPage = 0;
};
