// The ghost and the sailing aid in whole races: a second autopilot race on the same course and level
// sails against the first one's ghost and shows its splits; the aid shows when the boat is held head to
// wind on the first level of Basic and goes once it bears away. Screenshots of both when
// BRISAVEL_SCREENSHOT_DIR names a folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/ZConfig.h"
#include "common/TemporaryFolder.h"
#include "engine/Clock.h"
#include "engine/DrawNode.h"
#include "engine/HeadlessHost.h"
#include "engine/Label.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "hud/B2DebugDrawLayer.h"
#include "hud/ZGhostBoat.h"
#include "hud/ZGhostLayer.h"
#include "hud/ZSailingAidLayer.h"
#include "race/ZGhostStore.h"
#include "race/ZRaceAgainstTime.h"
#include "racerunner/Autopilot.h"
#include "racerunner/AutopilotHelm.h"
#include "racerunner/HeadlessRace.h"
#include "racerunner/RaceRunner.h"
#include "simulation/ZBoat.h"
#include "simulation/ZSailingFieldLayer.h"
#include "simulation/ZSailingPolar.h"
#include "ui/ZRaceScene.h"

namespace {

// Leaves without writing when the variable is unset, so callers ask for a shot without checking
// first.
void screenshot(eng::HeadlessHost& host, const std::string& name) {
    const char* folder = std::getenv("BRISAVEL_SCREENSHOT_DIR");
    if (folder) host.writeScreenshot(std::string(folder) + "/" + name + ".png");
}

// The split messages on the field now.
std::vector<std::string> splitTexts(ZSailingFieldLayer* field) {
    // Looks at the field's direct children and not deeper. A label counts as a split when its text
    // ends in " s" with at least one character before it: "3 s" passes, a bare " s" does not.
    std::vector<std::string> texts;
    for (eng::Node* child : field->getChildren()) {
        if (auto* label = dynamic_cast<eng::Label*>(child)) {
            const std::string& text = label->getString();
            if (text.size() > 2 && text.compare(text.size() - 2, 2, " s") == 0) texts.push_back(text);
        }
    }
    return texts;
}

// The two ghost flags are sticky: once set they stay set for the rest of the race. That lets them
// serve both as a result and as the guard that keeps each screenshot to one per race.
struct RaceOutcome {
    int status = 0;
    size_t splitMessages = 0;
    bool ghostAhead = false, ghostBehind = false;
};

// Sails the race to its end dialog with the autopilot helming by touch, counting the split messages
// as they appear and writing screenshots with the ghost ahead and behind.
RaceOutcome sailToTheEnd(HeadlessRace& game, const std::string& shotPrefix) {
    RaceOutcome outcome;
    ZRaceScene* scene = game.scene();
    Autopilot pilot(scene->race(), scene->fieldLayer());
    const eng::Size window = eng::SceneManager::instance().getWinSize();
    AutopilotHelm helm(pilot, *scene, AutopilotHelm::Hands::Touch,
                       eng::Vec2(window.width / 2.f, window.height * 0.15f));
    long stepsSeen = scene->steps();
    size_t shown = 0;
    bool splitShot = false;
    game.host().runUntil(
        [&] {
            if (scene->steps() == stepsSeen) return scene->isDialogOpen();
            stepsSeen = scene->steps();
            helm.act();
            const size_t now = splitTexts(scene->fieldLayer()).size();
            if (now > shown) {
                outcome.splitMessages += now - shown;
                if (!splitShot && !shotPrefix.empty()) screenshot(game.host(), shotPrefix + "-split");
                splitShot = true;
            }
            shown = now;
            const ZGhostBoat* ghost = scene->ghostLayer()->ghostBoat();
            if (ghost && scene->race()->isStopWatchStarted() && !shotPrefix.empty()) {
                const float along = ghost->getPosition().y - scene->race()->boat()->getPosition().y;
                if (along > 150.f && !outcome.ghostAhead)
                    screenshot(game.host(), shotPrefix + "-ghost-ahead");
                if (along < -150.f && !outcome.ghostBehind)
                    screenshot(game.host(), shotPrefix + "-ghost-behind");
                outcome.ghostAhead = outcome.ghostAhead || along > 150.f;
                outcome.ghostBehind = outcome.ghostBehind || along < -150.f;
            }
            return scene->isDialogOpen();
        },
        static_cast<int>(400. / ZConfig::frameFrequency()));
    outcome.status = scene->race()->getRaceStatus();
    return outcome;
}

class GhostRaceFlow : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(GhostRaceFlow, ASecondRaceSailsAgainstTheFirstOnesGhostAndShowsItsSplits) {
    TemporaryFolder data;
    HeadlessRace::Setup setup;
    setup.course = "Basic";
    setup.userDataDirectory = data.path();
    setup.pixelWidth = GetParam().first;
    setup.pixelHeight = GetParam().second;
    size_t buoys = 0;
    {
        HeadlessRace first(setup);
        ASSERT_TRUE(first.ready());
        EXPECT_EQ(first.scene()->ghostLayer()->ghost(), nullptr);
        const RaceOutcome outcome = sailToTheEnd(first, "");
        ASSERT_EQ(outcome.status, RACE_TERMINATED_WITH_SUCCESS);
        EXPECT_EQ(outcome.splitMessages, 0u) << "no ghost, no splits";
        // The end dialog stores the ghost off the frame.
        eng::SettingsStore::instance().waitForBackgroundTransactions();
        buoys = first.scene()->ghostLayer()->recording().splits().size();
        const std::optional<std::string> stored =
            eng::SettingsStore::instance().getBlob(ZGhostStore::kTable, ZGhostStore::key("Basic", 0));
        ASSERT_TRUE(stored);
        const double seconds = first.scene()->ghostLayer()->recording().finishTime();
        // A few kilobytes per 160 s of race (a 94 s race of 2380 ticks takes about 4.6 kB).
        EXPECT_LT(static_cast<double>(stored->size()), 12288. * seconds / 160.);
    }
    // The next race starts on the next level unless the progress is set back, as HeadlessRace does.
    setup.seed = 11;
    HeadlessRace second(setup);
    ASSERT_TRUE(second.ready());
    const ZGhostTrack* ghost = second.scene()->ghostLayer()->ghost();
    ASSERT_NE(ghost, nullptr);
    ASSERT_NE(second.scene()->ghostLayer()->ghostBoat(), nullptr);
    ASSERT_NE(second.scene()->ghostLayer()->mapMarker(), nullptr);
    const std::string size = std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second);
    const RaceOutcome outcome = sailToTheEnd(second, "ghost-" + size);
    ASSERT_EQ(outcome.status, RACE_TERMINATED_WITH_SUCCESS);
    EXPECT_EQ(outcome.splitMessages, buoys) << "a split at every buoy and at the arrival";
    EXPECT_EQ(second.scene()->ghostLayer()->recording().splits().size(), ghost->splits().size());
}

