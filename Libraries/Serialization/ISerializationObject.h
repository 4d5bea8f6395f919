#pragma once

#include <Serialization/Json.h>

#include <memory>
#include <string>

namespace JXV::serialization {

class DeSerializer;
class ISerializationObjectManager;

// Everything that is stored as JSON.
class ISerializationObject
{
public:
    virtual ~ISerializationObject() = default;

    // Written as "$(type)"; empty means that no type is written.
    virtual const std::string& objectTypeID() const = 0;
    // path is the object's own place in the document; the object manager may be empty.
    virtual Json toJson(const JsonPointer& path, std::shared_ptr<ISerializationObjectManager> objectManager) const = 0;
    // Reads the object from json, which lies at path in the document the deserializer reads.
    virtual void fromJson(const JsonPointer& path, const Json& json, DeSerializer* deserializer) = 0;
    // Takes the values of another object (which may be null).
    virtual void assignFrom(const ISerializationObject* other) = 0;
};

} // namespace JXV::serialization
