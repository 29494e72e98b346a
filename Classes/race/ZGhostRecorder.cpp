#include "race/ZGhostRecorder.h"

#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "race/ZBuoyPassDetector.h"
#include "race/ZRace.h"
#include "simulation/ZBoat.h"
#include "simulation/ZSail.h"

namespace {

constexpr double kMicrosecondsPerSecond = 1e6;

double seconds(timeval time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / kMicrosecondsPerSecond;
}

// The index of the picture the sail shows; it changes now and then, so the last one is tried first.
int shownSailFrame(const eng::Sprite* sail, int last) {
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::instance();
    if (sail->isFrameDisplayed(frames.spriteFrameByName(ZSail::frameName(last)))) return last;
    for (int i = 0; i < ZSail::kFrameCount; ++i) {
        if (sail->isFrameDisplayed(frames.spriteFrameByName(ZSail::frameName(i)))) return i;
    }
    return last;
}

}  // namespace

size_t ZGhostRecorder::record(ZRace& race) {
    if (!race.isStopWatchStarted()) {
        return 0;
    }
    const ZBoat* boat = race.boat();
    ZGhostSample sample;
    // The base race's clock, without the bonus and penalty seconds: the ghost's line runs in real time.
    sample.time = seconds(race.ZRace::raceTime());
    sample.position = boat->getPosition();
    sample.heading = boat->GetAngle();
    sample.sailAngle = boat->GetSail()->GetAngle();
    m_lastSailFrame = shownSailFrame(boat->GetSail()->sprite(), m_lastSailFrame);
    sample.sailFrame = m_lastSailFrame;
    sample.sailMirrored = boat->GetSail()->sprite()->getScaleY() < 0.f;
    m_track.addSample(sample);
    const size_t before = m_track.splits().size();
    const int rounded = boat->getBuoyPassDetector()->nextBuoyIndex();
    while (static_cast<int>(m_track.splits().size()) < rounded) {
        m_track.addSplit(seconds(race.raceTime()));
    }
    return m_track.splits().size() - before;
}

void ZGhostRecorder::finish(ZRace& race) {
    m_track.addSplit(seconds(race.raceTime()));
}
