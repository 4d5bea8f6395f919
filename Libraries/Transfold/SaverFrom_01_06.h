// SaverFrom_01_06, which writes "<base>.jxvdoc" of the generations 1.6 to 1.19 into a folder.
#pragma once

#include <Transfold/AbstractMigrationSaver.h>
#include <Transfold/TransfoldExport.h>

namespace JXV::Zadozudev::Migration {

// Writes "<base>.jxvdoc" of the generations 1.6 to 1.19 into a folder: the version entry first,
// then the JSON entries (verified), the fallback folder and preview copied from the source
// container, and the structure. The entries reach the container's file together at the end; a
// failed entry fails the save and leaves nothing.
class JXV_TRANSFOLD_EXPORT SaverFrom_01_06 : public JXV::Migration::AbstractMigrationSaver
{
public:
    SaverFrom_01_06();
    SaverFrom_01_06(std::vector<Version> versions, std::vector<QString> suffixes);

    std::shared_ptr<FileSystem::IPath> save(const std::shared_ptr<const JXV::Migration::IDataModel>& model,
                                            const std::shared_ptr<const FileSystem::IPath>& targetFolder,
                                            const QString& baseName) const override;
    virtual void saveStructure(const std::shared_ptr<const JXV::Migration::IDataModel>& model,
                               const std::shared_ptr<FileSystem::IPath>& container) const;

protected:
    template <class Model>
    std::shared_ptr<FileSystem::IPath> saveAs(const std::shared_ptr<const JXV::Migration::IDataModel>& model,
                                              const std::shared_ptr<const FileSystem::IPath>& targetFolder,
                                              const QString& baseName) const
    {
        const auto own = std::dynamic_pointer_cast<const Model>(model);
        if (!own || !targetFolder)
            unknownDataModel();
        const auto container = containerIn(*targetFolder, baseName);
        try {
            writeEntries(container, own->version(), own->fallbackContent.get(), own->fallbackContentFolder,
                         own->infoHeader.get(), own->preview);
            saveStructure(model, container);
            commit(container);
        } catch (...) {
            container->discardWrites();
            throw;
        }
        return container;
    }

    // Writes bytes to the container's entry; a failed write throws MigrationException (code 3).
    static void writeEntry(const std::shared_ptr<FileSystem::IPath>& container, const QString& name,
                           const QByteArray& bytes);

private:
    [[noreturn]] static void unknownDataModel();
    static std::shared_ptr<FileSystem::IPath> containerIn(const FileSystem::IPath& targetFolder, const QString& baseName);
    static void writeEntries(const std::shared_ptr<FileSystem::IPath>& container, const Version& version,
                             const QJsonObject* fallbackContent,
                             const std::shared_ptr<FileSystem::IPath>& fallbackFolder, const QJsonObject* infoHeader,
                             const std::shared_ptr<FileSystem::IPath>& preview);
    static void commit(const std::shared_ptr<FileSystem::IPath>& container);
};

} // namespace JXV::Zadozudev::Migration
