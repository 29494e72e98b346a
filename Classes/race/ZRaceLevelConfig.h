// One level of a course: the maximum race time and how busy the water is.
#pragma once

class ZRaceLevelConfig {
public:
    ZRaceLevelConfig(long maxTime, float eventPeriod, int eventCount)
        : m_maxTime(maxTime), m_eventPeriod(eventPeriod), m_eventCount(eventCount) {}

    // Whole seconds.
    long maxTime() const { return m_maxTime; }
    // Seconds that eventCount() events share: the interval between events is period / count.
    float eventPeriod() const { return m_eventPeriod; }
    // Also sets how many 20-event blocks the event queue holds (count / 20).
    int eventCount() const { return m_eventCount; }

private:
    long m_maxTime;
    float m_eventPeriod;
    int m_eventCount;
};
