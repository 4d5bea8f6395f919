// ISerializationObject, everything that is stored as JSON.
#pragma once

#include <Serialization/Json.h>
#include <Serialization/JsonPath.h>
#include <Serialization/SerializationExport.h>

#include <memory>
#include <string>

namespace JXV::serialization {

class DeSerializer;
class ISerializationObjectManager;
class JsonWriter;

// Everything that is stored as JSON.
class JXV_SERIALIZATION_EXPORT ISerializationObject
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
    // Writes the same JSON as toJson straight into a text, registering sub-objects with the object
    // manager in the same order. By default it writes what toJson returns; a class that overrides
    // toJson overrides this too, or keeps the default.
    JXV_SERIALIZATION_EXPORT virtual void
    writeJson(JsonWriter& out, const JsonPath& path,
              const std::shared_ptr<ISerializationObjectManager>& objectManager) const;
};

} // namespace JXV::serialization
