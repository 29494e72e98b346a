// The boat meeting the start or the arrival line: the start line's entering edge starts the stopwatch,
// the arrival line's ends the race. A line counts only when its entering edge is the first line edge
// the boat touches while touching no other, so each line must be crossed from its entering side.
#pragma once

#include <cstdint>

#include "simulation/AbstractContactHandler.h"

class ZBoatLinesContactHandler : public AbstractContactHandler {
public:
    explicit ZBoatLinesContactHandler(ZRace* race);
    ~ZBoatLinesContactHandler() override;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // Contacts between the boat and the line edges that have begun and not yet ended.
    int32_t lineContactCount() const { return m_lineContactCount; }

private:
    static bool isEnteringEdge(const ZUserDataInBody* edge);
    void crossStartLine();
    void crossArrivalLine(ZUserDataInBody* boatTag);

    int32_t m_lineContactCount;
};
