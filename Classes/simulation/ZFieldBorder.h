// What lies past the field's border, for a view that follows the boat beyond it: a darker sea outside
// the race area and, along the border, a rope of yellow floats, as a race area is closed off on the
// water. Drawn from the field's own size in two parts, each a node of its own so that it joins a batch
// of the field's drawing: the water (flat colour, the sea outside and the rope) and the floats (only
// those in view; "BorderFloat.png" of "CommonGraphics.plist", the buoys' sheet).
#pragma once

#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/SpriteFrame.h"

class ZFieldBorder : public eng::Node {
public:
    static constexpr float kFloatSpacing = 48.f;  // points between two floats
    static constexpr float kRopeWidth = 4.f;
    // How far past the border the darker sea reaches; beyond the farthest a view can go.
    static constexpr float kOutsideReach = 4096.f;

    enum class Part { Water, Floats };

    // That part of the border of a field of `fieldSize` points, whose origin is the middle of the
    // field's lower edge.
    static ZFieldBorder* create(eng::Size fieldSize, Part part) {
        return eng::createAndInit(new ZFieldBorder(), fieldSize, part);
    }
    bool init(eng::Size fieldSize, Part part);

    void draw(eng::Renderer& renderer, const eng::AffineTransform& world) override;

    // The floats along the border that lie within `visible` (field points), as the node draws them.
    int floatsWithin(const eng::Rect& visible) const;

private:
    ZFieldBorder() = default;
    void drawOutside(eng::Renderer& renderer, const eng::AffineTransform& world);
    void drawRope(eng::Renderer& renderer, const eng::AffineTransform& world);
    void drawFloats(eng::Renderer& renderer, const eng::AffineTransform& world);
    template <class Visit>
    void forEachFloat(const eng::Rect& visible, Visit&& visit) const;

    eng::Rect m_field;
    Part m_part = Part::Water;
    eng::RefPtr<eng::SpriteFrame> m_float;
};
