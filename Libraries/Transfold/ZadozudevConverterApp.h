// ZadozudevConverterApp, the application object of the command-line converter.
#pragma once

#include <Transfold/TransfoldExport.h>

#include <Hostwork/DorvaneApplication.h>

#include <Core/FileSystem/IPathFactory.h>
#include <Core/Version.h>

#include <QString>

#include <memory>
#include <optional>

namespace JXV::Zadozudev {

// The application object of the command-line converter: converts the document named by the first
// argument with the registered migration engines ("-targetDir", "-targetBaseName", "-targetVersion",
// "-encryptionID", names in any case). execute gives 0 when a converted document was written, and throws
// BaseException saying why when the source is refused or the conversion fails.
class JXV_TRANSFOLD_EXPORT ZadozudevConverterApp : public Hostwork::DorvaneApplication
{
public:
    ZadozudevConverterApp(int& argc, char** argv);

    int execute();

    std::shared_ptr<FileSystem::IPathFactory> pathFactory() const;
    std::shared_ptr<FileSystem::IPath> sourceFile() const;
    std::shared_ptr<FileSystem::IPath> targetDir() const;
    std::optional<QString> targetBaseName() const;
    std::optional<Version> targetVersion() const;
    std::optional<QString> encryptionID() const;

    // The feature configuration the converter loads.
    static constexpr const char* FEATURE_CONFIGURATION = ":/SharedResources/FeatureConfigs/FeatureConfig_Velmora.ejson";

protected:
    std::optional<std::int32_t> internalInit() override;
    void internalCleanup() override;

private:
    std::optional<QString> optionValue(const char* name) const;
    // Whether the engine under id took the source; throws when it took it and wrote no document.
    bool migrateWith(const char* id) const;

    mutable std::weak_ptr<FileSystem::IPathFactory> m_pathFactory;
};

} // namespace JXV::Zadozudev
