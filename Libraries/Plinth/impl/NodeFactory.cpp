/*
 * Makes undefined nodes with their default components installed, either through the factory
 * interface or, without a factory object, through the static function.
 */
#include <Plinth/impl/NodeFactory.h>

#include <Plinth/UndefinedNode.h>
#include <Plinth/DefaultComponents.h>

namespace JXV::worksheet::model {

NodeFactory::NodeFactory() = default;

NodeFactory::~NodeFactory() = default;

std::shared_ptr<INode> NodeFactory::createNode(QString) const
{
    return s_createNode();
}

std::shared_ptr<INode> NodeFactory::s_createNode()
{
    auto node = std::make_shared<UndefinedNode>();
    installDefaultComponents(node);
    return node;
}

} // namespace JXV::worksheet::model
