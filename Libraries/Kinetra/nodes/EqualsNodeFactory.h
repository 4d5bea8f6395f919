// The equals node, whether "left" and "right" are equal, and its factory.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/impl/AbstractNodeFactory.h>
#include <Kinetra/impl/AtomicNode.h>
#include <Kinetra/impl/InputSlot.h>

namespace JXV::Kinetra {

class IEqualsNode : public virtual INode
{
public:
    static inline const std::string NODE_TYPE_ID = "equals";
};

// Whether "left" and "right" are equal; no value unless both hold one.
template <class T>
class EqualsNode;

template <>
class EqualsNode<int> : public virtual IEqualsNode, public AtomicNode<EqualsNode<int>>
{
public:
    EqualsNode();
    ~EqualsNode() override;

    std::string type() const override;
    // Its outputs follow from its inputs and its settings alone.
    bool repeatsItsResult() const override { return true; }
    void process() override;

private:
    std::shared_ptr<InputSlot<int>> m_left = std::make_shared<InputSlot<int>>();
    std::shared_ptr<InputSlot<int>> m_right = std::make_shared<InputSlot<int>>();
    std::shared_ptr<OutputSlot<bool>> m_result = OutputSlot<bool>::create(true);
};

class JXV_KINETRA_EXPORT EqualsNodeFactory : public AbstractNodeFactory
{
public:
    std::shared_ptr<INode> internalCreateNode(const std::string& typeId, const std::optional<UniString>& id,
                                              const Json& json) const override;
};

} // namespace JXV::Kinetra
