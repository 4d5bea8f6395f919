// PathProvider, the named locations, the user's data folder until the host names its own.
#pragma once

#include <Core/CoreExport.h>
#include <Core/FileSystem/IPathProvider.h>

#include <mutex>

namespace JXV::FileSystem {

class JXV_CORE_EXPORT PathProvider : public IPathProvider, public AbstractRegisteredObject
{
public:
    bool registerPath(const QString& name, const QString& location, const std::vector<std::string>& tags) override;
    std::optional<NamedLocation> namedLocation(const QString& name) const override;
    std::vector<NamedLocation> namedLocations() const override;

    // The user's data folder until the host names its own: libraries resolve "$(UserData)" while
    // they register, before the host sets up its named locations.
    static QString defaultUserDataFolder();

    // The folder of a named location, shared with the entry; false, leaving folder alone, for a name
    // it does not know. Resolving a path asks this once, without copying the location's entry.
    bool locationFolder(QStringView name, QString& folder) const;

    // The most specific named location that holds the resolved path, if any.
    std::optional<NamedLocation> locationHolding(const QString& resolvedPath) const;

private:
    mutable std::mutex m_mutex;
    std::vector<NamedLocation> m_locations;
};

// The name between a leading "$(" and the first ")", or an empty text; closeAt gets the ")"'s index.
QString leadingLocationName(const QString& text, int* closeAt = nullptr);

// The path as QDir::cleanPath gives it; a path that is clean already is kept as it is.
JXV_CORE_EXPORT QString cleanedPath(QString path);

// Whether path equals folder or lies below it (texts compared after cleaning).
bool pathLiesIn(const QString& path, const QString& folder);

} // namespace JXV::FileSystem
