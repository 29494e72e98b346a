/*
 * Configures the screen, loads graphics and shapes, and builds a race with its field, an optional
 * autopilot and the ticker that steps them. The ticker and the field both go into the scene, and
 * the scene's schedule drives the race from there. The raw field and ticker pointers each hold a
 * retain, which endRace() gives back. A launch that fails halfway leaves its pieces in the members
 * for endRace() to clear.
 */
#include "RaceRunnerApplication.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "Autopilot.h"
#include "RaceTicker.h"
#include "ZAbstractCourse.h"
#include "ZBasicCourse.h"
#include "ZConfig.h"
#include "ZOlympicCourse.h"
#include "ZQuadCourse.h"
#include "ZRaceAgainstTime.h"
#include "ZRaceLevel.h"
#include "ZSailingFieldLayer.h"
#include "ZTriangleCourse.h"
#include "engine/Log.h"
#include "engine/PhysicsShapeCache.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/SpriteFrameCache.h"

RaceRunnerApplication::RaceRunnerApplication(const RaceRunOptions& options) : m_options(options) {}

RaceRunnerApplication::~RaceRunnerApplication() {
    endRace();
}

// Names must match exactly, capitals included. The caller owns the new course until it is handed
// to a race.
ZAbstractCourse* RaceRunnerApplication::makeCourse(const std::string& name) {
    if (name == "Basic") {
        return new ZBasicCourse();
    }
    if (name == "Triangle") {
        return new ZTriangleCourse();
    }
    if (name == "Quad") {
        return new ZQuadCourse();
    }
    if (name == "Olympic") {
        return new ZOlympicCourse();
    }
    return nullptr;
}

bool RaceRunnerApplication::applicationDidFinishLaunching() {
    srand48(m_options.seed);
    ZConfig::initConfig();
    configureScreen();
    if (!loadGraphics()) {
        return false;
    }
    // This must come before makeCourse(), so that the course can pick the level up from the
    // settings; the check on getLevel() below confirms that it did.
    recordLevelToRace(m_options.course.c_str());
    ZAbstractCourse* course = makeCourse(m_options.course);
    if (!course) {
        eng::log("race runner: no course named \"%s\"", m_options.course.c_str());
        return false;
    }
    if (course->getRaceLevel()->getLevel() != m_options.level) {
        eng::log("race runner: %s has no level %d (levels 0 to %d)", m_options.course.c_str(),
                 m_options.level, course->getRaceLevel()->getMaxLevel());
        delete course;
        return false;
    }
    m_race = new ZRaceAgainstTime(course);
    m_field = ZSailingFieldLayer::create(m_race);
    if (!m_field) {
        return false;
    }
    // Keeps the field alive for this object apart from the scene's hold on it, so m_field stays
    // valid until endRace() releases it.
    m_field->retain();
    const eng::Size window = eng::SceneManager::instance().getWinSize();
    // Puts the field's origin at the middle of the window's bottom edge: x is 768 for a window
    // 1536 wide.
    m_field->setPosition(eng::Vec2(window.width / 2.f, 0.f));
    if (m_options.autopilot) {
        m_autopilot = std::make_unique<Autopilot>(m_race, m_field);
    }
    // The autopilot has to be made first, because the ticker takes its plain pointer; without an
    // autopilot that pointer is null.
    m_ticker = RaceTicker::create(m_race, m_field, m_autopilot.get());
    m_ticker->retain();

    eng::Scene* scene = eng::Scene::create();
    scene->addChild(m_field);
    scene->addChild(m_ticker);
    // This step of zero seconds happens before the race starts, yet it counts: the ticker already
    // has one tick and one track point when startRace() is called.
    m_ticker->tick(0.f);
    eng::SceneManager::instance().runWithScene(scene);
    m_race->startRace();
    return true;
}

void RaceRunnerApplication::configureScreen() {
    eng::SceneManager& scenes = eng::SceneManager::instance();
    const eng::Size frame = scenes.getFrameSize();
    const float ratio = frame.height / frame.width;
    // The height follows the window's shape: 1280 by 800 gives a ratio of 0.625 and a height of
    // 960 for a width of 1536.
    scenes.setDesignResolutionSize(ZConfig::kDesignWidth,
                                   static_cast<float>(static_cast<int>(ratio * ZConfig::kDesignWidth)));
    scenes.setAnimationInterval(ZConfig::frameFrequency());
}

void RaceRunnerApplication::recordLevelToRace(const char* courseName) {
    // A course races the level after the last one passed.
    eng::SettingsStore::instance().setIntegerForKey(std::string(courseName) + "-lastPassedLevel",
                                                    m_options.level - 1);
}

bool RaceRunnerApplication::loadGraphics() {
    // A missing sheet only leaves pictures out (the engine logs it); without the shapes there is no race.
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::instance();
    for (const char* sheet : {"SailBoatImages.plist", "CommonGraphics.plist", "ScubaDiver.plist"}) {
        frames.addSpriteFramesWithFile(sheet);
    }
    return eng::PhysicsShapeCache::instance().addShapesWithFile("PhysicsBodies.plist");
}

// The ticker holds plain pointers to the race and the autopilot, so no tick may run once they are
// deleted; unscheduling it ensures that even while the scene still holds it. The field is released
// last, after the scene is gone. The null checks and resets let the destructor call this again.
void RaceRunnerApplication::endRace() {
    delete m_race;
    m_race = nullptr;
    m_autopilot.reset();
    if (m_ticker) {
        m_ticker->unscheduleAllSelectors();
        m_ticker->release();
        m_ticker = nullptr;
    }
    eng::SceneManager::instance().reset();
    if (m_field) {
        m_field->release();
        m_field = nullptr;
    }
}
