/*
 * Fills a new score with its race time, leaving name and replay empty until the setters provide
 * them.
 */
#include "scores/ZScore.h"

ZScore* ZScore::create(timeval time) {
    return eng::createAndInit(new ZScore(), time);
}

bool ZScore::init(timeval time) {
    m_raceTime = time;
    m_playerName.clear();
    m_replayBytes.clear();
    return true;
}

bool ZScore::isFaster(timeval a, timeval b) {
    if (a.tv_sec != b.tv_sec) {
        return a.tv_sec < b.tv_sec;
    }
    return a.tv_usec < b.tv_usec;
}
