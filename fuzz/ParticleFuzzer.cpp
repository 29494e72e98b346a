// Fuzz target: particle descriptions. The input is the description; the textures it may name are small
// fixed pictures under the names the seeds use. A system that loads is moved, updated over frames of
// different lengths (a long pause too) and drawn between them.
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/ParticleSystem.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "fuzz/FuzzFolder.h"
#include "fuzz/FuzzLog.h"
#include "fuzz/FuzzScreen.h"

namespace {

void placeTextures() {
    const fuzz::FuzzFolder& folder = fuzz::FuzzFolder::instance();
    folder.copyFromSources("tests/data/content/particles/square.png", "square.png");
    folder.copyFromSources("assets/wake_foam.png", "wake_foam.png");
    folder.copyFromSources("assets/wave_glint.png", "wave_glint.png");
}

// SDL's software renderer copies an upright textured quad through a scratch surface of the quad's whole
// size, however little of it shows: five particles of 20000 points take 1.5 GB and most of a minute.
// That is the renderer's to bound; here larger particles are batched and counted but not rasterised.
constexpr float kLargestRasterisedSize = 512.f;

void drawFrame(eng::ParticleSystem& system) {
    for (const eng::ParticleSystem::ParticleState& particle : system.particles()) {
        if (!(std::fabs(particle.size) <= kLargestRasterisedSize)) {
            eng::Renderer counting(nullptr);
            counting.beginFrame(eng::Color4B{0, 0, 0, 255});
            system.visit(counting, eng::AffineTransform::identity(), 255);
            counting.endFrame();
            return;
        }
    }
    fuzz::FuzzScreen::instance().drawFrame(system);
}

void run(eng::ParticleSystem& system) {
    const float steps[] = {1 / 60.f, 1 / 60.f, 1 / 30.f, 0.f, 0.25f, 1 / 60.f, 3.f, 1 / 60.f};
    int frame = 0;
    for (const float dt : steps) {
        system.setPosition(float(frame * 7 % 64), float(frame * 5 % 48));
        system.update(dt);
        fuzz::FuzzLog::require(system.particleCount() <= system.getTotalParticles(), "the pool holds");
        if (frame++ % 2 == 1) drawFrame(system);
    }
    system.stopSystem();
    system.update(1 / 60.f);
    system.resetSystem();
    system.update(1 / 60.f);
    drawFrame(system);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzLog::start();
    fuzz::FuzzScreen::instance();  // before any texture is loaded, so that particles really draw
    static const bool kTexturesPlaced = (placeTextures(), true);
    (void)kTexturesPlaced;
    const std::string path = fuzz::FuzzFolder::instance().write(
        "particles.plist", std::string(reinterpret_cast<const char*>(data), size));

    const size_t linesBefore = fuzz::FuzzLog::lineCount();
    const eng::RefPtr<eng::ParticleSystem> system(eng::ParticleSystem::create(path));
    if (!system)
        fuzz::FuzzLog::requireLineSince(linesBefore, "a refused description is logged");
    else
        run(*system);
    eng::ReleasePool::drain();
    return 0;
}
