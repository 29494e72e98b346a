/*
 * Routes the physics world's begin and end callbacks to one of two handlers, chosen by the pair of
 * body tags. The choice is made afresh for each callback and nothing is remembered. A tag must
 * therefore stay unchanged while its body is touching another, or the handler that saw the
 * beginning would miss the end.
 */
#include "simulation/ZSailingFieldContactListener.h"

#include "simulation/ZBoatFloatingObjectContactHandler.h"
#include "simulation/ZBoatLinesContactHandler.h"

ZSailingFieldContactListener::ZSailingFieldContactListener(ZRace* race)
    : m_linesHandler(new ZBoatLinesContactHandler(race)),
      m_floatingObjectHandler(new ZBoatFloatingObjectContactHandler(race)) {}

ZSailingFieldContactListener::~ZSailingFieldContactListener() {
    delete m_linesHandler;
    delete m_floatingObjectHandler;
}

bool ZSailingFieldContactListener::areThereUserData(b2Contact* contact) {
    return ZUserDataInBody::ofBody(contact->GetFixtureA()->GetBody()) &&
           ZUserDataInBody::ofBody(contact->GetFixtureB()->GetBody());
}

// Box2D decides which fixture is A and which is B, so both orders are tried.
bool ZSailingFieldContactListener::areBodyUserDataOfType(b2Contact* contact, ZUserDataTypeInBody t1,
                                                         ZUserDataTypeInBody t2) {
    const ZUserDataInBody* a = ZUserDataInBody::ofBody(contact->GetFixtureA()->GetBody());
    const ZUserDataInBody* b = ZUserDataInBody::ofBody(contact->GetFixtureB()->GetBody());
    // Repeats the check of areThereUserData because this method is public and can be called
    // without it.
    if (!a || !b) {
        return false;
    }
    return (a->GetDataType() == t1 && b->GetDataType() == t2) ||
           (a->GetDataType() == t2 && b->GetDataType() == t1);
}

// Null means that no handler wants the contact; the bodies still collide as their fixtures say.
b2ContactListener* ZSailingFieldContactListener::handlerFor(b2Contact* contact) const {
    if (!areThereUserData(contact)) {
        return nullptr;
    }
    if (areBodyUserDataOfType(contact, USER_DATA_BOAT, USER_DATA_LINES)) {
        return m_linesHandler;
    }
    if (areBodyUserDataOfType(contact, USER_DATA_BOAT, USER_DATA_FLOATING_OBJECT)) {
        return m_floatingObjectHandler;
    }
    return nullptr;
}

void ZSailingFieldContactListener::BeginContact(b2Contact* contact) {
    if (b2ContactListener* handler = handlerFor(contact)) {
        handler->BeginContact(contact);
    }
}

void ZSailingFieldContactListener::EndContact(b2Contact* contact) {
    if (b2ContactListener* handler = handlerFor(contact)) {
        handler->EndContact(contact);
    }
}
