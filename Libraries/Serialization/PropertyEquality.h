// PropertyEquality, the mixin that gives a value object's interface equality property by property.
#pragma once

#include <Serialization/ISerializationObject.h>

namespace JXV::serialization {

// Mixed into a value object's interface (which derives from ISerializationObject): equality
// property by property, as every persistent object compares, and the same between two references of
// the interface itself, which would otherwise be ambiguous under C++20's reversed operands. The
// object's class answers it through PropertyValue.
template <class Interface>
class PropertyEquality
{
public:
    // Equal when other is a property container and no property differs; anything else is unequal.
    virtual bool operator==(const ISerializationObject& other) const = 0;
    virtual bool operator!=(const ISerializationObject& other) const = 0;

    bool operator==(const Interface& other) const { return *this == static_cast<const ISerializationObject&>(other); }
    bool operator!=(const Interface& other) const { return !(*this == other); }

protected:
    PropertyEquality() = default;
    PropertyEquality(const PropertyEquality&) = default;
    PropertyEquality& operator=(const PropertyEquality&) = default;
    ~PropertyEquality() = default;
};

} // namespace JXV::serialization
