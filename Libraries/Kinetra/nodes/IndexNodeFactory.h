// The index node, an element's stacking position in a tree, and its factory.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/impl/AbstractNodeFactory.h>
#include <Kinetra/impl/AtomicNode.h>
#include <Kinetra/impl/InputSlot.h>
#include <Kinetra/types/Tree.h>

namespace JXV::Kinetra {

class IIndexNode : public virtual INode
{
public:
    static inline const std::string NODE_TYPE_ID = "index";
};

// The stacking position of an element: its pre-order index in the tree, none when it is absent.
template <class Container, class T>
class IndexNode;

template <>
class JXV_KINETRA_EXPORT IndexNode<Tree<int>, int> : public virtual IIndexNode, public AtomicNode<IndexNode<Tree<int>, int>>
{
public:
    IndexNode();
    ~IndexNode() override;

    std::string type() const override;
    // Its outputs follow from its inputs and its settings alone.
    bool repeatsItsResult() const override { return true; }
    void process() override;

private:
    std::shared_ptr<InputSlot<Tree<int>>> m_container = std::make_shared<InputSlot<Tree<int>>>();
    std::shared_ptr<InputSlot<int>> m_value = std::make_shared<InputSlot<int>>();
    std::shared_ptr<OutputSlot<int>> m_result = OutputSlot<int>::create(true);
};

class JXV_KINETRA_EXPORT IndexNodeFactory : public AbstractNodeFactory
{
public:
    std::shared_ptr<INode> internalCreateNode(const std::string& typeId, const std::optional<UniString>& id,
                                              const Json& json) const override;
};

} // namespace JXV::Kinetra
