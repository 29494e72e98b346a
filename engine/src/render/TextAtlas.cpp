// The shared text atlas: shelf-packed regions of one blank texture, uploaded image by image.
#include "engine/TextAtlas.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/Log.h"
#include "engine/Texture.h"

namespace eng {

namespace {

TextAtlas* s_shared = nullptr;  // retained
// A renderer that could not make an atlas is not asked again for each label (nor logs again).
bool s_failed = false;
SDL_Renderer* s_failedOn = nullptr;

// The white block is sampled well inside its edges, so linear filtering reads white only.
constexpr int kWhiteSide = 6;
constexpr int kWhiteInset = 2;

SDL_Renderer* currentSdlRenderer() {
    Renderer* renderer = Renderer::current();
    return renderer ? renderer->sdl() : nullptr;
}

// Transparent pixels for a padding strip, enough for the largest.
const uint32_t* transparentStrip() {
    static const std::vector<uint32_t> s_strip(
        size_t(TextAtlas::kLargestWidth + TextAtlas::kLargestHeight + 2 * TextAtlas::kPadding) *
            size_t(TextAtlas::kPadding),
        0u);
    return s_strip.data();
}

}  // namespace

TextAtlas* TextAtlas::shared() {
    SDL_Renderer* sdl = currentSdlRenderer();
    // An atlas whose renderer went away has lost its pixels (even if a new renderer has its address).
    if (s_shared && s_shared->m_sdl == sdl && s_shared->m_texture->sdlRenderer() == sdl) return s_shared;
    releaseShared();
    if (s_failed && s_failedOn == sdl) return nullptr;
    auto* atlas = new TextAtlas();
    atlas->m_sdl = sdl;
    s_failed = !atlas->init();
    s_failedOn = sdl;
    if (s_failed) {
        atlas->release();
        return nullptr;
    }
    s_shared = atlas;
    return s_shared;
}

TextAtlas* TextAtlas::current() {
    return s_shared;
}

void TextAtlas::releaseShared() {
    if (s_shared) s_shared->release();
    s_shared = nullptr;
}

void TextAtlas::rendererGone(SDL_Renderer* sdl) {
    if (sdl && s_shared && s_shared->m_sdl == sdl) releaseShared();
    // Its address may come back with a renderer that can make one.
    if (sdl && s_failedOn == sdl) s_failed = false;
}

bool TextAtlas::init() {
    m_texture = Texture::createBlank(kFirstSide, kFirstSide, "text atlas");
    if (!m_texture) return false;
    const std::optional<PackedRect> white = m_packer.allocate(kWhiteSide, kWhiteSide);
    if (!white) return false;
    const std::vector<uint32_t> pixels(size_t(kWhiteSide * kWhiteSide), 0xffffffffu);
    if (!m_texture->updateRegion(white->x, white->y, kWhiteSide, kWhiteSide, pixels.data(), kWhiteSide * 4))
        return false;
    placeWhiteRegion(*white);
    return true;
}

void TextAtlas::placeWhiteRegion(const PackedRect& white) {
    m_whiteSlot = white;
    const Rect inner(float(white.x + kWhiteInset), float(white.y + kWhiteInset),
                     float(kWhiteSide - 2 * kWhiteInset), float(kWhiteSide - 2 * kWhiteInset));
    m_white = Renderer::texCoords(m_texture.get(), inner);
}

std::optional<PackedRect> TextAtlas::allocate(int width, int height) {
    std::optional<PackedRect> slot = m_packer.allocate(width, height);
    while (!slot && grow()) slot = m_packer.allocate(width, height);
    return slot;
}

bool TextAtlas::grow() {
    const int side = m_packer.width() * 2;
    if (side > kSide || !m_texture->growTo(side, side)) return false;
    m_packer.grow(side, side);
    // Its texture coordinates follow the texture's size; batches pending with the old ones are mapped
    // again by the renderer.
    placeWhiteRegion(m_whiteSlot);
    logDebug(LogCategory::Engine, "Text atlas grown to %dx%d", side, side);
    return true;
}

TextAtlas::~TextAtlas() {
    if (s_shared == this) s_shared = nullptr;
}

std::optional<PackedRect> TextAtlas::place(SDL_Surface* image) {
    if (!image || image->w > kLargestWidth || image->h > kLargestHeight) return std::nullopt;
    const std::optional<PackedRect> slot = allocate(image->w + 2 * kPadding, image->h + 2 * kPadding);
    if (!slot) return std::nullopt;
    if (!upload(*slot, image)) {
        m_packer.release(*slot);
        return std::nullopt;
    }
    ++m_regions;
    return PackedRect{slot->x + kPadding, slot->y + kPadding, image->w, image->h};
}

bool TextAtlas::upload(const PackedRect& slot, SDL_Surface* image) {
    Texture* texture = m_texture.get();
    if (!texture->sdlRenderer()) return true;
    // The padding is cleared with the image: a freed region may have left pixels there.
    const uint32_t* clear = transparentStrip();
    const int right = slot.x + slot.width - kPadding;
    const int bottom = slot.y + slot.height - kPadding;
    const int across = slot.width * 4;
    const int down = kPadding * 4;
    return texture->updateRegion(slot.x + kPadding, slot.y + kPadding, image) &&
           texture->updateRegion(slot.x, slot.y, slot.width, kPadding, clear, across) &&
           texture->updateRegion(slot.x, bottom, slot.width, kPadding, clear, across) &&
           texture->updateRegion(slot.x, slot.y + kPadding, kPadding, image->h, clear, down) &&
           texture->updateRegion(right, slot.y + kPadding, kPadding, image->h, clear, down);
}

void TextAtlas::remove(const PackedRect& region) {
    m_packer.release(PackedRect{region.x - kPadding, region.y - kPadding, region.width + 2 * kPadding,
                                region.height + 2 * kPadding});
    --m_regions;
}

bool TextAtlas::drawsOn(SDL_Renderer* sdl) const {
    return !sdl || m_texture->sdlRenderer() == sdl;
}

}  // namespace eng
