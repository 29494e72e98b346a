/*
 * Builds the race HUD, places its parts from the window's top edge down, and refreshes them from
 * the race on each update. The parts are made first, then laid out, and only then measured,
 * because the mark pointer is given the height and the rectangles they take up. layOut can run
 * again later; it then hands the pointer fresh measures. The layout and the measuring both rest on
 * the anchors set when the parts are made, so these must change together.
 */
#include "hud/ZInfoLayerForRace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/ZAngles.h"
#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "hud/ZMarkPointer.h"
#include "hud/ZSailingFieldMapLayer.h"
#include "race/ZAbstractCourse.h"
#include "race/ZRace.h"
#include "race/ZRaceLevel.h"
#include "scores/ZStringUtils.h"
#include "ui/ZLabels.h"

namespace {
// snprintf cuts a text that does not fit and still ends it with a zero, so a line that grows too
// long is shortened on screen.
constexpr size_t kTextBufferSize = 64;
// The text lines are drawn last, after the layer's pictures (which they do not overlap): one batch
// with the sailing aid's hint, not one of their own between the pictures.
constexpr int kTextZOrder = 1;
}  // namespace

ZInfoLayerForRace* ZInfoLayerForRace::create(ZRace* race, ZSailingFieldLayer* field, eng::Ref* pauseTarget,
                                             eng::CallbackFunction pauseCallback) {
    return eng::createAndInit(new ZInfoLayerForRace(), race, field, pauseTarget, pauseCallback);
}

bool ZInfoLayerForRace::init(ZRace* race, ZSailingFieldLayer* field, eng::Ref* pauseTarget,
                             eng::CallbackFunction pauseCallback) {
    if (!eng::Layer::init()) {
        return false;
    }
    m_race = race;
    m_pauseTarget = pauseTarget;
    m_pauseSelector = pauseCallback;
    setTouchEnabled(false);
    setAccelerometerEnabled(false);
    setPosition(eng::Vec2(0.f, 0.f));

    m_mapLayer = ZSailingFieldMapLayer::create(race, field);
    addChild(m_mapLayer);

    const ZRaceLevel* level = race->course()->getRaceLevel();
    char text[kTextBufferSize];
    // Levels count from 0 in the code and from 1 for the player: level 0 reads "Level 1".
    std::snprintf(text, sizeof text, "Level %d - max %lds", level->getLevel() + 1,
                  level->getMaxTimeAvailable());
    m_levelLabel = addInfoLine(text);
    // The starting texts give the time and wind labels a height, which layOut needs before the
    // first update has filled them in.
    m_timeLabel = addInfoLine("time 00:00:000");
    m_windLabel = addInfoLine("wind 0.0");
    m_windArrow = eng::Sprite::createWithSpriteFrameName("Arrow.png");
    addChild(m_windArrow);
    m_windArrow->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    addPauseButton();
    // Must come before the pointer is made, since hudHeight and hudRects read the positions set
    // here. The pointer does not exist yet on this first call, hence the test for it in layOut.
    layOut();
    m_markPointer = ZMarkPointer::create(race, field, hudHeight(), hudRects());
    if (!m_markPointer) {
        return false;
    }
    // After the pause button and before the lines: its arrowhead joins the button's batch, its distance
    // the lines' text.
    addChild(m_markPointer);
    return true;
}

void ZInfoLayerForRace::layOut() {
    const eng::Size window = eng::SceneManager::instance().getWinSize();
    const float top = window.height - kMargin;
    m_mapLayer->setPosition(eng::Vec2(kMargin, top));
    // One margin lies left of the map and one between map and text: with a margin of 10 and a map
    // 100 wide, the text starts at 120.
    const float textLeft = m_mapLayer->getContentSize().width + 2.f * kMargin;
    // Each line goes below the height of the one above, not its font size: a line of text is taller
    // than its font size, and the lines, then the turning arrow, would touch.
    m_levelLabel->setPosition(eng::Vec2(textLeft, top));
    // The labels hang from their top edge, so the next top is this one less the label's height and
    // a margin. A line added between two others must lower lineTop in the same way.
    float lineTop = top - m_levelLabel->getContentSize().height - kMargin;
    m_timeLabel->setPosition(eng::Vec2(textLeft, lineTop));
    lineTop -= m_timeLabel->getContentSize().height + kMargin;
    m_windLabel->setPosition(eng::Vec2(textLeft, lineTop));
    const eng::Size arrow = m_windArrow->getContentSize();
    // The arrow is placed by its centre, so half its size is added to the right and taken off
    // downwards. textLeft less one margin is the map's right edge, from which kArrowLeftOfMap is
    // counted.
    m_windArrow->setPosition(
        eng::Vec2(textLeft - kMargin + kArrowLeftOfMap + arrow.width / 2.f,
                  lineTop - m_windLabel->getContentSize().height - kArrowBelowWind - arrow.height / 2.f));
    // The button's top-right corner is the window's.
    m_pauseMenu->setPosition(eng::Vec2(window.width, window.height));
    if (m_markPointer) {
        m_markPointer->setHud(hudHeight(), hudRects());
    }
}

eng::Label* ZInfoLayerForRace::addInfoLine(const char* text) {
    eng::Label* label = ZLabels::hudLabelLeftAligned(text);
    // Anchored at its top-left corner, so that layOut can place a line by its left edge and its
    // top.
    label->setAnchorPoint(eng::Vec2(0.f, 1.f));
    addChild(label, kTextZOrder);
    return label;
}

