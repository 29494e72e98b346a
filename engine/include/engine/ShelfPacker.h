// Places rectangles in a fixed area, for a shared atlas texture: the area is cut into shelves (rows)
// as tall as the first rectangle put on them, and each shelf hands out spans of its width. Freed spans
// join their free neighbours, and empty shelves at the end of the stack go back to the area, so a
// rectangle replaced by one of the same size every frame (a running clock) lands where the old one was.
#pragma once

#include <optional>
#include <vector>

namespace eng {

struct PackedRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PackedRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

class ShelfPacker {
public:
    ShelfPacker(int width, int height) : m_width(width), m_height(height) {}

    // A free `width` x `height` place (the rectangle returned is exactly that size), or none when no
    // shelf has room and no new shelf fits.
    std::optional<PackedRect> allocate(int width, int height);
    // Gives back a rectangle allocate() returned (and not released since).
    void release(const PackedRect& rect);
    // Makes the area larger (never smaller): the rectangles handed out stay where they are, the
    // shelves reach the new width and new shelves may go below them.
    void grow(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Height of the area taken by shelves, from the top; the rest is free for new shelves.
    int shelvesHeight() const { return m_shelvesHeight; }

private:
    struct Span {
        int x, width;
    };
    struct Shelf {
        int y, height;
        std::vector<Span> free;  // by x, never touching each other
        int allocated = 0;       // rectangles on the shelf
    };
    static std::optional<PackedRect> takeFrom(Shelf& shelf, int width, int height);
    Shelf* bestShelf(int width, int height, bool anyHeight);

    int m_width;
    int m_height;
    int m_shelvesHeight = 0;
    std::vector<Shelf> m_shelves;  // top to bottom
};

}  // namespace eng
