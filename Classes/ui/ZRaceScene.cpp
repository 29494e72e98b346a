#include "ui/ZRaceScene.h"

#include <algorithm>

#include "app/ZAudioManager.h"
#include "app/ZConfig.h"
#include "app/ZPlayerSettings.h"
#include "engine/Log.h"
#include "engine/PhysicsShapeCache.h"
#include "engine/SpriteFrameCache.h"
#include "hud/B2DebugDrawLayer.h"
#include "hud/ZGhostLayer.h"
#include "hud/ZHudFade.h"
#include "hud/ZInfoLayerForRace.h"
#include "hud/ZRudderLayer.h"
#include "hud/ZSailingAidLayer.h"
#include "hud/ZWatchControls.h"
#include "hud/ZZoomLayer.h"
#include "race/ZAbstractCourse.h"
#include "race/ZRaceAgainstTime.h"
#include "race/ZRaceClock.h"
#include "race/ZReplayExport.h"
#include "simulation/ZSailingFieldLayer.h"
#include "ui/ZFinalDialogForRaceAgainstTime.h"
#include "ui/ZPauseRaceDialog.h"

ZRaceScene* ZRaceScene::s_currentRaceScene = nullptr;

namespace {
// Above everything the field draws itself.
constexpr int kPhysicsDebugZOrder = 1000;
// Scheduler intervals add up in floats; a step is due when the time left is this close to one.
constexpr double kStepTolerance = 1e-6;
}  // namespace

ZRaceScene::ZRaceScene(ZRaceAgainstTime* race) : m_race(race) {}

ZRaceScene::~ZRaceScene() {
    unscheduleAllSelectors();
    // The race's boat and lines live in the field's world: the race goes first.
    delete m_race;
    if (m_fieldLayer) {
        m_fieldLayer->release();
    }
}

ZRaceScene* ZRaceScene::getCurrentRaceScene() {
    return s_currentRaceScene;
}

void ZRaceScene::loadGraphics() {
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::instance();
    frames.addSpriteFramesWithFile("CommonGraphics.plist");
    frames.addSpriteFramesWithFile("SailBoatImages.plist");
    eng::PhysicsShapeCache::instance().addShapesWithFile("PhysicsBodies.plist");
}

bool ZRaceScene::init() {
    if (!ZAbstractSceneLayer::init() || !m_race) {
        return false;
    }
    // The field is built before the scene replaces the running one, so that a course whose map cannot
    // be laid out leaves the player where they were.
    loadGraphics();
    m_fieldLayer = ZSailingFieldLayer::create(m_race);
    if (!m_fieldLayer) {
        eng::logError(eng::LogCategory::Content,
                      "Race scene: the course \"%s\" cannot be laid out from \"%s\"; the race is not started",
                      m_race->course()->getCourseName(), m_race->course()->tileMapFileName());
        return false;
    }
    m_fieldLayer->retain();
    return true;
}

void ZRaceScene::onEnter() {
    ZAbstractSceneLayer::onEnter();
    loadGraphics();
    m_stepsAfterSuccess = 0;
    m_unsteppedTime = 0.;
    buildLayers();
    update(0.f);
    ZAudioManager::getInstance()->playBackgroundMusic(ZAudioManager::BACKGROUND_SOUND, true);
    // Every frame, not on the step's own schedule: the scheduler's intervals would bunch the steps two
    // to a frame now and then.
    schedule(&ZRaceScene::updateIfNecessary);
    m_race->startRace();
    s_currentRaceScene = this;
}

void ZRaceScene::buildLayers() {
    m_zoomLayer = ZZoomLayer::create(m_fieldLayer, ZPlayerSettings::helmSense());
    // A watched replay's helm is the replay's.
    m_zoomLayer->setTouchEnabled(!isWatching());
    const auto pauseButton = isWatching() ? static_cast<eng::CallbackFunction>(&ZRaceScene::toggleWatchPause)
                                          : static_cast<eng::CallbackFunction>(&ZRaceScene::pauseRace);
    m_infoLayer = ZInfoLayerForRace::create(m_race, m_fieldLayer, this, pauseButton);
    if (session().physicsDebug) {
        m_fieldLayer->addChild(
            B2DebugDrawLayer::create(m_fieldLayer->world(), static_cast<float>(ZConfig::ptmRatio())),
            kPhysicsDebugZOrder);
    }
    m_zoomLayer->addChild(m_infoLayer);
    m_fieldLayer->setHudHeight(m_infoLayer->hudHeight());
    addChild(m_zoomLayer);
    m_ghostLayer = ZGhostLayer::create(m_race, m_fieldLayer, m_infoLayer->mapLayer(), m_givenGhost);
    m_sailingAidLayer = ZSailingAidLayer::isOn(session().sailingAid)
                            ? ZSailingAidLayer::create(m_race, m_fieldLayer, m_infoLayer)
                            : nullptr;
    m_hudFade = ZHudFade::create([this] { return isDialogOpen(); });
    m_hudFade->addPart(m_infoLayer);
    m_hudFade->addPart(m_zoomLayer->rudderLayer());
    if (m_sailingAidLayer) {
        m_hudFade->addPart(m_sailingAidLayer);
    }
    if (isWatching()) {
        buildWatchControls();
        m_hudFade->addPart(m_watchControls);
    }
    addChild(m_hudFade);
}

