/*
 * Turns a node entry into a PageNode by working out which page it means and fetching that page
 * from the document. An "item" path decides when the entry has one, then the id, and an entry with
 * neither fails. Both routes end in one page index, so the lookup and its error are shared.
 */
#include <Kinetra/nodes/PageNodeFactory.h>

#include <Kinetra/KinetraException.h>
#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/nodes/ItemNodeFactory.h>
#include <Kinetra/nodes/NodeFactoryHelpers.h>
#include <Kinetra/nodes/PageNode.h>
#include <Kinetra/scene/IDocument.h>
#include <Kinetra/scene/IPage.h>

#include <cstdint>

namespace JXV::Kinetra {

PageNodeFactory::PageNodeFactory(const std::shared_ptr<const IDocument>& document,
                                 const std::shared_ptr<const IGraphBuilder>& graphBuilder)
    : VirtualNodeFactory(document, graphBuilder)
{
    addIgnoredEntries({"item"});
}

std::shared_ptr<INode> PageNodeFactory::internalCreateNode(const std::string& typeId,
                                                           const std::optional<UniString>& id,
                                                           const Json& entry) const
{
    requireNodeType(typeId, PageNode::NODE_TYPE_ID);
    const std::shared_ptr<const IDocument> doc = document();
    if (!doc)
        KINETRA_THROW("Invalid document does not allow to create page nodes");

    std::size_t pageIndex = 0;
    // Outlives the branches because the error at the end quotes whichever text named the page.
    std::string pathText;
    if (entry.is_object() && entry.contains("item")) {
        pathText = entry.at("item").get<UniString>().toUtf8StdString();
        const ItemPath path = readItemPath(UniString::fromUtf8(pathText));
        // front() of an empty path is undefined, so this check has to come before it. A path of
        // the numbers 2, 0, 1 gives page 2; the 0 and the 1 are not looked at.
        if (path.empty())
            KINETRA_THROW_BUILT(InvalidItemPathException(path));
        pageIndex = path.front();
    } else if (id) {
        pathText = id->toUtf8StdString();
        // Sign-extended: a negative index names no page, which the document reports.
        pageIndex = static_cast<std::size_t>(static_cast<std::int64_t>(std::stoi(pathText)));
    } else {
        KINETRA_THROW("Page nodes always require either a valid item or an unique ID");
    }

    const std::shared_ptr<const IPage> page = doc->page(pageIndex);
    if (!page)
        KINETRA_THROW("No item found for path '" + pathText + "'");
    return std::make_shared<PageNode>(page, builder());
}

KINETRA_NODE_FACTORY_REGISTRATOR(PageNodeFactory, PageNode::NODE_TYPE_ID)

} // namespace JXV::Kinetra
