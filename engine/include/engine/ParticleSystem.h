// A particle system node: particles born at the emitter, moved by speed, gravity and radial and
// tangential accelerations, growing, spinning and fading from start to end values over their life,
// and drawn as textured quads in one draw call. Described by a particle property list (every key is in
// docs/content-formats.md). Updated by the node's own scheduleUpdate from onEnter, so pausing the node's
// schedules and actions pauses the particles too. Random values come from the system's own seeded
// generator: particles never draw from the game's random sequence. An update only records its step
// (the time, the emitter's place and values); the steps run when something looks at the particles
// (a draw, particles(), particleCount(), isActive()), so a run that draws nothing computes none of
// them, and what is drawn is the same either way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Value.h"

namespace eng {

class Texture;

class ParticleSystem : public Node {
public:
    // Where the particles live once born.
    enum class PositionType {
        Free = 0,      // in the world: moving the emitter (or its parents) leaves them where they were born
        Relative = 1,  // in the emitter's parent: they move with the parent, not with the emitter
        Grouped = 2,   // in the emitter: they move with it
    };

    // Reads `plist` (resolved through FileUtils); null, with a log line, when it cannot be read.
    static ParticleSystem* create(const std::string& plist);
    ~ParticleSystem() override;

    // Reads a particle description; subclasses override it to set their own values after the file's.
    virtual bool initWithFile(const std::string& plist);
    // Takes an already parsed description; `folder` resolves its texture file name.
    bool initWithDictionary(const Value& description, const std::string& folder);

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

    // Starts emitting anew: live particles are dropped and the duration starts again.
    void resetSystem();
    // Stops emitting; live particles finish their lives.
    void stopSystem();
    bool isActive() const {
        catchUp();
        return m_active;
    }
    int particleCount() const {
        catchUp();
        return int(m_particles.size());
    }

    void setPositionType(PositionType type) { m_positionType = type; }
    PositionType getPositionType() const { return m_positionType; }
    // Birth places vary by ± this around the source position (points).
    void setPosVar(const Vec2& variance) { m_emitter.positionVariance = variance; }
    const Vec2& getPosVar() const { return m_emitter.positionVariance; }
    // Particles per second; negative or not-a-number rates become 0 (no emission).
    void setEmissionRate(float perSecond);
    float getEmissionRate() const { return m_emitter.emissionRate; }
    // Seconds; negative lives become 0.
    void setLife(float seconds);
    float getLife() const { return m_emitter.life; }
    // Points; -1 as end size means "the start size".
    void setStartSize(float points) { m_emitter.startSize = points; }
    float getStartSize() const { return m_emitter.startSize; }
    void setEndSize(float points) { m_emitter.endSize = points; }
    float getEndSize() const { return m_emitter.endSize; }
    // Points per second squared.
    void setGravity(const Vec2& gravity) { m_emitter.gravity = gravity; }
    const Vec2& getGravity() const { return m_emitter.gravity; }
    // The emitter's point in its own coordinates (points).
    void setSourcePosition(const Vec2& position) { m_emitter.sourcePosition = position; }
    const Vec2& getSourcePosition() const { return m_emitter.sourcePosition; }
    // Seconds; -1 emits for ever.
    void setDuration(float seconds) { m_emitter.duration = seconds; }
    float getDuration() const { return m_emitter.duration; }
    int getTotalParticles() const { return m_emitter.totalParticles; }
    void setTexture(Texture* texture);
    Texture* getTexture() const { return m_texture.get(); }
    void setBlendAdditive(bool additive) { m_blendAdditive = additive; }
    bool isBlendAdditive() const { return m_blendAdditive; }
    // Restarts the system's own random sequence (0 stands for the default seed).
    void setRandomSeed(uint64_t seed) {
        catchUp();
        m_randomState = seed ? seed : kDefaultSeed;
    }

    // The soft round dot used when a description names no texture; made once per renderer.
    static Texture* defaultTexture();

