#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/Scheduler.h"
#include "engine/Texture.h"
#include "engine/content_support.h"

using content_test::dataPath;
using content_test::LogCapture;
using eng::ParticleSystem;
using eng::Vec2;

namespace {

using Held = eng::RefPtr<ParticleSystem>;

Held load(const std::string& name) {
    return Held(ParticleSystem::create(dataPath("particles/" + name)));
}

// A system that emits `rate` particles per second that live `life` seconds, out of a pool of `total`.
Held steadySystem(float rate, float life) {
    Held system = load("defaults.plist");
    system->setLife(life);
    system->setEmissionRate(rate);
    return system;
}

void run(ParticleSystem& system, int frames, float dt) {
    for (int i = 0; i < frames; ++i) system.update(dt);
}

TEST(ParticleSystem, AnEmptyDescriptionGivesTheDefaults) {
    Held system = load("defaults.plist");
    ASSERT_TRUE(system);
    EXPECT_EQ(system->getTotalParticles(), 100);
    EXPECT_FLOAT_EQ(system->getLife(), 1.f);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 100.f) << "0 means maxParticles / lifespan";
    EXPECT_FLOAT_EQ(system->getDuration(), -1.f);
    EXPECT_FLOAT_EQ(system->getStartSize(), 16.f);
    EXPECT_FLOAT_EQ(system->getEndSize(), -1.f);
    EXPECT_EQ(system->getPositionType(), ParticleSystem::PositionType::Free);
    EXPECT_EQ(system->getTexture(), ParticleSystem::defaultTexture());
    EXPECT_EQ(system->getTexture()->pixelWidth(), 32);
    EXPECT_FALSE(system->isBlendAdditive());
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->particleCount(), 0);
    // Angle 90, speed 0, white and opaque, size kept when the end size is -1.
    system->update(0.5f);
    const auto particles = system->particles();
    ASSERT_EQ(particles.size(), 50u);
    EXPECT_EQ(particles[0].position, Vec2(0, 0));
    EXPECT_FLOAT_EQ(particles[0].size, 16.f);
    EXPECT_EQ(particles[0].color, (eng::Color4F{1, 1, 1, 1}));
}

// Every key of the description has an effect that one particle shows (no variances in the file).
TEST(ParticleSystem, EveryKeyIsRead) {
    Held system = load("every-key.plist");
    ASSERT_TRUE(system);
    EXPECT_EQ(system->getTotalParticles(), 40);
    EXPECT_FLOAT_EQ(system->getDuration(), 2.5f);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 8.f);
    EXPECT_FLOAT_EQ(system->getLife(), 2.f);
    EXPECT_EQ(system->getPositionType(), ParticleSystem::PositionType::Grouped);
    EXPECT_EQ(system->getSourcePosition(), Vec2(5, -5));
    EXPECT_EQ(system->getGravity(), Vec2(0, -4));
    EXPECT_TRUE(system->isBlendAdditive());
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTexture()->pixelWidth(), 8) << "square.png next to the description";

    system->update(0.125f);  // one birth, then one step of 0.125 s
    auto particles = system->particles();
    ASSERT_EQ(particles.size(), 1u);
    // Speed 20 along +x (angle 0), gravity −4 in y: velocity then position, per step.
    EXPECT_NEAR(particles[0].position.x, 5 + 20 * 0.125f, 1e-4f);
    EXPECT_NEAR(particles[0].position.y, -5 - 4 * 0.125f * 0.125f, 1e-4f);
    // Over a life of 2 s: size 10 → 30, spin 0 → 180, red opaque → blue clear.
    EXPECT_NEAR(particles[0].size, 10 + 20 * 0.125f / 2, 1e-4f);
    EXPECT_NEAR(particles[0].rotation, 180 * 0.125f / 2, 1e-4f);
    EXPECT_NEAR(particles[0].color.r, 1 - 0.125f / 2, 1e-4f);
    EXPECT_NEAR(particles[0].color.b, 0.125f / 2, 1e-4f);
    EXPECT_NEAR(particles[0].color.a, 1 - 0.125f / 2, 1e-4f);
}

// A number may come as text or as a boolean; what is no number at all gives the key's default.
TEST(ParticleSystem, ValuesOfAnotherTypeConvertOrFallBack) {
    Held system = load("defaults.plist");
    ASSERT_TRUE(system);
    const eng::ValueMap description{
        {"lifespan", eng::Value("2.5")},
        {"startSize", eng::Value(eng::ValueMap{})},
        {"endSize", eng::Value(eng::ValueArray{})},
        {"blendAdditive", eng::Value("YES")},
        {"maxParticles", eng::Value(true)},
    };
    ASSERT_TRUE(system->initWithDictionary(eng::Value(description), ""));
    EXPECT_FLOAT_EQ(system->getLife(), 2.5f);
    EXPECT_FLOAT_EQ(system->getStartSize(), 16.f);
    EXPECT_FLOAT_EQ(system->getEndSize(), -1.f);
    EXPECT_TRUE(system->isBlendAdditive());
    EXPECT_EQ(system->getTotalParticles(), 1);
}

