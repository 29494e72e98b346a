// Quad particle systems read from our particle descriptions.
#include "engine/ParticleSystem.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PropertyList.h"
#include "engine/Texture.h"

namespace eng {
namespace {

constexpr int kMaxParticles = 100000;  // far beyond any effect; bounds memory on a damaged file
// An even width puts the centre between pixels, at 15.5 in both directions, so the dot comes out
// symmetric.
constexpr int kDotSize = 32;
// About five minutes of frames: the longest a system nobody draws waits before it catches up.
constexpr size_t kMaxPendingSteps = 8192;

// The shared dot. It holds one reference of its own and lives as long as the program (like the
// texture cache's textures); a dot made for an earlier renderer stays with the systems using it.
Texture* s_dot = nullptr;
// The renderer that was current when the dot was made, possibly null. It is only compared with the
// current one, never used through this pointer.
Renderer* s_dotRenderer = nullptr;

// Paints a white disc whose alpha falls from the centre to the rim, so that the particle colours
// alone decide the tint. Null when the surface cannot be made. The surface is freed here once the
// texture has been created from it.
Texture* makeDot() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kDotSize, kDotSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logError(LogCategory::Engine, "Particle dot cannot be made: %s", SDL_GetError());
        return nullptr;
    }
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    const float centre = (kDotSize - 1) / 2.f;
    for (int y = 0; y < kDotSize; ++y) {
        for (int x = 0; x < kDotSize; ++x) {
            // Distance is in units of the radius, 16 pixels. Pixel (15, 15) is about 0.044 away
            // and gets alpha 254; the corner (0, 0) is about 1.37 away, so its fade clamps to 0
            // and it stays fully transparent.
            const float distance = std::hypot(float(x) - centre, float(y) - centre) / (kDotSize / 2.f);
            const float fade = std::clamp(1.f - distance, 0.f, 1.f);
            // Rows are stepped by the surface's pitch, which may be wider than 32 × 4 bytes.
            uint8_t* pixel = pixels + y * surface->pitch + x * 4;
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = uint8_t(std::lround(255.f * fade * fade * (3.f - 2.f * fade)));  // smooth edge
        }
    }
    Texture* texture = Texture::createFromSurface(surface, "particle dot");
    SDL_FreeSurface(surface);
    return texture;
}

// The fallback works per channel: a dictionary holding only "red" keeps the fallback's green, blue
// and alpha. Anything but a dictionary gives the whole fallback.
Color4F readColor(const Value& dictionary, const Color4F& fallback) {
    if (!dictionary.isDictionary()) return fallback;
    return Color4F{dictionary["red"].asFloat(fallback.r), dictionary["green"].asFloat(fallback.g),
                   dictionary["blue"].asFloat(fallback.b), dictionary["alpha"].asFloat(fallback.a)};
}

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

// Scales a channel by a node colour or opacity byte: 0.5 with scale 200 gives 100. The clamp keeps
// the result within 0..scale, so the cast cannot wrap when particle colours drift outside 0..1.
uint8_t toByte(float unit, uint8_t scale) {
    return uint8_t(std::lround(clamp01(unit) * float(scale)));
}

}  // namespace

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() = default;

