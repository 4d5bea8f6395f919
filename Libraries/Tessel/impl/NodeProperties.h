#pragma once

#include <Plinth/AbstractNode.h>

#include <Serialization/SerializationPropertyUtils.h>

#include <string>
#include <typeinfo>

namespace JXV::worksheet::model::nodeProperties {

// Lookups and comparison of a node that answers from its own serialization properties and those
// of its sub-objects.

inline const serialization::AbstractSerializationPropContainer* container(const AbstractNode& node)
{
    return &node;
}

inline PropertyValue scalar(const AbstractNode& node, const std::string& key)
{
    return SerializationPropertyUtils::findSerializedScalarPropertyValue(node, key);
}

// The empty address asks the node itself, through its virtual one-key lookup.
inline PropertyValue addressed(const AbstractNode& node, const ComponentAddress& address, const std::string& key)
{
    if (address.empty())
        return node.findPropertyValue(key);
    return SerializationPropertyUtils::findAddressedPropertyValue(container(node), address, key);
}

inline bool hasSubObject(const AbstractNode& node, const ComponentAddress& address)
{
    return SerializationPropertyUtils::hasAddressedSubObject(container(node), address);
}

// The node comparison and then every property, stopping at the first difference.
inline bool equal(const AbstractNode& node, const AbstractNode& other)
{
    if (!node.equals(other))
        return false;
    try {
        return node.differingProperties(other, true).empty();
    } catch (const std::bad_cast&) {
        return false;
    }
}

} // namespace JXV::worksheet::model::nodeProperties
