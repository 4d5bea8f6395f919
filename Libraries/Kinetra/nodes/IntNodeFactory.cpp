/*
 * Computes a counter step: the incoming or stored number is clamped to the optional limits,
 * counted up on demand, then stored and sent out. The stored value carries the count from one step
 * to the next.
 */
#include <Kinetra/nodes/IntNodeFactory.h>

#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/nodes/NodeFactoryHelpers.h>

#include <cstdint>

namespace JXV::Kinetra {

IntNode::IntNode(int value) : IntNode(std::nullopt, value) {}

IntNode::IntNode(std::optional<UniString> id, int value)
    : AtomicNode<IntNode>(std::move(id))
    , m_value(std::make_shared<Property<int>>(value))
{
    addInputSlot(m_input, "value");
    addInputSlot(m_increment, "inc");
    addOutputSlot(m_output, "value");
    addProperty(m_value, "value");
    addProperty(m_min, "min");
    addProperty(m_max, "max");
    addProperty(m_loop, "loop");
}

IntNode::~IntNode() = default;

std::string IntNode::type() const { return NODE_TYPE_ID; }

void IntNode::process()
{
    const std::optional<int>& min = m_min->value();
    const std::optional<int>& max = m_max->value();

    // An input value wins over the stored one; without it the count goes on from the last result.
    // The minimum is applied first, so the maximum prevails if the two contradict.
    int bounded = m_input->value().value_or(m_value->value());
    if (min && bounded < *min)
        bounded = *min;
    int result = max && bounded > *max ? *max : bounded;

    if (m_increment->value().value_or(false))
    {
        // With min 1 and max 3, a count of 3 goes to 1 when looping and stays 3 otherwise. Looping
        // without a minimum restarts at 0.
        if (max && bounded >= *max)
        {
            const bool loop = m_loop->value().value_or(false);
            result = loop ? min.value_or(0) : *max;
        }
        else
        {
            // Past INT32_MAX the counter wraps to INT32_MIN; unsigned arithmetic keeps that defined.
            result = static_cast<int>(static_cast<std::uint32_t>(result) + 1u);
        }
    }

    // Stored as well as sent, since the next step without an input value starts here.
    m_value->setValue(result);
    m_output->setValue(result);
}

std::shared_ptr<INode> IntNodeFactory::internalCreateNode(const std::string& typeId,
                                                          const std::optional<UniString>& id,
                                                          const Json& /*json*/) const
{
    requireNodeType(typeId, IntNode::NODE_TYPE_ID);
    return std::make_shared<IntNode>(id, 0);
}

KINETRA_NODE_FACTORY_REGISTRATOR(IntNodeFactory, IntNode::NODE_TYPE_ID)

} // namespace JXV::Kinetra
