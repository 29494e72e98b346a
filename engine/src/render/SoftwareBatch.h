// One batch drawn on SDL's software renderer, which draws a textured quad as a rectangle copy anyway:
// here each axis-aligned quad is handed over as that copy directly, the cheapest way for its kind.
// Flat colour is filled without sampling a texture; an opaque texture drawn opaque is copied without
// blending; an opaque texture drawn at another size is copied from a scaled copy made once (the same
// pixels SDL's scaling gives, without its temporary surface per quad). Everything else (rotated and
// mirrored quads, other triangles) goes to SDL as triangles, in the batch's order; wholly transparent
// triangles are left out.
#pragma once

#include "engine/Renderer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class Texture;

class SoftwareBatch {
public:
    struct Input {
        SDL_Renderer* sdl = nullptr;
        SDL_Texture* sdlTexture = nullptr;      // what the batch samples
        Texture* texture = nullptr;             // its engine texture; null for the white pixel
        const TexCoords* flatRegion = nullptr;  // where in the texture flat colour samples; null: nowhere
        BlendMode blend = BlendMode::Normal;
        const Vertex* vertices = nullptr;  // in pixels
        int vertexCount = 0;
        const int* indices = nullptr;
        int indexCount = 0;
    };

    // False when SDL refused a part (the rest is still drawn).
    static bool draw(const Input& batch);

private:
    struct Quad {
        float left, top, right, bottom;  // pixels
        float u0, v0, u1, v1;            // at the top-left and the bottom-right corners
        Color4B color;
    };
    // Whether the triangle of the three indices from `at` is wholly transparent, so drawing it changes
    // nothing.
    static bool invisibleAt(const Input& batch, int at);
    // Whether the six indices from `at` make an axis-aligned quad on whole pixels, of one colour,
    // whose texture region is not mirrored; `quad` receives it.
    static bool rectangleAt(const Input& batch, int at, Quad& quad);
    static bool drawTriangles(const Input& batch, int first, int end);
    static bool drawRectangle(const Input& batch, const Quad& quad);
    static bool fill(const Input& batch, const Quad& quad);
    static bool isFlat(const Input& batch, const Quad& quad);
};

}  // namespace eng
