#include "simulation/ZFieldCamera.h"

#include <algorithm>

namespace {

float marginFor(float extent) {
    return std::min(ZFieldCamera::kMarginHulls * ZFieldCamera::kHullLength,
                    ZFieldCamera::kLargestMarginShare * extent);
}

}  // namespace

eng::Vec2 ZFieldCamera::margins(const View& view) {
    return eng::Vec2(marginFor(view.window.width), marginFor(view.window.height - view.hudHeight));
}

eng::Vec2 ZFieldCamera::zoomPoint(const View& view, eng::Size content, eng::Vec2 boat,
                                  std::optional<float> keepBelowHud) {
    const eng::Size window = view.window;
    const float freeHeight = window.height - view.hudHeight;
    // The boat in the middle of the free view, the view kept within the field where it can be.
    const float halfRange = std::max((content.width - window.width) * 0.5f, 0.f);
    const float top = std::max(content.height - window.height, 0.f);
    float x = std::clamp(boat.x, -halfRange, halfRange);
    float y = std::clamp(boat.y - freeHeight * 0.5f, 0.f, top);
    if (keepBelowHud) {
        y = std::max(y, *keepBelowHud + kBandGap - freeHeight);
    }
    // The boat's margins come before everything else.
    const eng::Vec2 margin = margins(view);
    x = std::clamp(x, boat.x - window.width * 0.5f + margin.x, boat.x + window.width * 0.5f - margin.x);
    y = std::clamp(y, boat.y - freeHeight + margin.y, boat.y - margin.y);
    return eng::Vec2(x, y);
}
