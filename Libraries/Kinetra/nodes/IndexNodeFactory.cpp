#include <Kinetra/nodes/IndexNodeFactory.h>

#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/nodes/NodeFactoryHelpers.h>

namespace JXV::Kinetra {

IndexNode<Tree<int>, int>::IndexNode()
{
    addInputSlot(m_container, "container");
    addInputSlot(m_value, "value");
    addOutputSlot(m_result, "result");
}

IndexNode<Tree<int>, int>::~IndexNode() = default;

std::string IndexNode<Tree<int>, int>::type() const { return NODE_TYPE_ID + ":tree:int"; }

void IndexNode<Tree<int>, int>::process()
{
    const std::optional<int> value = m_value->value();
    if (!value)
    {
        m_result->setValue(std::nullopt);
        return;
    }
    // The tree is read where it is kept: a copy per step would cost more than the search.
    std::optional<Tree<int>> scratch;
    const Tree<int>* container = m_container->valuePointer(scratch);
    m_result->setValue(container ? container->preOrderIndex(*value) : std::nullopt);
}

// The id is dropped: index nodes are named in connections by index or name only.
std::shared_ptr<INode> IndexNodeFactory::internalCreateNode(const std::string& typeId,
                                                            const std::optional<UniString>& /*id*/,
                                                            const Json& json) const
{
    requireNodeType(typeId, IIndexNode::NODE_TYPE_ID);
    requireValueTypeParts(json, IIndexNode::NODE_TYPE_ID, {"tree", "int"});
    return std::make_shared<IndexNode<Tree<int>, int>>();
}

KINETRA_NODE_FACTORY_REGISTRATOR(IndexNodeFactory, IIndexNode::NODE_TYPE_ID)

} // namespace JXV::Kinetra
