// One shared texture that labels put their rendered text into, each label its own region, so that the
// text of many labels is drawn in one batch; flat colour goes through a white block of it too, so that
// bands and boxes batch with the text around them. The atlas belongs to the renderer current when it was
// made; shared() makes a new one when that renderer changed or went away (labels keep the old one until
// they render again, as they keep a texture of their own). Regions are padded with transparent pixels,
// so linear filtering never picks up a neighbour's. The atlas is only an optimisation: when it has no
// room, or an image is too large for it, place() says so and the label gets a texture of its own.
#pragma once

#include <optional>

#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/ShelfPacker.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

class Texture;

class TextAtlas : public Ref {
public:
    // Pixels, square: at most room for a race screen's text at three times the design size, which any
    // graphics card takes. The atlas starts smaller and doubles as text fills it: a texture is cleared
    // pixel by pixel when it is made, and the largest one would cost 16 MiB before any text is in it.
    static constexpr int kSide = 2048;
    static constexpr int kFirstSide = 512;
    static constexpr int kPadding = 2;  // transparent pixels on each side of a region
    // Images taller than this get textures of their own: a few large dialog texts would leave no room
    // for the many small labels of a screen. A line of any width fits.
    static constexpr int kLargestWidth = kSide - 2 * kPadding;
    static constexpr int kLargestHeight = kSide / 8;

    // The atlas of the current renderer, made on first use; null when SDL cannot make its texture.
    static TextAtlas* shared();
    // The atlas shared() made last, still held; null if none.
    static TextAtlas* current();
    // Drops the shared reference (at shutdown); labels holding regions keep the atlas alive.
    static void releaseShared();
    // The renderer on `sdl` goes away: its atlas is no longer shared.
    static void rendererGone(SDL_Renderer* sdl);

    ~TextAtlas() override;

    // Copies `image` into a free region: the region's rectangle in texture pixels (the padding around
    // it not included), or none when the image is too large or there is no room.
    std::optional<PackedRect> place(SDL_Surface* image);
    // Frees a region place() returned.
    void remove(const PackedRect& region);

    Texture* texture() const { return m_texture.get(); }
    // Texture coordinates inside the white block: flat colour drawn through them is the vertex colour.
    const TexCoords& whiteRegion() const { return m_white; }
    // Whether batches with the atlas show its pixels on `sdl`: the atlas lives there. A null renderer,
    // which shows nothing, counts with any atlas as the renderer it stands in for would.
    bool drawsOn(SDL_Renderer* sdl) const;
    // Regions of text in the atlas (the white block not counted).
    int regionCount() const { return m_regions; }
    // The texture's side now, in pixels.
    int side() const { return m_packer.width(); }

private:
    TextAtlas() : m_packer(kFirstSide, kFirstSide) {}
    bool init();
    // A free `width` x `height` slot, the atlas grown for it when it has no room and may still grow.
    std::optional<PackedRect> allocate(int width, int height);
    // Doubles the side; false when it is at kSide or the texture cannot grow.
    bool grow();
    void placeWhiteRegion(const PackedRect& white);
    // Copies `image` into the middle of `slot` and clears the padding around it.
    bool upload(const PackedRect& slot, SDL_Surface* image);

    SDL_Renderer* m_sdl = nullptr;  // the renderer the atlas was made for; null: none
    RefPtr<Texture> m_texture;
    ShelfPacker m_packer;
    TexCoords m_white;
    PackedRect m_whiteSlot;
    int m_regions = 0;
};

}  // namespace eng
