/*
 * Passes a boolean through and remembers it. Input, property and output share the name "value": an
 * arriving value is stored in the property, and the output is written from there, so the last one
 * stays in force when nothing arrives.
 */
#include <Kinetra/nodes/BoolNodeFactory.h>

#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/nodes/NodeFactoryHelpers.h>

namespace JXV::Kinetra {

BoolNode::BoolNode(bool value) : BoolNode(std::nullopt, value) {}

// The explicit optional selects the constructor below; the bare id would match this one again.
BoolNode::BoolNode(const UniString& id, bool value) : BoolNode(std::optional<UniString>(id), value) {}

BoolNode::BoolNode(std::optional<UniString> id, bool value)
    : AtomicNode<BoolNode>(std::move(id))
    , m_value(std::make_shared<Property<bool>>(value))
{
    addInputSlot(m_input, "value");
    addOutputSlot(m_output, "value");
    addProperty(m_value, "value");
}

BoolNode::~BoolNode() = default;

std::string BoolNode::type() const { return NODE_TYPE_ID; }

void BoolNode::process()
{
    // An arriving false is a value as well and replaces the property; only an empty input leaves
    // it.
    if (const std::optional<bool> arrived = m_input->value())
        m_value->setValue(*arrived);
    m_output->setValue(m_value->value());
}

std::shared_ptr<INode> BoolNodeFactory::internalCreateNode(const std::string& typeId,
                                                           const std::optional<UniString>& id,
                                                           const Json& /*json*/) const
{
    requireNodeType(typeId, BoolNode::NODE_TYPE_ID);
    // A new node starts at false, with or without an id.
    return id ? std::make_shared<BoolNode>(*id, false) : std::make_shared<BoolNode>(false);
}

KINETRA_NODE_FACTORY_REGISTRATOR(BoolNodeFactory, BoolNode::NODE_TYPE_ID)

} // namespace JXV::Kinetra
