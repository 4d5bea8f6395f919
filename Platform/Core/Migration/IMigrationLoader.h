// IMigrationLoader, which reads one kind of document container into a data model.
#pragma once

#include <Core/FileSystem/IPath.h>
#include <Core/Migration/IDataModel.h>

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace JXV::Migration {

// Reads one kind of document container into a data model.
class IMigrationLoader
{
public:
    virtual ~IMigrationLoader() = default;
    // The model of the container at folder; version receives the version found. No model (and an
    // empty version) when the container is not of this loader's kind.
    virtual std::shared_ptr<IDataModel> load(const std::shared_ptr<const FileSystem::IPath>& folder,
                                             std::optional<Version>& version) const = 0;
    virtual const std::vector<Version>& supportedVersions() const = 0;
    // Whether one of the supported versions has exactly the integer parts of version.
    virtual bool supportsVersion(const Version& version) const = 0;
    // Suffixes without the dot.
    virtual const std::vector<QString>& supportedSuffixes() const = 0;
};

// Whether a list holds a version of exactly the same integer parts (the texts are not compared).
inline bool containsVersionParts(const std::vector<Version>& versions, const Version& version)
{
    for (const Version& candidate : versions)
        if (candidate.parts() == version.parts())
            return true;
    return false;
}

} // namespace JXV::Migration
