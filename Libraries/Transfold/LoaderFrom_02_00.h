// LoaderFrom_02_00, which reads document containers of generation 2.0 ("structure.json").
#pragma once

#include <Transfold/LoaderFrom_01_06.h>

namespace JXV::Zadozudev::Migration {

// Reads document containers of generation 2.0, whose structure is "structure.json" (required).
class JXV_TRANSFOLD_EXPORT LoaderFrom_02_00 : public LoaderFrom_01_06
{
public:
    LoaderFrom_02_00();

    std::shared_ptr<JXV::Migration::IDataModel> load(const std::shared_ptr<const FileSystem::IPath>& folder,
                                                     std::optional<Version>& version) const override;
    void loadStructure(const std::shared_ptr<const FileSystem::IPath>& folder,
                       const std::shared_ptr<JXV::Migration::IDataModel>& model) const override;
};

} // namespace JXV::Zadozudev::Migration
