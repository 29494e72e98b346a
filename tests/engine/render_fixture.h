// Offscreen drawing for the rendering tests: SDL's software renderer on a small RGBA surface, the
// test sheets and font as content, and the engine's caches emptied after every test.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"

namespace eng::test {

inline std::string renderDataDir() {
    return std::string(BRISAVEL_TEST_DATA_DIR) + "/render";
}

// Starts SDL's video (dummy driver), SDL_image and SDL_ttf once for the whole test program.
inline void startLibrariesOnce() {
    static const bool started = [] {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
        const bool video = SDL_Init(SDL_INIT_VIDEO) == 0;
        IMG_Init(IMG_INIT_PNG);
        const bool ttf = TTF_WasInit() || TTF_Init() == 0;
        return video && ttf;
    }();
    ASSERT_TRUE(started) << SDL_GetError();
}

// Collects log lines while alive.
class LogCapture {
public:
    LogCapture() {
        setLogSink([this](const eng::LogLine& line) { lines.push_back(line.text); });
    }
    ~LogCapture() { setLogSink(nullptr); }
    bool contains(const std::string& text) const {
        for (const auto& line : lines) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    std::vector<std::string> lines;
};

class RenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 64;

    void SetUp() override {
        startLibrariesOnce();
        FileUtils::setAssetDirectory(renderDataDir());
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(m_surface, nullptr) << SDL_GetError();
        m_sdl = SDL_CreateSoftwareRenderer(m_surface);
        ASSERT_NE(m_sdl, nullptr) << SDL_GetError();
        m_renderer = std::make_unique<Renderer>(m_sdl, m_surface);
        Renderer::setCurrent(m_renderer.get());
    }

    void TearDown() override {
        ReleasePool::drain();
        SpriteFrameCache::instance().removeAll();
        TextureCache::removeAll();
        Label::releaseFonts();
        Renderer::setCurrent(nullptr);
        m_renderer.reset();
        if (m_sdl) SDL_DestroyRenderer(m_sdl);
        if (m_surface) SDL_FreeSurface(m_surface);
    }

    Renderer& renderer() { return *m_renderer; }
    SDL_Surface* surface() { return m_surface; }

    // Draws `node` (and its children) alone on a black frame of design size = surface size.
    void drawFrame(Node* node, Color4B clear = {0, 0, 0, 255}) {
        m_renderer->beginFrame(clear);
        node->visit(*m_renderer, AffineTransform::identity(), 255);
        m_renderer->endFrame();
    }

    // Pixel (x, y) of the output, (0, 0) at the top-left.
    Color4B pixel(int x, int y) const {
        const auto* row = static_cast<const uint8_t*>(m_surface->pixels) + y * m_surface->pitch;
        Uint32 value;
        SDL_memcpy(&value, row + x * 4, 4);
        Color4B c;
        SDL_GetRGBA(value, m_surface->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    // Pixel at scene point (x, y) of a frame drawn with design size = surface size (y up).
    Color4B scenePixel(int x, int y) const { return pixel(x, kHeight - 1 - y); }

    // The bounding box, in scene pixels (y up), of the pixels that are not black.
    struct Box {
        int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
        bool empty() const { return maxX < 0; }
        int width() const { return maxX - minX + 1; }
        int height() const { return maxY - minY + 1; }
    };
    Box litBox() const {
        Box box;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const Color4B c = scenePixel(x, y);
                if (c.r + c.g + c.b == 0) continue;
                box.minX = std::min(box.minX, x);
                box.maxX = std::max(box.maxX, x);
                box.minY = std::min(box.minY, y);
                box.maxY = std::max(box.maxY, y);
            }
        }
        return box;
    }

private:
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_sdl = nullptr;
    std::unique_ptr<Renderer> m_renderer;
};

}  // namespace eng::test
