// A texture loaded from an image file (or made from pixels), owned by the texture cache.
#pragma once

#include <map>
#include <string>

#include "engine/Ref.h"
#include "engine/Types.h"

struct SDL_Texture;
struct SDL_Surface;

namespace eng {

class Texture : public Ref {
public:
    // Takes ownership of `surface` contents (copied into a texture of the current renderer).
    static Texture* createFromSurface(SDL_Surface* surface, const std::string& name);
    ~Texture() override;

    int pixelWidth() const { return m_width; }
    int pixelHeight() const { return m_height; }
    Size contentSize() const { return Size(float(m_width), float(m_height)); }
    const std::string& name() const { return m_name; }
    SDL_Texture* sdlTexture() const { return m_texture; }

private:
    Texture() = default;
    SDL_Texture* m_texture = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::string m_name;
};

// Textures by file name. Loading an unknown or broken image logs a line and returns null.
class TextureCache {
public:
    static Texture* addImage(const std::string& file);
    static Texture* find(const std::string& file);
    // Drops textures that only the cache still holds.
    static void removeUnusedTextures();
    static void removeAll();
};

}  // namespace eng
