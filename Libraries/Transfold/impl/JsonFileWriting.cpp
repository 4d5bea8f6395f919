/*
 * Writes a JSON object to a file, reads it back and compares the bytes, measuring runs of null
 * bytes on both sides. The result tells whether the file was read back exactly as written; null
 * bytes alone do not make it false. Null bytes or a mismatch also leave warnings and empty marker
 * files in the log folder. A missing log folder costs the markers but does not change the result.
 */
#include <Transfold/JsonFileWriting.h>

#include <Core/BaseException.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <algorithm>

namespace JXV {

namespace {

// A marker is an empty file whose name tells what was found; one that cannot be made is passed over.
void touchMarker(const QString& name)
{
    QFile marker(name);
    if (marker.open(QIODevice::WriteOnly))
        marker.close();
}

std::string text(const QString& value) { return value.toStdString(); }

} // namespace

// Counts the current run up and drops it to 0 at any other byte, keeping the highest count. For
// the bytes 0 0 7 0 the count goes 1, 2, 0, 1 and the result is 2; empty input gives 0.
int longestNulRun(const QByteArray& bytes)
{
    int longest = 0;
    int current = 0;
    for (const char byte : bytes) {
        current = byte == '\0' ? current + 1 : 0;
        longest = std::max(longest, current);
    }
    return longest;
}

bool writeJsonObjectToFile(const QJsonObject& object, FileSystem::IPath& file)
{
    const QByteArray written = QJsonDocument(object).toJson(QJsonDocument::Indented);
    // A refused write leaves the old file, which is no sign of this write.
    if (!file.write(written) || !file.exists()) {
        JXV_WARN(text(QStringLiteral("Unable to write file '%1'").arg(file.displayName())));
        return false;
    }
    const int before = longestNulRun(written);

    int after = 0;
    bool mismatch = false;
    bool verified = true;
    // A file of its own is first opened by plain file access, as a reader outside the path layer would.
    QFile probe(file.nativePath());
    // When the probe cannot open the file, the re-read is skipped: after stays 0 and mismatch
    // stays false, so verified alone makes the result false.
    if (!file.isReadDirectly() && !probe.open(QIODevice::ReadOnly)) {
        JXV_WARN(text(QStringLiteral("Unable to verify '%1' after writing. Opening failed.").arg(file.displayName())));
        verified = false;
    } else {
        // Closed before the path layer opens the file itself. For a file read directly the probe
        // was never opened, and closing it does nothing.
        probe.close();
        const auto reread = file.readAll(0, QString());
        const QByteArray readBack = reread ? *reread : QByteArray();
        after = longestNulRun(readBack);
        mismatch = !reread || readBack != written;
    }
    const bool intact = verified && !mismatch;
    // A failed probe also leaves here when nothing was wrong before writing, with false and
    // without markers.
    if (before == 0 && after == 0 && !mismatch)
        return intact;

    // The log path is set on a duplicate, because file must keep its own path for the messages and
    // marker names below.
    const auto logs = file.duplicate();
    const QString logFolder = logs && logs->setPath(QStringLiteral("$(Logs)")) ? logs->nativePath() : QString();
    if (logFolder.isEmpty() || !QFileInfo(logFolder).isDir()) {
        JXV_WARN("Unable to write log files: the log path does not appear to exist.");
        return intact;
    }
    // The time is taken once, so all markers of one write share the same stem.
    const QString stem = QStringLiteral("%1/%2").arg(logFolder, QDateTime::currentDateTime().toString(
                                                                    QStringLiteral("yyyy-MM-dd_HH-mm-ss")));
    if (before > 0) {
        JXV_WARN(text(QStringLiteral("There was a sequence of %1 null bytes in the JSON blob before writing to disk.")
                          .arg(before)));
        touchMarker(QStringLiteral("%1_%2_zeros_in_%3_before_writing").arg(stem).arg(before).arg(file.displayName()));
    }
    if (after > 0) {
        JXV_WARN(text(QStringLiteral("There was a sequence of %1 null bytes in the JSON blob after writing and "
                                     "re-reading from disk.")
                          .arg(after)));
        touchMarker(QStringLiteral("%1_%2_zeros_in_%3_after_writing").arg(stem).arg(after).arg(file.displayName()));
    }
    if (mismatch) {
        JXV_WARN("Missmatch in the JSON data before and after writing to disk.");
        // QString::arg fills the lowest-numbered place still open, so the display name lands in %3
        // although there is no %2.
        touchMarker(QStringLiteral("%1_missmatch_in_json_data_before_and_after_writing_%3")
                        .arg(stem)
                        .arg(file.displayName()));
    }
    JXV_WARN(text(QStringLiteral("Invalid JSON data detected while writing '%1'. Have a look at the Velmora's log "
                                 "directory.")
                      .arg(file.nativePath())));
    return intact;
}

} // namespace JXV
