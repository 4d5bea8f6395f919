// The entries of a document container and the largest size each may have.
#pragma once

#include <Core/FileSystem/IPath.h>

#include <cstdint>
#include <string>

namespace JXV::Zadozudev::Migration {

// The entries of a document container and the largest size each may have; a bigger one is refused
// before it is read.
namespace ContainerEntries {

inline constexpr const char* INFO = "info.json";
inline constexpr const char* FALLBACK_CONTENT = "FallbackContentSource.json";
inline constexpr const char* FALLBACK_FOLDER = "FallbackContentSource";
inline constexpr const char* PREVIEW = "preview.jpg";
inline constexpr const char* STRUCTURE_MVD = "qv2.mvd";
inline constexpr const char* STRUCTURE_JSON = "structure.json";
inline constexpr const char* VERSION_SUFFIX = "version";

inline constexpr std::int64_t MAX_JSON_ENTRY_BYTES = std::int64_t(16) << 20;
inline constexpr std::int64_t MAX_STRUCTURE_JSON_BYTES = std::int64_t(64) << 20;
inline constexpr std::int64_t MAX_STRUCTURE_MVD_BYTES = std::int64_t(512) << 20;

// Throws FileLoadException (too big) naming the entry when it is larger than maxBytes.
void checkEntrySize(const FileSystem::IPath& entry, std::int64_t maxBytes);
// Throws FileLoadException of the reason naming the entry, after the throw-site warning.
[[noreturn]] void throwFileLoad(int reason, const FileSystem::IPath& entry, const std::string& detail);

} // namespace ContainerEntries

} // namespace JXV::Zadozudev::Migration
