#include <Kinetra/nodes/AndNodeFactory.h>

#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/nodes/NodeFactoryChecks.h>

#include <algorithm>

namespace JXV::Kinetra {

std::optional<bool> combineBooleans(const std::vector<bool>& values, bool decisive)
{
    if (values.empty())
        return std::nullopt;
    return std::find(values.begin(), values.end(), decisive) != values.end() ? decisive : !decisive;
}

AndNode::AndNode(std::optional<UniString> id) : AtomicNode<AndNode>(std::move(id))
{
    addInputSlot(m_input, "input");
    addOutputSlot(m_result, "result");
}

AndNode::~AndNode() = default;

std::string AndNode::type() const { return NODE_TYPE_ID; }

void AndNode::process() { m_result->setValue(combineBooleans(m_input->values(), false)); }

std::shared_ptr<INode> AndNodeFactory::internalCreateNode(const std::string& typeId,
                                                          const std::optional<UniString>& id,
                                                          const Json& /*json*/) const
{
    requireNodeType(typeId, AndNode::NODE_TYPE_ID);
    return std::make_shared<AndNode>(id);
}

KINETRA_NODE_FACTORY_REGISTRATOR(AndNodeFactory, AndNode::NODE_TYPE_ID)

} // namespace JXV::Kinetra
