/*
 * Finds the side of a contact whose body carries a tag of the wanted type. The two user-data
 * lookups both go through fixtureOfType, so for one contact and type they pick the same side.
 */
#include "simulation/AbstractContactHandler.h"

namespace {

bool bodyHasTagOfType(b2Fixture* fixture, ZUserDataTypeInBody type) {
    const ZUserDataInBody* tag = ZUserDataInBody::ofBody(fixture->GetBody());
    // A body without a tag matches no type.
    return tag && tag->GetDataType() == type;
}

}  // namespace

AbstractContactHandler::AbstractContactHandler(ZRace* race) : m_race(race) {}

AbstractContactHandler::~AbstractContactHandler() = default;

b2Fixture* AbstractContactHandler::fixtureOfType(b2Contact* contact, ZUserDataTypeInBody type) {
    if (bodyHasTagOfType(contact->GetFixtureA(), type)) {
        return contact->GetFixtureA();
    }
    if (bodyHasTagOfType(contact->GetFixtureB(), type)) {
        return contact->GetFixtureB();
    }
    return nullptr;
}

ZUserDataInBody* AbstractContactHandler::bodyUserDataOfType(b2Contact* contact, ZUserDataTypeInBody type) {
    b2Fixture* fixture = fixtureOfType(contact, type);
    return fixture ? ZUserDataInBody::ofBody(fixture->GetBody()) : nullptr;
}

ZUserDataInBody* AbstractContactHandler::fixtureUserDataOfType(b2Contact* contact, ZUserDataTypeInBody type) {
    b2Fixture* fixture = fixtureOfType(contact, type);
    // The type is matched on the body's tag, but the tag handed back is the fixture's own, which
    // may have another type.
    return fixture ? ZUserDataInBody::ofFixture(fixture) : nullptr;
}
