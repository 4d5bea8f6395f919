// Writing a JSON object to a file and checking it: NUL runs and the bytes read back against those written.
#pragma once

#include <Transfold/TransfoldExport.h>

#include <Core/FileSystem/IPath.h>

#include <QJsonObject>

namespace JXV {

// Writes the object as indented JSON to file and checks it: runs of NUL bytes before and after,
// and the bytes read back against those written. Never throws: problems are logged, and damaged
// data leaves empty marker files in "$(Logs)". True only when the file exists and reads back as
// written.
JXV_TRANSFOLD_EXPORT bool writeJsonObjectToFile(const QJsonObject& object, FileSystem::IPath& file);

// The length of the longest run of NUL bytes.
JXV_TRANSFOLD_EXPORT int longestNulRun(const QByteArray& bytes);

} // namespace JXV
