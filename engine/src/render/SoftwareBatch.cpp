// Software batches: quads found by the index pattern the renderer's quads and tiles are sent with.
#include "render/SoftwareBatch.h"

#include <SDL.h>

#include <cmath>

#include "engine/Texture.h"
#include "render/OpaqueMosaic.h"
#include "render/ScaledCopies.h"

namespace eng {

namespace {

bool whole(float pixel) {
    return pixel == std::floor(pixel) && std::fabs(pixel) < 1e7f;
}

bool sameColor(const Color4B& a, const Color4B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

constexpr Color4B kWhite{255, 255, 255, 255};

Uint32 outputFormat(const SoftwareBatch::Input& batch) {
    return batch.output ? batch.output->format->format : 0;
}

SDL_BlendMode sdlBlend(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

}  // namespace

bool SoftwareBatch::draw(const Input& batch) {
    if (drawAsMosaic(batch)) return true;
    bool drawn = true;
    int trianglesFrom = 0;
    int at = 0;
    while (at + 3 <= batch.indexCount) {
        Quad quad;
        if (invisibleAt(batch, at)) {
            drawn &= drawTriangles(batch, trianglesFrom, at);
            at += 3;
            trianglesFrom = at;
        } else if (at + 6 <= batch.indexCount && rectangleAt(batch, at, quad)) {
            drawn &= drawTriangles(batch, trianglesFrom, at);
            drawn &= drawRectangle(batch, quad);
            at += 6;
            trianglesFrom = at;
        } else {
            at += 3;
        }
    }
    drawn &= drawTriangles(batch, trianglesFrom, batch.indexCount);
    return drawn;
}

bool SoftwareBatch::invisibleAt(const Input& batch, int at) {
    // Blended or added, a colour of no alpha leaves every pixel as it was; SDL would still walk them all
    // (a faded-out label is as costly as a shown one).
    const int* index = batch.indices + at;
    return batch.vertices[index[0]].color.a == 0 && batch.vertices[index[1]].color.a == 0 &&
           batch.vertices[index[2]].color.a == 0;
}

bool SoftwareBatch::rectangleAt(const Input& batch, int at, Quad& quad) {
    // Corners bl, br, tl, tr as two triangles (bl br tl) (tl br tr), as drawQuad and tiles send them.
    const int* index = batch.indices + at;
    const int base = index[0];
    if (index[1] != base + 1 || index[2] != base + 2 || index[3] != base + 2 || index[4] != base + 1 ||
        index[5] != base + 3)
        return false;
    const Vertex& bl = batch.vertices[base];
    const Vertex& br = batch.vertices[base + 1];
    const Vertex& tl = batch.vertices[base + 2];
    const Vertex& tr = batch.vertices[base + 3];
    if (bl.position.y != br.position.y || tl.position.y != tr.position.y || bl.position.x != tl.position.x ||
        br.position.x != tr.position.x)
        return false;
    if (bl.texCoord.x != tl.texCoord.x || br.texCoord.x != tr.texCoord.x || bl.texCoord.y != br.texCoord.y ||
        tl.texCoord.y != tr.texCoord.y)
        return false;
    if (!sameColor(bl.color, br.color) || !sameColor(bl.color, tl.color) || !sameColor(bl.color, tr.color))
        return false;
    // On screen y grows downwards: the top-left corner is tl when the quad is the right way up.
    quad = Quad{tl.position.x, tl.position.y, br.position.x, br.position.y, tl.texCoord.x,
                tl.texCoord.y, br.texCoord.x, br.texCoord.y, bl.color};
    const bool upright = quad.left < quad.right && quad.top < quad.bottom;
    const bool unmirrored = quad.u0 <= quad.u1 && quad.v0 <= quad.v1;
    return upright && unmirrored && whole(quad.left) && whole(quad.top) && whole(quad.right) &&
           whole(quad.bottom);
}

bool SoftwareBatch::drawTriangles(const Input& batch, int first, int end) {
    if (end <= first) return true;
    SDL_SetTextureBlendMode(batch.sdlTexture, sdlBlend(batch.blend));
    const Vertex& vertex = *batch.vertices;
    const int stride = int(sizeof(Vertex));
    return SDL_RenderGeometryRaw(batch.sdl, batch.sdlTexture, &vertex.position.x, stride,
                                 reinterpret_cast<const SDL_Color*>(&vertex.color), stride,
                                 &vertex.texCoord.x, stride, batch.vertexCount, batch.indices + first,
                                 end - first, int(sizeof(int))) == 0;
}

bool SoftwareBatch::isFlat(const Input& batch, const Quad& quad) {
    const TexCoords* white = batch.flatRegion;
    return white && quad.u0 >= white->u0 && quad.u1 <= white->u1 && quad.v0 >= white->v0 &&
           quad.v1 <= white->v1;
}

bool SoftwareBatch::fill(const Input& batch, const Quad& quad) {
    const SDL_Rect rect{int(quad.left), int(quad.top), int(quad.right - quad.left),
                        int(quad.bottom - quad.top)};
    const Color4B& c = quad.color;
    const bool opaque = c.a == 255 && batch.blend == BlendMode::Normal;
    SDL_SetRenderDrawBlendMode(batch.sdl, opaque ? SDL_BLENDMODE_NONE : sdlBlend(batch.blend));
    SDL_SetRenderDrawColor(batch.sdl, c.r, c.g, c.b, c.a);
    return SDL_RenderFillRect(batch.sdl, &rect) == 0;
}

bool SoftwareBatch::scalesWhole(const Input& batch, const SDL_Rect& where) {
    // SDL scales a copy that crosses the output's edge whole, through a surface of its own, then clips
    // the result, as a scaled copy is clipped; one inside the output but across the clip it scales from
    // a part of the texture cut to the clip, with other rounding.
    if (!SDL_RenderIsClipEnabled(batch.sdl)) return true;
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(batch.sdl, &width, &height);
    const SDL_Rect output{0, 0, width, height};
    SDL_Rect clip;
    SDL_RenderGetClipRect(batch.sdl, &clip);
    SDL_Rect inside;
    const auto within = [&](const SDL_Rect& area) {
        return SDL_IntersectRect(&where, &area, &inside) && SDL_RectEquals(&inside, &where);
    };
    return !within(output) || within(clip);
}

SDL_Rect SoftwareBatch::partOf(const Input& batch, const Quad& quad) {
    int textureWidth = 0;
    int textureHeight = 0;
    SDL_QueryTexture(batch.sdlTexture, nullptr, nullptr, &textureWidth, &textureHeight);
    SDL_Rect part;
    part.x = int(quad.u0 * float(textureWidth));
    part.y = int(quad.v0 * float(textureHeight));
    part.w = int(quad.u1 * float(textureWidth) - float(part.x));
    part.h = int(quad.v1 * float(textureHeight) - float(part.y));
    return part;
}

SDL_Rect SoftwareBatch::placeOf(const Quad& quad) {
    return SDL_Rect{int(quad.left), int(quad.top), int(quad.right - quad.left), int(quad.bottom - quad.top)};
}

bool SoftwareBatch::drawAsMosaic(const Input& batch) {
    // Rows go straight into the output only while SDL draws into it, not into a texture.
    if (!batch.mosaic || !batch.output || SDL_GetRenderTarget(batch.sdl) || !batch.texture ||
        !batch.texture->isOpaque() || batch.blend != BlendMode::Normal || batch.indexCount % 6 != 0)
        return false;
    ScaledCopies* copies = batch.texture->scaledCopies(outputFormat(batch));
    if (!copies) return false;
    const unsigned generation = copies->generation();
    batch.mosaic->clear();
    for (int at = 0; at < batch.indexCount; at += 6) {
        Quad quad;
        if (!rectangleAt(batch, at, quad) || !sameColor(quad.color, kWhite)) return false;
        const SDL_Rect part = partOf(batch, quad);
        const SDL_Rect where = placeOf(quad);
        if (part.w <= 0 || part.h <= 0 || (part.w == where.w && part.h == where.h) ||
            !scalesWhole(batch, where))
            return false;
        OpaqueMosaic::Piece piece{{}, where};
        if (!copies->find(part, where.w, where.h, piece.from)) return false;
        batch.mosaic->add(piece);
    }
    // A sheet made anew or emptied on the way holds other copies where the first pieces were.
    const SDL_Surface* mirror = copies->mirror();
    return mirror && copies->generation() == generation && batch.mosaic->draw(*mirror, *batch.output);
}

bool SoftwareBatch::drawRectangle(const Input& batch, const Quad& quad) {
    if (isFlat(batch, quad)) return fill(batch, quad);
    SDL_Rect part = partOf(batch, quad);
    if (part.w <= 0 || part.h <= 0) return true;  // SDL draws nothing for it either
    const SDL_Rect where = placeOf(quad);
    const bool opaque =
        batch.texture && batch.texture->isOpaque() && quad.color.a == 255 && batch.blend == BlendMode::Normal;
    SDL_Texture* source = batch.sdlTexture;
    if (batch.texture && (part.w != where.w || part.h != where.h) && scalesWhole(batch, where)) {
        // Copied as it is, an opaque copy in the output's format gives the same pixels; tinted, faded
        // or blended, only one in the texture's own format does (SDL's blending differs by format).
        const bool plain = opaque && sameColor(quad.color, kWhite);
        ScaledCopies* copies = batch.texture->scaledCopies(plain ? outputFormat(batch) : 0);
        SDL_Rect copy;
        if (SDL_Texture* sheet = copies ? copies->find(part, where.w, where.h, copy) : nullptr) {
            source = sheet;
            part = copy;
        }
    }
    SDL_SetTextureBlendMode(source, opaque ? SDL_BLENDMODE_NONE : sdlBlend(batch.blend));
    SDL_SetTextureColorMod(source, quad.color.r, quad.color.g, quad.color.b);
    SDL_SetTextureAlphaMod(source, quad.color.a);
    return SDL_RenderCopy(batch.sdl, source, &part, &where) == 0;
}

}  // namespace eng
