/*
 * Drives the game from launch to shutdown through the engine's application callbacks. Launch
 * prepares the configuration, analytics, session and design resolution in that order, then puts a
 * first scene on the stage. The background and foreground callbacks are near mirror images: what
 * one stops or unloads, the other loads and starts again.
 */
#include "app/ZApplication.h"

#include <cstdlib>
#include <ctime>

#include "app/ZAnalytics.h"
#include "app/ZAudioManager.h"
#include "app/ZConfig.h"
#include "app/ZSession.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "ui/ZHomeScene.h"
#include "ui/ZRaceScene.h"
#include "ui/ZReplayWatch.h"

ZApplication::ZApplication() = default;

ZApplication::ZApplication(const Options& options) : m_options(options) {}

ZApplication::~ZApplication() {
    ZAnalytics::unloadAnalyticsPlugin();
}

eng::Product ZApplication::product() {
    return eng::Product{"brisavel", "Brisavel", BRISAVEL_DEFAULT_ASSET_DIR};
}

float ZApplication::designHeightFor(float width, float height) {
    // The width divides, so it must not be zero. A 1080 × 1920 frame gives 1.777… × 1536 =
    // 2730.67, cut to 2730.
    const float ratio = height / width;
    return static_cast<float>(static_cast<int>(ratio * ZConfig::kDesignWidth));
}

void ZApplication::fitDesignResolution() {
    eng::SceneManager& scenes = eng::SceneManager::instance();
    const eng::Size frame = scenes.getFrameSize();
    scenes.setDesignResolutionSize(ZConfig::kDesignWidth, designHeightFor(frame.width, frame.height));
}

bool ZApplication::applicationDidFinishLaunching() {
    srand48(m_options.seed.value_or(static_cast<long>(std::time(nullptr))));
    // Comes before any scene is made: until then the points-per-metre ratio is 0 and positions
    // cannot be converted.
    ZConfig::initConfig();
    ZAnalytics::loadAnalyticsPlugin();
    ZAnalytics::logEvent("app launch", nullptr);
    m_session = std::make_shared<ZSession>();
    m_session->physicsDebug = m_options.physicsDebug;
    m_session->sailingAid = m_options.sailingAid;
    if (m_options.onlineTransport) {
        m_session->online = ZOnline::create(m_options.onlineTransport);
    }

    fitDesignResolution();
    eng::SceneManager& scenes = eng::SceneManager::instance();
    scenes.setDisplayStats(false);
    scenes.setAnimationInterval(ZConfig::frameFrequency());

    // A replay asked for is watched first; one that cannot be is said in the log, and home comes.
    if (!m_options.watchReplayPath.empty() &&
        runFirstScene(ZReplayWatch::makeSceneFromFile(m_options.watchReplayPath, {}))) {
        return true;
    }
    // Also reached when the replay's scene was null or failed to initialise; runFirstScene has
    // then cleaned up and left the stage untouched.
    return runFirstScene(new ZHomeScene());
}

bool ZApplication::runFirstScene(ZAbstractSceneLayer* layer) {
    if (!layer) {
        return false;
    }
    // The session is handed over before init, so that init can already use it.
    layer->setSession(m_session);
    if (!layer->init()) {
        // Not yet autoreleased at this point, so a layer that failed is deleted by hand.
        delete layer;
        return false;
    }
    layer->autorelease();
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(layer);
    eng::SceneManager::instance().runWithScene(scene);
    return true;
}

void ZApplication::applicationDidEnterBackground() {
    // Only the race is paused here; coming back to the foreground does not unpause it.
    if (ZRaceScene* race = ZRaceScene::getCurrentRaceScene()) {
        race->pauseRace();
    }
    eng::SceneManager::instance().stopAnimation();
    eng::SceneManager::instance().pause();
    ZAudioManager::getInstance()->pauseBackgroundMusic();
    ZAudioManager::getInstance()->unloadSounds();
    ZAnalytics::stopSession();
}

void ZApplication::applicationWillEnterForeground() {
    // Loaded again before the music resumes, because going to the background unloaded the sounds.
    ZAudioManager::getInstance()->preloadSounds();
    ZAudioManager::getInstance()->resumeBackgroundMusicIfNecessary();
    eng::SceneManager::instance().startAnimation();
    eng::SceneManager::instance().resume();
    ZAnalytics::startSession();
}

void ZApplication::applicationDidChangeFrameSize() {
    followFrameSize();
}

void ZApplication::followFrameSize() {
    // The resolution is refitted first, so the scene lays itself out by the new size.
    fitDesignResolution();
    if (ZAbstractSceneLayer* scene = ZAbstractSceneLayer::running()) {
        scene->windowDidResize();
    }
}
