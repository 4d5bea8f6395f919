// IProperty, a node setting read from and written to the node's JSON entry under its name.
#pragma once

#include <Kinetra/ISlot.h>

namespace JXV::Kinetra {

// A node setting, read from and written to the node's JSON entry under its name.
class IProperty
{
public:
    virtual ~IProperty() = default;

    virtual bool equals(const IProperty& other) const = 0;
    virtual void fromJson(const Json& value) = 0;
    virtual Json toJson() const = 0;
};

} // namespace JXV::Kinetra
