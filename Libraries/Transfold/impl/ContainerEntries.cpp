/*
 * Refuses container entries that must not be loaded: the size check hands an oversized entry to
 * the thrower, which logs the reason and raises a FileLoadException.
 */
#include <Transfold/ContainerEntries.h>

#include <Core/JsonUtils.h>

namespace JXV::Zadozudev::Migration::ContainerEntries {

void throwFileLoad(int reason, const FileSystem::IPath& entry, const std::string& detail)
{
    FileLoadException exception(reason, entry.toString().toStdString(), FileLoadException::UNDEFINED_FILE_TYPE,
                                Version(), Version());
    // Taken once, so that the log line and the exception's source location name the same place.
    const std::string line = std::to_string(__LINE__);
    // The detail goes to the log alone; the exception carries the reason and the entry's path.
    Logger::warning() << throwSitePrefix(__FILE__, line, __func__) << "Exception thrown! " << exception.what() << " ("
                      << detail << ")";
    exception.setSourceLocation(__FILE__, line, __func__);
    throw exception;
}

void checkEntrySize(const FileSystem::IPath& entry, std::int64_t maxBytes)
{
    // The limit itself is allowed: with maxBytes 100, an entry of 100 bytes passes and one of 101
    // is refused.
    if (entry.size() > maxBytes)
        throwFileLoad(FileLoadReason::TooBig, entry,
                      std::to_string(entry.size()) + " bytes, at most " + std::to_string(maxBytes));
}

} // namespace JXV::Zadozudev::Migration::ContainerEntries
