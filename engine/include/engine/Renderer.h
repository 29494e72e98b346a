// Batched drawing of textured triangles through SDL's renderer. Nodes hand over vertices in scene
// (design) coordinates; the renderer maps them into the viewport (letterboxed, y flipped) and merges
// consecutive submissions with the same texture and blend mode into one SDL_RenderGeometry call.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Types.h"

struct SDL_Renderer;

namespace eng {

class Texture;

enum class BlendMode { Normal, Additive };

struct Vertex {
    Vec2 position;  // scene coordinates
    Color4B color;
    Vec2 texCoord;  // 0..1; ignored without a texture
};

class Renderer {
public:
    explicit Renderer(SDL_Renderer* sdl);
    SDL_Renderer* sdl() const { return m_sdl; }

    // Where the design area lands in the output, in pixels (the show-all letterbox).
    void setViewport(const Rect& pixelViewport, const Size& designSize);

    void beginFrame(const Color4B& clearColor);
    // Queues triangles; `texture` may be null for flat colour. Indices refer to `vertices`.
    void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendMode blend = BlendMode::Normal);
    // Convenience: one quad given by its four corners (bl, br, tl, tr) and texture rectangle.
    void drawQuad(Texture* texture, const Vec2 corners[4], const Rect& texRect, Color4B color,
                  BlendMode blend = BlendMode::Normal);
    // Sends the pending batch to SDL.
    void flush();
    void endFrame();

    int drawCallsLastFrame() const { return m_drawCallsLastFrame; }
    int drawCallsThisFrame() const { return m_drawCalls; }

private:
    SDL_Renderer* m_sdl;
    Rect m_viewport;
    Size m_designSize;
    Texture* m_batchTexture = nullptr;
    BlendMode m_batchBlend = BlendMode::Normal;
    std::vector<float> m_positions;
    std::vector<int> m_indices;
    std::vector<struct SDL_VertexStorage*> m_unused;
    int m_drawCalls = 0;
    int m_drawCallsLastFrame = 0;
};

}  // namespace eng
