/*
 * Keeps the objects of one group as value maps and finds one by its "name" entry: the first match,
 * as a pointer into the group, or null.
 */
#include "engine/TileObjectGroup.h"

namespace eng {

TileObjectGroup::TileObjectGroup(std::string name, std::vector<ValueMap> objects, ValueMap properties)
    : m_name(std::move(name)), m_objects(std::move(objects)), m_properties(std::move(properties)) {}

const ValueMap* TileObjectGroup::objectNamed(const std::string& name) const {
    for (const ValueMap& object : m_objects) {
        const auto found = object.find("name");
        if (found != object.end() && found->second.asString() == name) return &object;
    }
    return nullptr;
}

}  // namespace eng