TEST(ParticleSystem, EmissionFollowsTheRateLifeAndPool) {
    struct Case {
        const char* what;
        float rate;
        float life;
        int frames;  // of 0.125 s
        int alive;
    };
    const Case cases[] = {
        {"one per frame", 8, 10, 8, 8},
        {"two per frame", 16, 10, 4, 8},
        {"one every other frame", 4, 10, 8, 4},
        {"a life of four frames keeps three alive", 8, 0.5f, 40, 3},
        {"the pool of 100 caps the count", 800, 10, 10, 100},
        {"no rate, no particles", 0, 10, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Held system = steadySystem(c.rate, c.life);
        run(*system, c.frames, 0.125f);
        EXPECT_EQ(system->particleCount(), c.alive);
    }
}

TEST(ParticleSystem, AFullPoolDoesNotBankBirths) {
    Held system = steadySystem(800, 0.5f);
    run(*system, 2, 0.125f);
    ASSERT_EQ(system->particleCount(), 100);
    run(*system, 4, 0.125f);  // everything born in the first frame is gone by now
    // Births resumed at the normal pace, not as one burst of everything missed while full.
    EXPECT_LE(system->particleCount(), 100);
    EXPECT_GT(system->particleCount(), 0);
}

TEST(ParticleSystem, DurationStopAndReset) {
    Held system = steadySystem(8, 10);
    system->setDuration(0.5f);
    run(*system, 10, 0.125f);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->particleCount(), 4);

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->particleCount(), 0);
    system->setDuration(-1);
    run(*system, 4, 0.125f);
    system->stopSystem();
    run(*system, 4, 0.125f);
    EXPECT_EQ(system->particleCount(), 4) << "stopping lets the living finish their lives";
    run(*system, 100, 0.125f);
    EXPECT_EQ(system->particleCount(), 0);
}

TEST(ParticleSystem, SettersRefuseNonsense) {
    Held system = load("defaults.plist");
    system->setEmissionRate(-5);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 0.f);
    system->setEmissionRate(std::nanf(""));
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 0.f);
    system->setLife(-1);
    EXPECT_FLOAT_EQ(system->getLife(), 0.f);
    system->update(-1.f);
    system->update(std::nanf(""));
    EXPECT_EQ(system->particleCount(), 0);
}

