// SupportedVersionsAndSuffixes, the versions and suffixes of a loader or saver, fixed at construction.
#pragma once

#include <Core/Migration/IMigrationLoader.h>

namespace JXV::Migration {

// The supported versions and suffixes of a loader or a saver (Interface), fixed at construction.
template <class Interface>
class SupportedVersionsAndSuffixes : public virtual Interface
{
public:
    SupportedVersionsAndSuffixes(std::vector<Version> versions, std::vector<QString> suffixes)
        : m_supportedVersions(std::move(versions)), m_supportedSuffixes(std::move(suffixes))
    {
    }

    const std::vector<Version>& supportedVersions() const override { return m_supportedVersions; }
    // Versions match by their integer parts alone.
    bool supportsVersion(const Version& version) const override
    {
        return containsVersionParts(m_supportedVersions, version);
    }
    const std::vector<QString>& supportedSuffixes() const override { return m_supportedSuffixes; }

private:
    const std::vector<Version> m_supportedVersions;
    const std::vector<QString> m_supportedSuffixes;
};

} // namespace JXV::Migration
