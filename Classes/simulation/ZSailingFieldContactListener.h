// The sailing field world's contact listener: recognises, by the bodies' tags, the boat meeting a line
// and the boat meeting a floating object, and hands those contacts to their handlers. Every other
// contact (buoys, borders, anything touching the untagged sail) is physics only.
#pragma once

#include <box2d/box2d.h>

#include "simulation/ZUserDataInBody.h"

class ZBoatFloatingObjectContactHandler;
class ZBoatLinesContactHandler;
class ZRace;

class ZSailingFieldContactListener : public b2ContactListener {
public:
    // The race is not owned; it goes to the two handlers, which are made here and owned.
    explicit ZSailingFieldContactListener(ZRace* race);
    ~ZSailingFieldContactListener() override;
    ZSailingFieldContactListener(const ZSailingFieldContactListener&) = delete;
    ZSailingFieldContactListener& operator=(const ZSailingFieldContactListener&) = delete;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // Both fixtures' bodies carry a tag.
    static bool areThereUserData(b2Contact* contact);
    // The two bodies' tags are of the types t1 and t2, in either order.
    static bool areBodyUserDataOfType(b2Contact* contact, ZUserDataTypeInBody t1, ZUserDataTypeInBody t2);

    ZBoatLinesContactHandler* linesHandler() const { return m_linesHandler; }

private:
    b2ContactListener* handlerFor(b2Contact* contact) const;

    ZBoatLinesContactHandler* m_linesHandler;
    ZBoatFloatingObjectContactHandler* m_floatingObjectHandler;
};
