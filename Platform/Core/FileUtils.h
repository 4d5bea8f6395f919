// Loading a file with a fallback to the copy of its last good version beside it (".blBackup").
#pragma once
// Loading a file with a fallback to the copy of its last good version, which lies beside it with
// ".blBackup" appended to its name. Header-only: every library that loads files this way compiles
// it in, and its log lines name the library's copy.

#include <Core/BaseException.h>
#include <Core/FileSystem/IPath.h>
#include <Core/Logger.h>

#include <functional>
#include <memory>
#include <string>

namespace JXV::FileUtils {

namespace detail {

inline void warnAt(int line, const char* function, const QString& message)
{
    Logger::warning() << throwSitePrefix("Libraries/Trovia/../Core/FileUtils", std::to_string(line), function)
                      << message;
}

inline QString textOf(const std::shared_ptr<FileSystem::IPath>& path) { return path ? path->toString() : QString(); }

} // namespace detail

// The sibling "<name>.blBackup" of file; empty for an empty file and, with a warning, for a file
// without a parent folder.
inline std::shared_ptr<FileSystem::IPath> backupFilePath(const std::shared_ptr<FileSystem::IPath>& file)
{
    if (!file || file->isEmpty())
        return nullptr;
    const auto parent = file->parent();
    if (!parent || parent->toString() == file->toString()) {
        detail::warnAt(__LINE__, "backupFilePath", "Unable to create backupFile for '" + file->toString() + "'");
        return nullptr;
    }
    return parent->child(file->name() + QStringLiteral(".blBackup"));
}

// loader(file), kept when test accepts it: the file is then copied over its backup. Otherwise the
// backup is loaded instead, untested, and the damaged file is left for its owner's next save. A
// loader or test that throws counts as a failed load; the backup's loader may throw to the caller.
template <class T>
std::shared_ptr<T> load(const std::shared_ptr<FileSystem::IPath>& file,
                        const std::function<std::shared_ptr<T>(const std::shared_ptr<FileSystem::IPath>&)>& loader,
                        const std::function<bool(const std::shared_ptr<T>&)>& test)
{
    std::shared_ptr<T> result;
    bool ok = false;
    try {
        result = loader(file);
        ok = test(result);
    } catch (...) {
        ok = false;
    }

    if (ok) {
        std::shared_ptr<FileSystem::IPath> backup;
        try {
            backup = backupFilePath(file);
        } catch (...) {
            detail::warnAt(__LINE__, "load", "Could not save back-up of '" + detail::textOf(file) + "'");
            return result;
        }
        if (backup && file->exists()) {
            bool copied = false;
            try {
                copied = file->copy(backup, true);
            } catch (...) {
                copied = false;
            }
            if (!copied)
                detail::warnAt(__LINE__, "load",
                               "Could not save back-up of '" + detail::textOf(file) + "' to '" + backup->toString());
        }
        return result;
    }

    detail::warnAt(__LINE__, "load", "Could not load '" + detail::textOf(file) + "'.");
    const auto backup = backupFilePath(file);
    if (!backup)
        return result;
    if (!backup->exists()) {
        detail::warnAt(__LINE__, "load", "The backup file '" + backup->toString() + "' does not exist.");
        return result;
    }
    detail::warnAt(__LINE__, "load", "Attempting to load the backup file '" + backup->toString() + "'");
    result = loader(backup);
    detail::warnAt(__LINE__, "load",
                   "Loading of the backup successful. Subsequent modifications of the file will overwrite the "
                   "corrupted original. Original: "
                       + detail::textOf(file) + "'. Backup: '" + backup->toString() + "'.'");
    return result;
}

} // namespace JXV::FileUtils
