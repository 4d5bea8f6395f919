/*
 * Makes "or" nodes that carry the id of their entry; the combining itself is inherited from
 * BooleanCombinationNode, which OrNode instantiates with true, so only construction, destruction
 * and the factory are defined here.
 */
#include <Kinetra/nodes/OrNodeFactory.h>

#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/nodes/NodeFactoryHelpers.h>

namespace JXV::Kinetra {

OrNode::OrNode(std::optional<UniString> id) : BooleanCombinationNode(std::move(id)) {}

OrNode::~OrNode() = default;

std::shared_ptr<INode> OrNodeFactory::internalCreateNode(const std::string& typeId,
                                                         const std::optional<UniString>& id,
                                                         const Json& /*json*/) const
{
    requireNodeType(typeId, OrNode::NODE_TYPE_ID);
    return std::make_shared<OrNode>(id);
}

KINETRA_NODE_FACTORY_REGISTRATOR(OrNodeFactory, OrNode::NODE_TYPE_ID)

} // namespace JXV::Kinetra
