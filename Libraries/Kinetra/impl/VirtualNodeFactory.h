#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/impl/AbstractNodeFactory.h>

#include <memory>

namespace JXV::Kinetra {

class IDocument;
class IGraphBuilder;

// Base of the factories of composite nodes: after the entry is applied, the defaults set on the
// virtual node's own inputs are handed on to its inner nodes. Keeps the document and the builder
// it was made for weakly.
class JXV_KINETRA_EXPORT VirtualNodeFactory : public AbstractNodeFactory
{
public:
    // Public, so that subclasses may inherit it with a using-declaration and still be registered.
    VirtualNodeFactory(const std::shared_ptr<const IDocument>& document,
                       const std::shared_ptr<const IGraphBuilder>& builder);

    std::shared_ptr<INode> createNode(const Json& entry) const override;

protected:

    // Empty once the document or the builder is gone.
    std::shared_ptr<const IDocument> document() const;
    // The builder the generic factory was initialised with; its nodes are built through it, which
    // changes the builder, hence the non-const pointer.
    std::shared_ptr<IGraphBuilder> builder() const;

private:
    std::weak_ptr<const IDocument> m_document;
    std::weak_ptr<const IGraphBuilder> m_builder;
};

} // namespace JXV::Kinetra
