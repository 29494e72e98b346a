// Batched drawing of textured triangles through SDL's renderer. Nodes hand over vertices in scene
// (design) coordinates; the renderer maps them into the viewport (letterboxed, y flipped) and merges
// consecutive submissions with the same texture and blend mode into one SDL_RenderGeometry call.
// Flat colour is drawn through the white block of the shared text atlas when there is one, so that it
// batches with text.
// A renderer made with a null SDL renderer batches and counts draw calls but sends nothing: tests and
// layout code use it where no pixels are needed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Types.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

class OpaqueMosaic;
class Texture;
class TextAtlas;

enum class BlendMode { Normal, Additive };

// A region of a texture in texture coordinates (0..1), (u0, v0) at its top-left corner.
struct TexCoords {
    float u0 = 0.f, v0 = 0.f, u1 = 1.f, v1 = 1.f;
};

struct Vertex {
    Vec2 position;  // scene coordinates
    Color4B color;
    Vec2 texCoord;  // 0..1; ignored without a texture
};

class Renderer {
public:
    // `sdl` is not owned and must outlive the renderer; null makes a null renderer. Destroying the
    // renderer frees the SDL textures made on `sdl` (textures alive then keep only their size).
    // `output` is the surface `sdl` was made on (SDL_CreateSoftwareRenderer), not owned, which must
    // outlive the renderer; a software renderer of a window takes its window's. Software drawing writes
    // some copies into it directly.
    explicit Renderer(SDL_Renderer* sdl, SDL_Surface* output = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    SDL_Renderer* sdl() const { return m_sdl; }

    // The renderer new textures are made on (set by the hosts; null when none). Not owned.
    static void setCurrent(Renderer* renderer);
    static Renderer* current();

    // Where the design area lands in the output, in pixels (the show-all letterbox). The rectangle's
    // origin is the offset of the area from the output's top-left corner. Drawing is clipped to it.
    // Until it is set, one design unit is one pixel and the output's height is the design height.
    void setViewport(const Rect& pixelViewport, const Size& designSize);

    // Clears the whole output (letterbox bars included) and starts counting draw calls anew.
    void beginFrame(const Color4B& clearColor);
    // Queues triangles; `texture` may be null for flat colour. Indices refer to `vertices`.
    void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendMode blend = BlendMode::Normal);
    // Convenience: one quad given by its four corners (bl, br, tl, tr) in scene coordinates and the
    // region of the texture it shows, in texture pixels with the origin at the region's top-left
    // corner and y down (the atlas convention). Without a texture `texRect` is ignored.
    void drawQuad(Texture* texture, const Vec2 corners[4], const Rect& texRect, Color4B color,
                  BlendMode blend = BlendMode::Normal);
    // The same with the region's texture coordinates worked out already (a sprite keeps them).
    void drawQuad(Texture* texture, const Vec2 corners[4], const TexCoords& region, Color4B color,
                  BlendMode blend = BlendMode::Normal);
    // The texture coordinates drawQuad gives `texRect` of `texture`, kept within the texture; the
    // whole 0..1 range without a texture.
    static TexCoords texCoords(const Texture* texture, const Rect& texRect);
    // Sends the pending batch to SDL.
    void flush();
    // Flushes and makes this frame's draw-call count the one drawCallsLastFrame() reports.
    void endFrame();

    // Output pixels per design unit; 1 until a viewport is set.
    float pixelScale() const;

    int drawCallsLastFrame() const { return m_drawCallsLastFrame; }
    int drawCallsThisFrame() const { return m_drawCalls; }

private:
    Vec2 toPixels(Vec2 scenePoint) const;
    void startBatch(Texture* texture, BlendMode blend);
    // Maps the pending batch's texture coordinates onto `texture` grown since the batch began.
    void followGrowth(const Texture& texture);
    // The atlas flat colour is drawn through on this renderer; null: the white pixel.
    const TextAtlas* flatColourAtlas() const;
    void applyBlendMode(SDL_Texture* texture) const;
    // The pending batch as one list of triangles.
    bool drawByGeometry(SDL_Texture* sdlTexture);
    // The pending batch on SDL's software renderer, quad by quad where that is cheaper (SoftwareBatch).
    bool drawBySoftware(SDL_Texture* sdlTexture);
    // Flat colour is drawn through a white pixel so that every blend mode behaves the same on every
    // SDL backend (the software one ignores additive blending for untextured triangles).
    SDL_Texture* whitePixel();
    // The surface software drawing goes into: the one given, or the window's (made anew when the
    // window changes size); null when not known.
    SDL_Surface* softwareOutput() const;
    // SDL failures repeat every frame; the log gets the first one only.
    void reportSdlFailure(const char* what);

    SDL_Renderer* m_sdl;
    SDL_Texture* m_whitePixel = nullptr;     // owned, made on first use
    std::unique_ptr<OpaqueMosaic> m_mosaic;  // software rendering: made on first use
    Rect m_viewport;
    Size m_designSize;
    Vec2 m_pixelsPerUnit{1.f, 1.f};  // from the viewport and the design size, used for every vertex
    bool m_viewportSet = false;
    bool m_snapToPixels = false;        // software rendering: corners on whole pixels
    SDL_Surface* m_output = nullptr;    // software rendering: the surface drawn into, when known
    Texture* m_batchTexture = nullptr;  // retained while its batch is pending
    BlendMode m_batchBlend = BlendMode::Normal;
    Size m_batchTextureSize;  // of m_batchTexture when its batch took its latest submission
    // The pending batch. Its storage is kept from frame to frame and only grows, so appending is a
    // store into place, with no per-item check and no clearing of what is overwritten anyway.
    template <typename T>
    class Pending {
    public:
        T* append(size_t n) {
            if (m_count + n > m_storage.size()) m_storage.resize(std::max(m_count + n, m_storage.size() * 2));
            T* at = m_storage.data() + m_count;
            m_count += n;
            return at;
        }
        void clear() { m_count = 0; }
        bool empty() const { return m_count == 0; }
        int size() const { return int(m_count); }
        const T* data() const { return m_storage.data(); }
        T* data() { return m_storage.data(); }

    private:
        std::vector<T> m_storage;
        size_t m_count = 0;
    };
    Pending<Vertex> m_vertices;  // positions already in pixels
    Pending<int> m_indices;
    int m_drawCalls = 0;
    int m_drawCallsLastFrame = 0;
    bool m_failureReported = false;
};

}  // namespace eng
