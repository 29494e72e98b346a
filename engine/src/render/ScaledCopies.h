// Copies of parts of one texture scaled to the pixel sizes they are drawn at, on one sheet of the same
// renderer. SDL's software renderer scales a texture for every quad it draws, through a temporary surface
// it allocates and clears each time; a tiled sea at a window's scale draws the same few tiles at the same
// two or three sizes hundreds of times a frame. A copy made once with the texture's own filtering holds
// exactly the pixels that scaling gives, and is then blitted at its own size.
#pragma once

#include <SDL.h>

#include <map>
#include <tuple>

#include "engine/ShelfPacker.h"

namespace eng {

class ScaledCopies {
public:
    // `source` is not owned and must outlive the copies, which live on `sdl`.
    ScaledCopies(SDL_Renderer* sdl, SDL_Texture* source) : m_sdl(sdl), m_source(source) {}
    ~ScaledCopies();
    ScaledCopies(const ScaledCopies&) = delete;
    ScaledCopies& operator=(const ScaledCopies&) = delete;

    // The sheet holding `part` of the source scaled to `width` x `height`, made on first use; `at`
    // receives where on the sheet. Null when the copy has no room or SDL cannot make it: the caller
    // draws the source scaled instead.
    SDL_Texture* find(const SDL_Rect& part, int width, int height, SDL_Rect& at);

private:
    using Key = std::tuple<int, int, int, int, int, int>;
    bool makeSheet(int side);
    bool copy(const SDL_Rect& part, const SDL_Rect& at);

    static constexpr int kFirstSide = 512;
    static constexpr int kLargestSide = 2048;

    SDL_Renderer* m_sdl;
    SDL_Texture* m_source;
    SDL_Texture* m_sheet = nullptr;  // owned
    ShelfPacker m_packer{0, 0};
    std::map<Key, SDL_Rect> m_copies;
    bool m_full = false;  // the largest sheet ran out of room: no more copies
};

}  // namespace eng
