// ItemNodeFactory, item nodes from node entries whose "id" is the item's path text.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/impl/VirtualNodeFactory.h>
#include <Kinetra/scene/InvalidItemPathException.h>

namespace JXV::Kinetra {

// An item path from its text: the parts between ":" (empty ones kept) read as unsigned 64-bit decimal
// numbers, leading zeros skipped and anything after the digits ignored; a part that is empty, starts
// with no digit or overflows reads as 0. So "4x:7" gives 4, 7 and "" gives 0: never an empty path.
JXV_KINETRA_EXPORT ItemPath readItemPath(const UniString& text);

// Item nodes from node entries whose "id" is the item's path text.
class JXV_KINETRA_EXPORT ItemNodeFactory : public VirtualNodeFactory
{
public:
    using VirtualNodeFactory::VirtualNodeFactory;

protected:
    std::shared_ptr<INode> internalCreateNode(const std::string& typeId, const std::optional<UniString>& id,
                                              const Json& entry) const override;
};

} // namespace JXV::Kinetra
