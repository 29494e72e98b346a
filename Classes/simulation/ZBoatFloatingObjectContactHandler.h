// The boat meeting a floating object: the race applies the object's bonus or penalty.
#pragma once

#include "simulation/AbstractContactHandler.h"

class ZBoatFloatingObjectContactHandler : public AbstractContactHandler {
public:
    explicit ZBoatFloatingObjectContactHandler(ZRace* race);
    ~ZBoatFloatingObjectContactHandler() override;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
};
