// Many small opaque copies from one sheet, written straight into the output's rows. SDL's software
// renderer spends more on each copy than on its pixels when they are small: the sea at a window's scale
// is some 400 tiles of 50 to 100 pixels a side, eight times the cost of one copy of the whole window.
// Here each tile's rows are copied from a mirror of the sheet into the surface the renderer draws into,
// once SDL has drawn what came before. An opaque copy between surfaces of one pixel format moves each
// pixel as it is, so the output is the same, pixel for pixel.
#pragma once

#include <SDL.h>

#include <vector>

namespace eng {

class OpaqueMosaic {
public:
    // One copy: `from` on the sheet, `to` on the output, of the same size.
    struct Piece {
        SDL_Rect from;
        SDL_Rect to;
    };

    // Draws on `sdl`, which is not owned.
    explicit OpaqueMosaic(SDL_Renderer* sdl) : m_sdl(sdl) {}

    void clear() { m_pieces.clear(); }
    void add(const Piece& piece) { m_pieces.push_back(piece); }
    // Writes the pieces added, from `mirror` (the sheet's pixels), into `output` (the surface the
    // renderer draws into) within the renderer's clip. False, with nothing drawn, when the two differ in
    // format or the pieces overlap (their order would matter): the caller copies them one by one.
    bool draw(const SDL_Surface& mirror, SDL_Surface& output);

private:
    // The output's area the pieces may cover: the output, within the clip when there is one.
    SDL_Rect drawable(const SDL_Surface& output) const;
    // Whether the pieces, sorted by rows, overlap.
    static bool overlap(const std::vector<Piece>& pieces);
    void compose(const SDL_Surface& mirror, SDL_Surface& output, const SDL_Rect& area) const;

    SDL_Renderer* m_sdl;
    std::vector<Piece> m_pieces;
};

}  // namespace eng
