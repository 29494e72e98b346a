// Where the field's view stands (its zoom point: the field point at the middle of the screen's lower
// edge). It follows the boat, which sits in the middle of the view below the HUD's band at the top, and
// stops at the field's border like a view that shows nothing beyond the map, until that would bring
// the boat nearer than its margin (about two hull lengths, less on a short view) to an edge of the view
// or under the HUD: then the view goes past the border, so the boat is always in full view. Before the
// start it also keeps the start band below the HUD, so a player sees where to go.
#pragma once

#include <optional>

#include "engine/Types.h"

class ZFieldCamera {
public:
    static constexpr float kHullLength = 2.8f * 64.f;  // points
    static constexpr float kMarginHulls = 2.f;
    // On a view too short for two hull lengths each side, the margin is this share of it.
    static constexpr float kLargestMarginShare = 0.3f;
    // Between the start band's top and the HUD.
    static constexpr float kBandGap = 10.f;

    struct View {
        eng::Size window;       // points
        float hudHeight = 0.f;  // the band at the top of the window that the HUD covers
    };

    // The zoom point for a boat at `boat` on a field of `content` (both points, origin at the middle
    // of the field's lower edge); `keepBelowHud`: a field height to keep below the HUD, if any.
    static eng::Vec2 zoomPoint(const View& view, eng::Size content, eng::Vec2 boat,
                               std::optional<float> keepBelowHud = std::nullopt);
    // The distance the boat's centre keeps from the view's edges, horizontally and vertically.
    static eng::Vec2 margins(const View& view);
};
