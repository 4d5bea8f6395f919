/*
 * Implements a node that remembers a rectangle in a property and repeats it while its input is
 * empty, plus the factory that makes one from a node entry.
 */
#include <Kinetra/nodes/RectangleNodeFactory.h>

#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/nodes/NodeFactoryHelpers.h>

namespace JXV::Kinetra {

RectangleNode::RectangleNode(Rectangle initial) : RectangleNode(std::nullopt, initial) {}

RectangleNode::RectangleNode(std::optional<UniString> id, Rectangle initial)
    : AtomicNode<RectangleNode>(std::move(id))
    , m_value(std::make_shared<Property<Rectangle>>(initial))
{
    addInputSlot(m_valueInput, "value");
    addOutputSlot(m_output, "value");
    addProperty(m_value, "value");
}

void RectangleNode::process()
{
    // An empty input leaves the property alone, so the output carries the last rectangle received,
    // or the initial one if none has come yet. The property is written before the output so that a
    // new value passes through in the same step.
    if (std::optional<Rectangle> value = m_valueInput->value())
        m_value->setValue(*value);
    m_output->setValue(m_value->value());
}

// Anything after the kind's colon is ignored.
std::shared_ptr<INode> RectangleNodeFactory::internalCreateNode(const std::string& typeId,
                                                                const std::optional<UniString>& id,
                                                                const Json&) const
{
    requireNodeType(typeId, RectangleNode::NODE_TYPE_ID);
    return std::make_shared<RectangleNode>(id, Rectangle());
}

KINETRA_NODE_FACTORY_REGISTRATOR(RectangleNodeFactory, RectangleNode::NODE_TYPE_ID)

} // namespace JXV::Kinetra
