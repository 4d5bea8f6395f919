#include <Kinetra/nodes/OrNodeFactory.h>

#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/nodes/NodeFactoryChecks.h>

namespace JXV::Kinetra {

OrNode::OrNode(std::optional<UniString> id) : AtomicNode<OrNode>(std::move(id))
{
    addInputSlot(m_input, "input");
    addOutputSlot(m_result, "result");
}

OrNode::~OrNode() = default;

std::string OrNode::type() const { return NODE_TYPE_ID; }

void OrNode::process() { m_result->setValue(combineBooleans(m_input->values(), true)); }

std::shared_ptr<INode> OrNodeFactory::internalCreateNode(const std::string& typeId,
                                                         const std::optional<UniString>& id,
                                                         const Json& /*json*/) const
{
    requireNodeType(typeId, OrNode::NODE_TYPE_ID);
    return std::make_shared<OrNode>(id);
}

KINETRA_NODE_FACTORY_REGISTRATOR(OrNodeFactory, OrNode::NODE_TYPE_ID)

} // namespace JXV::Kinetra
