// One batch drawn on SDL's software renderer, which draws a textured quad as a rectangle copy anyway:
// here each axis-aligned quad is handed over as that copy directly, the cheapest way for its kind.
// Flat colour is filled without sampling a texture; an opaque texture drawn opaque is copied without
// blending; a texture drawn at another size is copied from a scaled copy made once (the same pixels
// SDL's scaling gives, without its temporary surface per quad). Everything else (rotated and
// mirrored quads, other triangles) goes to SDL as triangles, in the batch's order; wholly transparent
// triangles are left out. A batch of small opaque copies (the sea's tiles) is written row by row into
// the output when the surface drawn into is known (OpaqueMosaic).
#pragma once

#include "engine/Renderer.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

class OpaqueMosaic;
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
        OpaqueMosaic* mosaic = nullptr;  // for a batch of small opaque copies; null: none
        SDL_Surface* output = nullptr;   // the surface drawn into; null: not known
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
    // The texels SDL's own quad-to-copy conversion takes for `quad`, to the same rounding.
    static SDL_Rect partOf(const Input& batch, const Quad& quad);
    static SDL_Rect placeOf(const Quad& quad);
    // Draws a batch of opaque rectangles, each from a scaled copy, through the mosaic; false, with
    // nothing drawn, for any other batch.
    static bool drawAsMosaic(const Input& batch);
    // Whether SDL scales a copy to `where` from the whole of its part of the texture, so that a scaled
    // copy drawn there gives the same pixels.
    static bool scalesWhole(const Input& batch, const SDL_Rect& where);
    static bool fill(const Input& batch, const Quad& quad);
    static bool isFlat(const Input& batch, const Quad& quad);
};

}  // namespace eng
