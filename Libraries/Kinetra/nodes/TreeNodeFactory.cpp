#include <Kinetra/nodes/TreeNodeFactory.h>

#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/nodes/NodeFactoryHelpers.h>

namespace JXV::Kinetra {

TreeNode<int>::TreeNode() : TreeNode(Tree<int>()) {}

TreeNode<int>::TreeNode(const Tree<int>& tree) : m_value(std::make_shared<Property<Tree<int>>>(tree))
{
    addInputSlot(m_manipulations, "manipulations");
    addOutputSlot(m_output, "value");
    addProperty(m_value, "value");
}

TreeNode<int>::~TreeNode() = default;

std::string TreeNode<int>::type() const { return NODE_TYPE_ID + ":int"; }

void TreeNode<int>::process()
{
    const std::vector<TreeManipulation<int>> manipulations = m_manipulations->values();
    // Most steps change nothing: the tree handed on before stays when it still equals the kept one,
    // and with it the index of positions that every item's z lookup uses. While neither was changed
    // since they were last found equal, they still are.
    if (manipulations.empty())
    {
        if (m_matched && m_matched->first == m_output->changes() && m_matched->second == m_value->changes())
            return;
        const std::optional<Tree<int>>& handedOn = m_output->storedValue();
        if (!handedOn || !(*handedOn == m_value->value()))
            m_output->setValue(m_value->value());
        m_matched.emplace(m_output->changes(), m_value->changes());
        return;
    }
    Tree<int> tree = m_value->value();
    for (const TreeManipulation<int>& manipulation : manipulations)
        tree.applyTreeManipulation(manipulation);
    m_value->setValue(tree);
    m_output->setValue(std::move(tree));
    m_matched.emplace(m_output->changes(), m_value->changes());
}

// The id is dropped: tree nodes are named in connections by index or name only.
std::shared_ptr<INode> TreeNodeFactory::internalCreateNode(const std::string& typeId,
                                                           const std::optional<UniString>& /*id*/,
                                                           const Json& json) const
{
    requireNodeType(typeId, ITreeNode::NODE_TYPE_ID);
    requireValueTypeParts(json, ITreeNode::NODE_TYPE_ID, {"int"});
    return std::make_shared<TreeNode<int>>();
}

KINETRA_NODE_FACTORY_REGISTRATOR(TreeNodeFactory, ITreeNode::NODE_TYPE_ID)

} // namespace JXV::Kinetra
