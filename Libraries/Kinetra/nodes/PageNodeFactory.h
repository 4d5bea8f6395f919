// PageNodeFactory, page nodes from node entries naming the page by an item on it or by its index.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/impl/VirtualNodeFactory.h>

namespace JXV::Kinetra {

// Page nodes from node entries: the page is named by an item on it ("item", an item path text whose
// first number is the page index) or by its index as the entry's "id". Only the page is looked up.
class JXV_KINETRA_EXPORT PageNodeFactory : public VirtualNodeFactory
{
public:
    PageNodeFactory(const std::shared_ptr<const IDocument>& document,
                    const std::shared_ptr<const IGraphBuilder>& graphBuilder);

protected:
    // A non-numeric or out-of-range "id" fails with std::stoi's own exceptions.
    std::shared_ptr<INode> internalCreateNode(const std::string& typeId, const std::optional<UniString>& id,
                                              const Json& entry) const override;
};

} // namespace JXV::Kinetra