    // What a live particle looks like now: where it is drawn (this node's coordinates), its size
    // (points), spin (degrees, clockwise) and colour. For tests and tools.
    struct ParticleState {
        Vec2 position;
        float size = 0;
        float rotation = 0;
        Color4F color;
    };
    std::vector<ParticleState> particles() const;

protected:
    ParticleSystem();

private:
    struct Particle {
        Vec2 position;  // from the origin below, in the emitter's coordinates
        Vec2 origin;    // free: the emitter's world point at birth; relative: its place in the parent
        Vec2 velocity;
        Color4F color;
        Color4F colorDelta;
        float size = 0;
        float sizeDelta = 0;
        float rotation = 0;
        float rotationDelta = 0;
        float radialAcceleration = 0;
        float tangentialAcceleration = 0;
        float timeToLive = 0;
    };

    // Uniform in [-1, 1].
    float randomMinus1To1();
    void readColors(const Value& description);
    void readMotion(const Value& description);
    void emitParticle(Vec2 origin);
    void advanceParticle(Particle& particle, float dt);
    void stop();
    Vec2 birthOrigin() const;
    // Maps a particle's origin into this node's coordinates as the node stands now.
    AffineTransform originToNode() const;
    // Where a particle is drawn, in this node's coordinates; `toNode` is originToNode().
    Vec2 placeOf(const Particle& particle, const AffineTransform& toNode) const;

    // Everything a step of the simulation reads besides its own state: the description's values and
    // what the setters changed.
    struct Emitter {
        int totalParticles = 100;
        float duration = -1.f;
        float emissionRate = 0.f;
        float life = 1.f, lifeVariance = 0.f;
        float startSize = 16.f, startSizeVariance = 0.f, endSize = -1.f, endSizeVariance = 0.f;
        Color4F startColor, startColorVariance{0, 0, 0, 0}, endColor, endColorVariance{0, 0, 0, 0};
        float speed = 0.f, speedVariance = 0.f;
        float angle = 90.f, angleVariance = 0.f;
        Vec2 gravity;
        float radialAcceleration = 0.f, radialAccelerationVariance = 0.f;
        float tangentialAcceleration = 0.f, tangentialAccelerationVariance = 0.f;
        Vec2 sourcePosition, positionVariance;
        float startSpin = 0.f, startSpinVariance = 0.f, endSpin = 0.f, endSpinVariance = 0.f;
        bool operator==(const Emitter&) const = default;
    };
    // A step not simulated yet: its time, the emitter's birth point then (see birthOrigin) and the
    // emitter's values then, `repeats` times over.
    struct PendingStep {
        float dt;
        Vec2 origin;
        size_t emitter;  // in m_pendingEmitters
        int repeats;
    };
    // Records a step; the simulation runs it when something looks at the particles.
    void deferStep(float dt);
    // Runs the recorded steps. Const because the readers of the particles are: the steps change
    // nothing a caller could tell from having run them earlier.
    void catchUp() const;
    void simulateStep(float dt, Vec2 origin);

    Emitter m_emitter;
    std::vector<PendingStep> m_pending;
    std::vector<Emitter> m_pendingEmitters;
    PositionType m_positionType = PositionType::Free;
    bool m_blendAdditive = false;
    RefPtr<Texture> m_texture;

    bool m_active = true;
    float m_elapsed = 0.f;
    float m_emitCounter = 0.f;
    static constexpr uint64_t kDefaultSeed = 0x9E3779B97F4A7C15ull;  // xorshift needs a state other than 0
    uint64_t m_randomState = kDefaultSeed;
    std::vector<Particle> m_particles;
    std::vector<Vertex> m_vertices;  // per-frame scratch
    std::vector<int> m_indices;
};

// The quad form of the particle system, under the name the game's emitters derive from.
class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystemQuad* create(const std::string& plist);

protected:
    ParticleSystemQuad() = default;
};

}  // namespace eng
