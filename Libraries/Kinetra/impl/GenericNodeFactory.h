#pragma once

#include <Kinetra/INodeFactory.h>
#include <Kinetra/KinetraExport.h>

#include <map>
#include <memory>
#include <string>

namespace JXV::Kinetra {

class IDocument;
class IGraphBuilder;

// The one factory a graph builder uses: picks the factory registered for the entry's type id (the
// "type" text before its first colon) among fresh factories made for one builder and document.
class JXV_KINETRA_EXPORT GenericNodeFactory : public virtual INodeFactory
{
public:
    // Asks every registered creator for a new factory; the last registration of an id wins.
    void init(const std::shared_ptr<const IDocument>& document, const std::shared_ptr<IGraphBuilder>& builder);
    std::shared_ptr<INode> createNode(const Json& entry) const override;

private:
    std::map<std::string, std::shared_ptr<INodeFactory>> m_factories;
    bool m_initialised = false;
};

} // namespace JXV::Kinetra