// Particles born at the emitter's place; then the emitter and its parent move.
TEST(ParticleSystem, PositionTypesDecideWhatParticlesMoveWith) {
    struct Case {
        ParticleSystem::PositionType type;
        Vec2 expected;  // where the particle is drawn in the emitter's coordinates afterwards
    };
    // The emitter moves by (10, 0) in its parent, the parent by (0, 100) in the world.
    const Case cases[] = {
        {ParticleSystem::PositionType::Free, Vec2(-10, -100)},
        {ParticleSystem::PositionType::Relative, Vec2(-10, 0)},
        {ParticleSystem::PositionType::Grouped, Vec2(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        eng::RefPtr<eng::Node> parent(eng::Node::create());
        Held system = steadySystem(8, 10);
        system->setPositionType(c.type);
        parent->addChild(system.get());
        system->setPosition(Vec2(50, 50));
        system->update(0.125f);
        ASSERT_EQ(system->particleCount(), 1);
        EXPECT_EQ(system->particles()[0].position, Vec2(0, 0));
        system->setPosition(Vec2(60, 50));
        parent->setPosition(Vec2(0, 100));
        EXPECT_EQ(system->particles()[0].position, c.expected);
    }
}

TEST(ParticleSystem, PausingTheNodeStopsEmission) {
    eng::Scheduler& scheduler = eng::Scheduler::instance();
    Held system = steadySystem(8, 10);
    system->onEnter();  // a running node: it schedules its own update
    scheduler.tick(0.25f);
    EXPECT_EQ(system->particleCount(), 2);
    system->pauseSchedulerAndActions();
    for (int i = 0; i < 8; ++i) scheduler.tick(0.25f);
    EXPECT_EQ(system->particleCount(), 2);
    system->resumeSchedulerAndActions();
    scheduler.tick(0.25f);
    EXPECT_EQ(system->particleCount(), 4) << "no burst for the time spent paused";
    system->onExit();
    system->cleanup();
}

TEST(ParticleSystem, OwnRandomSequenceIsRepeatableAndLeavesTheGamesAlone) {
    srand48(1234);
    const long expectedNext = lrand48();
    srand48(1234);
    Held first = load("waves.plist");
    Held second = load("waves.plist");
    run(*first, 20, 0.1f);
    run(*second, 20, 0.1f);
    EXPECT_EQ(lrand48(), expectedNext) << "particles drew from the game's random sequence";
    const auto a = first->particles();
    const auto b = second->particles();
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 10u);
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
    // The variances do vary: not every particle in one place or of one size.
    EXPECT_NE(a[0].position, a[5].position);
    EXPECT_NE(a[0].size, a[5].size);
    second->setRandomSeed(99);
    second->resetSystem();
    run(*second, 20, 0.1f);
    EXPECT_NE(second->particles()[3].position, a[3].position);
}

// Steps wait until something looks at the particles (a draw, a count): the wait changes nothing,
// whatever moved or was set meanwhile, and a system never looked at for longer than the record holds
// comes out the same too.
TEST(ParticleSystem, ASystemLookedAtOnlyAtTheEndMatchesOneDrawnEveryFrame) {
    for (const auto type : {ParticleSystem::PositionType::Free, ParticleSystem::PositionType::Relative}) {
        SCOPED_TRACE(int(type));
        eng::RefPtr<eng::Node> parent(eng::Node::create());
        Held drawn = load("waves.plist");
        Held hidden = load("waves.plist");
        for (ParticleSystem* system : {drawn.get(), hidden.get()}) {
            system->setPositionType(type);
            parent->addChild(system);
        }
        const auto drive = [](ParticleSystem& system, int frame) {
            system.setPosition(Vec2(float(frame % 37), float(frame % 11)));
            system.setStartSize(float(4 + frame % 9));
            system.setGravity(Vec2(float(frame % 5) - 2.f, -1.f));
            system.update(frame % 3 == 0 ? 0.04f : 0.02f);
        };
        eng::Renderer renderer(nullptr);
        for (int frame = 0; frame < 9000; ++frame) {
            parent->setPosition(Vec2(0.f, float(frame % 13)));
            drive(*drawn, frame);
            drive(*hidden, frame);
            renderer.beginFrame(eng::Color4B{});
            drawn->visit(renderer, eng::AffineTransform::identity(), 255);
            renderer.endFrame();
        }
        const auto a = drawn->particles();
        const auto b = hidden->particles();
        ASSERT_EQ(a.size(), b.size());
        ASSERT_GT(a.size(), 10u);
        size_t differing = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            differing += a[i].position == b[i].position && a[i].size == b[i].size &&
                                 a[i].rotation == b[i].rotation && a[i].color == b[i].color
                             ? 0
                             : 1;
        }
        EXPECT_EQ(differing, 0u);
        for (ParticleSystem* system : {drawn.get(), hidden.get()}) system->removeFromParent(true);
    }
}

TEST(ParticleSystem, OneDrawCallPerSystem) {
    Held system = steadySystem(80, 10);
    run(*system, 5, 0.125f);
    ASSERT_EQ(system->particleCount(), 50);
    eng::Renderer renderer(nullptr);
    renderer.beginFrame(eng::Color4B{});
    system->visit(renderer, eng::AffineTransform::identity(), 255);
    renderer.endFrame();
    EXPECT_EQ(renderer.drawCallsLastFrame(), 1);
}

TEST(ParticleSystem, BrokenDescriptions) {
    struct Case {
        const char* file;
        bool loads;
        const char* logged;
    };
    const Case cases[] = {
        {"format-2.plist", false, "format 2 not supported"},
        {"no-particles.plist", false, "maxParticles 0"},
        {"billion-particles.plist", false, "maxParticles 1000000000"},
        {"root-array.plist", false, "no dictionary"},
        {"missing.plist", false, "not found"},
        {"wrong-types.plist", true, ""},                 // values of the wrong type fall back to the defaults
        {"missing-texture.plist", true, "no-such.png"},  // drawn with the dot instead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LogCapture log;
        Held system(ParticleSystem::create(dataPath(std::string("broken/particles/") + c.file)));
        EXPECT_EQ(bool(system), c.loads);
        if (*c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << (log.lines().empty() ? "" : log.lines()[0]);
        }
        if (c.loads) {
            EXPECT_EQ(system->getTotalParticles(), 100);
            EXPECT_FLOAT_EQ(system->getLife(), 1.f);
            EXPECT_EQ(system->getTexture(), ParticleSystem::defaultTexture());
        }
    }
}

}  // namespace
