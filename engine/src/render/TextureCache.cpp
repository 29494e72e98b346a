// The texture cache: one texture per content file. A PNG's texture takes its size from the file's
// header and decodes later, when first drawn; other images are decoded through SDL_image at once.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace eng {

namespace {

// Keyed by full path, so different names that resolve to the same path share one texture. Each
// entry holds one reference, taken in addImage and given back when the entry is removed.
std::map<std::string, Texture*>& textures() {
    static std::map<std::string, Texture*> s_textures;
    return s_textures;
}

// The size in a PNG file's header (its signature, then the IHDR chunk); false for any other file.
bool readPngSize(const std::string& path, int& width, int& height) {
    // 24 bytes reach just past the two sizes: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then width at 16 and height at 20.
    std::array<unsigned char, 24> head{};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    const bool complete = std::fread(head.data(), 1, head.size(), file) == head.size();
    std::fclose(file);
    static constexpr std::array<unsigned char, 16> kStart = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                                             0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    if (!complete || !std::equal(kStart.begin(), kStart.end(), head.begin())) return false;
    // PNG stores numbers with the highest byte first: the bytes 0, 0, 4, 0 give 4 << 8, or 1024,
    // on any machine.
    const auto bigEndian = [&](size_t at) {
        return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 |
               head[at + 3];
    };
    const uint32_t w = bigEndian(16);
    const uint32_t h = bigEndian(20);
    // PNG limits sides to 2^31 - 1; zero is invalid.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return false;
    width = int(w);
    height = int(h);
    return true;
}

Texture* decodeNow(const std::string& path, const std::string& file) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        logError(LogCategory::Content, "Texture %s cannot be loaded: %s", file.c_str(), IMG_GetError());
        return nullptr;
    }
    Texture* texture = Texture::createFromSurface(surface, file);
    SDL_FreeSurface(surface);
    return texture;
}

}  // namespace

// Looks only among textures already added and never loads a file.
Texture* TextureCache::find(const std::string& file) {
    const auto found = textures().find(FileUtils::fullPath(file));
    return found == textures().end() ? nullptr : found->second;
}

// A file that fails here is not remembered, so the next call tries it again. A PNG with a good
// header but damaged pixels does get an entry, and its error shows up only when it is decoded.
Texture* TextureCache::addImage(const std::string& file) {
    const std::string path = FileUtils::fullPath(file);
    if (const auto found = textures().find(path); found != textures().end()) return found->second;
    int width = 0, height = 0;
    Texture* texture = readPngSize(path, width, height) ? Texture::createDeferred(path, width, height, file)
                                                        : decodeNow(path, file);
    if (!texture) return nullptr;
    texture->retain();
    textures()[path] = texture;
    return texture;
}

void TextureCache::removeUnusedTextures() {
    removeUnusedTexturesIn("");
}

// The folder is compared with the start of each full path, so it must be written the way those
// keys are. A count of 1 means that only the cache's own reference is left.
void TextureCache::removeUnusedTexturesIn(const std::string& folder) {
    auto& all = textures();
    for (auto it = all.begin(); it != all.end();) {
        if (it->second->referenceCount() == 1 && it->first.compare(0, folder.size(), folder) == 0) {
            it->second->release();
            // erase returns the next entry; the erased iterator must not be advanced.
            it = all.erase(it);
        } else {
            ++it;
        }
    }
}

// Textures in use are let go too. Those retained elsewhere live on, but a later addImage of the
// same file makes a second texture.
void TextureCache::removeAll() {
    auto& all = textures();
    for (auto& entry : all) entry.second->release();
    all.clear();
}

}  // namespace eng