// The whole two-race flow runs once for each window size, each time with a data folder of its own.
INSTANTIATE_TEST_SUITE_P(Windows, GhostRaceFlow,
                         ::testing::Values(std::make_pair(1280, 800), std::make_pair(2400, 1080)));

// A diver hit in the seconds after the arrival still counts: the race ends as a timeout when the end
// dialog settles it, and a run that did not succeed leaves no ghost (it was stored at the arrival).
TEST(GhostOutcome, ARaceTurnedIntoATimeoutAfterItsArrivalLeavesNoGhost) {
    TemporaryFolder data;
    HeadlessRace::Setup setup;
    setup.course = "Basic";
    setup.userDataDirectory = data.path();
    HeadlessRace game(setup);
    ASSERT_TRUE(game.ready());
    ZRaceScene* scene = game.scene();
    Autopilot pilot(scene->race(), scene->fieldLayer());
    const eng::Size window = eng::SceneManager::instance().getWinSize();
    AutopilotHelm helm(pilot, *scene, AutopilotHelm::Hands::Touch,
                       eng::Vec2(window.width / 2.f, window.height * 0.15f));
    const int frames = static_cast<int>(400. / ZConfig::frameFrequency());
    game.host().runUntil(
        [&] {
            helm.act();
            return scene->race()->getRaceStatus() == RACE_TERMINATED_WITH_SUCCESS;
        },
        frames);
    ASSERT_EQ(scene->race()->getRaceStatus(), RACE_TERMINATED_WITH_SUCCESS);
    scene->race()->boat()->addExtraTime(1000);
    game.host().runUntil([&] { return scene->isDialogOpen(); }, frames);
    ASSERT_TRUE(scene->isDialogOpen());
    eng::SettingsStore::instance().waitForBackgroundTransactions();
    EXPECT_EQ(scene->race()->getRaceStatus(), RACE_TERMINATED_WITH_FAILURE_FOR_TIMEOUT);
    EXPECT_FALSE(eng::SettingsStore::instance().getBlob(ZGhostStore::kTable, ZGhostStore::key("Basic", 0)));
}

