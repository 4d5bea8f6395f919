// OpenDocument, a loaded worksheet: its shape checked and its internal links registered.
#pragma once

#include <Tessel/IInternalLinkManager.h>

#include <memory>

namespace JXV::worksheet::model {
class INode;
class IDocumentNode;
class IDocumentPage;
} // namespace JXV::worksheet::model

namespace JXV::Host {

// Throws BaseException naming the first node out of place unless the tree has a worksheet's shape:
// a document at the root, pages under it, items under the pages (and under items). A node of a
// type this version does not know may stand where a page or an item belongs.
void checkDocumentShape(const worksheet::model::INode& root);

// A worksheet as the host holds it once it is loaded: its shape checked, its internal links
// registered with the link manager, and the manager following the page signals that the host emits
// whenever it inserts or removes a page.
class OpenDocument
{
public:
    using PageSignal = worksheet::model::IInternalLinkManager::PageSignal;

    OpenDocument(const std::shared_ptr<worksheet::model::INode>& root,
                 std::shared_ptr<worksheet::model::IInternalLinkManager> linkManager);
    OpenDocument(const OpenDocument&) = delete;
    OpenDocument& operator=(const OpenDocument&) = delete;

    const std::shared_ptr<worksheet::model::IDocumentNode>& document() const { return m_document; }
    // The number of internal links registered when the document was opened.
    int registeredLinks() const { return m_registeredLinks; }

    // The page at 0-based index, emitting page-inserted after the insertion.
    void insertPage(const std::shared_ptr<worksheet::model::IDocumentPage>& page, int index);
    // Emits page-removed while the page is still in place, then removes it.
    void removePage(int index);

private:
    std::shared_ptr<worksheet::model::IDocumentNode> m_document;
    std::shared_ptr<worksheet::model::IInternalLinkManager> m_linkManager;
    PageSignal m_pageInserted;
    PageSignal m_pageRemoved;
    int m_registeredLinks = 0;
};

} // namespace JXV::Host