void ZRaceScene::watch(const std::string& title, std::function<void()> leave) {
    m_watchTitle = title;
    m_leaveWatch = leave ? std::move(leave) : [] { ZAbstractSceneLayer::showHomeScene(); };
}

void ZRaceScene::buildWatchControls() {
    ZWatchControls::Actions actions;
    actions.speedChosen = [this](int speed) { setPlaybackSpeed(speed); };
    actions.exportAsked = [this] { exportWatched(); };
    actions.back = [this] { leaveWatch(); };
    m_watchControls = ZWatchControls::create(m_watchTitle, std::move(actions));
    m_watchControls->showSpeed(m_playbackSpeed);
    m_infoLayer->showPlayButton(m_watchPaused);
    addChild(m_watchControls);
}

void ZRaceScene::setPlaybackSpeed(int speed) {
    m_playbackSpeed = std::max(1, speed);
    if (m_watchControls) {
        m_watchControls->showSpeed(m_playbackSpeed);
    }
}

void ZRaceScene::toggleWatchPause(eng::Ref*) {
    m_watchPaused = !m_watchPaused;
    if (m_watchPaused) {
        ZAudioManager::getInstance()->pauseBackgroundMusic();
        m_fieldLayer->pause();
        m_infoLayer->pause();
    } else {
        ZAudioManager::getInstance()->resumeBackgroundMusicIfNecessary();
        m_fieldLayer->resume();
        m_infoLayer->resume();
    }
    m_infoLayer->showPlayButton(m_watchPaused);
}

void ZRaceScene::exportWatched() {
    std::string where;
    if (ZReplayExport::exportReplay(*m_race->followedReplay(), where)) {
        eng::logInfo(eng::LogCategory::Game, "Replay exported: %s", where.c_str());
        m_watchControls->showNote("Saved as " + where, true);
    } else {
        eng::logWarning(eng::LogCategory::Game, "Replay not exported: %s", where.c_str());
        m_watchControls->showNote("Not saved: " + where, false);
    }
}

void ZRaceScene::leaveWatch() {
    if (m_watchLeft) {
        return;
    }
    m_watchLeft = true;
    m_leaveWatch();
}

void ZRaceScene::sayWhetherWatchedAsRecorded() {
    // Sailed to its end, a watched replay is checked as --replay checks a file: the same state at
    // every checkpoint and at the end.
    const ZReplay& recorded = *m_race->followedReplay();
    const std::optional<uint64_t> differs = recorded.firstDifferingStep(m_race->replay());
    if (differs) {
        eng::logWarning(eng::LogCategory::Game,
                        "Replay watched to its end: it leaves the recorded race at step %llu",
                        static_cast<unsigned long long>(*differs));
        return;
    }
    eng::logInfo(
        eng::LogCategory::Game,
        "Replay watched to its end: the recorded race to the bit (%zu state checks, final state %016llx)",
        recorded.checkpoints.size(), static_cast<unsigned long long>(recorded.result.stateHash));
}

uint8_t ZRaceScene::hudOpacity() const {
    return m_hudFade ? m_hudFade->opacity() : 255;
}

void ZRaceScene::windowDidResize() {
    ZAbstractSceneLayer::windowDidResize();
    if (m_infoLayer) {
        m_infoLayer->layOut();
        m_fieldLayer->setHudHeight(m_infoLayer->hudHeight());
    }
    if (m_sailingAidLayer) {
        m_sailingAidLayer->layOut();
    }
    if (m_watchControls) {
        m_watchControls->layOut();
    }
}

void ZRaceScene::onExit() {
    ZAudioManager::getInstance()->stopBackgroundMusic();
    ZAbstractSceneLayer::onExit();
    if (s_currentRaceScene == this) {
        s_currentRaceScene = nullptr;
    }
}

