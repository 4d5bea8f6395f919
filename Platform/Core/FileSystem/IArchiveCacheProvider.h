// IArchiveCacheProvider: which files the path layer opens as archives, their cache and what a read may cost.
#pragma once

#include <Core/CoreExport.h>

#include <QString>

#include <cstdint>

namespace JXV::FileSystem {

// What reading one archive may cost at most; beyond these an entry is refused, never cut short.
struct ArchiveLimits
{
    // An entry read whole.
    static constexpr std::int64_t MAX_ENTRY_BYTES = std::int64_t(64) * 1024 * 1024;
    // Entries taken from one archive, and folder levels below its root.
    static constexpr int MAX_ENTRIES = 100000;
    static constexpr int MAX_DEPTH = 32;
    // Archives kept open at once; the least recently used is closed first.
    static constexpr int MAX_OPEN_ARCHIVES = 32;
};

// Which files the path layer opens as archives, and the cache of those it has open: the child of an
// archive's path names an entry inside it.
class IArchiveCacheProvider
{
public:
    virtual ~IArchiveCacheProvider() = default;

    // Whether a file of that name is read as an archive (by its suffix, exact case).
    virtual bool isArchive(const QString& resolvedPath) const = 0;
    // Files with this suffix (without the dot) are archives from now on.
    virtual void addArchiveSuffix(const QString& suffix) = 0;
    // Closes every cached archive.
    virtual void clear() = 0;
};

// Whether name may name an entry below an archive folder: relative, "/"-separated, no empty, "." or
// ".." segment, no drive letter, backslash, NUL or "$(".
JXV_CORE_EXPORT bool isConfinedEntryName(const QString& name);

} // namespace JXV::FileSystem
