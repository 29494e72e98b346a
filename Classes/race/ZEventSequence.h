// The busy water of a race: at a steady pace, one event at a time from a shuffled queue either shifts
// the wind (direction or strength) or makes a floating object ready to appear.
#pragma once

#include <box2d/box2d.h>

#include <ctime>
#include <optional>
#include <vector>

#include "race/ZScubaDiverPictures.h"

class ZFloatingObject;
class ZRandom;

enum ZVaryingType : int {
    WIND_DIRECTION_CHANGE = 0,
    WIND_STRENGTHENING = 1,
    WIND_WEAKENING = 2,
    SCUBA_DIVER_APPEARANCE = 3,
    STARFISH_APPEARANCE = 4,
};

class ZEventSequence {
public:
    // Full range of one direction change (so ±π/8) and the largest change of strength.
    static constexpr float WIND_DIRECTION_VARIATION = 0.78539816f;
    static constexpr float WIND_STRENGTH_VARIATION = 0.3f;
    static constexpr int EVENTS_PER_BLOCK = 20;

    ZEventSequence(float eventPeriod, int eventCount);
    virtual ~ZEventSequence();
    ZEventSequence(const ZEventSequence&) = delete;
    ZEventSequence& operator=(const ZEventSequence&) = delete;

    // Applies one event when at least the step interval has passed since the last one, in whole seconds
    // of the race's clock (`now`); the first step applies one at once. Chance comes from `random`, the
    // race's generator.
    void step(time_t now, ZRandom& random);
    b2Vec2 wind() const { return m_wind; }
    // Hands over the pending object (the caller owns it), or null.
    ZFloatingObject* floatingObjectToAdd();

    // Fills the queue with m_eventCount / 20 blocks of events and shuffles it.
    void generateVaryingSequence(ZRandom& random);
    // Takes the last event of the queue and applies it; nothing when the queue is empty.
    void applyOneVarying(ZRandom& random);

    const std::vector<ZVaryingType>& varyings() const { return m_varyings; }
    float stepInterval() const { return m_stepInterval; }
    // Read once for all the divers this sequence makes; the field loads it while the race is set up.
    ZScubaDiverPictures& scubaDiverPictures() { return m_scubaDiverPictures; }

private:
    void replacePendingFloatingObject(ZFloatingObject* object);

    int m_eventCount;
    float m_stepInterval;
    b2Vec2 m_wind{0.f, -6.f};
    ZFloatingObject* m_pendingFloatingObject = nullptr;
    std::vector<ZVaryingType> m_varyings;
    std::optional<time_t> m_lastStepTime;  // race second of the last event; none before the first
    ZScubaDiverPictures m_scubaDiverPictures;
};
