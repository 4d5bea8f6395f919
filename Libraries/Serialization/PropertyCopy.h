// PropertyCopy, the base of a copyable value whose whole state is its properties: copy, assignment, equality.
#pragma once

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/ISerializationObject.h>

namespace JXV::serialization {

// The base of a copyable value whose whole state is its properties (an exercise configuration):
// assignment and equality property by property, so no class lists its members again. Base is the
// property container the class would derive from. C++ never inherits a copy constructor or a copy
// assignment, so the class forwards them in two lines:
//   Kind(const Kind& other) : Kind() { *this = other; }
//   Kind& operator=(const Kind& other) { return assignProperties(other); }
// A member that is not a property (a signal, a cache) is neither copied nor compared.
template <class Kind, class Base>
class PropertyCopy : public Base
{
public:
    // No property differs.
    bool operator==(const Kind& other) const
    {
        return AbstractSerializationPropContainer::operator==(static_cast<const ISerializationObject&>(other));
    }
    bool operator!=(const Kind& other) const { return !(*this == other); }
    using AbstractSerializationPropContainer::operator==;
    using AbstractSerializationPropContainer::operator!=;

protected:
    PropertyCopy() = default;
    PropertyCopy(const PropertyCopy&) = default;
    ~PropertyCopy() override = default;

    // Each property takes the value of other's property of the same place: both lists are one
    // class's, made in the same order.
    Kind& assignProperties(const Kind& other)
    {
        if (this != &other) {
            auto from = other.serializationProperties().begin();
            for (ISerializationProperty* property : this->serializationProperties())
                property->assignFrom(*from++);
        }
        return static_cast<Kind&>(*this);
    }
};

} // namespace JXV::serialization
