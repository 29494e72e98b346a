#include "ui/ZDialogForSelectCourse.h"

#include <algorithm>

#include "engine/Label.h"
#include "engine/MenuItemImage.h"
#include "race/ZAbstractCourse.h"
#include "race/ZCourseSequence.h"
#include "race/ZRaceAgainstTime.h"
#include "ui/ZAbstractSceneLayer.h"
#include "ui/ZInitialDialogForRaceAgainstTime.h"
#include "ui/ZLabels.h"
#include "ui/ZMenus.h"

namespace {

constexpr float kRowDivisor = 12.f;

}  // namespace

ZDialogForSelectCourse::ZDialogForSelectCourse() = default;

ZDialogForSelectCourse::~ZDialogForSelectCourse() = default;

bool ZDialogForSelectCourse::init(ZAbstractSceneLayer* scene) {
    if (!ZAbstractDialog::init(scene)) {
        return false;
    }
    return true;
}

void ZDialogForSelectCourse::onEnter() {
    ZAbstractDialog::onEnter();
    // Of the window the dialog enters: it may have changed size since the dialog was made.
    m_rowHeight = height() / kRowDivisor;
    m_courseSequence = std::make_unique<ZCourseSequence>();
    eng::Label* title = ZLabels::greatMessageLabel("Select your course");
    title->setPosition(width() / 2, height() / 2 + 4 * m_rowHeight);
    addChild(title);

    // Every button is scaled as the first course's is.
    const std::vector<ZAbstractCourse*> courses = m_courseSequence->getCourses();
    m_courseMenuItems = m_courseSequence->prepareMenuItemsToSelectCourseToPlay();
    addCourseButtonRow(m_courseMenuItems, m_courseSequence->shippedCourseCount(),
                       courses.empty() ? "" : courses.front()->courseImageNameForButton(),
                       eng::makeCallback(this, &ZDialogForSelectCourse::coursePressed),
                       eng::Vec2(width() / 2, height() / 2));

    eng::MenuItemImage* back = ZMenus::createBackMenuItem();
    back->setCallback(eng::makeCallback(scene(), &ZAbstractSceneLayer::setHomeScene));
    addBottomLeftMenuItem(back);
}

void ZDialogForSelectCourse::onExit() {
    ZAbstractDialog::onExit();
    m_courseSequence.reset();
    m_courseMenuItems.clear();
}

void ZDialogForSelectCourse::coursePressed(eng::Ref* sender) {
    const auto found = std::find(m_courseMenuItems.begin(), m_courseMenuItems.end(), sender);
    if (found == m_courseMenuItems.end() || !m_courseSequence || scene()->isSliding()) {
        return;
    }
    // The refused players' courses come after the courses, and are disabled.
    const std::vector<ZAbstractCourse*> courses = m_courseSequence->getCourses();
    const size_t index = size_t(found - m_courseMenuItems.begin());
    if (index >= courses.size()) {
        return;
    }
    ZAbstractCourse* course = courses[index];
    // The race owns the course from now on, and the race start dialog owns the race until it hands it
    // to a race scene.
    auto* race = new ZRaceAgainstTime(course);
    m_courseSequence->setCourseToKeepAlive(course);
    scene()->pushDialog(ZInitialDialogForRaceAgainstTime::create(scene(), race));
}
