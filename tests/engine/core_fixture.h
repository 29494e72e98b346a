// A clean engine for the core tests: an empty scene running on a window of known size, frames driven
// with a fixed dt through a null renderer, and all engine state dropped after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

namespace eng::coretest {

constexpr float kFrame = 1.f / 60.f;

// A node that writes its name into a shared journal when drawn, entered, exited or destroyed.
class JournalNode : public Node {
public:
    static JournalNode* create(std::vector<std::string>* journal, std::string name) {
        auto* node = new JournalNode(journal, std::move(name));
        node->autorelease();
        return node;
    }
    ~JournalNode() override { m_journal->push_back("~" + m_name); }
    void onEnter() override {
        Node::onEnter();
        m_journal->push_back("enter " + m_name);
    }
    void onExit() override {
        m_journal->push_back("exit " + m_name);
        Node::onExit();
    }
    void draw(Renderer&, const AffineTransform&) override { m_journal->push_back(m_name); }

private:
    JournalNode(std::vector<std::string>* journal, std::string name)
        : m_journal(journal), m_name(std::move(name)) {}
    std::vector<std::string>* m_journal;
    std::string m_name;
};

// Collects log lines while alive.
class LogLines {
public:
    LogLines() {
        setLogSink([this](const eng::LogLine& line) { lines.push_back(line.text); });
    }
    ~LogLines() { setLogSink(nullptr); }
    std::vector<std::string> lines;
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::instance().reset();
        SceneManager::instance().setFrameSize(Size(1536, 1024));
        SceneManager::instance().setDesignResolutionSize(1536, 1024);
        m_scene = Scene::create();
        SceneManager::instance().runWithScene(m_scene);
    }

    void TearDown() override {
        SceneManager::instance().reset();
        ReleasePool::drain();
    }

    void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) SceneManager::instance().drawFrame(m_renderer, dt);
    }

    // A plain node on the stage.
    Node* stagedNode() {
        Node* node = Node::create();
        m_scene->addChild(node);
        return node;
    }

    // Outlives the nodes of a test: journal nodes still write into it when the scene is dropped.
    std::vector<std::string> m_journal;
    Renderer m_renderer{nullptr};
    Scene* m_scene = nullptr;  // owned by the scene manager
};

}  // namespace eng::coretest
