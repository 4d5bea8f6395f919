// ISerializationFactory, which makes and fills the objects of one class when a document is read.
#pragma once

#include <Serialization/Json.h>

#include <any>
#include <memory>
#include <string>
#include <typeinfo>

namespace JXV::serialization {

class DeSerializer;
class ISerializationObject;

// Makes and fills the objects of one class when a document is read. type is the interface the
// reader asks for, json the object's JSON, path its place in the document.
class ISerializationFactory
{
public:
    virtual ~ISerializationFactory() = default;

    virtual bool isTypeSupported(const std::string& typeKey) const = 0;
    // A new default object, held as a shared pointer inside the returned value.
    virtual std::any createDefaultObject(const std::type_info& type, const Json& json) const = 0;
    // The object held by value.
    virtual std::shared_ptr<ISerializationObject> extractObject(const std::type_info& type, const Json& json,
                                                                const std::any& value) const = 0;
    // The object held by value, after it has read itself from json.
    virtual std::shared_ptr<ISerializationObject> deserialize(const std::type_info& type, const std::any& value,
                                                              const JsonPointer& path, const Json& json,
                                                              DeSerializer* deserializer) const = 0;
};

} // namespace JXV::serialization
