/*
 * Shrinks the whole field to a small rectangle by one scale, which init works out from the field's
 * and the window's sizes. The lines are placed once, in init; update then reads the boat and the
 * buoys afresh and moves their markers. All positions go through toMapPoint, so the scale and half
 * width must be set before any piece is placed. Whether a buoy's marker blinks is kept in no
 * field: the tagged action running on its dot tells.
 */
#include "hud/ZSailingFieldMapLayer.h"

#include <algorithm>

#include "app/ZAngles.h"
#include "engine/Actions.h"
#include "engine/ColorLayer.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "race/ZAbstractCourse.h"
#include "race/ZBuoy.h"
#include "race/ZLines.h"
#include "race/ZRace.h"
#include "simulation/ZSailingFieldLayer.h"
#include "ui/ZColors.h"

namespace {
constexpr int kBackgroundZOrder = -1;
}  // namespace

ZSailingFieldMapLayer* ZSailingFieldMapLayer::create(ZRace* race, ZSailingFieldLayer* field) {
    return eng::createAndInit(new ZSailingFieldMapLayer(), race, field);
}

bool ZSailingFieldMapLayer::init(ZRace* race, ZSailingFieldLayer* field) {
    if (!eng::Layer::init()) {
        return false;
    }
    m_race = race;
    m_fieldLayer = field;
    setTouchEnabled(false);

    const eng::Size window = eng::SceneManager::instance().getWinSize();
    const eng::Size fieldSize = field->getContentSize();
    // The larger scale wins, so that the map keeps within both limits. A field of 4000 x 3000 in a
    // window of 1000 x 600 gives max(16, 10) = 16, a map of 250 x 187.5; at 9000 high it gives
    // max(16, 30) = 30, a map about 133 x 300.
    m_mapScale = std::max(fieldSize.width / window.width * kWindowWidthsPerMap,
                          fieldSize.height / (window.height * kMaxHeightShare));
    m_halfMapWidth = fieldSize.width / (m_mapScale + m_mapScale);
    const eng::Size mapSize(fieldSize.width / m_mapScale, fieldSize.height / m_mapScale);
    setContentSize(mapSize);

    m_background = eng::ColorLayer::create(ZColors::TRANSPARENT_BLUE4, mapSize.width, mapSize.height);
    // Lowered by its own height, its top edge lies at y 0, while its children still count y
    // upwards from the bottom, as field points do.
    m_background->setPosition(eng::Vec2(0.f, -mapSize.height));
    addChild(m_background, kBackgroundZOrder);

    const ZLines* lines = race->raceLines();
    m_background->addChild(createLine(lines->startLine()));
    m_background->addChild(createLine(lines->arrivalLine()));
    // The list is built once, so the course must have its buoys by now. The markers get their
    // places and colours in the first update.
    for (ZBuoy* buoy : *race->course()->buoys()) {
        eng::Node* marker = createBuoyMarker();
        m_background->addChild(marker);
        m_buoyMarkers.emplace_back(buoy, marker);
    }
    // Last, so that the boat is drawn over the lines and the buoys.
    m_boatMarker = eng::Sprite::createWithSpriteFrameName("playerBoat4map.png");
    m_background->addChild(m_boatMarker);
    return true;
}

// Dot and sign are siblings under a plain node: they move together, but the dot's colour and
// fading are set on the dot alone.
eng::Node* ZSailingFieldMapLayer::createBuoyMarker() {
    eng::Node* marker = eng::Node::create();
    marker->addChild(eng::Sprite::createWithSpriteFrameName("buoy4map.png"), 0, kDotTag);
    eng::Sprite* sign = eng::Sprite::createWithSpriteFrameName("buoy-direction4map.png");
    sign->setVisible(false);
    marker->addChild(sign, 0, kDirectionSignTag);
    return marker;
}

// Field x counts from the middle of the field, map x from the left edge, hence the shift. At scale
// 16 with a half width of 125, x = -2000 gives 0 and x = 2000 gives 250.
eng::Vec2 ZSailingFieldMapLayer::toMapPoint(eng::Vec2 fieldPoint) const {
    return eng::Vec2(fieldPoint.x / m_mapScale + m_halfMapWidth, fieldPoint.y / m_mapScale);
}

eng::ColorLayer* ZSailingFieldMapLayer::createLine(const eng::Rect& rect) {
    const float width = std::max(rect.size.width / m_mapScale, kMinLineSide);
    const float height = std::max(rect.size.height / m_mapScale, kMinLineSide);
    eng::ColorLayer* bar = eng::ColorLayer::create(ZColors::ORANGE4, width, height);
    bar->setPosition(toMapPoint(rect.origin));
    return bar;
}

void ZSailingFieldMapLayer::update(float) {
    // A boat pressed on the field's border is shown whole on the minimap's edge, not half off it.
    const eng::Vec2 boat = toMapPoint(m_fieldLayer->getPlayerBoatPosition());
    const eng::Size markerSize = m_boatMarker->getContentSize();
    // Half the longer side, as the turned boat may lie along either axis.
    const float reach = std::max(markerSize.width, markerSize.height) / 2.f;
    const eng::Size map = getContentSize();
    // The inner max keeps the upper bound from falling below the lower, which std::clamp does not
    // allow: on a map 10 wide with a reach of 8 it is 8, not 2.
    m_boatMarker->setPosition(eng::Vec2(std::clamp(boat.x, reach, std::max(reach, map.width - reach)),
                                        std::clamp(boat.y, reach, std::max(reach, map.height - reach))));
    m_boatMarker->setRotation(ZAngles::pictureRotation(m_fieldLayer->getPlayerBoatAngle()));
    for (const BuoyMarker& marker : m_buoyMarkers) {
        updateBuoyMarker(marker);
    }
}

void ZSailingFieldMapLayer::updateBuoyMarker(const BuoyMarker& marker) {
    ZBuoy* buoy = marker.first;
    eng::Node* dot = marker.second->getChildByTag(kDotTag);
    auto* sign = static_cast<eng::Sprite*>(marker.second->getChildByTag(kDirectionSignTag));
    const eng::Color4B colour = buoy->buoyColor();
    // The colour's alpha is left out: the dot's opacity belongs to the blinking.
    dot->setColor(eng::Color3B{colour.r, colour.g, colour.b});
    marker.second->setPosition(toMapPoint(buoy->position()));

    const bool blinking = dot->getActionByTag(kBlinkActionTag) != nullptr;
    // Acts only when the state changes. Starting again at each update would set the fade back to
    // its beginning.
    if (buoy->buoyBlinking() && !blinking) {
        eng::Action* blink = eng::RepeatForever::create(eng::Sequence::create(
            {eng::FadeOut::create(kBlinkHalfPeriod), eng::FadeIn::create(kBlinkHalfPeriod)}));
        // Without the tag the next update would not find the action and would start another on
        // top.
        blink->setTag(kBlinkActionTag);
        dot->runAction(blink);
        buoy->startDirectionAnimation(sign);
    } else if (!buoy->buoyBlinking() && blinking) {
        dot->stopActionByTag(kBlinkActionTag);
        // The fade may be stopped halfway, which would leave the dot half transparent.
        dot->setOpacity(255);
        buoy->stopDirectionAnimation(sign);
    }
}
