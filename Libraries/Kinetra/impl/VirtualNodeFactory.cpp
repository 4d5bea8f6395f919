/*
 * Creates composite nodes in two steps: the base factory makes the node from its entry, then the
 * node passes its input defaults inwards. The document and builder are locked anew at each
 * request.
 */
#include <Kinetra/impl/VirtualNodeFactory.h>

#include <Kinetra/KinetraException.h>
#include <Kinetra/impl/VirtualNode.h>

namespace JXV::Kinetra {

VirtualNodeFactory::VirtualNodeFactory(const std::shared_ptr<const IDocument>& document,
                                       const std::shared_ptr<const IGraphBuilder>& builder)
    : m_document(document), m_builder(builder)
{
}

std::shared_ptr<INode> VirtualNodeFactory::createNode(const Json& entry) const
{
    std::shared_ptr<INode> node = AbstractNodeFactory::createNode(entry);
    const auto virtualNode = std::dynamic_pointer_cast<VirtualNode>(node);
    if (!virtualNode)
        KINETRA_THROW("Node of type '" + node->type() + "' made by a virtual node factory is no virtual node");
    // Has to follow the base call, since defaults the entry sets would otherwise miss the inner
    // nodes.
    virtualNode->syncInputSlotDefaultValues();
    return node;
}

std::shared_ptr<const IDocument> VirtualNodeFactory::document() const
{
    return m_document.lock();
}

std::shared_ptr<IGraphBuilder> VirtualNodeFactory::builder() const
{
    // The cast only drops const; an expired builder still yields null.
    return std::const_pointer_cast<IGraphBuilder>(m_builder.lock());
}

} // namespace JXV::Kinetra
