#pragma once

#include <Serialization/DeSerializer.h>
#include <Serialization/ISerializationFactory.h>
#include <Serialization/ISerializationObject.h>

#include <any>
#include <memory>
#include <typeinfo>

namespace JXV::exercise {

// The half of a serialization factory that the word search factories share: the object a factory
// made travels as a shared_ptr<T> in the std::any (anything else throws std::bad_any_cast), and an
// empty pointer reads to an empty result.
template <class T>
class HeldObjectSerializationFactory : public serialization::ISerializationFactory
{
public:
    std::shared_ptr<serialization::ISerializationObject> extractObject(const std::type_info&, const serialization::Json&,
                                                                       const std::any& value) const override
    {
        return std::any_cast<const std::shared_ptr<T>&>(value);
    }

    std::shared_ptr<serialization::ISerializationObject> deserialize(const std::type_info&, const std::any& value,
                                                                     const serialization::JsonPointer& path,
                                                                     const serialization::Json& json,
                                                                     serialization::DeSerializer* deserializer) const override
    {
        const std::shared_ptr<T>& object = std::any_cast<const std::shared_ptr<T>&>(value);
        if (object)
            object->fromJson(path, json, deserializer);
        return object;
    }
};

} // namespace JXV::exercise
