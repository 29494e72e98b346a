// The two laylines of the sailing aid: the lines at the best upwind angle through the next buoy to
// windward, along which a boat reaches the buoy on either tack. Their ends are set when the wind or
// the buoy changes, not at every step; they are drawn faintly, cut where the HUD's band covers the top
// of the screen, so they never run across the minimap or the race's lines. Field points.
#pragma once

#include <optional>
#include <utility>

#include "engine/Node.h"

class ZLaylines : public eng::Node {
public:
    static constexpr float kHalfWidth = 2.f;
    static constexpr eng::Color4B kColour{255, 255, 255, 77};

    static ZLaylines* create() { return eng::createAndInit(new ZLaylines()); }

    // Both lines run from `mark` to one of `ends`.
    void set(eng::Vec2 mark, eng::Vec2 portEnd, eng::Vec2 starboardEnd);
    // The screen's height above which the HUD lies, window units.
    void setHudBottom(float y) { m_hudBottom = y; }
    // How often set() was given lines other than those drawn.
    int builds() const { return m_builds; }

    void draw(eng::Renderer& renderer, const eng::AffineTransform& world) override;

    // The part of the segment from `from` to `to` (screen points) at or below `top`; none when nothing
    // of it is.
    static std::optional<std::pair<eng::Vec2, eng::Vec2>> below(eng::Vec2 from, eng::Vec2 to, float top);

private:
    ZLaylines() = default;

    eng::Vec2 m_mark;
    eng::Vec2 m_ends[2];
    float m_hudBottom = 1e9f;
    int m_builds = 0;
};
