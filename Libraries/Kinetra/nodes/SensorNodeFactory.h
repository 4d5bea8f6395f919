// SensorNodeFactory, click and drag sensors from node entries whose "item" is the watched item's path text.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/impl/VirtualNodeFactory.h>

namespace JXV::Kinetra {

// Click and drag sensors from node entries whose "item" is the watched item's path text.
class JXV_KINETRA_EXPORT SensorNodeFactory : public VirtualNodeFactory
{
public:
    SensorNodeFactory(const std::shared_ptr<const IDocument>& document,
                      const std::shared_ptr<const IGraphBuilder>& graphBuilder);

protected:
    std::shared_ptr<INode> internalCreateNode(const std::string& typeId, const std::optional<UniString>& id,
                                              const Json& entry) const override;
};

} // namespace JXV::Kinetra
