// A layer filled with one colour: a flat quad over its content box, drawn with its colour and its
// displayed opacity. Placed by its lower-left corner like every layer.
#pragma once

#include "engine/Layer.h"

namespace eng {

class ColorLayer : public Layer {
public:
    // Window-sized.
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

protected:
    ColorLayer() = default;
    bool initWithColor(const Color4B& color, float width, float height);
};

}  // namespace eng
