// An object group of a tiled map: its objects as dictionaries of text values, in file order.
// Each object holds its attributes ("name", "type", "x", "y", "width", "height", and "gid" for tile
// objects) and its custom properties. "x" and "y" are the lower-left corner of the object's rectangle
// in map points with y growing upwards (converted from TMX's top-left, y-down form); see
// docs/content-formats.md.
#pragma once

#include <string>
#include <vector>

#include "engine/Value.h"

namespace eng {

class TileObjectGroup {
public:
    TileObjectGroup(std::string name, std::vector<ValueMap> objects, ValueMap properties);

    const std::string& getGroupName() const { return m_name; }
    const std::vector<ValueMap>& getObjects() const { return m_objects; }
    // The first object whose "name" is `name`; null when there is none. Owned by the group.
    const ValueMap* objectNamed(const std::string& name) const;
    const ValueMap& getProperties() const { return m_properties; }

private:
    std::string m_name;
    std::vector<ValueMap> m_objects;
    ValueMap m_properties;
};

}  // namespace eng
