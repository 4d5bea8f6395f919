/*
 * Creates multiplexer nodes for the value type named in the entry's type text. The factory checks
 * the kind, reads the input count and then looks the suffix up in a fixed table, which pairs it
 * with a function making the matching MultiplexerNode. A suffix outside the table ends in an
 * exception.
 */
#include <Kinetra/nodes/MultiplexerNodeFactory.h>

#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/nodes/NodeFactoryHelpers.h>

namespace JXV::Kinetra {

namespace {

const std::string VALUE_INPUT_SLOT_COUNT = "valueInputSlotCount";

// Gives each value type a function of the same signature, so that its address fits the create
// pointer of a table row.
template <class T>
std::shared_ptr<INode> createMultiplexer(std::size_t count)
{
    return std::make_shared<MultiplexerNode<T>>(count);
}

struct MultiplexerMember
{
    // Refers to the ValueTypeSuffix string without copying it; that string is static and so
    // outlives any use of the table.
    const std::string& suffix;
    std::shared_ptr<INode> (*create)(std::size_t count);
};

// Compared in this order, exactly.
const MultiplexerMember MULTIPLEXER_MEMBERS[] = {
    {ValueTypeSuffix<bool>::TEXT, &createMultiplexer<bool>},
    {ValueTypeSuffix<Hyperlink>::TEXT, &createMultiplexer<Hyperlink>},
    {ValueTypeSuffix<int>::TEXT, &createMultiplexer<int>},
    {ValueTypeSuffix<Mat44>::TEXT, &createMultiplexer<Mat44>},
    {ValueTypeSuffix<Rectangle>::TEXT, &createMultiplexer<Rectangle>},
    {ValueTypeSuffix<TreeManipulation<int>>::TEXT, &createMultiplexer<TreeManipulation<int>>},
    {ValueTypeSuffix<Vec2>::TEXT, &createMultiplexer<Vec2>},
};

} // namespace

MultiplexerNodeFactory::MultiplexerNodeFactory() { addIgnoredEntries({VALUE_INPUT_SLOT_COUNT}); }

// The id is dropped: multiplexers are named in connections by index or name only.
std::shared_ptr<INode> MultiplexerNodeFactory::internalCreateNode(const std::string& typeId,
                                                                  const std::optional<UniString>& /*id*/,
                                                                  const Json& json) const
{
    requireNodeType(typeId, IMultiplexerNode::NODE_TYPE_ID);
    const std::size_t count = requireNodeSlotCount(json, VALUE_INPUT_SLOT_COUNT);
    // Only the kind and its colon are cut off, so "mux:treeManipulation:int" gives
    // "treeManipulation:int", colon included, as the table expects.
    const std::string suffix = valueTypeOf(json, IMultiplexerNode::NODE_TYPE_ID);
    for (const MultiplexerMember& member : MULTIPLEXER_MEMBERS)
        if (suffix == member.suffix)
            return member.create(count);
    throwUnsupportedValueType(suffix, IMultiplexerNode::NODE_TYPE_ID);
}

KINETRA_NODE_FACTORY_REGISTRATOR(MultiplexerNodeFactory, IMultiplexerNode::NODE_TYPE_ID)

} // namespace JXV::Kinetra
