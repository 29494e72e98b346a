#include "ui/ZCourseButtonPages.h"

#include <algorithm>

#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "ui/ZMenus.h"

namespace {

// The arrows are the back button's picture at this part of its plain size, the next one mirrored.
constexpr float kArrowScale = 0.7f;

// Half the width of the widest page, in the node's units (item scales included).
float halfWidthOf(const std::vector<eng::MenuItemImage*>& buttons, size_t perPage, float gap) {
    float widest = 0.f;
    for (size_t first = 0; first < buttons.size(); first += perPage) {
        float width = 0.f;
        for (size_t i = first; i < std::min(first + perPage, buttons.size()); ++i) {
            width += buttons[i]->getContentSize().width * buttons[i]->getScale() + (i > first ? gap : 0.f);
        }
        widest = std::max(widest, width);
    }
    return widest / 2.f;
}

}  // namespace

ZCourseButtonPages* ZCourseButtonPages::create(const std::vector<eng::MenuItemImage*>& buttons, float gap) {
    auto* pages = new ZCourseButtonPages();
    pages->init();
    pages->autorelease();
    pages->addPages(buttons, gap);
    if (pages->pageCount() > 1) {
        pages->addArrows(halfWidthOf(buttons, kButtonsPerPage, gap) + gap);
    }
    size_t lastEnabled = 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
        lastEnabled = buttons[i]->isEnabled() ? i : lastEnabled;
    }
    pages->showPage(buttons.size() > kButtonsInOneRow ? lastEnabled / kButtonsPerPage : 0);
    return pages;
}

void ZCourseButtonPages::addPages(const std::vector<eng::MenuItemImage*>& buttons, float gap) {
    const size_t perPage = buttons.size() > kButtonsInOneRow ? kButtonsPerPage : kButtonsInOneRow;
    size_t first = 0;
    do {  // one page even without buttons
        const auto begin = buttons.begin() + long(first);
        const auto end = buttons.begin() + long(std::min(first + perPage, buttons.size()));
        eng::Menu* page = eng::Menu::createWithArray(std::vector<eng::MenuItem*>(begin, end));
        page->setPosition(0.f, 0.f);
        page->alignItemsHorizontallyWithPadding(gap);
        addChild(page);
        m_pages.push_back(page);
        first += perPage;
    } while (first < buttons.size());
}

void ZCourseButtonPages::addArrows(float distanceFromTheMiddle) {
    m_previous = ZMenus::createBackMenuItem();
    m_next = ZMenus::createBackMenuItem();
    for (eng::MenuItemImage* arrow : {m_previous, m_next}) {
        arrow->setScale(arrow->getScale() * kArrowScale);
    }
    m_next->setScaleX(-m_next->getScaleX());
    const float halfArrow = m_previous->getContentSize().width * m_previous->getScaleY() / 2.f;
    m_previous->setPosition(-(distanceFromTheMiddle + halfArrow), 0.f);
    m_next->setPosition(distanceFromTheMiddle + halfArrow, 0.f);
    m_previous->setCallback(eng::makeCallback(this, &ZCourseButtonPages::previousPressed));
    m_next->setCallback(eng::makeCallback(this, &ZCourseButtonPages::nextPressed));
    eng::Menu* arrows = eng::Menu::create({m_previous, m_next});
    arrows->setPosition(0.f, 0.f);
    addChild(arrows);
}

void ZCourseButtonPages::showPage(size_t page) {
    if (page >= m_pages.size()) {
        return;
    }
    m_currentPage = page;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        m_pages[i]->setVisible(i == page);
    }
    if (m_previous) {
        m_previous->setVisible(page > 0);
        m_next->setVisible(page + 1 < m_pages.size());
    }
}

void ZCourseButtonPages::previousPressed(eng::Ref*) {
    if (m_currentPage > 0) {
        showPage(m_currentPage - 1);
    }
}

void ZCourseButtonPages::nextPressed(eng::Ref*) {
    showPage(m_currentPage + 1);
}
