// The batching renderer: vertices are mapped to pixels as they arrive and kept until the texture or
// the blend mode changes, then sent in one SDL_RenderGeometryRaw call.
#include "engine/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/Log.h"
#include "engine/TextAtlas.h"
#include "engine/Texture.h"
#include "render/OpaqueMosaic.h"
#include "render/SoftwareBatch.h"

namespace eng {

static_assert(sizeof(Color4B) == sizeof(SDL_Color) && offsetof(Color4B, a) == offsetof(SDL_Color, a),
              "vertex colours are handed to SDL as they are stored");

namespace {

Renderer* s_current = nullptr;

// Four floats at once (GCC and Clang vector extensions): a quad's corners go through the mapping to
// pixels and the rounding together.
using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));

// std::round of each lane without its library call or a branch, which cost more than the rest of a
// vertex (pixel fractions are as good as random, so branches mispredict). Floats from 2^23 on are whole
// already and NaN stays NaN; below, x - trunc(x) is exact.
Float4 roundHalfAway(Float4 x) {
    const Int4 bits = (Int4)x;
    const Int4 magnitudeBits = {0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
    const Float4 firstWhole = {8388608.f, 8388608.f, 8388608.f, 8388608.f};
    const Float4 half = {0.5f, 0.5f, 0.5f, 0.5f};
    const Float4 one = {1.f, 1.f, 1.f, 1.f};
    const Int4 inRange = (Float4)(bits & magnitudeBits) < firstWhole;
    const Float4 safe = (Float4)(bits & inRange);
    const Float4 whole = __builtin_convertvector(__builtin_convertvector(safe, Int4), Float4);
    const Int4 away = ((Float4)((Int4)(safe - whole) & magnitudeBits) >= half) & (Int4)one;
    const Int4 sign = (Int4)safe & ~magnitudeBits;
    const Float4 rounded = whole + (Float4)(away | sign);
    return (Float4)(((Int4)rounded & inRange) | (bits & ~inRange));
}

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, SDL_Surface* output) : m_sdl(sdl), m_output(output) {
    int width = 0;
    int height = 0;
    if (m_sdl && SDL_GetRendererOutputSize(m_sdl, &width, &height) == 0) {
        m_viewport = Rect(0, 0, float(width), float(height));
        m_designSize = Size(float(width), float(height));
    }
    SDL_RendererInfo info;
    m_snapToPixels = m_sdl && SDL_GetRendererInfo(m_sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

Renderer::~Renderer() {
    if (m_batchTexture) m_batchTexture->release();
    if (m_whitePixel) SDL_DestroyTexture(m_whitePixel);
    // Cached textures may outlive this renderer; they must not keep pointers into it.
    Texture::detachFromRenderer(m_sdl);
    TextAtlas::rendererGone(m_sdl);
    if (s_current == this) s_current = nullptr;
}

void Renderer::setCurrent(Renderer* renderer) {
    s_current = renderer;
}

Renderer* Renderer::current() {
    return s_current;
}

void Renderer::setViewport(const Rect& pixelViewport, const Size& designSize) {
    flush();
    m_viewport = pixelViewport;
    m_designSize = designSize;
    m_pixelsPerUnit = Vec2(designSize.width > 0 ? pixelViewport.size.width / designSize.width : 1.f,
                           designSize.height > 0 ? pixelViewport.size.height / designSize.height : 1.f);
    m_viewportSet = true;
    if (!m_sdl) return;
    const SDL_Rect clip{int(std::lround(pixelViewport.origin.x)), int(std::lround(pixelViewport.origin.y)),
                        int(std::lround(pixelViewport.size.width)),
                        int(std::lround(pixelViewport.size.height))};
    if (SDL_RenderSetClipRect(m_sdl, &clip) != 0) reportSdlFailure("cannot clip to the viewport");
}

float Renderer::pixelScale() const {
    return m_pixelsPerUnit.x;
}

inline Vec2 Renderer::toPixels(Vec2 p) const {
    const Vec2 pixel(m_viewport.origin.x + p.x * m_pixelsPerUnit.x,
                     m_viewport.origin.y + m_viewport.size.height - p.y * m_pixelsPerUnit.y);
    // SDL's software renderer draws axis-aligned textured quads as scaled blits with truncated edges,
    // which leaves one-pixel seams between neighbouring tiles unless the corners sit on whole pixels.
    if (!m_snapToPixels) return pixel;
    const Float4 snapped = roundHalfAway(Float4{pixel.x, pixel.y, 0.f, 0.f});
    return {snapped[0], snapped[1]};
}

void Renderer::beginFrame(const Color4B& clearColor) {
    m_vertices.clear();
    m_indices.clear();
    if (m_batchTexture) {
        m_batchTexture->release();
        m_batchTexture = nullptr;
    }
    m_drawCalls = 0;
    if (!m_sdl) return;
    // The clear covers the letterbox bars too, so the clip is lifted for it.
    SDL_RenderSetClipRect(m_sdl, nullptr);
    SDL_SetRenderDrawColor(m_sdl, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(m_sdl);
    if (m_viewportSet) setViewport(m_viewport, m_designSize);
}

void Renderer::startBatch(Texture* texture, BlendMode blend) {
    if (!m_indices.empty() && (texture != m_batchTexture || blend != m_batchBlend)) flush();
    if (texture != m_batchTexture) {
        if (texture) texture->retain();
        if (m_batchTexture) m_batchTexture->release();
        m_batchTexture = texture;
    } else if (texture && !m_indices.empty()) {
        followGrowth(*texture);
    }
    m_batchBlend = blend;
    m_batchTextureSize = texture ? Size(float(texture->pixelWidth()), float(texture->pixelHeight())) : Size();
}

void Renderer::followGrowth(const Texture& texture) {
    const Size now(float(texture.pixelWidth()), float(texture.pixelHeight()));
    if (now.width == m_batchTextureSize.width && now.height == m_batchTextureSize.height) return;
    // The texture grew (the text atlas) since the batch began: its pixels stayed where they were, so
    // the coordinates queued so far shrink by the growth.
    const float u = m_batchTextureSize.width / now.width;
    const float v = m_batchTextureSize.height / now.height;
    Vertex* vertex = m_vertices.data();
    for (int i = 0; i < m_vertices.size(); ++i)
        vertex[i].texCoord = Vec2(vertex[i].texCoord.x * u, vertex[i].texCoord.y * v);
}

void Renderer::drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                             int indexCount, BlendMode blend) {
    if (!vertices || !indices || vertexCount <= 0 || indexCount <= 0) return;
    // A bad index would make SDL read outside the batch; the whole submission is dropped instead.
    bool outside = false;
    for (int i = 0; i < indexCount; ++i) outside |= unsigned(indices[i]) >= unsigned(vertexCount);
    if (outside) {
        for (int i = 0; i < indexCount; ++i) {
            if (unsigned(indices[i]) < unsigned(vertexCount)) continue;
            logError(LogCategory::Engine,
                     "Renderer: triangle index %d outside %d vertices, submission dropped", indices[i],
                     vertexCount);
            return;
        }
    }
    const TextAtlas* flat = texture ? nullptr : flatColourAtlas();
    startBatch(flat ? flat->texture() : texture, blend);
    const int base = m_vertices.size();
    Vertex* out = m_vertices.append(size_t(vertexCount));
    for (int i = 0; i < vertexCount; ++i)
        out[i] = {toPixels(vertices[i].position), vertices[i].color, vertices[i].texCoord};
    if (flat) {
        const TexCoords& white = flat->whiteRegion();
        const Vec2 middle((white.u0 + white.u1) / 2, (white.v0 + white.v1) / 2);
        for (int i = 0; i < vertexCount; ++i) out[i].texCoord = middle;
    }
    int* outIndices = m_indices.append(size_t(indexCount));
    for (int i = 0; i < indexCount; ++i) outIndices[i] = base + indices[i];
}

TexCoords Renderer::texCoords(const Texture* texture, const Rect& texRect) {
    TexCoords region;
    if (!texture || texture->pixelWidth() <= 0 || texture->pixelHeight() <= 0) return region;
    const float w = float(texture->pixelWidth());
    const float h = float(texture->pixelHeight());
    // A rectangle that ends on the texture's edge can come out a rounding step past it, which the
    // renderer refuses, dropping the whole batch.
    region.u0 = std::clamp(texRect.origin.x / w, 0.f, 1.f);
    region.u1 = std::clamp((texRect.origin.x + texRect.size.width) / w, 0.f, 1.f);
    region.v0 = std::clamp(texRect.origin.y / h, 0.f, 1.f);
    region.v1 = std::clamp((texRect.origin.y + texRect.size.height) / h, 0.f, 1.f);
    return region;
}

void Renderer::drawQuad(Texture* texture, const Vec2 corners[4], const Rect& texRect, Color4B color,
                        BlendMode blend) {
    drawQuad(texture, corners, texCoords(texture, texRect), color, blend);
}

const TextAtlas* Renderer::flatColourAtlas() const {
    // Flat colour makes the atlas as text does: text drawn first in a frame would make it halfway through,
    // and the shapes before it would batch apart from the same shapes after it.
    const TextAtlas* atlas = Renderer::current() ? TextAtlas::shared() : TextAtlas::current();
    return atlas && atlas->drawsOn(m_sdl) ? atlas : nullptr;
}

void Renderer::drawQuad(Texture* texture, const Vec2 corners[4], const TexCoords& region, Color4B color,
                        BlendMode blend) {
    const TextAtlas* flat = texture ? nullptr : flatColourAtlas();
    if (flat) texture = flat->texture();
    const TexCoords& shown = flat ? flat->whiteRegion() : region;
    const float u0 = shown.u0, v0 = shown.v0, u1 = shown.u1, v1 = shown.v1;
    // The corners in pixels all at once, with the same arithmetic as toPixels().
    Float4 x = {corners[0].x, corners[1].x, corners[2].x, corners[3].x};
    Float4 y = {corners[0].y, corners[1].y, corners[2].y, corners[3].y};
    x = m_viewport.origin.x + x * m_pixelsPerUnit.x;
    y = (m_viewport.origin.y + m_viewport.size.height) - y * m_pixelsPerUnit.y;
    if (m_snapToPixels) {
        x = roundHalfAway(x);
        y = roundHalfAway(y);
    }
    // The indices are known to be good: the quad goes straight into the batch.
    startBatch(texture, blend);
    const int base = m_vertices.size();
    Vertex* out = m_vertices.append(4);
    out[0] = {{x[0], y[0]}, color, {u0, v1}};
    out[1] = {{x[1], y[1]}, color, {u1, v1}};
    out[2] = {{x[2], y[2]}, color, {u0, v0}};
    out[3] = {{x[3], y[3]}, color, {u1, v0}};
    int* indices = m_indices.append(6);
    static constexpr int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
    for (int i = 0; i < 6; ++i) indices[i] = base + kQuadIndices[i];
}

SDL_Texture* Renderer::whitePixel() {
    if (m_whitePixel) return m_whitePixel;
    m_whitePixel = SDL_CreateTexture(m_sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    const uint32_t white = 0xffffffffu;
    if (!m_whitePixel || SDL_UpdateTexture(m_whitePixel, nullptr, &white, 4) != 0) {
        reportSdlFailure("cannot make the flat-colour texture");
    }
    return m_whitePixel;
}

void Renderer::applyBlendMode(SDL_Texture* texture) const {
    const SDL_BlendMode mode = m_batchBlend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    SDL_SetTextureBlendMode(texture, mode);
}

void Renderer::flush() {
    if (m_indices.empty()) return;
    ++m_drawCalls;
    SDL_Texture* sdlTexture = nullptr;
    if (m_sdl) sdlTexture = m_batchTexture ? m_batchTexture->sdlTexture() : whitePixel();
    // A texture that could not be made on this renderer has nothing to show.
    if (sdlTexture && !(m_snapToPixels ? drawBySoftware(sdlTexture) : drawByGeometry(sdlTexture)))
        reportSdlFailure("drawing failed");
    m_vertices.clear();
    m_indices.clear();
}

bool Renderer::drawByGeometry(SDL_Texture* sdlTexture) {
    applyBlendMode(sdlTexture);
    const Vertex& first = *m_vertices.data();
    const int stride = int(sizeof(Vertex));
    return SDL_RenderGeometryRaw(m_sdl, sdlTexture, &first.position.x, stride,
                                 reinterpret_cast<const SDL_Color*>(&first.color), stride, &first.texCoord.x,
                                 stride, m_vertices.size(), m_indices.data(), m_indices.size(),
                                 int(sizeof(int))) == 0;
}

bool Renderer::drawBySoftware(SDL_Texture* sdlTexture) {
    static const TexCoords kWholePixel;
    const TextAtlas* atlas = flatColourAtlas();
    SoftwareBatch::Input batch;
    batch.sdl = m_sdl;
    batch.sdlTexture = sdlTexture;
    batch.texture = m_batchTexture;
    if (!m_batchTexture) {
        batch.flatRegion = &kWholePixel;
    } else if (atlas && atlas->texture() == m_batchTexture) {
        batch.flatRegion = &atlas->whiteRegion();
    }
    batch.blend = m_batchBlend;
    batch.vertices = m_vertices.data();
    batch.vertexCount = m_vertices.size();
    batch.indices = m_indices.data();
    batch.indexCount = m_indices.size();
    batch.output = softwareOutput();
    if (!m_mosaic) m_mosaic = std::make_unique<OpaqueMosaic>(m_sdl);
    batch.mosaic = m_mosaic.get();
    return SoftwareBatch::draw(batch);
}

SDL_Surface* Renderer::softwareOutput() const {
    if (m_output) return m_output;
    SDL_Window* window = SDL_RenderGetWindow(m_sdl);
    return window ? SDL_GetWindowSurface(window) : nullptr;
}

void Renderer::reportSdlFailure(const char* what) {
    if (m_failureReported) return;
    m_failureReported = true;
    logError(LogCategory::Engine, "Renderer: %s: %s (further failures are not logged)", what, SDL_GetError());
}

void Renderer::endFrame() {
    flush();
    if (m_batchTexture) {
        m_batchTexture->release();
        m_batchTexture = nullptr;
    }
    if (m_sdl) SDL_RenderFlush(m_sdl);
    m_drawCallsLastFrame = m_drawCalls;
}

}  // namespace eng
