/*
 * Splits the buttons into menus of up to four, one menu a page, and turns pages by visibility
 * alone, so nothing is built again. The pages are made first, since their number decides whether
 * arrows are needed, and the page to show is picked last. The arrows and showPageOf both go
 * through showPage, which keeps pages, heading and arrows in step.
 */
#include "ui/ZCourseButtonPages.h"

#include <algorithm>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "ui/ZLabels.h"
#include "ui/ZMenus.h"

namespace {

// The arrows are the back button's picture at this part of its plain size, the next one mirrored.
constexpr float kArrowScale = 0.7f;

// Half the width of a full page, in the node's units (item scales included).
float halfWidthOfAPage(const std::vector<eng::MenuItemImage*>& buttons, float gap) {
    // Without buttons there is no first one to measure, and the unsigned `across - 1` below would
    // wrap round.
    if (buttons.empty()) {
        return 0.f;
    }
    const float width = buttons.front()->getContentSize().width * buttons.front()->getScale();
    const size_t across = std::min(buttons.size(), ZCourseButtonPages::kButtonsPerPage);
    // The first button's width stands for all. Six buttons 200 wide with a gap of 20 give (4 * 200
    // + 3 * 20) / 2 = 430.
    return (float(across) * width + float(across - 1) * gap) / 2.f;
}

}  // namespace

ZCourseButtonPages* ZCourseButtonPages::create(const std::vector<eng::MenuItemImage*>& buttons,
                                               size_t sectionStart, float gap) {
    auto* pages = new ZCourseButtonPages();
    pages->init();
    pages->autorelease();
    // A start beyond the last button comes to mean that there is no second section.
    sectionStart = std::min(sectionStart, buttons.size());
    pages->m_sectionStart = sectionStart;
    pages->addPages(buttons, 0, sectionStart, gap);
    // Has to be read between the two calls of addPages: six buttons of the first kind fill pages 0
    // and 1, so the second kind begins at page 2.
    pages->m_firstSectionPage = pages->pageCount();
    if (sectionStart < buttons.size()) {
        pages->addPages(buttons, sectionStart, buttons.size(), gap);
        pages->addHeading(buttons.front()->getContentSize().height * buttons.front()->getScale() / 2.f);
    }
    if (pages->pageCount() > 1) {
        pages->addArrows(halfWidthOfAPage(buttons, gap) + gap);
    }
    // Stays 0, and so shows the first page, when no button of the first section is enabled.
    size_t lastEnabled = 0;
    for (size_t i = 0; i < sectionStart; ++i) {
        lastEnabled = buttons[i]->isEnabled() ? i : lastEnabled;
    }
    pages->showPage(lastEnabled / kButtonsPerPage);
    return pages;
}

void ZCourseButtonPages::showPageOf(size_t button) {
    // Each section fills its pages from its own start: with six and three buttons, button 7 is on
    // page 2 + (7 - 6) / 4 = 2.
    showPage(button < m_sectionStart ? button / kButtonsPerPage
                                     : m_firstSectionPage + (button - m_sectionStart) / kButtonsPerPage);
}

void ZCourseButtonPages::addPages(const std::vector<eng::MenuItemImage*>& buttons, size_t begin, size_t end,
                                  float gap) {
    size_t first = begin;
    do {  // one page even without buttons
        const size_t last = std::min(first + kButtonsPerPage, end);
        eng::Menu* page = eng::Menu::createWithArray(
            std::vector<eng::MenuItem*>(buttons.begin() + long(first), buttons.begin() + long(last)));
        page->setPosition(0.f, 0.f);
        page->alignItemsHorizontallyWithPadding(gap);
        addChild(page);
        m_pages.push_back(page);
        first = last;
    } while (first < end);
}

void ZCourseButtonPages::addHeading(float rowHalfHeight) {
    m_heading = ZLabels::messageLabel(kPlayerCoursesHeading);
    m_heading->setPosition(0.f, rowHalfHeight + m_heading->getContentSize().height);
    addChild(m_heading);
}

void ZCourseButtonPages::addArrows(float distanceFromTheMiddle) {
    m_previous = ZMenus::createBackMenuItem();
    m_next = ZMenus::createBackMenuItem();
    for (eng::MenuItemImage* arrow : {m_previous, m_next}) {
        arrow->setScale(arrow->getScale() * kArrowScale);
    }
    // Mirroring makes the x scale negative, so it follows the common scaling above, and the width
    // below is taken with the y scale.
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
    // nextPressed relies on this check, as it asks for the following page without looking whether
    // there is one.
    if (page >= m_pages.size()) {
        return;
    }
    m_currentPage = page;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        m_pages[i]->setVisible(i == page);
    }
    if (m_heading) {
        m_heading->setVisible(page >= m_firstSectionPage);
    }
    // Both arrows are made together, so one test covers the two.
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
