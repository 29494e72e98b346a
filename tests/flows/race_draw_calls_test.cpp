// What a race frame costs: each course sailed to its end by the autopilot, twice in one player's
// folder (the second race with the first one's ghost on the field and the minimap), every frame walked
// into a null renderer. No frame may take more than twelve draw calls, floating objects of both
// kinds, messages, the sailing aid and the helm included.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/ZConfig.h"
#include "common/TemporaryFolder.h"
#include "engine/HeadlessHost.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "hud/ZGhostLayer.h"
#include "race/ZCourseRegistry.h"
#include "race/ZFloatingObject.h"
#include "race/ZRaceAgainstTime.h"
#include "racerunner/Autopilot.h"
#include "racerunner/AutopilotHelm.h"
#include "racerunner/HeadlessRace.h"
#include "simulation/ZSailingFieldLayer.h"
#include "ui/ZRaceScene.h"

namespace {

constexpr int kMostDrawCalls = 12;

struct Costs {
    int worst = 0;
    int framesWithObjects = 0;
    bool ghostShown = false;
    int status = 0;
};

int liveObjects(ZSailingFieldLayer* field) {
    int live = 0;
    for (const ZFloatingObject* object : field->floatingObjects()) live += object->body() ? 1 : 0;
    return live;
}

Costs sail(HeadlessRace& game) {
    Costs costs;
    ZRaceScene* scene = game.scene();
    Autopilot pilot(scene->race(), scene->fieldLayer());
    const eng::Size window = eng::SceneManager::instance().getWinSize();
    AutopilotHelm helm(pilot, *scene, AutopilotHelm::Hands::Touch,
                       eng::Vec2(window.width / 2.f, window.height * 0.15f));
    eng::Renderer null(nullptr);
    long stepsSeen = scene->steps();
    costs.ghostShown = scene->ghostLayer()->ghost() != nullptr;
    game.host().runUntil(
        [&] {
            if (scene->steps() != stepsSeen) {
                stepsSeen = scene->steps();
                helm.act();
            }
            eng::SceneManager::instance().drawCurrentScene(null);
            costs.worst = std::max(costs.worst, null.drawCallsLastFrame());
            costs.framesWithObjects += liveObjects(scene->fieldLayer()) > 0 ? 1 : 0;
            return scene->isDialogOpen();
        },
        static_cast<int>(400. / ZConfig::frameFrequency()));
    costs.status = scene->race()->getRaceStatus();
    return costs;
}

class RaceDrawCalls : public testing::TestWithParam<std::string> {};

TEST_P(RaceDrawCalls, NoFrameOfARaceTakesMoreThanTwelveDrawCalls) {
    TemporaryFolder data;
    HeadlessRace::Setup setup;
    setup.course = GetParam();
    setup.userDataDirectory = data.path();
    for (int race = 0; race < 2; ++race) {
        SCOPED_TRACE(race == 0 ? "first race" : "race against the ghost");
        HeadlessRace game(setup);
        ASSERT_TRUE(game.ready());
        const Costs costs = sail(game);
        ASSERT_EQ(costs.status, RACE_TERMINATED_WITH_SUCCESS);
        EXPECT_LE(costs.worst, kMostDrawCalls);
        EXPECT_GT(costs.framesWithObjects, 0) << "objects in the water at times";
        EXPECT_EQ(costs.ghostShown, race == 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Courses, RaceDrawCalls, testing::ValuesIn(ZCourseRegistry::courseNames()),
                         [](const testing::TestParamInfo<std::string>& param) { return param.param; });

}  // namespace
