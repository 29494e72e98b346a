/*
 * Builds the application and its host, launches, and then puts a race scene on the stage for the
 * course and level of the setup. A step that fails leaves m_scene null, which is what ready()
 * reports and what race(), field() and takeOverTicks() check. The level is chosen indirectly: the
 * course's progress is written to the settings store first, and the course made afterwards takes
 * its level from there.
 */
#include "racerunner/HeadlessRace.h"

#include "app/ZApplication.h"
#include "engine/HeadlessHost.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "race/ZAbstractCourse.h"
#include "race/ZCourseRegistry.h"
#include "race/ZRaceAgainstTime.h"
#include "race/ZRaceLevel.h"
#include "ui/ZRaceScene.h"

HeadlessRace::HeadlessRace(const Setup& setup) {
    ZApplication::Options appOptions;
    appOptions.seed = setup.seed;
    appOptions.physicsDebug = setup.physicsDebug;
    appOptions.sailingAid = setup.sailingAid;
    m_app = std::make_unique<ZApplication>(appOptions);
    eng::HeadlessHost::Options hostOptions;
    hostOptions.product = ZApplication::product();
    hostOptions.pixelWidth = setup.pixelWidth;
    hostOptions.pixelHeight = setup.pixelHeight;
    hostOptions.maxPixelWidth = setup.maxPixelWidth;
    hostOptions.maxPixelHeight = setup.maxPixelHeight;
    hostOptions.drawEveryFrame = setup.drawEveryFrame;
    hostOptions.assetDirectory = setup.assetDirectory;
    hostOptions.userDataDirectory = setup.userDataDirectory;
    m_host = std::make_unique<eng::HeadlessHost>(hostOptions);
    if (m_host->launch(*m_app)) {
        startRaceScene(setup);
    }
}

HeadlessRace::~HeadlessRace() {
    // launch() was given the application by reference, so the application has to outlive the host.
    m_host.reset();
    m_app.reset();
}

ZRaceAgainstTime* HeadlessRace::race() const {
    return m_scene ? m_scene->race() : nullptr;
}

ZSailingFieldLayer* HeadlessRace::field() const {
    return m_scene ? m_scene->fieldLayer() : nullptr;
}

void HeadlessRace::takeOverTicks() {
    if (m_scene) {
        m_scene->unschedule(&ZRaceScene::updateIfNecessary);
    }
}

void HeadlessRace::startRaceScene(const Setup& setup) {
    const std::optional<ZCourseRecord> record = ZCourseRegistry::resolve(setup.course);
    if (!record) {
        eng::logError(eng::LogCategory::Game, "headless race: no course named \"%s\"", setup.course.c_str());
        return;
    }
    // A course races the level after the last one passed.
    eng::SettingsStore& store = eng::SettingsStore::instance();
    const std::string progressKey = ZRaceLevel::lastPassedLevelKey(record->storeKey().c_str());
    // Asking for level 3 stores 2 as the last level passed; level 0 stores -1.
    store.setIntegerForKey(progressKey, setup.level - 1);
    // The default given here is setup.level, which differs from the value wanted, so a missing key
    // fails the check just as a wrong value does.
    if (store.getIntegerForKey(progressKey, setup.level) != setup.level - 1) {
        eng::logError(eng::LogCategory::Game,
                      "headless race: the settings store %s cannot be written, so level %d cannot be set up",
                      store.path().c_str(), setup.level);
        return;
    }
    ZAbstractCourse* course = ZCourseRegistry::makeCourse(setup.course);
    if (!course) {
        return;
    }
    if (course->getRaceLevel()->getLevel() != setup.level) {
        eng::logError(eng::LogCategory::Game, "headless race: %s has no level %d (levels 0 to %d)",
                      setup.course.c_str(), setup.level, course->getRaceLevel()->getMaxLevel());
        // No race has been given the course yet, so it is deleted here.
        delete course;
        return;
    }
    // The optional is tested for presence, so a race seed of 0 is used as given.
    auto* race =
        setup.raceSeed ? new ZRaceAgainstTime(course, *setup.raceSeed) : new ZRaceAgainstTime(course);
    // The replay and the trace are attached before the scene is made, so they are in place for the
    // race's first step.
    if (setup.replay) {
        race->followReplay(*setup.replay);
    }
    race->traceStateHashes(setup.stateTrace);
    if (!ZAbstractSceneLayer::setNewScene(new ZRaceScene(race))) {
        return;
    }
    m_host->runFrame();  // the new scene takes the stage at the start of the next frame
    m_scene = ZRaceScene::getCurrentRaceScene();
}
