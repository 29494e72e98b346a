// Flat-colour layers, drawn as one untextured quad.
#include "engine/ColorLayer.h"

#include "engine/Renderer.h"
#include "engine/SceneManager.h"

namespace eng {

ColorLayer* ColorLayer::create(const Color4B& color) {
    // Without a given size the layer covers the window as it is at creation; it does not follow
    // later changes.
    const Size window = SceneManager::instance().getWinSize();
    return create(color, window.width, window.height);
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    ColorLayer* layer = new ColorLayer();
    if (!layer->initWithColor(color, width, height)) {
        // Deleted directly, since the layer has not been handed to the autorelease pool yet.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool ColorLayer::initWithColor(const Color4B& color, float width, float height) {
    setContentSize(Size(width, height));
    setColor(Color3B{color.r, color.g, color.b});
    // Alpha is stored as the node's opacity, so it takes part in fading with the parents.
    setOpacity(color.a);
    return init();
}

void ColorLayer::draw(Renderer& renderer, const AffineTransform& worldTransform) {
    const Size& size = getContentSize();
    if (size.width <= 0.f || size.height <= 0.f || getDisplayedOpacity() == 0) return;
    // The displayed opacity already includes the parent's share: 128 under a factor of 128 draws
    // at 64.
    const Color4B color{getColor().r, getColor().g, getColor().b, getDisplayedOpacity()};
    // The corners go row by row, not around the edge: origin, far x, far y, then both.
    const Vec2 corners[4] = {worldTransform.apply({0.f, 0.f}), worldTransform.apply({size.width, 0.f}),
                             worldTransform.apply({0.f, size.height}),
                             worldTransform.apply({size.width, size.height})};
    renderer.drawQuad(nullptr, corners, Rect(), color);
}

}  // namespace eng
