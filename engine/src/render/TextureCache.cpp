// The texture cache: one texture per content file, loaded through SDL_image on first use.
#include <SDL.h>
#include <SDL_image.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace eng {

namespace {

std::map<std::string, Texture*>& textures() {
    static std::map<std::string, Texture*> s_textures;
    return s_textures;
}

}  // namespace

Texture* TextureCache::find(const std::string& file) {
    const auto found = textures().find(FileUtils::fullPath(file));
    return found == textures().end() ? nullptr : found->second;
}

Texture* TextureCache::addImage(const std::string& file) {
    const std::string path = FileUtils::fullPath(file);
    if (const auto found = textures().find(path); found != textures().end()) return found->second;
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        log("Texture %s cannot be loaded: %s", file.c_str(), IMG_GetError());
        return nullptr;
    }
    Texture* texture = Texture::createFromSurface(surface, file);
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    texture->retain();
    textures()[path] = texture;
    return texture;
}

void TextureCache::removeUnusedTextures() {
    auto& all = textures();
    for (auto it = all.begin(); it != all.end();) {
        if (it->second->referenceCount() == 1) {
            it->second->release();
            it = all.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAll() {
    auto& all = textures();
    for (auto& entry : all) entry.second->release();
    all.clear();
}

}  // namespace eng
