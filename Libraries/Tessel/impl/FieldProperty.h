#pragma once

#include <Serialization/SerializationProperty.h>

#include <string>
#include <string_view>
#include <utility>

namespace JXV::worksheet::model {

// A serialization property bound directly to one field of its owner: writing reads the field in
// place, reading and property-wise assignment store the value without comparing and without a
// signal. Declare it right after the field, so the field is initialised first.
template <class T>
class FieldProperty : public serialization::SerializationProperty<T, serialization::FieldAccess<T>>
{
public:
    FieldProperty(serialization::AbstractSerializationPropContainer* owner, std::string_view name, T& field)
        : serialization::SerializationProperty<T, serialization::FieldAccess<T>>(
              owner, std::move(name), serialization::FieldAccess<T>(field))
    {
    }

    // For a list whose stored form shows an empty list as [] rather than null.
    FieldProperty(serialization::AbstractSerializationPropContainer* owner, std::string_view name, T& field,
                  serialization::EmptyList emptyList)
        : serialization::SerializationProperty<T, serialization::FieldAccess<T>>(
              owner, std::move(name), serialization::FieldAccess<T>(field), emptyList)
    {
    }
};

} // namespace JXV::worksheet::model
