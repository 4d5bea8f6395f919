/*
 * Reads single values out of nested property containers by name, without knowing their C++ types.
 * A path is followed one sub-object at a time through step(), and the last container's property
 * then writes itself into a temporary JSON object, from which the scalar is converted to a
 * QVariant. A name that is not found, or a value that is no scalar, gives no value instead of an
 * error.
 */
#include <Serialization/SerializationPropertyUtils.h>

#include <Serialization/ISerializationObject.h>
#include <Serialization/ISerializationObjectManager.h>

#include <QString>

#include <cstdint>

namespace JXV::worksheet::model {

using serialization::AbstractSerializationPropContainer;
using serialization::Json;
using serialization::JsonPointer;

namespace {

// The container of the property named step, or null when there is none or it is no container;
// holdsSubObject tells whether the step itself led to a sub-object.
const AbstractSerializationPropContainer* step(const AbstractSerializationPropContainer& current,
                                               const std::string& name, bool& holdsSubObject)
{
    const serialization::ISerializationProperty* property = current.findProperty(name);
    const serialization::ISerializationObject* subObject = property ? property->subObject() : nullptr;
    holdsSubObject = subObject != nullptr;
    // The cast gives null both for a missing sub-object and for one that is no container;
    // holdsSubObject keeps the two apart.
    return dynamic_cast<const AbstractSerializationPropContainer*>(subObject);
}

} // namespace

std::optional<QVariant> SerializationPropertyUtils::findSerializedScalarPropertyValue(
    const AbstractSerializationPropContainer& container, const std::string& key)
{
    const serialization::ISerializationProperty* property = container.findProperty(key);
    if (!property)
        return std::nullopt;
    Json written = Json::object();
    property->toJson(written, JsonPointer(), nullptr);
    // The property decides what it writes, so its own key may be absent from the result.
    const auto member = written.find(key);
    if (member == written.end())
        return std::nullopt;
    switch (member->type()) {
    case Json::value_t::boolean:
        return QVariant(member->get<bool>());
    // Negative numbers survive the unsigned detour: -1 becomes 0xffffffff and then -1 again,
    // whereas 4294967297 becomes 1.
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        // Integers outside the int range keep their low 32 bits.
        return QVariant(static_cast<int>(static_cast<std::uint32_t>(member->get<std::uint64_t>())));
    case Json::value_t::number_float:
        return QVariant(member->get<double>());
    case Json::value_t::string:
        return QVariant(QString::fromStdString(member->get_ref<const Json::string_t&>()));
    // Null, arrays and objects have no scalar form here.
    default:
        return std::nullopt;
    }
}

std::optional<QVariant> SerializationPropertyUtils::findAddressedPropertyValue(
    const AbstractSerializationPropContainer* node, const Path& path, const std::string& key)
{
    const AbstractSerializationPropContainer* current = node;
    for (const std::string& name : path) {
        // Catches a null node as well as a previous step that led to no container. The last step
        // is checked after the loop, and an empty path reads the key from node itself.
        if (!current)
            return std::nullopt;
        bool holdsSubObject = false;
        current = step(*current, name, holdsSubObject);
    }
    if (!current)
        return std::nullopt;
    return findSerializedScalarPropertyValue(*current, key);
}

bool SerializationPropertyUtils::hasAddressedSubObject(const AbstractSerializationPropContainer* node,
                                                       const Path& path)
{
    // An empty path addresses the node itself and counts as found, even when node is null.
    if (path.empty())
        return true;
    const AbstractSerializationPropContainer* current = node;
    bool holdsSubObject = false;
    for (const std::string& name : path) {
        if (!current)
            return false;
        current = step(*current, name, holdsSubObject);
    }
    // Reflects the last step only, so a final sub-object that is no container still counts, while
    // one in the middle of the path has already ended the loop with false.
    return holdsSubObject;
}

} // namespace JXV::worksheet::model
