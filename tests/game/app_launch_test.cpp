// The application's launch, background and foreground as the hosts call them: the design resolution
// from the window's shape, the configuration and the home scene at launch, and what going away and
// coming back do to the music and the analytics session outside a race.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/ZAnalytics.h"
#include "app/ZApplication.h"
#include "app/ZAudioManager.h"
#include "app/ZConfig.h"
#include "engine/AudioEngine.h"
#include "engine/Config.h"
#include "engine/HeadlessHost.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "ui/ZHomeDialog.h"
#include "ui/ZHomeScene.h"
#include "ui/ZRaceScene.h"

namespace {

// Launches the application in a headless host and compares what the engine's singletons, the scene
// tree and the analytics file then hold. The parameterized suite builds its own application and
// host for each window shape, while the Launch fixture shares one setup between its tests, which
// call launch() before they look at anything. In both, the application outlives the host that runs
// it.
struct WindowShape {
    int width, height;
    float designHeight;
};

class DesignResolution : public testing::TestWithParam<WindowShape> {};

// Checks the height twice: from the function alone, then as the window size the scene manager
// reports after a real launch.
TEST_P(DesignResolution, Is1536WideAndAsTallAsTheWindowsShapeTruncated) {
    const WindowShape shape = GetParam();
    EXPECT_EQ(ZApplication::designHeightFor(float(shape.width), float(shape.height)), shape.designHeight);
    // Declared before the host, so destroyed after it.
    ZApplication app;
    eng::HeadlessHost::Options options;
    options.pixelWidth = shape.width;
    options.pixelHeight = shape.height;
    options.drawEveryFrame = false;
    eng::HeadlessHost host(options);
    ASSERT_TRUE(host.launch(app));
    const eng::Size window = eng::SceneManager::instance().getWinSize();
    EXPECT_EQ(window.width, 1536.f);
    EXPECT_EQ(window.height, shape.designHeight);
}

// The height is 1536 × height / width with the fraction dropped: 800 × 480 gives 921.6, so 921,
// and 2400 × 1080 gives 691.2, so 691. The other two come out whole, at 960 and 864.
INSTANTIATE_TEST_SUITE_P(Shapes, DesignResolution,
                         testing::Values(WindowShape{800, 480, 921.f}, WindowShape{1280, 800, 960.f},
                                         WindowShape{1920, 1080, 864.f}, WindowShape{2400, 1080, 691.f}));

class Launch : public testing::Test {
protected:
    void SetUp() override {
        // Set before the host is made and the application launched, so that both find it; the last
        // argument replaces a value already in the environment.
        setenv(eng::Config::environmentName("plugin_dir").c_str(), BRISAVEL_PLUGIN_BUILD_DIR, 1);
        eng::HeadlessHost::Options options;
        options.drawEveryFrame = false;
        m_host = std::make_unique<eng::HeadlessHost>(options);
    }
    void TearDown() override {
        // The host goes first because it was launched with a reference to the application. The
        // order is spelled out here, as members left to themselves would be destroyed in reverse
        // order of declaration.
        m_host.reset();
        m_app.reset();
        // The environment belongs to the whole process, so the variable would otherwise carry over
        // into the tests that run after this one.
        unsetenv(eng::Config::environmentName("plugin_dir").c_str());
    }
    // Returns void because ASSERT_TRUE can only be used in a function that does.
    void launch() {
        m_app = std::make_unique<ZApplication>();
        ASSERT_TRUE(m_host->launch(*m_app));
        m_host->runFrame();
    }
    // Reads the file anew at each call, so the text holds the events written up to then. A file
    // that cannot be opened gives an empty text, in which no event is found.
    std::string analytics() const {
        std::ifstream file(m_host->userDataDirectory() + "/analytics.jsonl");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::unique_ptr<ZApplication> m_app;  // outlives the host, as in the program
    std::unique_ptr<eng::HeadlessHost> m_host;
};

TEST_F(Launch, SetsTheConfigurationAnnouncesItselfAndShowsTheHomeDialog) {
    launch();
    EXPECT_EQ(ZConfig::ptmRatio(), 64);
    EXPECT_DOUBLE_EQ(eng::SceneManager::instance().getAnimationInterval(), ZConfig::frameFrequency());
    eng::Scene* scene = eng::SceneManager::instance().getRunningScene();
    ASSERT_NE(scene, nullptr);
    // With exactly one child, front() below is certain to be the scene's only layer.
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    auto* home = dynamic_cast<ZHomeScene*>(scene->getChildren().front());
    ASSERT_NE(home, nullptr);
    EXPECT_NE(dynamic_cast<ZHomeDialog*>(home->topDialog()), nullptr);
    EXPECT_TRUE(ZAnalytics::isAvailable());
    EXPECT_NE(analytics().find("\"app launch\""), std::string::npos);
}

TEST_F(Launch, AwayAndBackOutsideARaceClosesAndReopensTheSessionAndStartsNoMusic) {
    launch();
    // Makes sure of the case under test: with a race on the stage, the checks below would be about
    // something else.
    ASSERT_EQ(ZRaceScene::getCurrentRaceScene(), nullptr);
    m_host->enterBackground();
    EXPECT_FALSE(eng::SceneManager::instance().isAnimating());
    m_host->enterForeground();
    EXPECT_TRUE(eng::SceneManager::instance().isAnimating());
    EXPECT_FALSE(eng::AudioEngine::instance().isBackgroundMusicPlaying());
    const std::string events = analytics();
    const size_t stop = events.find("\"session stop\"");
    ASSERT_NE(stop, std::string::npos) << events;
    // The search begins at the stop, so a session start logged earlier, at launch, does not count
    // as the reopening.
    EXPECT_NE(events.find("\"session start\"", stop), std::string::npos) << events;
}

}  // namespace
