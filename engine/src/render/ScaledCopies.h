// Copies of parts of one texture scaled to the pixel sizes they are drawn at, on one sheet of the same
// renderer. SDL's software renderer scales a texture for every quad it draws, through a temporary surface
// it allocates and clears each time; a tiled sea at a window's scale draws the same few tiles at the same
// two or three sizes hundreds of times a frame, the HUD the same lines of text. A copy made once with the
// texture's own filtering holds exactly the pixels that scaling gives, and is then blitted at its own size
// (blended as SDL blends its temporary surface). A copy is made again once its part of the texture
// changes (the text atlas takes new text every tick).
#pragma once

#include <SDL.h>

#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "engine/ShelfPacker.h"

namespace eng {

class ScaledCopies {
public:
    // `source` is not owned and must outlive the copies, which live on `sdl` in `sheetFormat` (0: the
    // source's).
    ScaledCopies(SDL_Renderer* sdl, SDL_Texture* source, Uint32 sheetFormat)
        : m_sdl(sdl), m_source(source), m_sheetFormat(sheetFormat) {}
    ~ScaledCopies();
    ScaledCopies(const ScaledCopies&) = delete;
    ScaledCopies& operator=(const ScaledCopies&) = delete;

    // The sheet holding `part` of the source scaled to `width` x `height`, made when it is asked for the
    // second time (a part drawn once at a size, in the first frame or in a zoom, is not worth its copy);
    // `at` receives where on the sheet. Null the first time, when the copy has no room or SDL cannot
    // make it: the caller draws the source scaled instead.
    SDL_Texture* find(const SDL_Rect& part, int width, int height, SDL_Rect& at);
    // The source's pixels in `changed` are new: copies of parts that overlap it are made again when next
    // asked for.
    void forget(const SDL_Rect& changed);
    // The sheet's pixels in memory, kept from now on as copies are made; null without a sheet or when
    // they cannot be read.
    const SDL_Surface* mirror();
    // Changes whenever places handed out before may hold other copies now (a new sheet, or the sheet
    // emptied).
    unsigned generation() const { return m_generation; }
    // What the copies were asked to be made in; 0: the source's format.
    Uint32 sheetFormat() const { return m_sheetFormat; }

private:
    using Key = std::tuple<int, int, int, int, int, int>;
    // A place on the sheet for a copy of `width` x `height`, on a larger sheet or, once the largest is
    // full, on the largest sheet emptied.
    std::optional<PackedRect> place(int width, int height);
    bool makeSheet(int side);
    bool copy(const SDL_Rect& part, const SDL_Rect& at);
    // Reads `area` of the sheet, the render target, into the mirror.
    bool readBack(const SDL_Rect& area);

    static constexpr int kFirstSide = 512;
    static constexpr int kLargestSide = 2048;
    static constexpr size_t kAskedOnceLimit = 4096;

    SDL_Renderer* m_sdl;
    SDL_Texture* m_source;
    Uint32 m_sheetFormat;
    SDL_Texture* m_sheet = nullptr;  // owned
    ShelfPacker m_packer{0, 0};
    std::map<Key, SDL_Rect> m_copies;
    std::set<Key> m_askedOnce;
    bool m_failed = false;            // SDL could not make a sheet or a copy: no more copies
    SDL_Surface* m_mirror = nullptr;  // owned; of the sheet's size and format once asked for
    unsigned m_generation = 0;
};

}  // namespace eng
