// The pointer to where the boat goes next, for when that is off screen: an arrowhead at the screen's
// edge pointing at the next buoy (the arrival line once every buoy is rounded, the start line before
// the start), with the distance to it in metres beside it, in the HUD's lettering. It goes when the
// mark comes into view. A node of the race information layer (screen points); the race and the field
// are not owned. Needs "MarkPointer.png" of "CommonGraphics.plist".
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "engine/Node.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class ZRace;
class ZSailingFieldLayer;

class ZMarkPointer : public eng::Node {
public:
    // How far the arrowhead's centre keeps from the edges of the free view, and the label from it.
    static constexpr float kEdgeInset = 56.f;
    static constexpr float kLabelDistance = 78.f;
    // A mark this near the free view's edges (its picture's reach) counts as in view.
    static constexpr float kMarkReach = 24.f;

    struct Placement {
        eng::Vec2 position;    // screen points
        float rotation = 0.f;  // degrees, clockwise; 0 points right
    };
    // Where the pointer stands for a mark at `mark` seen from a boat at `boat` (both screen points) in
    // a free view of `width` × `height` from the lower-left corner (the window below the HUD's band);
    // none while the mark is in view: in the window of `windowHeight` and not under one of `hud`.
    static std::optional<Placement> place(eng::Vec2 boat, eng::Vec2 mark, float width, float height,
                                          float windowHeight = 0.f, const std::vector<eng::Rect>& hud = {});

    // `hud`: what the HUD covers, window units.
    static ZMarkPointer* create(ZRace* race, ZSailingFieldLayer* field, float hudHeight,
                                std::vector<eng::Rect> hud) {
        return eng::createAndInit(new ZMarkPointer(), race, field, hudHeight, std::move(hud));
    }
    bool init(ZRace* race, ZSailingFieldLayer* field, float hudHeight, std::vector<eng::Rect> hud);
    // The HUD laid out again, for a window of a new size.
    void setHud(float hudHeight, std::vector<eng::Rect> hud);

    // After each race step: points at the mark, or hides while it is in view.
    void update(float dt) override;

    // The field point the boat goes to next.
    eng::Vec2 nextMark() const;
    eng::Sprite* arrow() const { return m_arrow; }
    eng::Label* distanceLabel() const { return m_distance; }

private:
    ZMarkPointer() = default;
    eng::Vec2 onScreen(eng::Vec2 fieldPoint) const;

    ZRace* m_race = nullptr;
    ZSailingFieldLayer* m_field = nullptr;
    float m_hudHeight = 0.f;
    std::vector<eng::Rect> m_hud;
    eng::Sprite* m_arrow = nullptr;    // child
    eng::Label* m_distance = nullptr;  // child
    int m_shownMetres = -1;
};
