#pragma once

#include <Serialization/SerializationProperty.h>

#include <string>
#include <utility>

namespace JXV::worksheet::model {

// A serialization property bound directly to one field of its owner: reading and property-wise
// assignment store the value without comparing and without a signal. Declare it right after the
// field, so the field is initialised first.
template <class T>
class FieldProperty : public serialization::SerializationProperty<T>
{
public:
    FieldProperty(serialization::AbstractSerializationPropContainer* owner, std::string name, T& field)
        : serialization::SerializationProperty<T>(
              owner, std::move(name), [&field] { return field; }, [&field](const T& value) { field = value; })
    {
    }
};

} // namespace JXV::worksheet::model
