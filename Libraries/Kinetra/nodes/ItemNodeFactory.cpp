/*
 * Turns a node entry into an item node: the entry's id text is read as a path of numbers, the path
 * is looked up in the factory's document, and the item found goes to the new node together with
 * the builder. A missing id, document or item ends in an exception, so no node is made without its
 * item.
 */
#include <Kinetra/nodes/ItemNodeFactory.h>

#include <Kinetra/KinetraException.h>
#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/nodes/ItemNode.h>
#include <Kinetra/nodes/NodeFactoryHelpers.h>
#include <Kinetra/scene/IDocument.h>
#include <Kinetra/scene/IItem.h>

#include <charconv>
#include <cstdint>

namespace JXV::Kinetra {

ItemPath readItemPath(const UniString& text)
{
    ItemPath path;
    for (const UniString& part : text.split(UniString(":"))) {
        const std::string digits = part.toUtf8StdString();
        std::uint64_t index = 0;
        // For an unsigned target from_chars takes neither a sign nor leading blanks, so "-1" and "
        // 3" both read as 0, while "007" reads as 7.
        if (std::from_chars(digits.data(), digits.data() + digits.size(), index).ec != std::errc())
            index = 0;
        path.push_back(static_cast<std::size_t>(index));
    }
    return path;
}

std::shared_ptr<INode> ItemNodeFactory::internalCreateNode(const std::string& typeId,
                                                           const std::optional<UniString>& id,
                                                           const Json& /*entry*/) const
{
    requireNodeType(typeId, ItemNode::NODE_TYPE_ID);
    if (!id)
        KINETRA_THROW("Item nodes always require a valid nodeID");
    const std::shared_ptr<const IDocument> doc = document();
    if (!doc)
        KINETRA_THROW("Invalid document does not allow to create item nodes");
    const std::shared_ptr<const IItem> item = doc->item(readItemPath(*id));
    if (!item)
        KINETRA_THROW("No item found for path '" + id->toUtf8StdString() + "'");
    return std::make_shared<ItemNode>(item, builder());
}

KINETRA_NODE_FACTORY_REGISTRATOR(ItemNodeFactory, ItemNode::NODE_TYPE_ID)

} // namespace JXV::Kinetra
