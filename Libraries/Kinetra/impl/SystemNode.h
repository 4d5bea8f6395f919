#pragma once

#include <Kinetra/KinetraException.h>
#include <Kinetra/impl/TypedAbstractNode.h>

namespace JXV::Kinetra {

// A node standing for the environment (camera, clock, ...): its id is its type id and its persistent
// ID is fixed to "S:" followed by that id.
template <class T>
class SystemNode : public TypedAbstractNode<T>
{
public:
    bool isAtomic() const override { return true; }
    bool isSystemNode() const override { return true; }

    std::optional<UniString> persistentID() const override
    {
        const std::optional<UniString>& id = this->id();
        return UniString("S:") + (id ? *id : UniString());
    }
    void setPersistentID(const UniString&) override { KINETRA_THROW("Persistent ID of system nodes are const"); }

protected:
    explicit SystemNode(const UniString& typeId) : TypedAbstractNode<T>(typeId) {}
};

} // namespace JXV::Kinetra
