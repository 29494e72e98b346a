// The tag that the game's physics bodies and fixtures carry as Box2D user data: what the body or
// fixture is, and the game object that owns it (or, on the line edges, a 0/1 flag).
// A tag belongs to whoever made the body or fixture; the world never deletes tags.
#pragma once

#include <cstdint>

class b2Body;
class b2Fixture;
struct b2BodyDef;
struct b2FixtureDef;

enum ZUserDataTypeInBody : int32_t {
    USER_DATA_BOAT = 0,
    USER_DATA_LINES = 1,
    USER_DATA_START_LINE = 2,
    USER_DATA_ARRIVAL_LINE = 3,
    USER_DATA_BUOY = 4,
    USER_DATA_FLOATING_OBJECT = 5,
};

class ZUserDataInBody {
public:
    ZUserDataInBody(ZUserDataTypeInBody type, void* data);
    virtual ~ZUserDataInBody();

    ZUserDataTypeInBody GetDataType() const;
    void* GetData() const;

    // Box2D keeps user data as an integer; these put a tag in and take it out again.
    // A body or fixture without a tag gives null.
    static ZUserDataInBody* ofBody(b2Body* body);
    static ZUserDataInBody* ofFixture(b2Fixture* fixture);
    void attachTo(b2BodyDef& definition);
    void attachTo(b2FixtureDef& definition);

private:
    ZUserDataTypeInBody m_dataType;
    void* m_data;
};
