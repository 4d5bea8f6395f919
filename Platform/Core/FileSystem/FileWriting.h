// The one way a file is written: whole through a temporary file and a rename, or not at all with the cause in words.
#pragma once
// The one way a file is written: the content goes to a temporary file beside the target, every
// write, the final flush and the sync to the disk are checked, and only then is the temporary file
// renamed over the target. A failure leaves the target as it was (or absent), never empty or cut
// short, and names the cause. Missing folders of the target are made first.
//
// A target that is no regular file (a device such as /dev/full, a pipe) cannot be replaced: it is
// written in place, with the same checks.

#include <Core/CoreExport.h>
#include <Core/FileSystem/WriteResult.h>

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QIODevice;
class QImage;

namespace JXV::FileSystem {

// Writes bytes as the whole content of fileName.
JXV_CORE_EXPORT WriteResult writeFile(const QString& fileName, const QByteArray& bytes);

// Writes what fill puts into the device it is handed (open for writing, positioned at the start).
// fill returns empty when its content is complete, else why it is not; the target is then left
// as it was. A write the device refuses fails the whole file even when fill ignored it.
JXV_CORE_EXPORT WriteResult writeFile(const QString& fileName, const std::function<QString(QIODevice&)>& fill);

// The picture encoded in memory in format ("PNG", "JPG"; quality -1 for the format's default), so
// that an encoder's complaints about its output never reach the terminal; empty with the cause in
// cause when it cannot be encoded.
JXV_CORE_EXPORT std::optional<QByteArray> encodeImage(const QImage& image, const char* format, int quality = -1,
                                                      QString* cause = nullptr);

// The picture encoded in memory, then written as writeFile does.
JXV_CORE_EXPORT WriteResult writeImage(const QString& fileName, const QImage& image, const char* format,
                                       int quality = -1);

// Copies the file from to the file to, written as writeFile does (links followed).
JXV_CORE_EXPORT WriteResult copyFile(const QString& from, const QString& to);

// Makes the folder and its missing parents: empty when the folder is there, else the cause in words.
JXV_CORE_EXPORT QString makeFolder(const QString& folder);

// Whether both name one file that exists (links, "./" and ".." resolved; two hard links of one file
// are one file): writing the one would overwrite the other.
JXV_CORE_EXPORT bool isSameFile(const QString& a, const QString& b);

} // namespace JXV::FileSystem
