// DocumentNodeFactory, a node factory made for one scene document, which it holds weakly.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/impl/AbstractNodeFactory.h>

#include <memory>

namespace JXV::Kinetra {

class IDocument;
class IGraphBuilder;

// A factory made for one scene document, which it holds weakly: the nodes it makes must not keep the
// scene alive. The builder it is handed is not kept.
class JXV_KINETRA_EXPORT DocumentNodeFactory : public AbstractNodeFactory
{
public:
    DocumentNodeFactory(const std::shared_ptr<const IDocument>& document, const std::shared_ptr<const IGraphBuilder>&);

protected:
    // The document's number of pages, cut to an int; fails in the name of internalCreateNode when the
    // document has gone.
    int documentPageCount() const;

private:
    std::weak_ptr<const IDocument> m_document;
};

} // namespace JXV::Kinetra
