// The headless host: what a test or the command line sees of a running game without a display.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "common/TemporaryFolder.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/ColorLayer.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessHost.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"

namespace {

using eng::Color4B;

// Runs a scene of two colour layers: red on the left half, blue on the right half of a 1536 × 1024 design.
class TwoColourApp : public eng::Application {
public:
    int backgroundNotices = 0;
    int foregroundNotices = 0;

    bool applicationDidFinishLaunching() override {
        auto& scenes = eng::SceneManager::instance();
        scenes.setDesignResolutionSize(1536, 1024);
        scenes.setAnimationInterval(1.0 / 60);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(eng::ColorLayer::create(Color4B{255, 0, 0, 255}, 768, 1024));
        eng::ColorLayer* right = eng::ColorLayer::create(Color4B{0, 0, 255, 255}, 768, 1024);
        right->setPosition(768, 0);
        scene->addChild(right);
        scenes.runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { ++backgroundNotices; }
    void applicationWillEnterForeground() override { ++foregroundNotices; }
    void applicationDidChangeFrameSize() override { ++resizeNotices; }
    int resizeNotices = 0;
};

constexpr uint32_t kRed = 0xff0000ff;
constexpr uint32_t kBlue = 0x0000ffff;
constexpr uint32_t kBlack = 0x000000ff;

TEST(HeadlessHost, DrawsTheSceneLetterboxedIntoItsSurface) {
    // A frame wider than the design's aspect: show-all leaves black bars left and right.
    eng::HeadlessHost::Options options;
    options.pixelWidth = 800;
    options.pixelHeight = 400;
    eng::HeadlessHost host(options);
    TwoColourApp app;
    ASSERT_TRUE(host.launch(app));
    host.runFrames(2);

    // Scale 400/1024: the design is 600 pixels wide, centred (bars of 100 on each side).
    EXPECT_EQ(host.pixelAt(50, 200), kBlack);
    EXPECT_EQ(host.pixelAt(150, 200), kRed);
    EXPECT_EQ(host.pixelAt(650, 200), kBlue);
    EXPECT_EQ(host.pixelAt(750, 200), kBlack);
    EXPECT_GE(host.drawCallsLastFrame(), 1);

    const std::string shot = host.userDataDirectory() + "shot.png";
    ASSERT_TRUE(host.writeScreenshot(shot));
    EXPECT_GT(std::filesystem::file_size(shot), 100u);
    // A folder that does not exist is a failure, not a silent success.
    EXPECT_FALSE(host.writeScreenshot(host.userDataDirectory() + "missing/shot.png"));
}

TEST(HeadlessHost, VirtualClockAdvancesByTheFrameIntervalEachFrame) {
    eng::HeadlessHost host;
    TwoColourApp app;
    ASSERT_TRUE(host.launch(app));
    timeval before{};
    eng::Clock::timeOfDay(&before);
    host.runFrames(60);
    timeval after{};
    eng::Clock::timeOfDay(&after);
    const double elapsed =
        double(after.tv_sec - before.tv_sec) + double(after.tv_usec - before.tv_usec) / 1e6;
    EXPECT_NEAR(elapsed, 1.0, 1e-3);
    EXPECT_EQ(host.framesRun(), 60u);
}

TEST(HeadlessHost, BackgroundAndForegroundNoticesOncePerChange) {
    eng::HeadlessHost host;
    TwoColourApp app;
    ASSERT_TRUE(host.launch(app));
    host.enterForeground();  // already in the foreground: nothing to tell
    host.enterBackground();
    host.enterBackground();
    host.enterForeground();
    EXPECT_EQ(app.backgroundNotices, 1);
    EXPECT_EQ(app.foregroundNotices, 1);
}

TEST(HeadlessHost, ANewHostStartsInTheForegroundWhereverTheLastOneWasLeft) {
    {
        eng::HeadlessHost earlier;
        earlier.enterBackground();
    }
    eng::HeadlessHost host;
    TwoColourApp app;
    ASSERT_TRUE(host.launch(app));
    host.enterForeground();
    host.enterBackground();
    EXPECT_EQ(app.foregroundNotices, 0);
    EXPECT_EQ(app.backgroundNotices, 1);
}

TEST(HeadlessHost, OwnsAFreshDataFolderAndRemovesIt) {
    std::string folder;
    {
        eng::HeadlessHost host;
        folder = host.userDataDirectory();
        EXPECT_EQ(eng::FileUtils::userDataDirectory(), folder);
        EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(HeadlessHost, TextIsDrawnEvenWhereTheVideoSystemCannotStart) {
    // Fonts and images need no display: a headless run where the named video driver is missing
    // (a desktop's driver over a remote shell) must still show its labels.
    if (SDL_WasInit(SDL_INIT_VIDEO) || TTF_WasInit())
        GTEST_SKIP() << "an earlier test in this process started the libraries";
    const char* previous = SDL_getenv("SDL_VIDEODRIVER");
    const std::string previousDriver = previous ? previous : "";
    SDL_setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    {
        eng::HeadlessHost host;
        eng::Label* label = eng::Label::create("12:34", "fonts/DejaVuSansMono.ttf", 20);
        EXPECT_NE(label->getTexture(), nullptr);
    }
    SDL_setenv("SDL_VIDEODRIVER", previousDriver.c_str(), 1);
}

TEST(HeadlessHost, AnAssetFolderGivenWithoutItsFinalSlashStillFindsTheContent) {
    std::string folder = BRISAVEL_DEFAULT_ASSET_DIR;
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    eng::HeadlessHost::Options options;
    options.assetDirectory = folder;
    eng::HeadlessHost host(options);
    EXPECT_EQ(eng::FileUtils::assetDirectory(), folder + "/");
    EXPECT_TRUE(eng::FileUtils::exists("fonts/DejaVuSansMono.ttf"));
}

}  // namespace

namespace {

TEST(HeadlessHost, WithoutDrawingEveryFrameAPictureIsStillDrawnOnDemand) {
    eng::HeadlessHost::Options options;
    options.pixelWidth = 768;
    options.pixelHeight = 512;
    options.drawEveryFrame = false;
    eng::HeadlessHost host(options);
    TwoColourApp app;
    ASSERT_TRUE(host.launch(app));
    host.runFrames(3);
    EXPECT_EQ(host.drawCallsLastFrame(), 0);
    EXPECT_EQ(host.pixelAt(100, 100), kRed);
    EXPECT_EQ(host.pixelAt(700, 100), kBlue);
    EXPECT_GE(host.drawCallsLastFrame(), 1);
}

// A resize within the room the options gave: the frame, its pixels and its picture take the new size
// (the design stays: this application does not follow it, so show-all letterboxes), the application
// hears of it once; past the room nothing changes.
TEST(HeadlessHost, AResizedFrameIsDrawnAtItsNewSizeWithinItsRoom) {
    eng::HeadlessHost::Options options;
    options.pixelWidth = 600;
    options.pixelHeight = 400;
    options.maxPixelWidth = 1200;
    options.maxPixelHeight = 400;
    options.drawEveryFrame = false;
    eng::HeadlessHost host(options);
    TwoColourApp app;
    ASSERT_TRUE(host.launch(app));
    host.runFrames(1);
    EXPECT_EQ(host.pixelAt(700, 200), 0u) << "outside the frame";

    ASSERT_TRUE(host.resize(1200, 400));
    EXPECT_EQ(app.resizeNotices, 1);
    EXPECT_EQ(host.pixelWidth(), 1200);
    host.runFrames(1);
    // Scale 400/1024: the design is 600 pixels wide, centred in 1200 (bars of 300 on each side).
    EXPECT_EQ(host.pixelAt(100, 200), kBlack);
    EXPECT_EQ(host.pixelAt(400, 200), kRed);
    EXPECT_EQ(host.pixelAt(800, 200), kBlue);
    EXPECT_EQ(host.pixelAt(1100, 200), kBlack);
    const std::string picture = host.userDataDirectory() + "resized.png";
    ASSERT_TRUE(host.writeScreenshot(picture));
    SDL_Surface* written = IMG_Load(picture.c_str());
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->w, 1200);
    EXPECT_EQ(written->h, 400);
    SDL_FreeSurface(written);

    EXPECT_FALSE(host.resize(1300, 400));
    EXPECT_EQ(host.pixelWidth(), 1200);
    EXPECT_EQ(app.resizeNotices, 1);
}

// SIGINT and SIGTERM end a headless run between frames with the shell's code for them; the save under
// way when the signal comes (here one in the background, which goes on for a while after it) is stored
// as the host closes the store, and the handlers found before come back with the host's end.
TEST(HeadlessHost, AStopSignalEndsTheRunBetweenFramesAndTheSaveUnderWayIsStored) {
    struct Case {
        int signal;
        int exitCode;
    };
    for (const Case c : {Case{SIGTERM, 143}, Case{SIGINT, 130}}) {
        SCOPED_TRACE(c.signal);
        TemporaryFolder data("brisavel-stop");
        ASSERT_TRUE(data.made());
        struct sigaction before {};
        sigaction(c.signal, nullptr, &before);
        {
            eng::HeadlessHost::Options options;
            options.userDataDirectory = data.path() + "/";
            eng::HeadlessHost host(options);
            TwoColourApp app;
            ASSERT_TRUE(host.launch(app));
            host.runFrames(3);
            EXPECT_EQ(host.stopSignal(), 0);
            EXPECT_EQ(host.stopExitCode(), 0);
            eng::SettingsStore::instance().transactionInBackground([&c](eng::SettingsStore& writer) {
                std::raise(c.signal);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                writer.setIntegerForKey("saved-after-the-signal", c.signal);
                return true;
            });
            for (int i = 0; i < 1000000 && host.stopSignal() == 0; ++i) std::this_thread::yield();
            const uint64_t framesBefore = host.framesRun();
            host.runFrames(100);
            EXPECT_EQ(host.framesRun(), framesBefore) << "no frame runs once the signal came";
            EXPECT_FALSE(host.runUntil([] { return false; }, 100));
            EXPECT_TRUE(eng::SceneManager::instance().hasEnded());
            EXPECT_EQ(host.stopSignal(), c.signal);
            EXPECT_EQ(host.stopExitCode(), c.exitCode);
        }
        EXPECT_EQ(
            eng::SettingsStore::openAt(data.file("settings.db"))->getIntegerForKey("saved-after-the-signal"),
            c.signal);
        struct sigaction after {};
        sigaction(c.signal, nullptr, &after);
        EXPECT_EQ(after.sa_handler, before.sa_handler);
    }
}

}  // namespace
