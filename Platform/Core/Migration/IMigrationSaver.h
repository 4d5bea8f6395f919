// IMigrationSaver, which writes a data model as one kind of document container.
#pragma once

#include <Core/FileSystem/IPath.h>
#include <Core/Migration/IDataModel.h>

#include <QString>

#include <memory>
#include <vector>

namespace JXV::Migration {

// Writes a data model as one kind of document container.
class IMigrationSaver
{
public:
    virtual ~IMigrationSaver() = default;
    // Writes the container for baseName into targetFolder and gives its path.
    virtual std::shared_ptr<FileSystem::IPath> save(const std::shared_ptr<const IDataModel>& model,
                                                    const std::shared_ptr<const FileSystem::IPath>& targetFolder,
                                                    const QString& baseName) const = 0;
    virtual const std::vector<Version>& supportedVersions() const = 0;
    virtual bool supportsVersion(const Version& version) const = 0;
    virtual const std::vector<QString>& supportedSuffixes() const = 0;
};

} // namespace JXV::Migration
