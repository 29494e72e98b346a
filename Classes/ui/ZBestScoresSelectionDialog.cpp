/*
 * Makes a course sequence on each entry, takes the course buttons from it and notes beside them
 * the courses they stand for, so that a press is turned into a course by its place in the row. The
 * sequence, the buttons and the courses are set up together in onEnter and dropped together in
 * onExit.
 */
#include "ui/ZBestScoresSelectionDialog.h"

#include <algorithm>

#include "engine/Label.h"
#include "engine/MenuItemImage.h"
#include "race/ZAbstractCourse.h"
#include "race/ZCourseSequence.h"
#include "race/ZCourseStatus.h"
#include "race/ZRaceLevel.h"
#include "ui/ZAbstractSceneLayer.h"
#include "ui/ZBestScoresDialog.h"
#include "ui/ZLabels.h"
#include "ui/ZMenus.h"

namespace {

constexpr float kRowDivisor = 12.f;

}  // namespace

ZBestScoresSelectionDialog::ZBestScoresSelectionDialog() = default;

ZBestScoresSelectionDialog::~ZBestScoresSelectionDialog() = default;

bool ZBestScoresSelectionDialog::init(ZAbstractSceneLayer* scene) {
    if (!ZAbstractDialog::init(scene)) {
        return false;
    }
    return true;
}

void ZBestScoresSelectionDialog::onEnter() {
    ZAbstractDialog::onEnter();
    // Of the window the dialog enters: it may have changed size since the dialog was made.
    m_rowHeight = height() / kRowDivisor;
    m_courseSequence = std::make_unique<ZCourseSequence>();
    eng::Label* title = ZLabels::greatMessageLabel("Select the course");
    title->setPosition(width() / 2, height() / 2 + 3 * m_rowHeight);
    addChild(title);

    m_courseMenuItems = m_courseSequence->prepareMenuItemsToSelectCourseToViewBestScores();
    size_t shippedButtons = 0;
    // Must pick the same courses in the same order as the sequence did for its buttons, since
    // coursePressed matches the two lists by index. If courses 0, 1 and 3 are available, button 2
    // opens course 3. The shipped ones are counted apart to tell the row where the players'
    // courses begin.
    for (size_t i = 0; i < m_courseSequence->getCourses().size(); ++i) {
        if (m_courseSequence->getCourses()[i]->getCourseStatus() == COURSE_AVAILABLE) {
            m_courses.push_back(m_courseSequence->getCourses()[i]);
            shippedButtons += i < m_courseSequence->shippedCourseCount() ? 1 : 0;
        }
    }
    addCourseButtonRow(m_courseMenuItems, shippedButtons, kReferenceButtonFrame,
                       eng::makeCallback(this, &ZBestScoresSelectionDialog::coursePressed),
                       eng::Vec2(width() / 2, height() / 2 - m_rowHeight));

    eng::MenuItemImage* back = ZMenus::createBackMenuItem();
    back->setCallback(eng::makeCallback<ZAbstractDialog>(this, &ZAbstractDialog::popDialog));
    addBottomLeftMenuItem(back);
}

void ZBestScoresSelectionDialog::onExit() {
    ZAbstractDialog::onExit();
    // The noted courses belong to the sequence, so their pointers end with it and are cleared
    // below.
    m_courseSequence.reset();
    m_courseMenuItems.clear();
    m_courses.clear();
}

void ZBestScoresSelectionDialog::coursePressed(eng::Ref* sender) {
    const auto found = std::find(m_courseMenuItems.begin(), m_courseMenuItems.end(), sender);
    // Also turns away a press that comes after onExit, when the lists are empty and the sequence
    // is gone.
    if (found == m_courseMenuItems.end() || !m_courseSequence) {
        return;
    }
    const ZAbstractCourse* course = m_courses[size_t(found - m_courseMenuItems.begin())];
    ZBestScoresDialog* list =
        ZBestScoresDialog::create(scene(), course->bestResults(),
                                  eng::makeCallback<ZAbstractDialog>(this, &ZAbstractDialog::popDialog));
    if (list) {
        list->setCourseName(course->getCourseName());
        // The board of the level last passed, where the player's own best is likeliest.
        list->setOnlineBoard(course->getCourseName(), static_cast<int>(course->record().levels.size()),
                             std::max(0, course->getRaceLevel()->lastPassedLevel()));
    }
    // When no list could be made this is null; pushDialog then refuses it and the course choice
    // stays on the stage.
    scene()->pushDialog(list);
}