TEST(SailingAidFlow, ShowsWhenHeldHeadToWindOnBasicAndGoesWhenTheBoatBearsAway) {
    for (auto [width, height] : {std::make_pair(1280, 800), std::make_pair(2400, 1080)}) {
        HeadlessRace::Setup setup;
        setup.pixelWidth = width;
        setup.pixelHeight = height;
        HeadlessRace game(setup);
        ASSERT_TRUE(game.ready());
        ZSailingAidLayer* aid = game.scene()->sailingAidLayer();
        ASSERT_NE(aid, nullptr) << "on for a newcomer";
        // Compared without a tolerance: the aid has to take its angle from the polar, not from a
        // rounded copy.
        EXPECT_EQ(aid->noGoHalfAngle(), ZSailingPolar::noGoHalfAngle());
        // From here the test moves time itself: each tick in the lambda below advances the clock,
        // updates the scene and runs a frame.
        game.takeOverTicks();
        b2Body* hull = game.race()->boat()->GetBody();
        // Holds the boat at an angle off the wind for a number of ticks. The heading is set again
        // before every tick, from the wind of that moment, because the update may turn the hull or
        // shift the wind. The position is kept, so the boat can still drift.
        auto holdAndTick = [&](float offWind, int ticks) {
            for (int i = 0; i < ticks; ++i) {
                const b2Vec2 wind(game.race()->wind().x, game.race()->wind().y);
                hull->SetTransform(hull->GetPosition(), ZSailingPolar::headingFor(wind, offWind, true));
                // Takes away any spin left from the tick before, which would otherwise turn the
                // hull off the held heading during the update.
                hull->SetAngularVelocity(0.f);
                eng::Clock::advance(ZConfig::updateFrequency());
                game.scene()->update(ZConfig::updateFrequency());
                game.host().runFrame();
            }
        };
        // At the rate noted above, 2380 ticks in 94 s, a tick is about 0.04 s. Twenty ticks are
        // then about 0.8 s and forty about 1.6 s, one on each side of the one-second delay.
        holdAndTick(0.f, 20);
        EXPECT_FALSE(aid->isShowing()) << "not before a second";
        holdAndTick(0.f, 20);
        EXPECT_TRUE(aid->isShowing());
        // The aid counts as showing before its fade is over, so more ticks pass before full
        // opacity is expected.
        holdAndTick(0.f, 20);
        EXPECT_EQ(aid->hint()->getDisplayedOpacity(), 255);
        EXPECT_EQ(aid->hint()->getString(), "Too close to the wind: steer away");
        screenshot(game.host(), "aid-" + std::to_string(width) + "x" + std::to_string(height));
        // Just outside the no-go zone, one tick is enough to end the showing state. The opacity is
        // checked after forty more, once the fade has run out.
        holdAndTick(ZSailingPolar::noGoHalfAngle() + 0.3f, 1);
        EXPECT_FALSE(aid->isShowing());
        holdAndTick(ZSailingPolar::noGoHalfAngle() + 0.3f, 40);
        EXPECT_EQ(aid->hint()->getDisplayedOpacity(), 0);
        EXPECT_EQ(aid->wedge()->getDisplayedOpacity(), 0);
    }
}

TEST(SailingAidFlow, IsOffOncePassedTheFirstLevelOfBasicUnlessTheCommandLineTurnsItOn) {
    TemporaryFolder data;
    HeadlessRace::Setup setup;
    setup.userDataDirectory = data.path();
    setup.course = "Triangle";
    {
        // Basic's first level passed: HeadlessRace stores the course's progress for Basic level 1.
        HeadlessRace::Setup basic = setup;
        // A copy, so the outer setup keeps Triangle for the race that follows.
        basic.course = "Basic";
        basic.level = 1;
        HeadlessRace passed(basic);
        ASSERT_TRUE(passed.ready());
        EXPECT_EQ(passed.scene()->sailingAidLayer(), nullptr);
    }
    // The same folder still holds the passed level, so this setting is what brings the aid back.
    setup.sailingAid = true;
    HeadlessRace forcedOn(setup);
    ASSERT_TRUE(forcedOn.ready());
    EXPECT_NE(forcedOn.scene()->sailingAidLayer(), nullptr);
}

// The command line's choices belong to the run that was launched with them, not to the runs after it.
TEST(LaunchChoices, ReachTheirRunsRacesAndNoOther) {
    const auto drawsBodies = [](HeadlessRace& race) {
        const auto& children = race.scene()->fieldLayer()->getChildren();
        return std::any_of(children.begin(), children.end(), [](eng::Node* child) {
            return dynamic_cast<B2DebugDrawLayer*>(child) != nullptr;
        });
    };
    TemporaryFolder data;
    HeadlessRace::Setup setup;
    setup.userDataDirectory = data.path();
    {
        HeadlessRace::Setup chosen = setup;
        chosen.physicsDebug = true;
        chosen.sailingAid = false;
        HeadlessRace race(chosen);
        ASSERT_TRUE(race.ready());
        EXPECT_TRUE(drawsBodies(race));
        EXPECT_EQ(race.scene()->sailingAidLayer(), nullptr);
    }
    HeadlessRace plain(setup);
    ASSERT_TRUE(plain.ready());
    EXPECT_FALSE(drawsBodies(plain));
    EXPECT_NE(plain.scene()->sailingAidLayer(), nullptr) << "a newcomer's aid, by progress";
}

}  // namespace
