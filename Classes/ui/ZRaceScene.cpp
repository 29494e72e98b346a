#include "ui/ZRaceScene.h"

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
#include "hud/ZZoomLayer.h"
#include "race/ZAbstractCourse.h"
#include "race/ZRaceAgainstTime.h"
#include "race/ZRaceClock.h"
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
    m_infoLayer = ZInfoLayerForRace::create(m_race, m_fieldLayer, this,
                                            static_cast<eng::CallbackFunction>(&ZRaceScene::pauseRace));
    if (session().physicsDebug) {
        m_fieldLayer->addChild(
            B2DebugDrawLayer::create(m_fieldLayer->world(), static_cast<float>(ZConfig::ptmRatio())),
            kPhysicsDebugZOrder);
    }
    m_zoomLayer->addChild(m_infoLayer);
    m_fieldLayer->setHudHeight(m_infoLayer->hudHeight());
    addChild(m_zoomLayer);
    m_ghostLayer = ZGhostLayer::create(m_race, m_fieldLayer, m_infoLayer->mapLayer());
    m_sailingAidLayer = ZSailingAidLayer::isOn(session().sailingAid)
                            ? ZSailingAidLayer::create(m_race, m_fieldLayer, m_infoLayer)
                            : nullptr;
    m_hudFade = ZHudFade::create([this] { return isDialogOpen(); });
    m_hudFade->addPart(m_infoLayer);
    m_hudFade->addPart(m_zoomLayer->rudderLayer());
    if (m_sailingAidLayer) {
        m_hudFade->addPart(m_sailingAidLayer);
    }
    addChild(m_hudFade);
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
}

void ZRaceScene::onExit() {
    ZAudioManager::getInstance()->stopBackgroundMusic();
    ZAbstractSceneLayer::onExit();
    if (s_currentRaceScene == this) {
        s_currentRaceScene = nullptr;
    }
}

void ZRaceScene::updateIfNecessary(float dt) {
    if (isDialogOpen()) {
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
    m_unsteppedTime += dt;
    int steps = 0;
    while (m_unsteppedTime + kStepTolerance >= step && steps < kMaxStepsPerCall && !isDialogOpen()) {
        m_unsteppedTime -= step;
        update(static_cast<float>(step));
        ++steps;
    }
    if (steps == kMaxStepsPerCall && m_unsteppedTime > step) {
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
    if (status == RACE_TERMINATED_WITH_SUCCESS || status == RACE_TERMINATED_WITH_FAILURE_FOR_TIMEOUT) {
        pause();
        pushDialog(ZFinalDialogForRaceAgainstTime::create(this, m_race));
    }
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