// Null when the description cannot be used; the half-made system is then deleted directly, since
// it has not been autoreleased yet. A caller that wants to keep the result must retain it.
ParticleSystem* ParticleSystem::create(const std::string& plist) {
    auto* system = new ParticleSystem();
    if (!system->initWithFile(plist)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plist) {
    auto* system = new ParticleSystemQuad();
    if (!system->initWithFile(plist)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

// Makes the dot on first use and keeps it for later systems. If remaking fails, the earlier dot is
// returned, or null if there was none, and the next call tries again because s_dotRenderer is left
// unchanged.
Texture* ParticleSystem::defaultTexture() {
    Renderer* current = Renderer::current();
    // Remade for a new renderer, and when its renderer went away and took the pixels with it.
    const bool detached = s_dot && !s_dot->sdlTexture() && current && current->sdl();
    if (!s_dot || s_dotRenderer != current || detached) {
        if (Texture* dot = makeDot()) {
            // The new dot is held before the old one is given up, so s_dot never points to a
            // texture this function does not hold.
            dot->retain();
            if (s_dot) s_dot->release();
            s_dot = dot;
            s_dotRenderer = current;
        }
    }
    return s_dot;
}

bool ParticleSystem::initWithFile(const std::string& plist) {
    const std::string path = FileUtils::fullPath(plist);
    Value description;
    if (!PropertyList::readFile(path, description)) return false;  // the reader logged why
    if (!description.isDictionary()) {
        logError(LogCategory::Content, "Particle description %s: the root is no dictionary", path.c_str());
        return false;
    }
    return initWithDictionary(description, FileUtils::directoryOf(path));
}

// `folder` is put directly in front of the texture name, so it has to end with a separator. Values
// missing from the description take the defaults given here; only an unsupported format or a bad
// particle count makes it fail.
bool ParticleSystem::initWithDictionary(const Value& description, const std::string& folder) {
    if (description["format"].asInteger(1) != 1) {
        logError(LogCategory::Content, "Particle description in %s: format %s not supported", folder.c_str(),
                 description["format"].asString().c_str());
        return false;
    }
    const int64_t total = description["maxParticles"].asInteger(100);
    // Checked while still 64 bits wide: a count such as 4294967297 is refused here instead of
    // wrapping to 1 in the cast to int.
    if (total < 1 || total > kMaxParticles) {
        logError(LogCategory::Content, "Particle description in %s: maxParticles %lld outside 1..%d",
                 folder.c_str(), (long long)total, kMaxParticles);
        return false;
    }
    m_emitter.totalParticles = int(total);
    m_particles.clear();
    m_particles.reserve(size_t(m_emitter.totalParticles));
    // A negative duration, the default, means endless emission: simulateStep only counts time for
    // durations of 0 or more.
    m_emitter.duration = description["duration"].asFloat(-1.f);
    setLife(description["lifespan"].asFloat(1.f));
    m_emitter.lifeVariance = description["lifespanVariance"].asFloat(0.f);
    const float rate = description["emissionRate"].asFloat(0.f);
    // Without a positive rate, the pool is filled once per lifespan: 100 particles living 2 s give
    // 50 per second. This reads m_emitter.life, so setLife must come first; a life of 0 counts as
    // 1 s to avoid dividing by zero.
    setEmissionRate(
        rate > 0.f ? rate : float(m_emitter.totalParticles) / (m_emitter.life > 0.f ? m_emitter.life : 1.f));
    m_emitter.startSize = description["startSize"].asFloat(16.f);
    m_emitter.startSizeVariance = description["startSizeVariance"].asFloat(0.f);
    // Exactly -1 means "keep the size the particle was born with"; emitParticle tests for it.
    m_emitter.endSize = description["endSize"].asFloat(-1.f);
    m_emitter.endSizeVariance = description["endSizeVariance"].asFloat(0.f);
    readColors(description);
    readMotion(description);
    m_blendAdditive = description["blendAdditive"].asBool(false);
    const int64_t positionType = description["positionType"].asInteger(0);
    // The range is checked before the cast, so an unknown number becomes Free rather than an enum
    // value no switch handles.
    m_positionType = positionType >= 0 && positionType <= 2 ? PositionType(positionType) : PositionType::Free;

    const std::string textureName = description["textureFileName"].asString();
    Texture* texture = textureName.empty() ? nullptr : TextureCache::addImage(folder + textureName);
    setTexture(texture ? texture : defaultTexture());  // a missing image was logged by the cache
    resetSystem();
    return true;
}

void ParticleSystem::readColors(const Value& description) {
    const Color4F white{1, 1, 1, 1};
    const Color4F none{0, 0, 0, 0};
    m_emitter.startColor = readColor(description["startColor"], white);
    m_emitter.startColorVariance = readColor(description["startColorVariance"], none);
    // The start colour is the fallback, so it has to be read first; a description without an end
    // colour keeps its particles' base colour constant.
    m_emitter.endColor = readColor(description["endColor"], m_emitter.startColor);
    m_emitter.endColorVariance = readColor(description["endColorVariance"], none);
}

void ParticleSystem::readMotion(const Value& description) {
    m_emitter.speed = description["speed"].asFloat(0.f);
    m_emitter.speedVariance = description["speedVariance"].asFloat(0.f);
    m_emitter.angle = description["angle"].asFloat(90.f);
    m_emitter.angleVariance = description["angleVariance"].asFloat(0.f);
    m_emitter.gravity = Vec2(description["gravityX"].asFloat(0.f), description["gravityY"].asFloat(0.f));
    m_emitter.radialAcceleration = description["radialAcceleration"].asFloat(0.f);
    m_emitter.radialAccelerationVariance = description["radialAccelerationVariance"].asFloat(0.f);
    m_emitter.tangentialAcceleration = description["tangentialAcceleration"].asFloat(0.f);
    m_emitter.tangentialAccelerationVariance = description["tangentialAccelerationVariance"].asFloat(0.f);
    m_emitter.sourcePosition =
        Vec2(description["sourcePositionX"].asFloat(0.f), description["sourcePositionY"].asFloat(0.f));
    m_emitter.positionVariance = Vec2(description["sourcePositionVarianceX"].asFloat(0.f),
                                      description["sourcePositionVarianceY"].asFloat(0.f));
    m_emitter.startSpin = description["startSpin"].asFloat(0.f);
    m_emitter.startSpinVariance = description["startSpinVariance"].asFloat(0.f);
    m_emitter.endSpin = description["endSpin"].asFloat(0.f);
    m_emitter.endSpinVariance = description["endSpinVariance"].asFloat(0.f);
}

// Null is accepted: the particles still live and move, but draw() leaves them out. No catchUp() is
// needed, since the simulation does not use the texture.
void ParticleSystem::setTexture(Texture* texture) {
    m_texture = RefPtr<Texture>(texture);
}

// Zero, negative and NaN rates all become 0, which stops births but leaves living particles alone.
// Frames already recorded keep the old rate, because deferStep stored the emitter settings with
// them.
void ParticleSystem::setEmissionRate(float perSecond) {
    m_emitter.emissionRate = perSecond > 0.f ? perSecond : 0.f;
}

void ParticleSystem::setLife(float seconds) {
    m_emitter.life = seconds > 0.f ? seconds : 0.f;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// The recorded frames are run before the state is cleared. Left pending, they would be replayed
// after the reset and put old births and elapsed time into the fresh system.
void ParticleSystem::resetSystem() {
    catchUp();
    m_active = true;
    m_elapsed = 0.f;
    m_emitCounter = 0.f;
    m_particles.clear();
}

// Running the recorded frames first lets the time before the stop still emit its particles; only
// later frames find the system inactive.
void ParticleSystem::stopSystem() {
    catchUp();
    stop();
}

// Ends emission while living particles play out. It must not call catchUp(): simulateStep calls it
// from inside catchUp's loop, where the steps are still in m_pending and would be run again.
void ParticleSystem::stop() {
    m_active = false;
    m_elapsed = m_emitter.duration;
    m_emitCounter = 0.f;
}

// The state must never be 0: the shifts would keep it 0 and every call would return -1.
float ParticleSystem::randomMinus1To1() {
    // xorshift64*: small, fast, and ours alone.
    m_randomState ^= m_randomState >> 12;
    m_randomState ^= m_randomState << 25;
    m_randomState ^= m_randomState >> 27;
    // 24 bits fit a float exactly. The values 0, 8388608 and 16777215 map to -1, 0 and just under
    // 1, so 1 itself is never returned.
    const uint64_t bits = (m_randomState * 0x2545F4914F6CDD1Dull) >> 40;  // 24 bits
    return float(bits) / float(1 << 23) - 1.f;
}

// The node's own origin in the space where its particles stay: the world for Free, the parent for
// Relative. Grouped particles move with the node and need none. deferStep takes it at once,
// because the node may have moved by the time the step is run.
Vec2 ParticleSystem::birthOrigin() const {
    switch (m_positionType) {
        case PositionType::Free:
            return nodeToWorldTransform().apply(Vec2(0, 0));
        case PositionType::Relative:
            return nodeToParentTransform().apply(Vec2(0, 0));
        case PositionType::Grouped:
            break;
    }
    return Vec2(0, 0);
}

// Gives a particle its start values and a rate of change per second for each value that fades. The
// caller makes sure the pool has room. Every random draw advances the shared state, so adding or
// moving one changes all the particles that follow.
void ParticleSystem::emitParticle(Vec2 origin) {
    const Emitter& e = m_emitter;
    Particle particle;
    particle.timeToLive = std::max(0.f, e.life + e.lifeVariance * randomMinus1To1());
    // Relative to the birth origin, which is kept apart and added by placeOf only when the
    // particle is shown.
    particle.position = Vec2(e.sourcePosition.x + e.positionVariance.x * randomMinus1To1(),
                             e.sourcePosition.y + e.positionVariance.y * randomMinus1To1());
    particle.origin = origin;
    auto vary = [this](const Color4F& base, const Color4F& variance) {
        return Color4F{clamp01(base.r + variance.r * randomMinus1To1()),
                       clamp01(base.g + variance.g * randomMinus1To1()),
                       clamp01(base.b + variance.b * randomMinus1To1()),
                       clamp01(base.a + variance.a * randomMinus1To1())};
    };
    particle.color = vary(e.startColor, e.startColorVariance);
    const Color4F end = vary(e.endColor, e.endColorVariance);
    // A particle without life lives one update; its deltas are taken over that instant.
    const float life = particle.timeToLive > 0.f ? particle.timeToLive : 1.f;
    // Change per second: alpha going from 1 to 0 over 2 s gives -0.5.
    particle.colorDelta = Color4F{(end.r - particle.color.r) / life, (end.g - particle.color.g) / life,
                                  (end.b - particle.color.b) / life, (end.a - particle.color.a) / life};
    particle.size = std::max(0.f, e.startSize + e.startSizeVariance * randomMinus1To1());
    // With -1 no random number is drawn and the size delta becomes 0. Other results below zero are
    // clamped to 0.
    const float endSize =
        e.endSize == -1.f ? particle.size : std::max(0.f, e.endSize + e.endSizeVariance * randomMinus1To1());
    particle.sizeDelta = (endSize - particle.size) / life;
    particle.rotation = e.startSpin + e.startSpinVariance * randomMinus1To1();
    const float endSpin = e.endSpin + e.endSpinVariance * randomMinus1To1();
    particle.rotationDelta = (endSpin - particle.rotation) / life;
    // Degrees, counter-clockwise from the right: 90 sends the particle up. A negative speed sends
    // it the opposite way.
    const float angle = (e.angle + e.angleVariance * randomMinus1To1()) * std::numbers::pi_v<float> / 180.f;
    const float speed = e.speed + e.speedVariance * randomMinus1To1();
    particle.velocity = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
    particle.radialAcceleration = e.radialAcceleration + e.radialAccelerationVariance * randomMinus1To1();
    particle.tangentialAcceleration =
        e.tangentialAcceleration + e.tangentialAccelerationVariance * randomMinus1To1();
    m_particles.push_back(particle);
}

// Velocity is updated before position, so the new speed already counts in this step: at rest under
// gravity -100 with dt 0.1, the velocity becomes -10 and the particle moves by -1.
void ParticleSystem::advanceParticle(Particle& particle, float dt) {
    const Emitter& e = m_emitter;
    // Radial and tangential accelerations act about the source position.
    Vec2 radial = particle.position - e.sourcePosition;
    const float distance = radial.length();
    // A particle exactly on the source has no direction; the zero vector avoids a division by zero
    // and leaves only gravity acting on it.
    radial = distance > 0.f ? radial / distance : Vec2(0, 0);
    // The radial direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
    const Vec2 tangential(-radial.y, radial.x);
    const Vec2 acceleration =
        radial * particle.radialAcceleration + tangential * particle.tangentialAcceleration + e.gravity;
    particle.velocity += acceleration * dt;
    particle.position += particle.velocity * dt;
    particle.color =
        Color4F{particle.color.r + particle.colorDelta.r * dt, particle.color.g + particle.colorDelta.g * dt,
                particle.color.b + particle.colorDelta.b * dt, particle.color.a + particle.colorDelta.a * dt};
    particle.size = std::max(0.f, particle.size + particle.sizeDelta * dt);
    particle.rotation += particle.rotationDelta * dt;
}

void ParticleSystem::update(float dt) {
    // Written so that NaN is refused along with zero and negative steps.
    if (!(dt > 0.f)) return;
    deferStep(dt);
}

// Records a frame instead of simulating it, so a system that is not drawn costs little. Equal
// frames in a row share one entry: 600 frames of the same dt on a still node become one step with
// 600 repeats. The comparison is exact, so the replay gives what frame-by-frame simulation would
// have.
void ParticleSystem::deferStep(float dt) {
    const Vec2 origin = birthOrigin();
    // The settings are copied only when they differ from the last copy; steps refer to them by
    // index, which stays valid as the vector grows.
    if (m_pendingEmitters.empty() || !(m_pendingEmitters.back() == m_emitter))
        m_pendingEmitters.push_back(m_emitter);
    const size_t emitter = m_pendingEmitters.size() - 1;
    PendingStep* last = m_pending.empty() ? nullptr : &m_pending.back();
    if (last && last->dt == dt && last->origin == origin && last->emitter == emitter &&
        last->repeats < INT_MAX) {
        ++last->repeats;
        return;
    }
    m_pending.push_back(PendingStep{dt, origin, emitter, 1});
    // A system nobody looks at for minutes catches up now and then, so the record stays small.
    if (m_pending.size() >= kMaxPendingSteps) catchUp();
}

// Runs the recorded frames in order. Whatever reads or resets the particles must call this first,
// as draw(), particles(), resetSystem() and stopSystem() do.
void ParticleSystem::catchUp() const {
    if (m_pending.empty()) return;
    // Systems are made with new, never const: running the steps on them now is what update() would
    // have done then.
    auto* self = const_cast<ParticleSystem*>(this);
    // The loop overwrites m_emitter with the settings each frame was recorded under; this copy
    // brings back the current ones afterwards.
    const Emitter latest = m_emitter;
    for (const PendingStep& step : m_pending) {
        self->m_emitter = m_pendingEmitters[step.emitter];
        for (int i = 0; i < step.repeats; ++i) self->simulateStep(step.dt, step.origin);
    }
    self->m_emitter = latest;
    // Both lists are emptied together, because the steps hold indices into m_pendingEmitters.
    self->m_pending.clear();
    self->m_pendingEmitters.clear();
}

// One frame in fixed order: births, then the emitter's clock, then ageing. Newborns therefore age
// in the same step, and the step that reaches the duration still emits its share.
void ParticleSystem::simulateStep(float dt, Vec2 origin) {
    const auto count = [this] { return int(m_particles.size()); };
    if (m_active && m_emitter.emissionRate > 0.f) {
        // Births owed, counted in particles so that rates like 80/s add up exactly frame after frame;
        // the small tolerance absorbs rounding. A full pool banks no births: emission resumes at the
        // normal pace when particles die.
        constexpr float kTolerance = 1e-4f;
        if (count() < m_emitter.totalParticles) m_emitCounter += dt * m_emitter.emissionRate;
        // At 80 per second and 60 frames per second each step owes 1.333 births: three steps emit
        // 1, 1 and 2, carrying 0.333, then 0.667, then about 0.
        while (count() < m_emitter.totalParticles && m_emitCounter + kTolerance >= 1.f) {
            emitParticle(origin);
            m_emitCounter -= 1.f;
        }
        // If 5 births are owed and only 2 fit, the remaining 3 are cut to 1, so no burst follows
        // when room appears.
        if (count() >= m_emitter.totalParticles) m_emitCounter = std::min(m_emitCounter, 1.f);
    }
    // A duration of 0 stops after the first step that runs.
    if (m_active && m_emitter.duration >= 0.f) {
        m_elapsed += dt;
        if (m_elapsed >= m_emitter.duration) stop();
    }
    // The index stays put after a removal, because the last particle has moved into that slot and
    // still has to be aged.
    for (size_t i = 0; i < m_particles.size();) {
        Particle& particle = m_particles[i];
        particle.timeToLive -= dt;
        if (particle.timeToLive > 0.f) {
            advanceParticle(particle, dt);
            ++i;
        } else {
            particle = m_particles.back();  // order does not matter: particles are drawn alike
            m_particles.pop_back();
        }
    }
}

// Inverse of the node's current transform, while the origins date from birth. If the node moved
// from world x 100 to 150, a Free particle's origin of 100 becomes -50 in the node, so it stays
// where it was in the world.
AffineTransform ParticleSystem::originToNode() const {
    // Free particles were placed in the world, relative ones in the parent.
    switch (m_positionType) {
        case PositionType::Free:
            return nodeToWorldTransform().inverted();
        case PositionType::Relative:
            return nodeToParentTransform().inverted();
        case PositionType::Grouped:
            break;
    }
    return AffineTransform::identity();
}

// Only the origin is converted; the particle's own offset is already in node units and so follows
// the node's present scale and rotation.
Vec2 ParticleSystem::placeOf(const Particle& particle, const AffineTransform& toNode) const {
    if (m_positionType == PositionType::Grouped) return particle.position;
    return particle.position + toNode.apply(particle.origin);
}

// A copy of the current state, with positions in node coordinates. Catching up comes first, since
// it can add and remove particles.
std::vector<ParticleSystem::ParticleState> ParticleSystem::particles() const {
    catchUp();
    const AffineTransform toNode = originToNode();
    std::vector<ParticleState> states;
    states.reserve(m_particles.size());
    for (const Particle& particle : m_particles) {
        states.push_back(
            ParticleState{placeOf(particle, toNode), particle.size, particle.rotation, particle.color});
    }
    return states;
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& worldTransform) {
    // Must precede the empty test: the first particles may still be waiting in the recorded
    // frames.
    catchUp();
    if (m_particles.empty() || !m_texture) return;
    const AffineTransform toNode = originToNode();
    const uint8_t opacity = getDisplayedOpacity();
    m_vertices.clear();
    m_indices.clear();
    for (const Particle& particle : m_particles) {
        const Vec2 centre = placeOf(particle, toNode);
        const float half = particle.size / 2.f;
        // Spin is clockwise on screen, like node rotations.
        const float radians = -particle.rotation * std::numbers::pi_v<float> / 180.f;
        // Cosine and sine already include half the size, so each corner is a plain sum. Size 16
        // without spin gives c = 8 and s = 0, with corners from (-8, -8) to (8, 8).
        const float c = std::cos(radians) * half;
        const float s = std::sin(radians) * half;
        const Color4B color{toByte(particle.color.r, m_color.r), toByte(particle.color.g, m_color.g),
                            toByte(particle.color.b, m_color.b), toByte(particle.color.a, opacity)};
        const int base = int(m_vertices.size());
        const Vec2 offsets[4] = {
            {-c + s, -s - c}, {c + s, s - c}, {-c - s, -s + c}, {c - s, s + c}};  // bl br tl tr
        // The bottom corners take v = 1, because image rows run downwards while y grows upwards.
        const Vec2 texCoords[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        for (int i = 0; i < 4; ++i)
            m_vertices.push_back(Vertex{worldTransform.apply(centre + offsets[i]), color, texCoords[i]});
        // Two triangles share the edge from bottom right to top left. Each quad adds four
        // vertices, so the second one uses 4, 5, 6, 6, 5, 7.
        for (const int offset : {0, 1, 2, 2, 1, 3}) m_indices.push_back(base + offset);
    }
    // All particles go out in one call; the vertices are already in world coordinates.
    renderer.drawTriangles(m_texture.get(), m_vertices.data(), int(m_vertices.size()), m_indices.data(),
                           int(m_indices.size()), m_blendAdditive ? BlendMode::Additive : BlendMode::Normal);
}

}  // namespace eng