void ZRaceScene::updateIfNecessary(float dt) {
    if (isDialogOpen() || m_watchPaused || m_watchLeft) {
        return;
    }
    if (m_resumePending) {
        // The stopwatch starts again with the field, once the pause dialog has gone.
        m_resumePending = false;
        m_race->resume();
        if (m_pauseAgain) {
            m_pauseAgain = false;
            pauseRace();
            return;
        }
    }
    const double step = ZConfig::updateFrequency();
    m_unsteppedTime += dt * static_cast<double>(m_playbackSpeed);
    const int maxSteps = kMaxStepsPerCall * m_playbackSpeed;
    int steps = 0;
    while (m_unsteppedTime + kStepTolerance >= step && steps < maxSteps && !isDialogOpen() && !m_watchLeft) {
        m_unsteppedTime -= step;
        update(static_cast<float>(step));
        ++steps;
    }
    if (steps == maxSteps && m_unsteppedTime > step) {
        // A stall is lost time, not a burst of catching up.
        m_unsteppedTime = 0.;
    }
    ZStepInterpolation& interpolation = m_fieldLayer->interpolation();
    interpolation.setFraction(static_cast<float>(m_unsteppedTime / step));
    interpolation.placeEmitters();
}

std::function<void(eng::SettingsStore&)> ZRaceScene::ghostWrite() const {
    return m_ghostLayer ? m_ghostLayer->ghostWrite() : nullptr;
}

void ZRaceScene::keepStepPoses() {
    std::vector<ZStepInterpolation::Moving> moving;
    m_fieldLayer->addMovingNodes(moving);
    m_ghostLayer->addMovingNodes(moving);
    if (m_sailingAidLayer) {
        m_sailingAidLayer->addMovingNodes(moving);
    }
    m_fieldLayer->interpolation().stepped(moving, m_fieldLayer->zoomPoint());
}

void ZRaceScene::update(float dt) {
    m_fieldLayer->update(dt);
    m_zoomLayer->update(dt);
    m_infoLayer->update(dt);
    m_ghostLayer->update(dt);
    if (m_sailingAidLayer) {
        m_sailingAidLayer->update(dt);
    }
    ++m_steps;
    keepStepPoses();
    // Whole steps, not summed float seconds (75 × 0.04f falls short of 3).
    if (m_race->getRaceStatus() == RACE_TERMINATED_WITH_SUCCESS &&
        m_stepsAfterSuccess < ZRaceClock::stepsIn(kDelayAfterSuccess)) {
        ++m_stepsAfterSuccess;
        return;
    }
    const int status = m_race->getRaceStatus();
    if (status != RACE_TERMINATED_WITH_SUCCESS && status != RACE_TERMINATED_WITH_FAILURE_FOR_TIMEOUT) {
        return;
    }
    if (isWatching()) {
        // A replay records nothing: no end dialog, no level passed, no ghost.
        sayWhetherWatchedAsRecorded();
        leaveWatch();
        return;
    }
    pause();
    pushDialog(ZFinalDialogForRaceAgainstTime::create(this, m_race));
}

bool ZRaceScene::pause() {
    if (!m_race->pause()) {
        return false;
    }
    ZAudioManager::getInstance()->pauseBackgroundMusic();
    pauseSchedulerAndActions();
    m_fieldLayer->pause();
    m_infoLayer->pause();
    return true;
}

void ZRaceScene::pauseRace(eng::Ref*) {
    if (isWatching()) {
        // Going to the background pauses a replay in place: it shows the play button when back.
        if (!m_watchPaused) toggleWatchPause();
        return;
    }
    if (m_resumePending) {
        // The pause dialog is still sliding out (the game went to the background just after play):
        // the race, still paused, gets its dialog again once that one has gone.
        m_pauseAgain = true;
        return;
    }
    if (isSliding()) {
        return;  // a dialog could not be shown, so the race is not paused without one
    }
    if (pause()) {
        pushDialog(
            ZPauseRaceDialog::create(this, static_cast<eng::CallbackFunction>(&ZRaceScene::resumeRace),
                                     static_cast<eng::CallbackFunction>(&ZAbstractSceneLayer::setHomeScene)));
    }
}

void ZRaceScene::resumeRace(eng::Ref*) {
    popDialog();
    ZAudioManager::getInstance()->resumeBackgroundMusicIfNecessary();
    resumeSchedulerAndActions();
    m_fieldLayer->resume();
    m_infoLayer->resume();
    m_resumePending = true;
}
