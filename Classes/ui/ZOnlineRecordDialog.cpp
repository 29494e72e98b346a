/*
 * Lets the player watch or race one online record. Both buttons go through download, which starts
 * a single request and has followDownload called every frame. That checks the replay, then either
 * opens it for watching or makes m_ghost and advances it until its track can be handed to
 * startRace. m_download also serves as the busy mark, and m_ghost tells the second stage from the
 * first. m_status is kept apart from its label, so the text is there again when the dialog is
 * re-entered.
 */
#include "ui/ZOnlineRecordDialog.h"

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemLabel.h"
#include "race/ZAbstractCourse.h"
#include "race/ZCourseRegistry.h"
#include "race/ZRaceAgainstTime.h"
#include "race/ZRaceClock.h"
#include "race/ZRaceLevel.h"
#include "race/ZReplayCodec.h"
#include "race/ZReplayGhost.h"
#include "scores/ZStringUtils.h"
#include "ui/ZAbstractSceneLayer.h"
#include "ui/ZLabels.h"
#include "ui/ZRaceScene.h"
#include "ui/ZReplayWatch.h"

namespace {

constexpr float kRowDivisor = 12.f;
constexpr float kButtonGap = 10.f;
}  // namespace

ZOnlineRecordDialog::ZOnlineRecordDialog() = default;

// Defined here because the header only declares ZReplayGhost, and the unique_ptr needs the
// complete type to delete it.
ZOnlineRecordDialog::~ZOnlineRecordDialog() = default;

bool ZOnlineRecordDialog::init(ZAbstractSceneLayer* scene, ZOnline* online, const ZOnlineRecord& record,
                               const std::string& course, int level) {
    if (!ZAbstractDialog::init(scene) || !online) {
        return false;
    }
    m_online = online;
    m_record = record;
    m_course = course;
    m_level = level;
    return true;
}

const std::string& ZOnlineRecordDialog::statusLine() const {
    return m_status;
}

int ZOnlineRecordDialog::nextLevel() const {
    // The course is made just to be asked for its level and is deleted on return.
    const std::unique_ptr<ZAbstractCourse> course(ZCourseRegistry::makeCourse(m_course));
    return course ? course->getRaceLevel()->getLevel() : -1;
}

void ZOnlineRecordDialog::onEnter() {
    ZAbstractDialog::onEnter();
    // A height of 600 makes u 50: the title stands at 450, the time at 375, the status at 300 and
    // the middle of the buttons at 150.
    const float u = height() / kRowDivisor;
    eng::Label* title = ZLabels::titleLabel(m_record.name.c_str());
    title->setPosition(width() / 2, height() - 3 * u);
    addChild(title);
    const std::string board =
        m_course + ", level " + std::to_string(m_level + 1) + ": " +
        ZStringUtils::timeAsStringMMSScc(ZRaceClock::timeOfSteps(static_cast<long>(m_record.timeSteps))) +
        ", rank " + std::to_string(m_record.rank);
    eng::Label* line = ZLabels::messageLabel(board.c_str());
    line->setPosition(width() / 2, height() - 4.5f * u);
    addChild(line);
    m_statusLabel = ZLabels::smallMessageLabel(m_status.c_str());
    m_statusLabel->setPosition(width() / 2, height() - 6 * u);
    addChild(m_statusLabel);

    std::vector<eng::MenuItem*> buttons;
    buttons.push_back(eng::MenuItemLabel::create(
        ZLabels::buttonLabel(kWatchCaption), eng::makeCallback(this, &ZOnlineRecordDialog::watchPressed)));
    const int next = nextLevel();
    if (next == m_level) {
        buttons.push_back(eng::MenuItemLabel::create(
            ZLabels::buttonLabel(kRaceCaption), eng::makeCallback(this, &ZOnlineRecordDialog::racePressed)));
    } else if (m_status.empty() && next >= 0) {
        // Said only when no status stands yet, so entering again does not overwrite the outcome of
        // a download. An unknown course (-1) gets neither the race button nor this line.
        say("Only the records of your next level (level " + std::to_string(next + 1) + ") can be raced");
    }
    buttons.push_back(eng::MenuItemLabel::create(
        ZLabels::buttonLabel("Back"), eng::makeCallback<ZAbstractDialog>(this, &ZAbstractDialog::popDialog)));
    eng::Menu* menu = eng::Menu::createWithArray(buttons);
    menu->alignItemsVerticallyWithPadding(kButtonGap);
    menu->setPosition(width() / 2, 3 * u);
    addChild(menu);
}

