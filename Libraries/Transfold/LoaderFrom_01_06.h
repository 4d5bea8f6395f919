// LoaderFrom_01_06, which reads document containers of the generations 1.6 to 1.19.
#pragma once

#include <Transfold/AbstractMigrationLoader.h>
#include <Transfold/TransfoldExport.h>

#include <QJsonObject>

namespace JXV::Zadozudev::Migration {

// Reads document containers of the generations 1.6 to 1.19 (suffixes "jxvdoc" and "api-jxvdoc"):
// the version entry names the generation; the JSON entries stay objects and the structure bytes.
class JXV_TRANSFOLD_EXPORT LoaderFrom_01_06 : public JXV::Migration::AbstractMigrationLoader
{
public:
    LoaderFrom_01_06();
    LoaderFrom_01_06(std::vector<Version> versions, std::vector<QString> suffixes);

    std::shared_ptr<JXV::Migration::IDataModel> load(const std::shared_ptr<const FileSystem::IPath>& folder,
                                                     std::optional<Version>& version) const override;
    virtual void loadStructure(const std::shared_ptr<const FileSystem::IPath>& folder,
                               const std::shared_ptr<JXV::Migration::IDataModel>& model) const;

    std::optional<Version> documentVersion(const std::shared_ptr<const FileSystem::IPath>& folder) const;
    std::shared_ptr<QJsonObject> loadInfoHeader(const std::shared_ptr<const FileSystem::IPath>& folder) const;
    std::shared_ptr<QJsonObject> loadFallbackContent(const std::shared_ptr<const FileSystem::IPath>& folder,
                                                     std::shared_ptr<FileSystem::IPath>& fallbackFolder) const;
    std::shared_ptr<FileSystem::IPath> loadPreview(const std::shared_ptr<const FileSystem::IPath>& folder) const;

    // The versions "1.6" to "1.19", in order.
    static std::vector<Version> versions01();

protected:
    // The steps of load with a model of the given generation (same members, structure aside).
    template <class Model>
    std::shared_ptr<JXV::Migration::IDataModel> loadAs(const std::shared_ptr<const FileSystem::IPath>& folder,
                                                       std::optional<Version>& version) const
    {
        version = documentVersion(folder);
        if (!version)
            return nullptr;
        auto model = std::make_shared<Model>(*version);
        model->infoHeader = loadInfoHeader(folder);
        model->fallbackContent = loadFallbackContent(folder, model->fallbackContentFolder);
        model->preview = loadPreview(folder);
        loadStructure(folder, model);
        return model;
    }

    // A JSON entry's root object, its size checked first.
    std::shared_ptr<QJsonObject> readJsonEntry(const std::shared_ptr<FileSystem::IPath>& entry,
                                               std::int64_t maxBytes) const;
};

} // namespace JXV::Zadozudev::Migration
