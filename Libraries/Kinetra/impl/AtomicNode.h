#pragma once

#include <Kinetra/impl/TypedAbstractNode.h>

namespace JXV::Kinetra {

// A node that its own process evaluates.
template <class T>
class AtomicNode : public TypedAbstractNode<T>
{
public:
    bool isAtomic() const override { return true; }
    bool isSystemNode() const override { return false; }

protected:
    explicit AtomicNode(std::optional<UniString> id = std::nullopt) : TypedAbstractNode<T>(std::move(id)) {}
};

} // namespace JXV::Kinetra
