/*
 * Ties a node factory to a document without owning it, and gives derived factories its page count.
 */
#include <Kinetra/nodes/DocumentNodeFactory.h>

#include <Kinetra/KinetraException.h>
#include <Kinetra/scene/IDocument.h>

#include <climits>
#include <string>

namespace JXV::Kinetra {

DocumentNodeFactory::DocumentNodeFactory(const std::shared_ptr<const IDocument>& document,
                                         const std::shared_ptr<const IGraphBuilder>&)
    : m_document(document)
{
}

int DocumentNodeFactory::documentPageCount() const
{
    // The lock keeps the document alive until its pages are counted; the pointer is tested because
    // the document may have ended since the factory was made.
    const std::shared_ptr<const IDocument> document = m_document.lock();
    if (!document)
        throwAt<KinetraException>(__FILE__, std::to_string(__LINE__), "internalCreateNode",
                                  "The document the node factory was made for has gone");
    const std::size_t pages = document->pages().size();
    return pages > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(pages);
}

} // namespace JXV::Kinetra
