/*
 * Reads a demultiplexer's output count and value type from its entry and makes the matching node,
 * for bool or int values.
 */
#include <Kinetra/nodes/DemultiplexerNodeFactory.h>

#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/nodes/NodeFactoryHelpers.h>

namespace JXV::Kinetra {

namespace {

const std::string RESULT_OUTPUT_SLOT_COUNT = "resultOutputSlotCount";

} // namespace

// The count is read by internalCreateNode itself, so the key is registered as an entry for the
// general handling to pass over.
DemultiplexerNodeFactory::DemultiplexerNodeFactory() { addIgnoredEntries({RESULT_OUTPUT_SLOT_COUNT}); }

// The id is dropped: demultiplexers are named in connections by index or name only.
std::shared_ptr<INode> DemultiplexerNodeFactory::internalCreateNode(const std::string& typeId,
                                                                    const std::optional<UniString>& /*id*/,
                                                                    const Json& json) const
{
    requireNodeType(typeId, IDemultiplexerNode::NODE_TYPE_ID);
    // The count is fixed at construction: 3 gives the outputs "result_0" to "result_2".
    const std::size_t count = requireNodeSlotCount(json, RESULT_OUTPUT_SLOT_COUNT);
    const std::string suffix = valueTypeOf(json, IDemultiplexerNode::NODE_TYPE_ID);
    if (suffix == ValueTypeSuffix<bool>::TEXT)
        return std::make_shared<DemultiplexerNode<bool>>(count);
    if (suffix == ValueTypeSuffix<int>::TEXT)
        return std::make_shared<DemultiplexerNode<int>>(count);
    // This call must not return, as no node is left to hand back.
    throwUnsupportedValueType(suffix, IDemultiplexerNode::NODE_TYPE_ID);
}

KINETRA_NODE_FACTORY_REGISTRATOR(DemultiplexerNodeFactory, IDemultiplexerNode::NODE_TYPE_ID)

} // namespace JXV::Kinetra