void ZOnlineRecordDialog::say(const std::string& text) {
    m_status = text;
    // The label exists only from onEnter on; a text set earlier is kept and shown when the label
    // is made.
    if (m_statusLabel) m_statusLabel->setString(text);
}

void ZOnlineRecordDialog::watchPressed(eng::Ref*) {
    download(false);
}

void ZOnlineRecordDialog::racePressed(eng::Ref*) {
    download(true);
}

void ZOnlineRecordDialog::download(bool toRace) {
    if (m_download) {
        return;  // already on its way
    }
    // Set after the check above, so pressing the other button during a download cannot change what
    // that download is for.
    m_toRace = toRace;
    m_download = m_online->replay(m_record.id);
    say("Downloading the record...");
    schedule(&ZOnlineRecordDialog::followDownload);
}

std::optional<ZReplay> ZOnlineRecordDialog::downloadedReplay(std::string& why) const {
    const ZOnlineDownload& download = m_download->answer();
    why = download.failure;
    std::optional<ZReplay> replay;
    if (download.ok) replay = ZReplayCodec::decode(download.bytes, why);
    // Both levels count from 0. A replay that decodes well but belongs to another course or level
    // is dropped here, since it would not fit the board this record is on.
    if (replay && (replay->courseName != m_course || replay->level != m_level)) {
        why = "its replay is of another race";
        replay.reset();
    }
    return replay;
}

void ZOnlineRecordDialog::followDownload(float) {
    if (!m_ghost) {
        if (!m_download->finished()) return;
        std::string why;
        const std::optional<ZReplay> replay = downloadedReplay(why);
        if (replay && !m_toRace) {
            unschedule(&ZOnlineRecordDialog::followDownload);
            // Dropping the reply lets the buttons start a new download. The replay is a value of
            // its own and stays usable.
            m_download.reset();
            const std::string title = m_record.name + "  " +
                                      ZStringUtils::timeAsStringMMSScc(
                                          ZRaceClock::timeOfSteps(static_cast<long>(m_record.timeSteps)));
            if (!ZReplayWatch::watch(*replay, title)) say("The record cannot be watched in this game");
            return;
        }
        if (replay) {
            // Loads the sprite sheets and physics shapes before the ghost is started, as
            // ZRaceScene does before it builds its field.
            ZRaceScene::loadGraphics();
            m_ghost = ZReplayGhost::start(*replay, why);
        }
        // Reached for both buttons when the download or the decoding failed or the replay is of
        // another race, and also when no ghost could be started; why then holds the reason.
        if (!m_ghost) {
            unschedule(&ZOnlineRecordDialog::followDownload);
            m_download.reset();
            say((m_toRace ? "The record cannot be raced: " : "The record cannot be watched: ") + why);
            return;
        }
        say("Preparing the ghost...");
    }
    // One portion of the ghost's sailing per frame; until it is done the dialog just waits for the
    // next call.
    if (!m_ghost->advance()) return;
    unschedule(&ZOnlineRecordDialog::followDownload);
    // Finished without a track: both members are dropped, so that a new press begins again with
    // the download stage.
    if (!m_ghost->ghost()) {
        say("The record cannot be raced: " + m_ghost->failure());
        m_ghost.reset();
        m_download.reset();
        return;
    }
    startRace(*m_ghost->ghost());
}

void ZOnlineRecordDialog::startRace(const ZGhostTrack& ghost) {
    ZAbstractCourse* course = ZCourseRegistry::makeCourse(m_course);
    if (!course) {
        say("The record cannot be raced: the course cannot be made");
        return;
    }
    // The scene deletes the race in its destructor. The ghost has to be set before the scene is
    // shown, because the scene passes it to its ghost layer while building its layers on entering.
    auto* scene = new ZRaceScene(new ZRaceAgainstTime(course));
    scene->setGhost(ghost);
    ZAbstractSceneLayer::setNewScene(scene);
}