void ZInfoLayerForRace::addPauseButton() {
    m_pauseButton = eng::MenuItemImage::create();
    showPlayButton(false);
    // Anchored at its top-right corner, so the button grows left and down from the menu's
    // position, which layOut puts in the window's corner.
    m_pauseButton->setAnchorPoint(eng::Vec2(1.f, 1.f));
    m_pauseButton->setTarget(m_pauseTarget, m_pauseSelector);
    m_pauseMenu = eng::Menu::create({m_pauseButton});
    addChild(m_pauseMenu);
    m_pauseMenu->setTouchPriority(kPauseTouchPriority);
}

void ZInfoLayerForRace::showPlayButton(bool play) {
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::instance();
    // The normal and the selected frame are changed together; otherwise a press would flash the
    // picture of the other state.
    m_pauseButton->setNormalSpriteFrame(
        frames.spriteFrameByName(play ? "PlayButton.png" : "PauseButton.png"));
    m_pauseButton->setSelectedSpriteFrame(
        frames.spriteFrameByName(play ? "PlayButtonSelected.png" : "PauseButtonSelected.png"));
}

// Gives the boxes in this layer's coordinates. The layer stands at (0, 0), so its own position
// adds no offset. A new HUD part has to be added here and in hudHeight, or the pointer will not
// take it into account.
std::vector<eng::Rect> ZInfoLayerForRace::hudRects() const {
    const eng::Vec2 map = m_mapLayer->getPosition();
    const eng::Size mapSize = m_mapLayer->getContentSize();
    // The minimap hangs down from its position.
    std::vector<eng::Rect> rects{eng::Rect(map.x, map.y - mapSize.height, mapSize.width, mapSize.height)};
    for (const eng::Node* node :
         {static_cast<const eng::Node*>(m_levelLabel), static_cast<const eng::Node*>(m_timeLabel),
          static_cast<const eng::Node*>(m_windLabel), static_cast<const eng::Node*>(m_windArrow)}) {
        rects.push_back(node->boundingBox());
    }
    for (const eng::Node* button : m_pauseMenu->getChildren()) {
        eng::Rect box = button->boundingBox();
        // The box is relative to the menu, so the menu's position is added: with the menu at (480,
        // 320), a box starting at (-40, -40) starts at (440, 280) in the layer.
        box.origin = box.origin + m_pauseMenu->getPosition();
        rects.push_back(box);
    }
    return rects;
}

// Finds the lowest bottom edge among the parts and returns its distance from the top of the
// window, plus a margin.
float ZInfoLayerForRace::hudHeight() const {
    const float windowHeight = eng::SceneManager::instance().getWinSize().height;
    // The minimap hangs down from its position.
    float lowest = m_mapLayer->getPosition().y - m_mapLayer->getContentSize().height;
    for (const eng::Node* node :
         {static_cast<const eng::Node*>(m_levelLabel), static_cast<const eng::Node*>(m_timeLabel),
          static_cast<const eng::Node*>(m_windLabel), static_cast<const eng::Node*>(m_windArrow)}) {
        lowest = std::min(lowest, node->boundingBox().minY());
    }
    for (const eng::Node* button : m_pauseMenu->getChildren()) {
        // Only the height matters here, so the menu's y alone is added to the button's bottom
        // edge.
        lowest = std::min(lowest, m_pauseMenu->getPosition().y + button->boundingBox().minY());
    }
    // y grows upwards, hence the subtraction: in a window 320 high, with the lowest edge at 200
    // and a margin of 10, the HUD takes 130.
    return windowHeight - lowest + kMargin;
}

void ZInfoLayerForRace::update(float dt) {
    showRaceTime(m_race->raceTime());
    showWind(m_race->wind());
    m_mapLayer->update(dt);
    // Needs no null test, because init fails when the pointer cannot be made.
    m_markPointer->update(dt);
}

void ZInfoLayerForRace::showRaceTime(timeval time) {
    char text[kTextBufferSize];
    std::snprintf(text, sizeof text, "time %s", ZStringUtils::timeAsStringMMSScc(time).c_str());
    m_timeLabel->setString(text);
}

void ZInfoLayerForRace::showWind(eng::Vec2 wind) {
    char text[kTextBufferSize];
    // The strength is the length of the wind vector: a wind of (3, 4) reads "wind 5.0".
    std::snprintf(text, sizeof text, "wind %.1f", std::sqrt(wind.x * wind.x + wind.y * wind.y));
    m_windLabel->setString(text);

    // One flash-and-turn at a time: a wind that shifts meanwhile is followed once it has ended.
    const float target = ZAngles::pictureRotation(std::atan2(wind.y, wind.x));
    // The angles are compared exactly, so even a tiny shift starts the flash. The tints and the
    // turn form one sequence, so the arrow counts as busy until the last tint has ended, and a
    // later update compares again.
    if (m_windArrow->getRotation() != target && m_windArrow->numberOfRunningActions() == 0) {
        // The last tint, to white, gives the picture its own colours back; without it the arrow
        // would stay in the flash colour.
        m_windArrow->runAction(
            eng::Sequence::create({eng::TintTo::create(kArrowTintDuration, kArrowFlashColour.r,
                                                       kArrowFlashColour.g, kArrowFlashColour.b),
                                   eng::RotateTo::create(kArrowTurnDuration, target),
                                   eng::TintTo::create(kArrowTintDuration, 255, 255, 255)}));
    }
}

void ZInfoLayerForRace::pause() {
    pauseSchedulerAndActions();
}

void ZInfoLayerForRace::resume() {
    resumeSchedulerAndActions();
}
