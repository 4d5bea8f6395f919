/*
 * Supplies the "and" node and registers its factory under the node's type id. One false among the
 * arriving values gives false, otherwise the result is true; with no values there is no result.
 */
#include <Kinetra/nodes/AndNodeFactory.h>

#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/nodes/NodeFactoryHelpers.h>

namespace JXV::Kinetra {

AndNode::AndNode(std::optional<UniString> id) : BooleanCombinationNode(std::move(id)) {}

AndNode::~AndNode() = default;

std::shared_ptr<INode> AndNodeFactory::internalCreateNode(const std::string& typeId,
                                                          const std::optional<UniString>& id,
                                                          const Json& /*json*/) const
{
    requireNodeType(typeId, AndNode::NODE_TYPE_ID);
    return std::make_shared<AndNode>(id);
}

KINETRA_NODE_FACTORY_REGISTRATOR(AndNodeFactory, AndNode::NODE_TYPE_ID)

} // namespace JXV::Kinetra
