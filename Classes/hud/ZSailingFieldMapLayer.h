// The course minimap in the corner of the race screen: a translucent rectangle standing for the whole
// sailing field, with the start and arrival lines as orange bars, a dot per buoy in the buoy's colour
// (blinking, with its direction sign, while it is the next buoy to round) and the player's boat turned
// as the boat is. Its origin is its top-left corner: the rectangle hangs below it. It never takes
// touches. Needs the frames "playerBoat4map.png", "buoy4map.png" and "buoy-direction4map.png".
#pragma once

#include <utility>
#include <vector>

#include "engine/Layer.h"
#include "engine/Types.h"

namespace eng {
class ColorLayer;
class Node;
class Sprite;
}  // namespace eng

class ZBuoy;
class ZRace;
class ZSailingFieldLayer;

class ZSailingFieldMapLayer : public eng::Layer {
public:
    static constexpr int kBlinkActionTag = 101;
    static constexpr int kDotTag = 102;
    static constexpr int kDirectionSignTag = 103;
    static constexpr float kBlinkHalfPeriod = 0.5f;
    // The minimap is a quarter of the window wide ...
    static constexpr float kWindowWidthsPerMap = 4.f;
    // ... unless that makes it taller than this share of the window (a tall course), when it is
    // made narrower instead.
    static constexpr float kMaxHeightShare = 0.5f;
    // Thinner bars would vanish on the small map.
    static constexpr float kMinLineSide = 2.f;

    using BuoyMarker = std::pair<ZBuoy*, eng::Node*>;

    // Neither the race nor the field is owned; both must outlive the minimap.
    static ZSailingFieldMapLayer* create(ZRace* race, ZSailingFieldLayer* field);
    bool init(ZRace* race, ZSailingFieldLayer* field);

    // An orange bar for a line given as a rectangle in field points; the caller adds it.
    eng::ColorLayer* createLine(const eng::Rect& rect);
    // Moves the boat and the buoy markers and starts or stops the blinking of the next buoy; `dt` is
    // not used.
    void update(float dt) override;

    // The minimap point, from the background's lower-left corner, of a field point.
    eng::Vec2 toMapPoint(eng::Vec2 fieldPoint) const;

    float mapScale() const { return m_mapScale; }
    eng::ColorLayer* background() const { return m_background; }
    eng::Sprite* boatMarker() const { return m_boatMarker; }
    const std::vector<BuoyMarker>& buoyMarkers() const { return m_buoyMarkers; }

private:
    ZSailingFieldMapLayer() = default;
    eng::Node* createBuoyMarker();
    void updateBuoyMarker(const BuoyMarker& marker);

    ZRace* m_race = nullptr;
    ZSailingFieldLayer* m_fieldLayer = nullptr;
    float m_mapScale = 1.f;  // field points per minimap unit
    eng::Sprite* m_boatMarker = nullptr;
    std::vector<BuoyMarker> m_buoyMarkers;  // in the course's buoy order; markers are children
    float m_halfMapWidth = 0.f;
    eng::ColorLayer* m_background = nullptr;  // child; every piece of the map is its child
};
