/*
 * Makes the subtraction nodes, choosing between doubles and vectors by the value type in the
 * entry.
 */
#include <Kinetra/nodes/DifferenceNodeFactory.h>

#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/nodes/NodeFactoryHelpers.h>

namespace JXV::Kinetra {

// These two types match the specializations of type() in the header; another type needs its own
// specialization there before it can be instantiated here.
template class DifferenceNode<double>;
template class DifferenceNode<Vec2>;

// The node never keeps the entry's id.
std::shared_ptr<INode> DifferenceNodeFactory::internalCreateNode(const std::string& typeId,
                                                                 const std::optional<UniString>&, const Json& entry) const
{
    requireNodeType(typeId, IDifferenceNode::NODE_TYPE_ID);
    return makeNumberOrVectorNode<DifferenceNode>(entry, IDifferenceNode::NODE_TYPE_ID);
}

KINETRA_NODE_FACTORY_REGISTRATOR(DifferenceNodeFactory, IDifferenceNode::NODE_TYPE_ID)

} // namespace JXV::Kinetra
