/*
 * Compares two integers and offers the answer as a bool. The factory accepts the value type "int"
 * alone, and process reads both inputs anew at every step.
 */
#include <Kinetra/nodes/EqualsNodeFactory.h>

#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/nodes/NodeFactoryHelpers.h>

namespace JXV::Kinetra {

EqualsNode<int>::EqualsNode()
{
    addInputSlot(m_left, "left");
    addInputSlot(m_right, "right");
    addOutputSlot(m_result, "result");
}

EqualsNode<int>::~EqualsNode() = default;

std::string EqualsNode<int>::type() const { return NODE_TYPE_ID + ":int"; }

void EqualsNode<int>::process()
{
    const std::optional<int> left = m_left->value();
    const std::optional<int> right = m_right->value();
    // 3 and 3 give true, 3 and 4 give false, and 3 with nothing gives no value, so a missing input
    // is not mistaken for inequality. The explicit optional gives both branches of the conditional
    // a common type.
    m_result->setValue(left && right ? std::optional<bool>(*left == *right) : std::nullopt);
}

// The id is dropped: equals nodes are named in connections by index or name only.
std::shared_ptr<INode> EqualsNodeFactory::internalCreateNode(const std::string& typeId,
                                                             const std::optional<UniString>& /*id*/,
                                                             const Json& json) const
{
    requireNodeType(typeId, IEqualsNode::NODE_TYPE_ID);
    const std::string valueType = valueTypeOf(json, IEqualsNode::NODE_TYPE_ID);
    // Another value type needs its own specialization of the node and a branch here.
    if (valueType != "int")
        throwUnsupportedValueType(valueType, IEqualsNode::NODE_TYPE_ID);
    return std::make_shared<EqualsNode<int>>();
}

KINETRA_NODE_FACTORY_REGISTRATOR(EqualsNodeFactory, IEqualsNode::NODE_TYPE_ID)

} // namespace JXV::Kinetra
