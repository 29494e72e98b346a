// Shelf packing: best-fitting shelf first, first fitting span on it.
#include "engine/ShelfPacker.h"

#include <algorithm>

namespace eng {

namespace {
// A shelf takes rectangles down to this share of its height before a lower shelf is opened for them,
// so that small text does not fill the rows of large text.
constexpr int kShelfWasteNumerator = 3;
constexpr int kShelfWasteDenominator = 4;
}  // namespace

std::optional<PackedRect> ShelfPacker::takeFrom(Shelf& shelf, int width, int height) {
    for (size_t i = 0; i < shelf.free.size(); ++i) {
        Span& span = shelf.free[i];
        if (span.width < width) continue;
        const PackedRect rect{span.x, shelf.y, width, height};
        span.x += width;
        span.width -= width;
        if (span.width == 0) shelf.free.erase(shelf.free.begin() + long(i));
        ++shelf.allocated;
        return rect;
    }
    return std::nullopt;
}

ShelfPacker::Shelf* ShelfPacker::bestShelf(int width, int height, bool anyHeight) {
    Shelf* best = nullptr;
    for (Shelf& shelf : m_shelves) {
        if (shelf.height < height) continue;
        const bool wellFitting = shelf.height * kShelfWasteNumerator <= height * kShelfWasteDenominator;
        // An empty shelf is as good as new whatever its height.
        if (!anyHeight && !wellFitting && shelf.allocated > 0) continue;
        const bool room = std::any_of(shelf.free.begin(), shelf.free.end(),
                                      [width](const Span& span) { return span.width >= width; });
        if (room && (!best || shelf.height < best->height)) best = &shelf;
    }
    return best;
}

std::optional<PackedRect> ShelfPacker::allocate(int width, int height) {
    if (width <= 0 || height <= 0 || width > m_width || height > m_height) return std::nullopt;
    if (Shelf* shelf = bestShelf(width, height, false)) return takeFrom(*shelf, width, height);
    if (m_shelvesHeight + height <= m_height) {
        m_shelves.push_back(Shelf{m_shelvesHeight, height, {Span{0, m_width}}});
        m_shelvesHeight += height;
        return takeFrom(m_shelves.back(), width, height);
    }
    // The area is taken: a taller shelf with room will do.
    if (Shelf* shelf = bestShelf(width, height, true)) return takeFrom(*shelf, width, height);
    return std::nullopt;
}

void ShelfPacker::release(const PackedRect& rect) {
    auto shelf =
        std::find_if(m_shelves.begin(), m_shelves.end(), [&rect](const Shelf& s) { return s.y == rect.y; });
    if (shelf == m_shelves.end() || shelf->allocated == 0) return;
    --shelf->allocated;
    std::vector<Span>& free = shelf->free;
    auto at = std::lower_bound(free.begin(), free.end(), rect.x,
                               [](const Span& span, int x) { return span.x < x; });
    at = free.insert(at, Span{rect.x, rect.width});
    // Joined with the free span after it, then with the one before.
    if (at + 1 != free.end() && at->x + at->width == (at + 1)->x) {
        at->width += (at + 1)->width;
        free.erase(at + 1);
    }
    if (at != free.begin() && (at - 1)->x + (at - 1)->width == at->x) {
        (at - 1)->width += at->width;
        free.erase(at);
    }
    // Empty shelves at the bottom of the stack give their rows back.
    while (!m_shelves.empty() && m_shelves.back().allocated == 0) {
        m_shelvesHeight = m_shelves.back().y;
        m_shelves.pop_back();
    }
}

void ShelfPacker::grow(int width, int height) {
    if (width > m_width) {
        for (Shelf& shelf : m_shelves) {
            std::vector<Span>& free = shelf.free;
            if (!free.empty() && free.back().x + free.back().width == m_width) {
                free.back().width += width - m_width;
            } else {
                free.push_back(Span{m_width, width - m_width});
            }
        }
        m_width = width;
    }
    m_height = std::max(m_height, height);
}

}  // namespace eng
