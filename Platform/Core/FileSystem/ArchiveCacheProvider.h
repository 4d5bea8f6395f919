// ArchiveCacheProvider, the archives the path layer reads in place, each opened once and kept while unchanged.
#pragma once

#include <Core/CoreExport.h>
#include <Core/FileSystem/IArchiveCacheProvider.h>
#include <Core/FileSystem/WriteResult.h>

#include <QByteArray>
#include <QSet>
#include <QStringList>

#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace JXV::FileSystem {

class ArchiveCache;

// What the path layer knows of one entry of an archive.
struct ArchiveEntryInfo
{
    bool folder = false;
    std::int64_t size = 0;
};

// The archives the path layer reads in place, each opened once and kept while its file keeps its
// size and modification time. Safe to use from several threads.
class JXV_CORE_EXPORT ArchiveCacheProvider : public IArchiveCacheProvider
{
public:
    ArchiveCacheProvider();
    ~ArchiveCacheProvider() override;

    // The provider of paths made without one of their own.
    static std::shared_ptr<ArchiveCacheProvider> defaultProvider();

    bool isArchive(const QString& resolvedPath) const override;
    void addArchiveSuffix(const QString& suffix) override;
    void clear() override;

    // An empty entry name asks for the archive's root folder. Nothing when the archive cannot be
    // read or has no such entry.
    std::optional<ArchiveEntryInfo> entry(const QString& archivePath, const QString& entryName);
    // Why the archive file cannot be read (missing, unreadable, no zip archive); empty when it can.
    QString readProblem(const QString& archivePath);
    // The names (relative to the archive's root) of the entries below a folder, sorted.
    QStringList children(const QString& archivePath, const QString& folderName, bool recursive);
    // The bytes of a file entry: whole (maxSize 0) or its first maxSize bytes. Empty pointer when it
    // cannot be read, is bigger than ArchiveLimits::MAX_ENTRY_BYTES or fails its checksum.
    std::shared_ptr<QByteArray> read(const QString& archivePath, const QString& entryName, std::int64_t maxSize);

    // Writes into an archive are collected per archive and reach its file together: commitWrites
    // writes a new archive holding the entries it had (unless replaced) and the collected ones, beside
    // it first and then renamed over it, so a failed commit leaves the old file. The collected
    // entries read as present until they are committed or discarded.
    // Whether entries may be written into archives of that name: documents are, packages never.
    bool isWritableArchive(const QString& archivePath) const;
    void stageWrite(const QString& archivePath, const QString& entryName, std::shared_ptr<const QByteArray> bytes);
    WriteResult commitWrites(const QString& archivePath);
    void discardWrites(const QString& archivePath);
    // How many times an archive file was written by commitWrites in this process.
    static std::int64_t commitCount();

private:
    std::shared_ptr<ArchiveCache> archive(const QString& archivePath);

    mutable std::mutex m_mutex;
    QSet<QString> m_suffixes;
    // Most recently used first.
    std::list<std::shared_ptr<ArchiveCache>> m_open;
    std::map<QString, std::map<QString, std::shared_ptr<const QByteArray>>> m_staged;
};

} // namespace JXV::FileSystem
