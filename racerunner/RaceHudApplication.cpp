/*
 * Builds one race with its field, zoom layer and information layer, and leaves the stepping to the
 * caller. The information layer is a child of the zoom layer, which is a child of the scene, while
 * the members keep their own references to all three. Launching must succeed before tick() is
 * called, because tick() uses the layers without checking them.
 */
#include "RaceHudApplication.h"

#include <cstdlib>
#include <utility>

#include "ZCourseRegistry.h"
#include "ZInfoLayerForRace.h"
#include "ZRaceAgainstTime.h"
#include "ZSailingFieldLayer.h"
#include "ZZoomLayer.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/PhysicsShapeCache.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SpriteFrameCache.h"

RaceHudApplication::RaceHudApplication(std::string course, long seed)
    : m_course(std::move(course)), m_seed(seed) {}

RaceHudApplication::~RaceHudApplication() {
    endRace();
}

bool RaceHudApplication::applicationDidFinishLaunching() {
    srand48(m_seed);
    ZConfig::initConfig();
    configureScreen();
    if (!loadGraphics()) {
        return false;
    }
    ZAbstractCourse* course = ZCourseRegistry::makeCourse(m_course);
    if (!course) {
        eng::log("race screen: no course named \"%s\"", m_course.c_str());
        return false;
    }
    m_race = new ZRaceAgainstTime(course);
    m_field = ZSailingFieldLayer::create(m_race);
    // On this failure the race stays in m_race, and the destructor deletes it through endRace().
    if (!m_field) {
        return false;
    }
    m_zoomLayer = ZZoomLayer::create(m_field.get());
    m_pauseTarget = static_cast<PauseCounter*>((new PauseCounter())->autorelease());
    m_infoLayer = ZInfoLayerForRace::create(m_race, m_field.get(), m_pauseTarget.get(),
                                            static_cast<eng::CallbackFunction>(&PauseCounter::pressed));

    eng::Scene* scene = eng::Scene::create();
    m_zoomLayer->addChild(m_infoLayer.get());
    scene->addChild(m_zoomLayer.get());
    // A step of zero seconds brings field, view and information up to date before the scene is
    // first shown, without moving the clock.
    tick(0.f);
    eng::SceneManager::instance().runWithScene(scene);
    m_race->startRace();
    return true;
}

void RaceHudApplication::configureScreen() {
    eng::SceneManager& scenes = eng::SceneManager::instance();
    const eng::Size frame = scenes.getFrameSize();
    // The cast drops the fraction, so the design height is a whole number: at 1536 units wide, a
    // 1366 by 768 window gives 863.58, which becomes 863.
    const float height =
        static_cast<float>(static_cast<int>(frame.height / frame.width * ZConfig::kDesignWidth));
    scenes.setDesignResolutionSize(ZConfig::kDesignWidth, height);
    scenes.setAnimationInterval(ZConfig::frameFrequency());
}

bool RaceHudApplication::loadGraphics() {
    // A missing sheet only leaves pictures out (the engine logs it); without the shapes there is no race.
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::instance();
    for (const char* sheet : {"SailBoatImages.plist", "CommonGraphics.plist", "ScubaDiver.plist"}) {
        frames.addSpriteFramesWithFile(sheet);
    }
    return eng::PhysicsShapeCache::instance().addShapesWithFile("PhysicsBodies.plist");
}

void RaceHudApplication::tick(float dt) {
    eng::Clock::advance(dt);
    m_field->update(dt);
    m_zoomLayer->update(dt);
    m_infoLayer->update(dt);
}

// The destructor calls this again after an explicit call, which is why m_race is set to null. The
// pause counter is kept, so the presses can still be read afterwards.
void RaceHudApplication::endRace() {
    delete m_race;
    m_race = nullptr;
    eng::SceneManager::instance().reset();
    m_infoLayer = {};
    m_zoomLayer = {};
    m_field = {};
}
