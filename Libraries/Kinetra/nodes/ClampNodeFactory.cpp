/*
 * Makes and runs the node that moves a point into a rectangle. The factory accepts one value type,
 * and process works afresh from the two inputs at every step, keeping nothing between steps.
 */
#include <Kinetra/nodes/ClampNodeFactory.h>

#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/nodes/NodeFactoryHelpers.h>

namespace JXV::Kinetra {

ClampNode<Vec2, Rectangle>::ClampNode()
{
    addInputSlot(m_value, "value");
    addInputSlot(m_bounds, "bounds");
    addOutputSlot(m_result, "result");
}

ClampNode<Vec2, Rectangle>::~ClampNode() = default;

void ClampNode<Vec2, Rectangle>::process()
{
    const std::optional<Vec2> value = m_value->value();
    const std::optional<Rectangle> bounds = m_bounds->value();
    // With bounds from (0, 0) to (10, 10) the value (15, 5) gives (10, 5). The other branch also
    // covers a missing value, which empties the result.
    if (value && bounds)
        m_result->setValue(bounds->nearest(*value));
    else
        m_result->setValue(value);
}

// The node never keeps the entry's id.
std::shared_ptr<INode> ClampNodeFactory::internalCreateNode(const std::string& typeId,
                                                            const std::optional<UniString>&, const Json& entry) const
{
    requireNodeType(typeId, IClampNode::NODE_TYPE_ID);
    const std::string valueType = valueTypeOf(entry, IClampNode::NODE_TYPE_ID);
    // The whole text after the type must match, so the parts in another order are refused.
    if (valueType != "vec2:rectangle")
        throwUnsupportedValueType(valueType, IClampNode::NODE_TYPE_ID);
    return std::make_shared<ClampNode<Vec2, Rectangle>>();
}

KINETRA_NODE_FACTORY_REGISTRATOR(ClampNodeFactory, IClampNode::NODE_TYPE_ID)

} // namespace JXV::Kinetra
