#pragma once

#include <Kinetra/impl/AbstractNode.h>

namespace JXV::Kinetra {

// A node of the concrete kind T: it equals only other nodes of kind T.
template <class T>
class TypedAbstractNode : public AbstractNode
{
public:
    bool internalEquals(const INode& other) const override { return dynamic_cast<const T*>(&other) != nullptr; }

protected:
    explicit TypedAbstractNode(std::optional<UniString> id = std::nullopt) : AbstractNode(std::move(id)) {}
};

} // namespace JXV::Kinetra
