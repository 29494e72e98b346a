// A sailing field for the race tests without the simulation's layer: the small fixture course map
// placed as the field places its map (anchor (0.5, 0) at the origin), a physics world without gravity,
// the shipped physics shapes and common sprite sheet, and a stand-in for the zoomable field layer with a
// fixed camera.
#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <string>

#include "app/ZAudioManager.h"
#include "app/ZConfig.h"
#include "engine/AudioEngine.h"
#include "engine/Label.h"
#include "engine/PhysicsShapeCache.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"
#include "engine/TileMap.h"
#include "game/race_fixtures.h"
#include "simulation/ZUserDataInBody.h"
#include "simulation/ZZoomableLayer.h"

// A field layer whose camera stands at `zoomPoint`.
class StandInField : public ZZoomableLayer {
public:
    static StandInField* create() {
        auto* field = new StandInField();
        field->autorelease();
        return field;
    }
    void updateZoomPoint() override {}
    eng::Vec2 translateOfZoomPoint(eng::Vec2 offset) override {
        return eng::Vec2(zoomPoint.x + offset.x, zoomPoint.y + offset.y + kHalfWindowHeight);
    }
    void setBoatRotation(float) override {}
    float getPlayerBoatAngle() override { return 0.f; }

    static constexpr float kHalfWindowHeight = 432.f;
    eng::Vec2 zoomPoint;
};

class FieldTest : public FreshStoreTest {
protected:
    void SetUp() override {
        FreshStoreTest::SetUp();
        ZConfig::initConfig();
        eng::AudioEngine::instance().useSilentDevice(true);
        ASSERT_TRUE(eng::PhysicsShapeCache::instance().addShapesWithFile("PhysicsBodies.plist"));
        ASSERT_TRUE(eng::SpriteFrameCache::instance().addSpriteFramesWithFile("CommonGraphics.plist"));
        m_world = std::make_unique<b2World>(b2Vec2(0.f, 0.f));
        m_layer = StandInField::create();
        m_layer->retain();
        m_map = loadMap(std::string(BRISAVEL_TEST_DATA_DIR) + "/race/race_course.tmx");
        eng::AudioEngine::instance().clearRequests();
    }

    void TearDown() override {
        m_layer->release();
        eng::ReleasePool::drain();
        eng::Label::releaseFonts();
        eng::SpriteFrameCache::instance().removeAll();
        eng::TextureCache::removeAll();
        FreshStoreTest::TearDown();
    }

    // Loads a map onto the layer, placed as the sailing field places it.
    eng::TileMap* loadMap(const std::string& file) {
        eng::TileMap* map = eng::TileMap::create(file);
        EXPECT_NE(map, nullptr) << file;
        if (map) {
            map->setAnchorPoint(eng::Vec2(0.5f, 0.f));
            map->setPosition(0.f, 0.f);
            m_layer->addChild(map, 1);
        }
        return map;
    }

    size_t effectsPlayed(const char* file) const {
        size_t count = 0;
        for (const eng::AudioRequest& request : eng::AudioEngine::instance().requests()) {
            count += request.kind == eng::AudioRequest::Kind::PlayEffect && request.file == file ? 1 : 0;
        }
        return count;
    }

    // Log lines that contain `text`.
    size_t logLinesContaining(const std::string& text) const {
        size_t count = 0;
        for (const std::string& line : m_log) {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    // The labels on the layer at `zOrder`.
    std::vector<eng::Label*> labelsAt(int zOrder) const {
        std::vector<eng::Label*> labels;
        for (eng::Node* child : m_layer->getChildren()) {
            auto* label = dynamic_cast<eng::Label*>(child);
            if (label && child->getZOrder() == zOrder) {
                labels.push_back(label);
            }
        }
        return labels;
    }

    // Declared before the layer's reference is dropped: the world goes with the fixture object.
    std::unique_ptr<b2World> m_world;
    StandInField* m_layer = nullptr;
    eng::TileMap* m_map = nullptr;
};
