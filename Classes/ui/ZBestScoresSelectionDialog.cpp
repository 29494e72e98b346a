#include "ui/ZBestScoresSelectionDialog.h"

#include <algorithm>

#include "engine/Label.h"
#include "engine/MenuItemImage.h"
#include "race/ZAbstractCourse.h"
#include "race/ZCourseSequence.h"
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
    m_rowHeight = height() / kRowDivisor;
    return true;
}

void ZBestScoresSelectionDialog::onEnter() {
    ZAbstractDialog::onEnter();
    m_courseSequence = std::make_unique<ZCourseSequence>();
    eng::Label* title = ZLabels::greatMessageLabel("Select the course");
    title->setPosition(width() / 2, height() / 2 + 3 * m_rowHeight);
    addChild(title);

    m_courseMenuItems = m_courseSequence->prepareMenuItemsToSelectCourseToViewBestScores();
    addCourseButtonRow(m_courseMenuItems, kReferenceButtonFrame,
                       eng::makeCallback(this, &ZBestScoresSelectionDialog::coursePressed),
                       eng::Vec2(width() / 2, height() / 2 - m_rowHeight));

    eng::MenuItemImage* back = ZMenus::createBackMenuItem();
    back->setCallback(eng::makeCallback<ZAbstractDialog>(this, &ZAbstractDialog::popDialog));
    addBottomLeftMenuItem(back);
}

void ZBestScoresSelectionDialog::onExit() {
    ZAbstractDialog::onExit();
    m_courseSequence.reset();
    m_courseMenuItems.clear();
}

void ZBestScoresSelectionDialog::coursePressed(eng::Ref* sender) {
    const auto found = std::find(m_courseMenuItems.begin(), m_courseMenuItems.end(), sender);
    if (found == m_courseMenuItems.end() || !m_courseSequence) {
        return;
    }
    // The buttons are those of the playable courses, which come first in play order.
    const ZAbstractCourse* course = m_courseSequence->getCourses()[size_t(found - m_courseMenuItems.begin())];
    scene()->pushDialog(
        ZBestScoresDialog::create(scene(), course->bestResults(),
                                  eng::makeCallback<ZAbstractDialog>(this, &ZAbstractDialog::popDialog)));
}
