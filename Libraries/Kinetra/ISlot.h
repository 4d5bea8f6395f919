// ISlot with IInputSlot and IOutputSlot, the named ends of connections on a node.
#pragma once

#include <Kinetra/Json.h>

#include <memory>
#include <string>
#include <vector>

namespace JXV::Kinetra {

class Connection;
class IInputSlot;

// A named end of a connection on a node; it keeps the connections that pass through it.
class ISlot
{
public:
    virtual ~ISlot() = default;

    virtual void addConnection(const std::shared_ptr<Connection>& connection) = 0;
    virtual void removeConnection(const std::shared_ptr<Connection>& connection) = 0;
    virtual const std::vector<std::shared_ptr<Connection>>& connections() const = 0;
};

// Receives the value of its connected output slots, or falls back to its default.
class IInputSlot : public virtual ISlot
{
public:
    // Structural: value type and defaults, never connections.
    virtual bool equals(const IInputSlot& other) const = 0;
    // Bakes the value arriving through the connection into the default and detaches the connection;
    // false when the slot leaves it in place.
    virtual bool resolve(const std::shared_ptr<Connection>& connection) = 0;
    virtual void setDefaultValue(const Json& value) = 0;
    // Null when there is no default.
    virtual Json defaultValueToJson() const = 0;
};

// Holds the value its node produced in the current step, with a fixed tree of derived sub-slots.
class IOutputSlot : public virtual ISlot
{
public:
    // Structural: value type and sub-slot tree, never current values.
    virtual bool equals(const IOutputSlot& other) const = 0;
    virtual bool isCompatible(const std::shared_ptr<IInputSlot>& input) const = 0;
    virtual void reset() = 0;
    virtual std::shared_ptr<IOutputSlot> subSlot(const std::string& name) = 0;
    virtual std::shared_ptr<const IOutputSlot> subSlot(const std::string& name) const = 0;
};

} // namespace JXV::Kinetra
