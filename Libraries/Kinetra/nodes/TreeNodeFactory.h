// The tree node, which keeps a stacking-order tree and applies the manipulations of each step, and its factory.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/impl/AbstractNodeFactory.h>
#include <Kinetra/impl/AllInputSlot.h>
#include <Kinetra/impl/AtomicNode.h>
#include <Kinetra/impl/Property.h>
#include <Kinetra/types/Tree.h>

#include <cstdint>
#include <optional>
#include <utility>

namespace JXV::Kinetra {

class ITreeNode : public virtual INode
{
public:
    static inline const std::string NODE_TYPE_ID = "tree";
};

// Keeps a stacking-order tree, applies every manipulation arriving in a step (the default list
// again at every step) and emits the result.
template <class T>
class TreeNode;

template <>
class JXV_KINETRA_EXPORT TreeNode<int> : public virtual ITreeNode, public AtomicNode<TreeNode<int>>
{
public:
    TreeNode();
    // The tree is the node's own copy: manipulating it never changes the caller's tree.
    explicit TreeNode(const Tree<int>& tree);
    ~TreeNode() override;

    std::string type() const override;
    void process() override;

private:
    std::shared_ptr<AllInputSlot<TreeManipulation<int>>> m_manipulations =
        std::make_shared<AllInputSlot<TreeManipulation<int>>>();
    std::shared_ptr<OutputSlot<Tree<int>>> m_output = OutputSlot<Tree<int>>::create(true);
    std::shared_ptr<Property<Tree<int>>> m_value;
    // The change counts of output and setting when they last held equal trees.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> m_matched;
};

class JXV_KINETRA_EXPORT TreeNodeFactory : public AbstractNodeFactory
{
public:
    std::shared_ptr<INode> internalCreateNode(const std::string& typeId, const std::optional<UniString>& id,
                                              const Json& json) const override;
};

} // namespace JXV::Kinetra
