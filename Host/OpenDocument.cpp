/*
 * Checks a loaded node tree, registers its internal links and keeps the link manager informed of
 * page changes. The constructor checks the shape first, because the later walk and the cast to a
 * document rely on it. After that, pages should be inserted and removed through OpenDocument,
 * since changing the hierarchy directly emits no signal.
 */
#include <Host/OpenDocument.h>

#include <Core/BaseException.h>
#include <Plinth/INode.h>
#include <Plinth/KeepsUnknownKeys.h>
#include <Tessel/IDocumentNode.h>
#include <Tessel/IDocumentPage.h>
#include <Tessel/IHyperlinkItem.h>
#include <Tessel/IItem.h>

#include <string>

namespace JXV::Host {

using namespace worksheet::model;

namespace {

// What a position in the tree calls for; the root is checked separately.
enum class Place
{
    Page,
    Item
};

// A node that keeps unknown keys is accepted before the place is even looked at.
bool fits(const INode& node, Place place)
{
    if (dynamic_cast<const IKeepsUnknownKeys*>(&node))
        return true;
    return place == Place::Page ? dynamic_cast<const IDocumentPage*>(&node) != nullptr
                                : dynamic_cast<const IItem*>(&node) != nullptr;
}

// Checks the children of node, which stand where `place` belongs; below a page items follow.
void checkChildren(const INode& node, Place place, const std::string& path)
{
    const auto hierarchy = node.hierarchy();
    // A node without a hierarchy counts as having no children, which ends the recursion.
    const std::size_t count = hierarchy ? hierarchy->childCount() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto child = hierarchy->child(i);
        // Paths are made of 0-based indices: "/0/2" is the third item of the first page.
        const std::string childPath = path + "/" + std::to_string(i);
        if (!child || !fits(*child, place))
            JXV_THROW(BaseException, "The node at '" + childPath + "' is a '" +
                                         (child ? child->type().toStdString() : std::string("nothing")) + "', where " +
                                         (place == Place::Page ? "a page" : "an item") + " belongs");
        // Below the first level the place is always Item, so a page inside a page is refused.
        checkChildren(*child, Place::Item, childPath);
    }
}

// Calls visit for every node below root.
template <class Visit>
void forEachDescendant(const INode& root, const Visit& visit)
{
    // Visits a parent before its children. Children are dereferenced unchecked, so the tree must
    // have passed checkDocumentShape, which refuses null ones.
    const auto hierarchy = root.hierarchy();
    const std::size_t count = hierarchy ? hierarchy->childCount() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto child = hierarchy->child(i);
        visit(child);
        forEachDescendant(*child, visit);
    }
}

} // namespace

void checkDocumentShape(const INode& root)
{
    if (!dynamic_cast<const IDocumentNode*>(&root))
        JXV_THROW(BaseException, "The document's root is a '" + root.type().toStdString() + "', not a document");
    checkChildren(root, Place::Page, "");
}

// The link manager must not be null, as the constructor uses it for every document. If the check
// throws, nothing has been registered or connected yet.
OpenDocument::OpenDocument(const std::shared_ptr<INode>& root, std::shared_ptr<IInternalLinkManager> linkManager)
    : m_linkManager(std::move(linkManager))
{
    if (!root)
        JXV_THROW(BaseException, "There is no document to open");
    checkDocumentShape(*root);
    m_document = std::dynamic_pointer_cast<IDocumentNode>(root);
    // Items read from a file keep their links without telling the manager: the host does.
    forEachDescendant(*root, [this](const std::shared_ptr<INode>& node) {
        // Nodes that are not links, and links whose current target is not internal, are passed
        // over and not counted.
        const auto link = std::dynamic_pointer_cast<IHyperlinkItem>(node);
        if (link && link->currentTarget() == IHyperlinkItem::Internal) {
            m_linkManager->registerHyperlinkItem(link);
            ++m_registeredLinks;
        }
    });
    m_linkManager->connectPageInserted(m_pageInserted);
    m_linkManager->connectPageRemoved(m_pageRemoved);
}

void OpenDocument::insertPage(const std::shared_ptr<IDocumentPage>& page, int index)
{
    // An index equal to the page count appends: with 3 pages, 0 to 3 are valid and 4 throws.
    if (index < 0 || std::size_t(index) > m_document->hierarchy()->childCount())
        JXV_THROW(BaseException, "There is no place " + std::to_string(index) + " to insert a page at");
    m_document->hierarchy()->insertChild(page, std::size_t(index));
    m_pageInserted.emit(page, index);
}

void OpenDocument::removePage(int index)
{
    // Here the index must name an existing page: with 3 pages, 0 to 2.
    if (index < 0 || std::size_t(index) >= m_document->hierarchy()->childCount())
        JXV_THROW(BaseException, "There is no page " + std::to_string(index) + " to remove");
    // The shared pointer keeps the page alive until this function ends, even after the hierarchy
    // has let go of it.
    const auto page = std::dynamic_pointer_cast<IDocumentPage>(m_document->hierarchy()->child(std::size_t(index)));
    m_pageRemoved.emit(page, index);
    m_document->hierarchy()->removeChildAt(std::size_t(index));
}

} // namespace JXV::Host
