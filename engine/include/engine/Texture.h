// A texture loaded from an image file (or made from pixels), owned by the texture cache.
// Textures are made on the current renderer (Renderer::current()); without an SDL renderer (the null
// renderer, or none yet) a texture keeps its pixel size and a null SDL texture, so layouts still work.
// A PNG file's texture knows its size from the file's header and decodes its pixels on first use
// (the first draw, or loadPixels()): a run that never draws never pays for decoding its sheets.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "engine/Types.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace eng {

class ScaledCopies;

class Texture : public Ref {
public:
    // Copies the pixels of `surface` into a new texture; the caller keeps (and frees) the surface.
    // Returns an autoreleased texture, or null (with a log line) when SDL cannot make it.
    static Texture* createFromSurface(SDL_Surface* surface, const std::string& name);
    // A texture of `width` x `height` whose pixels are decoded from the image file at `path` on first
    // use, on the renderer current now. Returns an autoreleased texture.
    static Texture* createDeferred(const std::string& path, int width, int height, const std::string& name);
    // A texture of `width` x `height` pixels, filled region by region (updateRegion); what is not
    // filled is undefined. Returns an autoreleased texture, or null (with a log line) when SDL cannot
    // make it.
    static Texture* createBlank(int width, int height, const std::string& name);
    ~Texture() override;

    int pixelWidth() const { return m_width; }
    int pixelHeight() const { return m_height; }
    Size contentSize() const { return Size(float(m_width), float(m_height)); }
    const std::string& name() const { return m_name; }
    // Decodes pending pixels first; null without an SDL renderer or when the file cannot be decoded.
    SDL_Texture* sdlTexture();
    // Decodes pending pixels now. False, with one log line, when the file cannot be decoded or does not
    // hold the size its header promised; such a texture keeps its size and draws nothing.
    bool loadPixels();
    // Copies `surface` into the texture with its top-left corner at pixel (x, y). Without an SDL
    // texture there is nothing to copy into: true. False, with one log line, when SDL refuses.
    bool updateRegion(int x, int y, SDL_Surface* surface);
    // The same from rows of 32-bit ARGB pixels, `pitch` bytes apart.
    bool updateRegion(int x, int y, int width, int height, const void* argbPixels, int pitch);
    // Makes the texture `width` x `height` (not smaller than it is), its pixels where they were and
    // the new part undefined. False, with one log line, when the renderer cannot copy textures (it
    // draws into none) or SDL refuses; the texture is then as it was.
    bool growTo(int width, int height);
    // The SDL renderer the pixels live on; null under the null renderer or once that renderer is gone.
    SDL_Renderer* sdlRenderer() const { return m_renderer; }
    // Whether every pixel is opaque (its image has no alpha channel): known once the pixels are there.
    bool isOpaque() const { return m_opaque; }
    // Parts of the texture at other pixel sizes, on its renderer, in `format` (0: the texture's own),
    // made as they are asked for; null without an SDL texture.
    ScaledCopies* scaledCopies(uint32_t format);

    // Textures alive right now, for leak checks in tests and tools.
    static int liveCount();
    // Frees the SDL textures made on `renderer`, which is about to be destroyed; the textures keep
    // their size and draw nothing from then on. The Renderer calls it when it goes away.
    static void detachFromRenderer(SDL_Renderer* renderer);

private:
    Texture();
    // Makes the SDL texture from decoded pixels; false (with a log line) when they are not the size
    // the file promised or SDL cannot take them.
    bool takePixels(SDL_Surface* surface);

    SDL_Texture* m_texture = nullptr;
    SDL_Renderer* m_renderer = nullptr;  // the SDL renderer m_texture belongs to (or will)
    std::string m_pendingPath;           // the image file whose pixels are still to be decoded
    bool m_broken = false;               // decoding failed; never tried again
    bool m_opaque = false;
    void dropScaledCopies();

    std::unique_ptr<ScaledCopies> m_scaledCopies;     // in the texture's format
    std::unique_ptr<ScaledCopies> m_convertedCopies;  // in another, the output's
    int m_width = 0;
    int m_height = 0;
    std::string m_name;
};

// Textures by file name (resolved through FileUtils). Loading an unknown or broken image logs a line
// and returns null. The cache holds one reference to each texture it returns.
class TextureCache {
public:
    static Texture* addImage(const std::string& file);
    static Texture* find(const std::string& file);
    // Drops textures that only the cache still holds.
    static void removeUnusedTextures();
    // The same for the images under `folder` (a full path ending in '/'): a folder whose files change
    // is read afresh.
    static void removeUnusedTexturesIn(const std::string& folder);
    static void removeAll();
};

}  // namespace eng
