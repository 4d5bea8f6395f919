// ISerializationProperty, one persistent member of a property container: a JSON key bound to a getter and setter.
#pragma once

#include <Serialization/Json.h>
#include <Serialization/JsonPath.h>
#include <Serialization/SerializationExport.h>

#include <memory>
#include <string>

namespace JXV::serialization {

class DeSerializer;
class ISerializationObject;
class ISerializationObjectManager;
class JsonWriter;

// One persistent member of a property container: a JSON key bound to a getter and a setter of the
// owner. Properties are members of their owner and are never deleted through this interface.
class JXV_SERIALIZATION_EXPORT ISerializationProperty
{
public:
    // Writes the value into target, the owner's JSON object, under name() (replacing a member of that
    // key); path is the owner's place. A sub-object property throws BaseException without an object
    // manager.
    virtual void toJson(Json& target, const JsonPointer& path,
                        const std::shared_ptr<ISerializationObjectManager>& objectManager) const = 0;
    // Reads the value from json, the owner's JSON object, through the owner's setter. A missing key
    // keeps the current value; a wrong type or an out-of-range value throws (the owner's container
    // wraps it as "Failed to deserialize Framework B property '<key>' ..."). A sub-object property
    // throws std::invalid_argument without a deserializer.
    virtual void fromJson(const JsonPointer& path, const Json& json, DeSerializer* deserializer) = 0;
    // The stored form of a JSON value of this property (enumerations turn numbers into names).
    virtual Json adjustJsonValue(const Json& value) const = 0;
    // The held sub-object, or null; valid only while the owner holds it.
    virtual ISerializationObject* subObject() const = 0;
    // The JSON key; fixed for the property's life.
    virtual const std::string& name() const = 0;
    // Takes the value of another property of the same kind; anything else is ignored.
    virtual void assignFrom(const ISerializationProperty* other) = 0;
    // Same kind and equal value.
    virtual bool equals(const ISerializationProperty* other) const = 0;
    // Writes the members toJson would add to the owner's object (key and value, or nothing) straight
    // into a text. By default through toJson.
    JXV_SERIALIZATION_EXPORT virtual void
    writeJson(JsonWriter& out, const JsonPath& path,
              const std::shared_ptr<ISerializationObjectManager>& objectManager) const;

protected:
    ~ISerializationProperty() = default;

private:
    // The owner's properties form a list through the properties themselves, so that an object
    // allocates nothing to know its properties.
    friend class AbstractSerializationPropContainer;
    ISerializationProperty* m_nextProperty = nullptr;
};

} // namespace JXV::serialization
