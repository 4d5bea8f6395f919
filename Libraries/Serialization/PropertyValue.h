// PropertyValue, the class of a persistent value object: interface, change signal and property container.
#pragma once

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/ISerializationObject.h>

#include <Core/AbstractChangedSignaler.h>

namespace JXV::serialization {

// The class of a persistent value object: its interface, its own change signal and its property
// container, with the interface's equality (PropertyEquality, or the interface's own) answered by
// the properties. A value object keeps its identity and its signal: it is never copied, and takes
// another's values through the interface's assignment, which the class writes. C++ never inherits a
// copy assignment, so a class that is also assigned as itself forwards that one line:
//   Thing& operator=(const Thing& other) { return *this = static_cast<const IThing&>(other); }
template <class Interface>
class PropertyValue : public virtual Interface,
                      public AbstractChangedSignaler,
                      public AbstractSerializationPropContainer
{
public:
    bool operator==(const ISerializationObject& other) const override
    {
        return AbstractSerializationPropContainer::operator==(other);
    }
    bool operator!=(const ISerializationObject& other) const override { return !(*this == other); }
    using Interface::operator==;
    using Interface::operator!=;

protected:
    PropertyValue() = default;
    PropertyValue(const PropertyValue&) = delete;
    PropertyValue& operator=(const PropertyValue&) = delete;
    ~PropertyValue() override = default;
};

} // namespace JXV::serialization
