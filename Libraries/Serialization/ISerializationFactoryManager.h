// ISerializationFactoryManager, which chooses the factory that makes the object of a JSON value.
#pragma once

#include <Serialization/Json.h>

#include <memory>
#include <typeinfo>

namespace JXV::serialization {

class ISerializationFactory;

// Chooses the factory that makes the object of a JSON value: the one for its "$(type)", or, when it
// has none, the one for the run-time type name of the interface the reader asks for.
class ISerializationFactoryManager
{
public:
    static constexpr const char* ID = "SERIALIZATION_FACTORY_MANAGER";

    virtual ~ISerializationFactoryManager() = default;

    // Empty when no factory fits. A "$(type)" that is not a string throws the JSON library's type error.
    virtual std::shared_ptr<ISerializationFactory> getFactory(const std::type_info& type, const Json& json) const = 0;
};

} // namespace JXV::serialization
