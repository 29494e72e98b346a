#include "fuzz/FuzzScreen.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <cstdlib>

#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"
#include "fuzz/FuzzFolder.h"

namespace fuzz {
namespace {

// The caches keep their textures until the program ends; emptied before the leak check runs, so that
// it reports what an input leaked and not what the caches held.
void emptyCaches() {
    eng::SpriteFrameCache::instance().removeAll();
    eng::ReleasePool::drain();
    eng::TextureCache::removeAll();
}

}  // namespace

FuzzScreen& FuzzScreen::instance() {
    static FuzzScreen s_screen;
    return s_screen;
}

FuzzScreen::FuzzScreen() {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "fuzz: SDL video: %s\n", SDL_GetError());
        std::abort();
    }
    IMG_Init(IMG_INIT_PNG);
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    m_sdl = m_surface ? SDL_CreateSoftwareRenderer(m_surface) : nullptr;
    if (!m_sdl) {
        std::fprintf(stderr, "fuzz: software renderer: %s\n", SDL_GetError());
        std::abort();
    }
    // Kept for the whole run: the texture caches hold textures made on it until the program ends.
    m_renderer = new eng::Renderer(m_sdl);
    eng::Renderer::setCurrent(m_renderer);
    eng::SceneManager::instance().setDesignResolutionSize(float(kWidth), float(kHeight));
    // The statics of the caches and of texture drawing are made now, so that they are destroyed after
    // emptyCaches runs at exit, not before it.
    eng::SpriteFrameCache::instance();
    const std::string white =
        FuzzFolder::instance().copyFromSources("tests/data/render/white.png", "white.png");
    if (const eng::RefPtr<eng::Sprite> sprite(eng::Sprite::create(white)); sprite) drawFrame(*sprite);
    eng::ReleasePool::drain();
    eng::TextureCache::removeAll();
    std::atexit(emptyCaches);
}

FuzzScreen::~FuzzScreen() = default;

int FuzzScreen::drawFrame(eng::Node& root) {
    m_renderer->beginFrame(eng::Color4B{0, 0, 0, 255});
    root.visit(*m_renderer, eng::AffineTransform::identity(), 255);
    m_renderer->endFrame();
    return m_renderer->drawCallsLastFrame();
}

}  // namespace fuzz
