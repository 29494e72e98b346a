/*
 * Keeps the wind and at most one floating object waiting to be collected, and changes them one
 * event at a time. step() checks the pace, refills the queue when it has run out and applies its
 * last event. The queue order and the size of each wind change come from the generator passed in,
 * so the same generator state and the same calls give the same events.
 */
#include "race/ZEventSequence.h"

#include <cmath>
#include <utility>

#include "engine/Log.h"
#include "race/ZRandom.h"
#include "race/ZScubaDiver.h"
#include "race/ZStarfish.h"

namespace {
// One block, in the order it is appended before shuffling.
constexpr ZVaryingType kBlock[ZEventSequence::EVENTS_PER_BLOCK] = {
    WIND_DIRECTION_CHANGE,  WIND_DIRECTION_CHANGE,  WIND_DIRECTION_CHANGE,  WIND_DIRECTION_CHANGE,
    WIND_DIRECTION_CHANGE,  WIND_STRENGTHENING,     WIND_WEAKENING,         SCUBA_DIVER_APPEARANCE,
    SCUBA_DIVER_APPEARANCE, SCUBA_DIVER_APPEARANCE, SCUBA_DIVER_APPEARANCE, SCUBA_DIVER_APPEARANCE,
    SCUBA_DIVER_APPEARANCE, SCUBA_DIVER_APPEARANCE, SCUBA_DIVER_APPEARANCE, SCUBA_DIVER_APPEARANCE,
    SCUBA_DIVER_APPEARANCE, SCUBA_DIVER_APPEARANCE, STARFISH_APPEARANCE,    STARFISH_APPEARANCE,
};
}  // namespace

ZEventSequence::ZEventSequence(float eventPeriod, int eventCount)
    : m_eventCount(eventCount), m_stepInterval(eventPeriod / static_cast<float>(eventCount)) {}

ZEventSequence::~ZEventSequence() {
    delete m_pendingFloatingObject;
}

void ZEventSequence::step(time_t now, ZRandom& random) {
    // `now` counts whole seconds, so a fractional interval is rounded up in effect: a period of
    // 100 for 40 events gives 2.5, and an event comes after 3 seconds at the earliest.
    if (m_lastStepTime && static_cast<float>(now - *m_lastStepTime) < m_stepInterval) {
        return;
    }
    if (m_varyings.empty()) {
        generateVaryingSequence(random);
    }
    applyOneVarying(random);
    m_lastStepTime = now;
}

ZFloatingObject* ZEventSequence::floatingObjectToAdd() {
    // Clears the slot while handing over, so the destructor cannot delete an object that the
    // caller now owns.
    return std::exchange(m_pendingFloatingObject, nullptr);
}

void ZEventSequence::generateVaryingSequence(ZRandom& random) {
    // Whole blocks only: 50 events give 2 blocks, so 40 entries, and fewer than 20 give an empty
    // queue.
    const int blocks = m_eventCount / EVENTS_PER_BLOCK;
    for (int block = 0; block < blocks; ++block) {
        m_varyings.insert(m_varyings.end(), std::begin(kBlock), std::end(kBlock));
    }
    for (size_t i = 1; i < m_varyings.size(); ++i) {
        // A Fisher-Yates shuffle: j runs from 0 to i inclusive, so an entry may also stay where it
        // is.
        const size_t j = static_cast<size_t>(random.next31()) % (i + 1);
        std::swap(m_varyings[i], m_varyings[j]);
    }
}

void ZEventSequence::applyOneVarying(ZRandom& random) {
    if (m_varyings.empty()) {
        return;
    }
    const ZVaryingType varying = m_varyings.back();
    m_varyings.pop_back();

    // The wind is taken apart into length and angle so that an event can change one and keep the
    // other; the initial (0, -6) is strength 6 at -π/2.
    float strength = m_wind.Length();
    float direction = std::atan2(m_wind.y, m_wind.x);
    switch (varying) {
        case WIND_DIRECTION_CHANGE:
            // Maps a draw from 0..1 to -1..1: 0.75 gives half of π/8, a turn of about 0.196
            // radians.
            direction += (WIND_DIRECTION_VARIATION / 2.f) * (2.f * random.uniform() - 1.f);
            break;
        case WIND_STRENGTHENING:
            strength += random.uniform() * WIND_STRENGTH_VARIATION;
            break;
        case WIND_WEAKENING:
            strength -= random.uniform() * WIND_STRENGTH_VARIATION;
            break;
        case SCUBA_DIVER_APPEARANCE:
            replacePendingFloatingObject(new ZScubaDiver(m_scubaDiverPictures));
            break;
        case STARFISH_APPEARANCE:
            replacePendingFloatingObject(new ZStarfish());
            break;
    }
    m_wind = b2Vec2(std::cos(direction) * strength, std::sin(direction) * strength);
}

// Takes ownership of `object`. There is a single slot, so an object that nobody collected in time
// is deleted here.
void ZEventSequence::replacePendingFloatingObject(ZFloatingObject* object) {
    if (m_pendingFloatingObject) {
        eng::logInfo(eng::LogCategory::Game, "Attention: removing floating object not used");
        delete m_pendingFloatingObject;
    }
    m_pendingFloatingObject = object;
}
