#pragma once

#include <Serialization/SerializationProperty.h>

#include <array>
#include <cstddef>
#include <string>
#include <utility>

namespace JXV::generator::detail {

// A fixed array bound to one field of its owner, written as an array of all its entries and read
// element by element: the stored list is walked as every list is (see forEachElement), element i
// becomes entry i, entries without an element get a default value and surplus elements are
// ignored. Older or hand-made documents may hold fewer entries than the array has.
template <class U, std::size_t N>
class ElementwiseArrayProperty
    : public serialization::ValueSerializationProperty<std::array<U, N>, serialization::FieldAccess<std::array<U, N>>>
{
    using Array = std::array<U, N>;
    using Base = serialization::ValueSerializationProperty<Array, serialization::FieldAccess<Array>>;

public:
    ElementwiseArrayProperty(serialization::AbstractSerializationPropContainer* owner, std::string name, Array& field)
        : Base(owner, std::move(name), serialization::FieldAccess<Array>(field), serialization::EmptyList::AsNull)
    {
    }

    void fromJson(const serialization::JsonPointer& path, const serialization::Json& json,
                  serialization::DeSerializer* deserializer) override
    {
        const serialization::Json* member = serialization::detail::findMember(json, this->m_name, deserializer);
        if (!member)
            return;
        const serialization::JsonPath owner(path);
        const serialization::JsonPath at(owner, this->m_name);
        Array result{};
        std::size_t index = 0;
        serialization::detail::forEachElement(
            *member, at, [&](const serialization::Json& element, const serialization::JsonPath& elementAt) {
                if (index < N)
                    result[index] = serialization::detail::readValue<U>(element, elementAt, deserializer);
                ++index;
            });
        this->set(result);
    }
};

} // namespace JXV::generator::detail
