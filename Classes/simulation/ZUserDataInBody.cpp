/*
 * Pairs a type with an untyped pointer and carries the pair through Box2D's integer user data.
 * attachTo() stores the tag's own address in a definition, and ofBody() and ofFixture() cast it
 * back, so the tag must stay at that address while the body or fixture can be queried.
 */
#include "simulation/ZUserDataInBody.h"

#include <box2d/box2d.h>

ZUserDataInBody::ZUserDataInBody(ZUserDataTypeInBody type, void* data) : m_dataType(type), m_data(data) {}

ZUserDataInBody::~ZUserDataInBody() = default;

ZUserDataTypeInBody ZUserDataInBody::GetDataType() const {
    return m_dataType;
}

// The pointer's type is not kept; the caller chooses the cast from GetDataType().
void* ZUserDataInBody::GetData() const {
    return m_data;
}

ZUserDataInBody* ZUserDataInBody::ofBody(b2Body* body) {
    return body ? reinterpret_cast<ZUserDataInBody*>(body->GetUserData().pointer) : nullptr;
}

ZUserDataInBody* ZUserDataInBody::ofFixture(b2Fixture* fixture) {
    return fixture ? reinterpret_cast<ZUserDataInBody*>(fixture->GetUserData().pointer) : nullptr;
}

void ZUserDataInBody::attachTo(b2BodyDef& definition) {
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
}

void ZUserDataInBody::attachTo(b2FixtureDef& definition) {
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
}
