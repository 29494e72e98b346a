// Shared set-up of the screen and dialog tests: the headless host on a window of a phone's shape, the
// game's design resolution (1536 wide, the height following the window) and frame interval, a fresh
// user data folder, and what a player sees: the running scene layer, its top dialog, the texts of the
// labels and the buttons to tap.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ZApplication.h"
#include "app/ZConfig.h"
#include "engine/Application.h"
#include "engine/HeadlessHost.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/MenuItemLabel.h"
#include "engine/MenuItemSprite.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "ui/ZAbstractDialog.h"
#include "ui/ZAbstractSceneLayer.h"

namespace ui_test {

constexpr int kFramesPerSecond = 60;
// A dialog slide of 0.75 s.
constexpr int kSlideFrames = 45;

// Launches as the game does (ZApplication::fitDesignResolution, 60 frames per second), then shows
// the scene layer that the test makes.
class SceneApp : public eng::Application {
public:
    explicit SceneApp(std::function<eng::Layer*()> makeLayer) : m_makeLayer(std::move(makeLayer)) {}

    bool applicationDidFinishLaunching() override {
        ZApplication::fitDesignResolution();
        eng::SceneManager::instance().setAnimationInterval(1.0 / kFramesPerSecond);
        ZConfig::initConfig();
        return ZAbstractSceneLayer::setNewScene(m_makeLayer());
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    void applicationDidChangeFrameSize() override { ZApplication::followFrameSize(); }

private:
    std::function<eng::Layer*()> m_makeLayer;
};

struct Window {
    int pixelWidth;
    int pixelHeight;
};

class UiTest : public testing::Test {
protected:
    void TearDown() override {
        eng::setLogSink(nullptr);
        m_host.reset();
        m_app.reset();
    }

    // Starts the game on the scene layer that `makeLayer` makes (with new).
    void launch(std::function<eng::Layer*()> makeLayer, Window window = {1280, 800},
                const std::string& userDataDirectory = {}) {
        eng::HeadlessHost::Options options;
        options.pixelWidth = window.pixelWidth;
        options.pixelHeight = window.pixelHeight;
        options.maxPixelWidth = m_room.pixelWidth;
        options.maxPixelHeight = m_room.pixelHeight;
        options.userDataDirectory = userDataDirectory;
        options.drawEveryFrame = false;
        m_host.reset();
        m_host = std::make_unique<eng::HeadlessHost>(options);
        m_app = std::make_unique<SceneApp>(std::move(makeLayer));
        ASSERT_TRUE(m_host->launch(*m_app));
        m_host->runFrame();
    }

    eng::HeadlessHost& host() { return *m_host; }
    void runFrames(int count) { m_host->runFrames(count); }
    // A slide's frames, after what the game writes in the background (the end dialog's level and
    // ghost): headless frames outrun the disk, which a player's time would not.
    void runSlide() {
        eng::SettingsStore::instance().waitForBackgroundTransactions();
        m_host->runFrames(kSlideFrames + 1);
    }

    static eng::Size window() { return eng::SceneManager::instance().getWinSize(); }

    static ZAbstractSceneLayer* sceneLayer() {
        eng::Scene* scene = eng::SceneManager::instance().getRunningScene();
        if (!scene || scene->getChildren().empty()) {
            return nullptr;
        }
        return dynamic_cast<ZAbstractSceneLayer*>(scene->getChildren().front());
    }
    static ZAbstractDialog* topDialog() {
        ZAbstractSceneLayer* layer = sceneLayer();
        return layer ? layer->topDialog() : nullptr;
    }
    template <class T>
    static T* topDialogAs() {
        return dynamic_cast<T*>(topDialog());
    }

    // Every node of the subtree of `root`, root first.
    static std::vector<eng::Node*> subtree(eng::Node* root) {
        std::vector<eng::Node*> nodes;
        if (!root) {
            return nodes;
        }
        nodes.push_back(root);
        for (eng::Node* child : root->getChildren()) {
            const std::vector<eng::Node*> below = subtree(child);
            nodes.insert(nodes.end(), below.begin(), below.end());
        }
        return nodes;
    }
    template <class T>
    static std::vector<T*> nodesOf(eng::Node* root) {
        std::vector<T*> found;
        for (eng::Node* node : subtree(root)) {
            if (auto* typed = dynamic_cast<T*>(node)) {
                found.push_back(typed);
            }
        }
        return found;
    }

    // The texts of the labels of `root` that are not button captions, in drawing order.
    static std::vector<std::string> texts(eng::Node* root) {
        std::vector<std::string> found;
        for (eng::Label* label : nodesOf<eng::Label>(root)) {
            if (!dynamic_cast<eng::MenuItemLabel*>(label->getParent())) {
                found.push_back(label->getString());
            }
        }
        return found;
    }
    static eng::Label* labelWithText(eng::Node* root, const std::string& text) {
        for (eng::Label* label : nodesOf<eng::Label>(root)) {
            if (label->getString() == text) {
                return label;
            }
        }
        return nullptr;
    }
    // The captions of the text buttons of `root`, in drawing order.
    static std::vector<std::string> buttons(eng::Node* root) {
        std::vector<std::string> found;
        for (eng::MenuItemLabel* item : nodesOf<eng::MenuItemLabel>(root)) {
            found.push_back(item->getLabel()->getString());
        }
        return found;
    }
    static eng::MenuItem* buttonWithCaption(eng::Node* root, const std::string& caption) {
        for (eng::MenuItemLabel* item : nodesOf<eng::MenuItemLabel>(root)) {
            if (item->getLabel()->getString() == caption) {
                return item;
            }
        }
        return nullptr;
    }
    // The image buttons of `root` whose normal image shows the frame `frameName`.
    static std::vector<eng::MenuItemSprite*> buttonsShowing(eng::Node* root, const std::string& frameName) {
        std::vector<eng::MenuItemSprite*> found;
        const eng::SpriteFrame* frame = eng::SpriteFrameCache::instance().spriteFrameByName(frameName);
        for (eng::MenuItemSprite* item : nodesOf<eng::MenuItemSprite>(root)) {
            auto* image = dynamic_cast<eng::Sprite*>(item->getNormalImage());
            if (frame && image && image->isFrameDisplayed(frame)) {
                found.push_back(item);
            }
        }
        return found;
    }
    static eng::MenuItemSprite* buttonShowing(eng::Node* root, const std::string& frameName) {
        const std::vector<eng::MenuItemSprite*> found = buttonsShowing(root, frameName);
        return found.size() == 1 ? found.front() : nullptr;
    }

    // The centre of `node` in scene coordinates.
    static eng::Vec2 centreOf(const eng::Node* node) {
        const eng::Size size = node->getContentSize();
        return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    }
    // A finger's tap on the middle of `node` (two frames).
    void tap(const eng::Node* node) {
        ASSERT_NE(node, nullptr);
        m_host->tap(centreOf(node));
    }
    void tapButton(const std::string& caption) {
        eng::MenuItem* item = buttonWithCaption(topDialog(), caption);
        ASSERT_NE(item, nullptr) << caption;
        tap(item);
    }
    void tapImageButton(const std::string& frameName) {
        eng::MenuItemSprite* item = buttonShowing(topDialog(), frameName);
        ASSERT_NE(item, nullptr) << frameName;
        tap(item);
    }

    std::unique_ptr<SceneApp> m_app;
    Window m_room{0, 0};  // room for the host's resize(), for the launches from now on
    std::unique_ptr<eng::HeadlessHost> m_host;
};

}  // namespace ui_test
