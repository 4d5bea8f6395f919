// SaverFrom_02_00, which writes document containers of generation 2.0 ("structure.json", compact).
#pragma once

#include <Transfold/SaverFrom_01_06.h>

namespace JXV::Zadozudev::Migration {

// Writes document containers of generation 2.0: "structure.json" in the compact layout.
class JXV_TRANSFOLD_EXPORT SaverFrom_02_00 : public SaverFrom_01_06
{
public:
    SaverFrom_02_00();

    std::shared_ptr<FileSystem::IPath> save(const std::shared_ptr<const JXV::Migration::IDataModel>& model,
                                            const std::shared_ptr<const FileSystem::IPath>& targetFolder,
                                            const QString& baseName) const override;
    void saveStructure(const std::shared_ptr<const JXV::Migration::IDataModel>& model,
                       const std::shared_ptr<FileSystem::IPath>& container) const override;
};

} // namespace JXV::Zadozudev::Migration
