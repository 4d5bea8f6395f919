/*
 * Keeps a composite node's graph builder without owning it, and hands it out on request or throws.
 */
#include <Kinetra/impl/VirtualNode.h>

#include <Kinetra/KinetraException.h>
#include <Kinetra/graphCreation/IGraphBuilder.h>

namespace JXV::Kinetra {

VirtualNode::VirtualNode(const std::shared_ptr<IGraphBuilder>& builder, std::optional<UniString> id)
    : AbstractNode(std::move(id)), m_builder(builder)
{
}

std::shared_ptr<IGraphBuilder> VirtualNode::builder() const
{
    // Locked once and then tested, so the builder cannot end between the test and its use.
    std::shared_ptr<IGraphBuilder> builder = m_builder.lock();
    if (!builder)
        KINETRA_THROW("Virtual node is missing GraphBuilder");
    return builder;
}

} // namespace JXV::Kinetra
