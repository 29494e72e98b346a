/*
 * Turns the start of a contact between the boat and a floating object into a call on the race,
 * chosen by the object's actual class.
 */
#include "simulation/ZBoatFloatingObjectContactHandler.h"

#include "race/ZFloatingObject.h"
#include "race/ZRace.h"
#include "race/ZScubaDiver.h"
#include "race/ZStarfish.h"

ZBoatFloatingObjectContactHandler::ZBoatFloatingObjectContactHandler(ZRace* race)
    : AbstractContactHandler(race) {}

ZBoatFloatingObjectContactHandler::~ZBoatFloatingObjectContactHandler() = default;

void ZBoatFloatingObjectContactHandler::BeginContact(b2Contact* contact) {
    ZUserDataInBody* boatTag = bodyUserDataOfType(contact, USER_DATA_BOAT);
    ZUserDataInBody* objectTag = bodyUserDataOfType(contact, USER_DATA_FLOATING_OBJECT);
    // Either tag can be null, as the lookups find nothing when the contact has no such body.
    if (!boatTag || !objectTag) {
        return;
    }
    ZBoat* boat = static_cast<ZBoat*>(boatTag->GetData());
    // The stored pointer must be that of the ZFloatingObject base, as dynamic_cast starts from it.
    // An object that is neither diver nor starfish is passed over.
    ZFloatingObject* object = static_cast<ZFloatingObject*>(objectTag->GetData());
    if (ZScubaDiver* diver = dynamic_cast<ZScubaDiver*>(object)) {
        m_race->collisionBetweenBoatAndScubaDiver(boat, diver);
    } else if (ZStarfish* starfish = dynamic_cast<ZStarfish*>(object)) {
        m_race->collisionBetweenBoatAndStarfish(boat, starfish);
    }
}

void ZBoatFloatingObjectContactHandler::EndContact(b2Contact* /*contact*/) {}
