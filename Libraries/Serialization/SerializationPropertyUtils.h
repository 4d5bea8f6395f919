// SerializationPropertyUtils, which reads one property of a model object by its JSON key and path.
#pragma once

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/SerializationExport.h>

#include <QVariant>

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace JXV::worksheet::model {

// Reads one property of a model object by its JSON key, on the object itself or on a sub-object
// reached through a path of property names, from the property's own JSON form (so without knowing
// its value type): booleans give bool, integers int (the low 32 bits), floating numbers double,
// strings QString; every other JSON kind gives nothing.
class JXV_SERIALIZATION_EXPORT SerializationPropertyUtils
{
public:
    using Path = std::vector<std::string>;

    // A key naming a held sub-object throws the property's "requires an object manager" BaseException.
    static std::optional<QVariant> findSerializedScalarPropertyValue(
        const serialization::AbstractSerializationPropContainer& container, const std::string& key);

    // Nothing when a step names no property, an empty sub-object or one that is no container.
    static std::optional<QVariant> findAddressedPropertyValue(
        const serialization::AbstractSerializationPropContainer* node, const Path& path, const std::string& key);
    // True for an empty path; else true when every step names a property holding a sub-object
    // (every one but the last must be a container).
    static bool hasAddressedSubObject(const serialization::AbstractSerializationPropContainer* node, const Path& path);

    // Any node (a reference or a pointer), viewed as a property container (none when it is no container).
    template <class Node>
    static std::optional<QVariant> findAddressedPropertyValue(const Node& node, const Path& path,
                                                              const std::string& key)
    {
        return findAddressedPropertyValue(asContainer(node), path, key);
    }
    template <class Node>
    static bool hasAddressedSubObject(const Node& node, const Path& path)
    {
        return hasAddressedSubObject(asContainer(node), path);
    }

private:
    template <class Node>
    static const serialization::AbstractSerializationPropContainer* asContainer(const Node& node)
    {
        if constexpr (std::is_pointer_v<Node>)
            return node ? dynamic_cast<const serialization::AbstractSerializationPropContainer*>(node) : nullptr;
        else
            return dynamic_cast<const serialization::AbstractSerializationPropContainer*>(&node);
    }
};

} // namespace JXV::worksheet::model
