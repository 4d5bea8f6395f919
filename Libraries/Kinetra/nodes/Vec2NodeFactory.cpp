/*
 * Implements a node that carries a vector from one step to the next in its property and emits it
 * on its output, and the factory that starts it at Vec2().
 */
#include <Kinetra/nodes/Vec2NodeFactory.h>

#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/nodes/NodeFactoryHelpers.h>

namespace JXV::Kinetra {

Vec2Node::Vec2Node(std::optional<UniString> id, Vec2 initial)
    : AtomicNode<Vec2Node>(std::move(id))
    , m_value(std::make_shared<Property<Vec2>>(initial))
{
    addInputSlot(m_valueInput, "value");
    addInputSlot(m_xInput, "x");
    addInputSlot(m_yInput, "y");
    addOutputSlot(m_output, "value");
    addProperty(m_value, "value");
}

void Vec2Node::process()
{
    // All three inputs are read in every step.
    const std::optional<Vec2> value = m_valueInput->value();
    const std::optional<double> x = m_xInput->value();
    const std::optional<double> y = m_yInput->value();
    Vec2 current = m_value->value();
    // A whole vector wins: x and y arriving in the same step are then dropped. Otherwise a missing
    // coordinate keeps its stored value, so (3, 4) with only x = 7 becomes (7, 4).
    if (value) {
        current = *value;
    } else {
        if (x)
            current.x = *x;
        if (y)
            current.y = *y;
    }
    m_value->setValue(current);
    // Set even when nothing arrived, so the first step already emits the initial vector.
    m_output->setValue(current);
}

// Anything after the kind's colon is ignored: "vec2:x" makes a plain vector node.
std::shared_ptr<INode> Vec2NodeFactory::internalCreateNode(const std::string& typeId,
                                                           const std::optional<UniString>& id, const Json&) const
{
    requireNodeType(typeId, Vec2Node::NODE_TYPE_ID);
    return std::make_shared<Vec2Node>(id, Vec2());
}

KINETRA_NODE_FACTORY_REGISTRATOR(Vec2NodeFactory, Vec2Node::NODE_TYPE_ID)

} // namespace JXV::Kinetra
