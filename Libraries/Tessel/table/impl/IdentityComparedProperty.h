#pragma once

#include <Serialization/SerializationProperty.h>

#include <string_view>
#include <utility>

namespace JXV::worksheet::model::tableX {

// A field property whose values compare with the value type's own ==, so the shared sub-objects in
// it compare by identity rather than by their contents. Reading and assignment store the value
// without a signal.
template <class T>
class IdentityComparedProperty : public serialization::SerializationProperty<T, serialization::FieldAccess<T>>
{
    using Base = serialization::SerializationProperty<T, serialization::FieldAccess<T>>;

public:
    IdentityComparedProperty(serialization::AbstractSerializationPropContainer* owner, std::string_view name, T& field)
        : Base(owner, std::move(name), serialization::FieldAccess<T>(field))
    {
    }

    bool equals(const serialization::ISerializationProperty* other) const override
    {
        const auto* same = this->sameKind(other);
        return same && this->value() == same->value();
    }
};

} // namespace JXV::worksheet::model::tableX
