/*
 * Creates sum nodes for numbers or vectors, the entry deciding which once the type id is accepted.
 */
#include <Kinetra/nodes/SumNodeFactory.h>

#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/nodes/NodeFactoryHelpers.h>

namespace JXV::Kinetra {

// Both versions are instantiated here in full, after the header has declared their type()
// specialisations.
template class SumNode<double>;
template class SumNode<Vec2>;

// The node never keeps the entry's id.
std::shared_ptr<INode> SumNodeFactory::internalCreateNode(const std::string& typeId,
                                                          const std::optional<UniString>&, const Json& entry) const
{
    requireNodeType(typeId, ISumNode::NODE_TYPE_ID);
    return makeNumberOrVectorNode<SumNode>(entry, ISumNode::NODE_TYPE_ID);
}

KINETRA_NODE_FACTORY_REGISTRATOR(SumNodeFactory, ISumNode::NODE_TYPE_ID)

} // namespace JXV::Kinetra
