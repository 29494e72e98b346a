#include "ui/ZDialogForSelectCourse.h"

#include <algorithm>

#include "engine/Label.h"
#include "engine/MenuItemImage.h"
#include "engine/MenuItemLabel.h"
#include "race/ZAbstractCourse.h"
#include "race/ZCourseSequence.h"
#include "race/ZRaceAgainstTime.h"
#include "ui/ZAbstractSceneLayer.h"
#include "ui/ZCourseButtonPages.h"
#include "ui/ZCoursePicker.h"
#include "ui/ZFonts.h"
#include "ui/ZInitialDialogForRaceAgainstTime.h"
#include "ui/ZLabels.h"
#include "ui/ZMenus.h"

namespace {

constexpr float kRowDivisor = 12.f;
// "Add a course" beside the back button, smaller than a dialog's main buttons.
constexpr float kAddCourseCaptionScale = 0.6f;
// The outcome of a pick: its width, and the top and bottom of its room, as parts of the window's.
constexpr float kOutcomeWidth = 0.6f;
constexpr float kOutcomeTop = 0.35f;
constexpr float kOutcomeBottom = 0.2f;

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
    m_buttonPages = addCourseButtonRow(m_courseMenuItems, m_courseSequence->shippedCourseCount(),
                                       courses.empty() ? "" : courses.front()->courseImageNameForButton(),
                                       eng::makeCallback(this, &ZDialogForSelectCourse::coursePressed),
                                       eng::Vec2(width() / 2, height() / 2));
    addPickOutcome(m_buttonPages);

    eng::MenuItemImage* back = ZMenus::createBackMenuItem();
    back->setCallback(eng::makeCallback(scene(), &ZAbstractSceneLayer::setHomeScene));
    addBottomLeftMenuItem(back);
    if (ZCoursePicker::isOffered()) {
        eng::Label* caption = ZLabels::buttonLabel(kAddCourseCaption);
        caption->setScale(kAddCourseCaptionScale);
        addBottomRightAlignedMenuItem(eng::MenuItemLabel::create(
            caption, eng::makeCallback(this, &ZDialogForSelectCourse::addCoursePressed)));
        ZCoursePicker::setListener([this](const ZCourseImport::Result& result) { showPickOutcome(result); });
    }
}

void ZDialogForSelectCourse::addPickOutcome(ZCourseButtonPages* pages) {
    if (m_pickOutcome.empty()) {
        return;
    }
    // The page of the course added, or the page the player was on.
    pages->showPage(m_pageShown);
    const std::vector<ZAbstractCourse*> courses = m_courseSequence->getCourses();
    for (size_t i = 0; i < courses.size(); ++i) {
        if (!m_addedMapFile.empty() && courses[i]->record().tileMapFile == m_addedMapFile) {
            pages->showPageOf(i);
        }
    }
    // Between the buttons and the bottom row, clear of its buttons at either side; a long problem is
    // made smaller to fit.
    eng::Label* outcome =
        eng::Label::create(m_pickOutcome, ZFonts::messageFontName(), ZFonts::smallMessageFontSize(),
                           eng::Size(width() * kOutcomeWidth, 0.f), eng::TextHAlignment::Center);
    outcome->setAnchorPoint(eng::Vec2(0.5f, 1.f));
    outcome->setPosition(width() / 2, height() * kOutcomeTop);
    fitToRow(outcome, height() * (kOutcomeTop - kOutcomeBottom));
    addChild(outcome);
}

void ZDialogForSelectCourse::showPickOutcome(const ZCourseImport::Result& result) {
    m_pickOutcome = result.added ? "\"" + result.courseName + "\" is one of your courses now"
                                 : "Not added: " + result.problem;
    m_addedMapFile = result.mapFile;
    m_pageShown = m_buttonPages ? m_buttonPages->currentPage() : 0;
    layOutAgain();
}

void ZDialogForSelectCourse::addCoursePressed(eng::Ref*) {
    if (!scene()->isSliding()) {
        ZCoursePicker::ask();
    }
}

void ZDialogForSelectCourse::onExit() {
    ZCoursePicker::setListener(nullptr);
    ZAbstractDialog::onExit();
    m_buttonPages = nullptr;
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
