// The batching renderer: vertices are mapped to pixels as they arrive and kept until the texture or
// the blend mode changes, then sent in one SDL_RenderGeometryRaw call.
#include "engine/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/Log.h"
#include "engine/Texture.h"

namespace eng {

static_assert(sizeof(Color4B) == sizeof(SDL_Color) && offsetof(Color4B, a) == offsetof(SDL_Color, a),
              "vertex colours are handed to SDL as they are stored");

namespace {
Renderer* s_current = nullptr;
}

Renderer::Renderer(SDL_Renderer* sdl) : m_sdl(sdl) {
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

float Renderer::pixelScale() const { return m_pixelsPerUnit.x; }

Vec2 Renderer::toPixels(Vec2 p) const {
    const Vec2 pixel(m_viewport.origin.x + p.x * m_pixelsPerUnit.x,
                     m_viewport.origin.y + m_viewport.size.height - p.y * m_pixelsPerUnit.y);
    // SDL's software renderer draws axis-aligned textured quads as scaled blits with truncated edges,
    // which leaves one-pixel seams between neighbouring tiles unless the corners sit on whole pixels.
    if (m_snapToPixels) return {std::round(pixel.x), std::round(pixel.y)};
    return pixel;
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
    }
    m_batchBlend = blend;
}

void Renderer::drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                             int indexCount, BlendMode blend) {
    if (!vertices || !indices || vertexCount <= 0 || indexCount <= 0) return;
    startBatch(texture, blend);
    const int base = int(m_vertices.size());
    for (int i = 0; i < vertexCount; ++i) {
        Vertex v = vertices[i];
        v.position = toPixels(v.position);
        m_vertices.push_back(v);
    }
    for (int i = 0; i < indexCount; ++i) {
        const int index = indices[i];
        if (index < 0 || index >= vertexCount) {
            // A bad index would make SDL read outside the batch; drop the whole submission instead.
            log("Renderer: triangle index %d outside %d vertices, submission dropped", index, vertexCount);
            m_vertices.resize(size_t(base));
            m_indices.resize(m_indices.size() - size_t(i));
            return;
        }
        m_indices.push_back(base + index);
    }
}

void Renderer::drawQuad(Texture* texture, const Vec2 corners[4], const Rect& texRect, Color4B color,
                        BlendMode blend) {
    float u0 = 0.f, v0 = 0.f, u1 = 1.f, v1 = 1.f;
    if (texture && texture->pixelWidth() > 0 && texture->pixelHeight() > 0) {
        const float w = float(texture->pixelWidth());
        const float h = float(texture->pixelHeight());
        u0 = texRect.origin.x / w;
        u1 = (texRect.origin.x + texRect.size.width) / w;
        v0 = texRect.origin.y / h;
        v1 = (texRect.origin.y + texRect.size.height) / h;
        // A rectangle that ends on the texture's edge can come out a rounding step past it, which the
        // renderer refuses, dropping the whole batch.
        u0 = std::clamp(u0, 0.f, 1.f);
        u1 = std::clamp(u1, 0.f, 1.f);
        v0 = std::clamp(v0, 0.f, 1.f);
        v1 = std::clamp(v1, 0.f, 1.f);
    }
    const Vertex quad[4] = {{corners[0], color, {u0, v1}},
                            {corners[1], color, {u1, v1}},
                            {corners[2], color, {u0, v0}},
                            {corners[3], color, {u1, v0}}};
    static constexpr int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
    drawTriangles(texture, quad, 4, kQuadIndices, 6, blend);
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
    if (sdlTexture) {
        applyBlendMode(sdlTexture);
        const Vertex& first = m_vertices.front();
        const int stride = int(sizeof(Vertex));
        if (SDL_RenderGeometryRaw(m_sdl, sdlTexture, &first.position.x, stride,
                                  reinterpret_cast<const SDL_Color*>(&first.color), stride, &first.texCoord.x,
                                  stride, int(m_vertices.size()), m_indices.data(), int(m_indices.size()),
                                  int(sizeof(int))) != 0) {
            reportSdlFailure("drawing failed");
        }
    }
    m_vertices.clear();
    m_indices.clear();
}

void Renderer::reportSdlFailure(const char* what) {
    if (m_failureReported) return;
    m_failureReported = true;
    log("Renderer: %s: %s (further failures are not logged)", what, SDL_GetError());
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
