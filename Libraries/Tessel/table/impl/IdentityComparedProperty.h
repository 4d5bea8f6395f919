#pragma once

#include <Serialization/SerializationProperty.h>

#include <memory>
#include <optional>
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

namespace JXV::worksheet::model::tableX {

// An optional shared sub-object compared by identity: a missing key unsets it, null sets it to no
// object, and anything else must be an object of class T (or a reference to one), else reading fails.
template <class T>
class OptionalSharedObjectProperty : public IdentityComparedProperty<std::optional<std::shared_ptr<T>>>
{
public:
    using IdentityComparedProperty<std::optional<std::shared_ptr<T>>>::IdentityComparedProperty;

    void fromJson(const serialization::JsonPointer& path, const serialization::Json& json,
                  serialization::DeSerializer* deserializer) override
    {
        const serialization::Json* member = serialization::detail::findMemberIfObject(json, this->m_name, deserializer);
        if (!member) {
            this->set(std::nullopt);
        } else if (member->is_null()) {
            this->set(std::shared_ptr<T>());
        } else {
            serialization::DeSerializer* reader = serialization::detail::requireDeserializer(deserializer, this->m_name);
            this->set(reader->template readSubObject<T>(serialization::childPointer(path, this->m_name), *member));
        }
    }
};

} // namespace JXV::worksheet::model::tableX
