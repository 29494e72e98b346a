/*
 * Keeps samples in time order as they come in, which lets sampleAt find the neighbours of a time
 * by binary search and blend them.
 */
#include "race/ZGhostTrack.h"

#include <algorithm>

namespace {
float mix(float a, float b, float t) {
    return a + (b - a) * t;
}
}  // namespace

bool ZGhostTrack::addSample(const ZGhostSample& sample) {
    // Equal times are accepted; sampleAt then answers with the last of them.
    if (!m_samples.empty() && sample.time < m_samples.back().time) return false;
    m_samples.push_back(sample);
    return true;
}

ZGhostSample ZGhostTrack::sampleAt(double time) const {
    // The first sample after `time`; a sample exactly at `time` is answered as recorded.
    const auto after = std::upper_bound(m_samples.begin(), m_samples.end(), time,
                                        [](double t, const ZGhostSample& s) { return t < s.time; });
    if (after == m_samples.begin()) return m_samples.front();
    const ZGhostSample& before = *(after - 1);
    if (after == m_samples.end() || before.time == time) return before;
    // Here before.time < time < after->time, so the divisor is above zero. Samples at 2.0 and 2.5
    // asked for 2.125 give t = 0.25.
    const float t = static_cast<float>((time - before.time) / (after->time - before.time));
    // The copy carries over the sail's picture and mirroring, which are not blended.
    ZGhostSample between = before;
    between.time = time;
    between.position =
        eng::Vec2(mix(before.position.x, after->position.x, t), mix(before.position.y, after->position.y, t));
    between.heading = mix(before.heading, after->heading, t);
    between.sailAngle = mix(before.sailAngle, after->sailAngle, t);
    return between;
}
