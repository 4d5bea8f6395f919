/*
 * Passes the time held in a property on to an output. Setting the property changes nothing
 * downstream until process runs and copies it.
 */
#include <Kinetra/nodes/ClockNodeFactory.h>

#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/nodes/NodeFactoryHelpers.h>

namespace JXV::Kinetra {

ClockNode::ClockNode(unsigned long /*pageCount*/) : SystemNode<ClockNode>(UniString(NODE_TYPE_ID.c_str()))
{
    // Slot and property share the name "currentTime" but are separate: the property is set from
    // outside, the output is written by process.
    addOutputSlot(m_output, "currentTime");
    addProperty(m_currentTime, "currentTime");
}

ClockNode::~ClockNode() = default;

// Time moves on between steps, so the clock is never a constant.
bool ClockNode::resolve() { return false; }

void ClockNode::process() { m_output->setValue(m_currentTime->value()); }

std::string ClockNode::type() const { return NODE_TYPE_ID; }

std::shared_ptr<INode> ClockNodeFactory::internalCreateNode(const std::string& typeId,
                                                            const std::optional<UniString>& /*id*/,
                                                            const Json& /*json*/) const
{
    requireNodeType(typeId, ClockNode::NODE_TYPE_ID);
    // The constructor ignores the count, yet asking for it still fails when the document has gone,
    // so no clock is made then.
    return std::make_shared<ClockNode>(static_cast<unsigned long>(documentPageCount()));
}

KINETRA_NODE_FACTORY_REGISTRATOR(ClockNodeFactory, ClockNode::NODE_TYPE_ID)

} // namespace JXV::Kinetra
