// Base of the handlers to which the sailing field's contact listener passes the contacts that matter
// to the race. Also the lookups that find, in a contact, the body or fixture of a given kind.
#pragma once

#include <box2d/box2d.h>

#include "simulation/ZUserDataInBody.h"

class ZRace;

class AbstractContactHandler : public b2ContactListener {
public:
    // The race is not owned.
    explicit AbstractContactHandler(ZRace* race);
    ~AbstractContactHandler() override;

    void BeginContact(b2Contact* contact) override = 0;
    void EndContact(b2Contact* contact) override = 0;

    // The tag of the body (fixture A's first, then B's) whose tag has type `type`; null when neither.
    static ZUserDataInBody* bodyUserDataOfType(b2Contact* contact, ZUserDataTypeInBody type);
    // The tag of the fixture (A first, then B) whose body's tag has type `type`; null when neither.
    static ZUserDataInBody* fixtureUserDataOfType(b2Contact* contact, ZUserDataTypeInBody type);
    // The fixture (A first, then B) whose body's tag has type `type`; null when neither.
    static b2Fixture* fixtureOfType(b2Contact* contact, ZUserDataTypeInBody type);

protected:
    ZRace* m_race;
};
