#include <Core/FileSystem/ArchiveCacheProvider.h>

#include <Core/BaseException.h>
#include <Core/FileSystem/FileWriting.h>
#include <Core/OpenTable.h>

#include <KZip>
#include <KZipFileEntry>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace JXV::FileSystem {

// One pass over the characters: an archive's index checks every entry's name.
bool isConfinedEntryName(const QString& name)
{
    const int size = name.size();
    if (size == 0 || (size >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter()))
        return false;
    const QChar* chars = name.constData();
    int segmentStart = 0;
    for (int i = 0; i <= size; ++i) {
        const char16_t c = i < size ? chars[i].unicode() : u'/';
        if (c == u'\\' || c == 0 || (c == u'$' && i + 1 < size && chars[i + 1] == QLatin1Char('(')))
            return false;
        if (c != u'/')
            continue;
        const int length = i - segmentStart;
        const bool dots = length >= 1 && length <= 2 && chars[segmentStart] == QLatin1Char('.')
                          && (length == 1 || chars[segmentStart + 1] == QLatin1Char('.'));
        if (length == 0 || dots)
            return false;
        segmentStart = i + 1;
    }
    return true;
}

namespace {

// KZip turns every entry's stored time into local time, and with TZ unset the C library looks at the
// zone file again on each conversion (a stat and a path walk, several per entry). Naming the
// system's own zone file keeps the same zone and lets the C library keep what it read. Set while
// the library loads, before the process starts threads; a TZ the user set is left alone.
[[maybe_unused]] const bool s_systemZoneNamed = [] {
    if (std::getenv("TZ"))
        return false;
    return ::setenv("TZ", ":/etc/localtime", 0) == 0;
}();

// What tells a replaced archive file from the one that was opened.
struct FileStamp
{
    std::int64_t size = -1;
    std::int64_t modifiedNs = 0;
    std::uint64_t inode = 0;

    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stampOf(const QString& path)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return FileStamp{info.st_size, std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                     std::uint64_t(info.st_ino)};
}

// The archive file as KZip reads it: a small local header at every entry, each after a jump past
// the entry's data, then the central directory in one run. A positioned read after a jump fills a
// small window (the header and its name), a read that goes on from the window a large one, so a
// header costs one system call that copies little and the directory a few, where a buffered QFile
// refilled 16 KiB after every seek.
class WindowedFile : public QIODevice
{
public:
    explicit WindowedFile(const QString& path) : m_path(path) {}
    ~WindowedFile() override { WindowedFile::close(); }

    bool open(OpenMode mode) override
    {
        if (isOpen() || (mode & ~Unbuffered) != ReadOnly)
            return false;
        m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
        struct stat info = {};
        if (m_fd < 0 || ::fstat(m_fd, &info) != 0) {
            const int error = errno;
            close();
            setErrorString(QString::fromLocal8Bit(std::strerror(error)));
            return false;
        }
        m_size = info.st_size;
        m_window.reset(new char[RUN_WINDOW]);
        return QIODevice::open(ReadOnly | Unbuffered);
    }

    void close() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        m_windowSize = 0;
        m_window.reset();
        QIODevice::close();
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 at = pos();
        if (at >= m_windowStart && at + maxSize <= m_windowStart + m_windowSize) {
            std::memcpy(data, m_window.get() + (at - m_windowStart), size_t(maxSize));
            return maxSize;
        }
        const bool run = m_windowSize > 0 && at >= m_windowStart && at <= m_windowStart + m_windowSize;
        const qint64 fill = run ? RUN_WINDOW : JUMP_WINDOW;
        if (maxSize >= fill)
            return readAt(data, maxSize, at);
        const qint64 got = readAt(m_window.get(), fill, at);
        m_windowStart = at;
        m_windowSize = std::max<qint64>(got, 0);
        const qint64 taken = std::min(maxSize, m_windowSize);
        std::memcpy(data, m_window.get(), size_t(taken));
        return got < 0 ? -1 : taken;
    }

    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // A local header with a name of common length; a run of the central directory.
    static constexpr qint64 JUMP_WINDOW = 512;
    static constexpr qint64 RUN_WINDOW = 64 * 1024;

    qint64 readAt(char* data, qint64 length, qint64 at) const
    {
        ssize_t got;
        do
            got = ::pread(m_fd, data, size_t(length), off_t(at));
        while (got < 0 && errno == EINTR);
        return got;
    }

    QString m_path;
    int m_fd = -1;
    qint64 m_size = 0;
    std::unique_ptr<char[]> m_window;
    qint64 m_windowStart = 0;
    qint64 m_windowSize = 0;
};

QString joined(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

// KZip keeps each file's stored name; where that is the folder and the name joined (it is unless the
// stored name had "." segments or doubled slashes), it is shared instead of copied, one copy less per entry.
QString fullName(const KZipFileEntry& file, const QString& folder, const QString& name)
{
    const QString& stored = file.path();
    const int folderLength = folder.isEmpty() ? 0 : folder.size() + 1;
    if (stored.size() == folderLength + name.size() && stored.endsWith(name)
        && (folder.isEmpty() || (stored.startsWith(folder) && stored.at(folder.size()) == QLatin1Char('/'))))
        return stored;
    return joined(folder, name);
}

} // namespace

// One open archive: its entries indexed by name once, reads serialised on its one device.
class ArchiveCache
{
public:
    struct Item
    {
        QString name;
        bool folder = false;
        std::int64_t size = 0;
        const KZipFileEntry* file = nullptr;
        QStringList children;
    };

    ArchiveCache(QString path, FileStamp stamp) : m_path(std::move(path)), m_stamp(stamp), m_file(m_path)
    {
        m_zip = std::make_unique<KZip>(&m_file);
        if (!m_file.open(QIODevice::ReadOnly))
            m_problem = m_file.errorString();
        else if (!m_zip->open(QIODevice::ReadOnly))
            m_problem = QStringLiteral("not a zip archive (%1)").arg(m_zip->errorString());
        if (!m_problem.isEmpty()) {
            JXV_WARN("Cannot read the archive '" + m_path.toStdString() + "': " + m_problem.toStdString());
            m_zip.reset();
            return;
        }
        m_items.push_back(Item{QString(), true, 0, nullptr, {}});
        index(m_zip->directory(), 0, 0);
        placeItems();
        if (m_skipped > 0)
            JXV_WARN("Skipped " + std::to_string(m_skipped) + " entries of the archive '" + m_path.toStdString()
                     + "': unsafe names, links, too deep or too many");
    }

    ~ArchiveCache()
    {
        m_places.clear();
        m_items.clear();
        m_zip.reset();
    }

    const QString& path() const { return m_path; }
    // Why the archive could not be opened; empty when it was.
    const QString& problem() const { return m_problem; }
    const FileStamp& stamp() const { return m_stamp; }

    // Whether the item at a place of the table has the name.
    auto named(const QString& name) const
    {
        return [this, &name](std::size_t place) { return m_items[place].name == name; };
    }

    const Item* item(const QString& name) const
    {
        const std::optional<std::size_t> found = m_places.find(qHash(name), named(name));
        return found ? &m_items[*found] : nullptr;
    }

    QStringList children(const QString& folder, bool recursive) const
    {
        const Item* own = item(folder);
        if (!own || !own->folder)
            return {};
        if (!recursive)
            return own->children;
        QStringList result;
        addBelow(*own, result);
        result.sort();
        return result;
    }

    std::shared_ptr<QByteArray> read(const QString& name, std::int64_t maxSize)
    {
        const Item* found = item(name);
        if (!found || found->folder || !found->file)
            return nullptr;
        const bool whole = maxSize <= 0 || maxSize >= found->size;
        const std::int64_t wanted = whole ? found->size : maxSize;
        if (wanted > ArchiveLimits::MAX_ENTRY_BYTES) {
            JXV_WARN("The entry '" + name.toStdString() + "' of the archive '" + m_path.toStdString() + "' is too big ("
                     + std::to_string(found->size) + " bytes)");
            return nullptr;
        }

        std::lock_guard<std::mutex> lock(m_reading);
        std::unique_ptr<QIODevice> device(found->file->createDevice());
        if (!device)
            return nullptr;
        // One byte more than declared shows a stream that inflates beyond its stated size.
        const std::int64_t limit = whole ? wanted + 1 : wanted;
        auto data = std::make_shared<QByteArray>();
        while (data->size() < limit) {
            const int start = data->size();
            const int step = int(std::min<std::int64_t>(limit - start, 1 << 20));
            data->resize(start + step);
            const qint64 got = device->read(data->data() + start, step);
            data->resize(start + int(std::max<qint64>(got, 0)));
            if (got <= 0)
                break;
        }
        if (data->size() != wanted) {
            JXV_WARN("The entry '" + name.toStdString() + "' of the archive '" + m_path.toStdString()
                     + "' does not have its stated size");
            return nullptr;
        }
        if (whole
            && crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data->constData()), uInt(data->size()))
                   != found->file->crc32()) {
            JXV_WARN("The entry '" + name.toStdString() + "' of the archive '" + m_path.toStdString()
                     + "' fails its checksum");
            return nullptr;
        }
        return data;
    }

private:
    void addBelow(const Item& folder, QStringList& names) const
    {
        for (const QString& name : folder.children) {
            names.push_back(name);
            if (const Item* child = item(name); child && child->folder)
                addBelow(*child, names);
        }
    }

    // Names in sorted order, so the same entries are skipped past the limit every time, and each
    // folder's children come out sorted. The folder is given by its place in m_items.
    void index(const KArchiveDirectory* directory, std::size_t folderItem, int depth)
    {
        const QString folder = m_items[folderItem].name;
        QStringList names = directory->entries();
        names.sort();
        QStringList children;
        children.reserve(names.size());
        for (const QString& name : names) {
            const KArchiveEntry* entry = directory->entry(name);
            if (!entry || name.contains(QLatin1Char('/')) || !isConfinedEntryName(name)
                || !entry->symLinkTarget().isEmpty() || int(m_items.size()) > ArchiveLimits::MAX_ENTRIES) {
                ++m_skipped;
                continue;
            }
            const auto* file = entry->isDirectory() ? nullptr : dynamic_cast<const KZipFileEntry*>(entry);
            const QString full = file ? fullName(*file, folder, name) : joined(folder, name);
            if (entry->isDirectory()) {
                if (depth + 1 > ArchiveLimits::MAX_DEPTH) {
                    ++m_skipped;
                    continue;
                }
                m_items.push_back(Item{full, true, 0, nullptr, {}});
                children.push_back(full);
                index(static_cast<const KArchiveDirectory*>(entry), m_items.size() - 1, depth + 1);
            } else if (file) {
                m_items.push_back(Item{full, false, file->size(), file, {}});
                children.push_back(full);
            } else {
                ++m_skipped;
            }
        }
        m_items[folderItem].children = std::move(children);
    }

    // The finished items by name; a later item of the same name takes the place of an earlier one.
    void placeItems()
    {
        m_places.reserve(m_items.size());
        for (std::size_t i = m_items.size(); i-- > 0;)
            m_places.findOrInsert(qHash(m_items[i].name), i, named(m_items[i].name));
    }

    QString m_path;
    FileStamp m_stamp;
    WindowedFile m_file;
    std::unique_ptr<KZip> m_zip;
    // The entries by full name, the root folder first: built once on every open and looked up by
    // name only, so one array and a table of places into it, not a node per entry.
    std::vector<Item> m_items;
    PositionTable m_places;
    std::mutex m_reading;
    int m_skipped = 0;
    QString m_problem;
};

ArchiveCacheProvider::ArchiveCacheProvider()
    : m_suffixes{QStringLiteral("jxap"), QStringLiteral("jxap-preview"), QStringLiteral("jxvdoc"),
                 QStringLiteral("api-jxvdoc")}
{
}

ArchiveCacheProvider::~ArchiveCacheProvider() = default;

std::shared_ptr<ArchiveCacheProvider> ArchiveCacheProvider::defaultProvider()
{
    static const auto provider = std::make_shared<ArchiveCacheProvider>();
    return provider;
}

bool ArchiveCacheProvider::isArchive(const QString& resolvedPath) const
{
    const QString suffix = QFileInfo(resolvedPath).suffix();
    std::lock_guard<std::mutex> lock(m_mutex);
    return !suffix.isEmpty() && m_suffixes.contains(suffix);
}

void ArchiveCacheProvider::addArchiveSuffix(const QString& suffix)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_suffixes.insert(suffix);
}

void ArchiveCacheProvider::clear()
{
    std::list<std::shared_ptr<ArchiveCache>> closing;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        closing.swap(m_open);
    }
}

std::shared_ptr<ArchiveCache> ArchiveCacheProvider::archive(const QString& archivePath)
{
    const auto stamp = stampOf(archivePath);
    if (!stamp)
        return nullptr;
    std::shared_ptr<ArchiveCache> stale;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = std::find_if(m_open.begin(), m_open.end(),
                                        [&](const auto& cache) { return cache->path() == archivePath; });
        if (found != m_open.end()) {
            if ((*found)->stamp() == *stamp) {
                m_open.splice(m_open.begin(), m_open, found);
                return m_open.front();
            }
            stale = std::move(*found);
            m_open.erase(found);
        }
    }
    // Opened outside the lock: indexing a big archive must not hold up readers of others.
    auto opened = std::make_shared<ArchiveCache>(archivePath, *stamp);
    std::list<std::shared_ptr<ArchiveCache>> evicted;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto raced = std::find_if(m_open.begin(), m_open.end(),
                                    [&](const auto& cache) { return cache->path() == archivePath; });
    if (raced != m_open.end())
        m_open.erase(raced);
    m_open.push_front(opened);
    while (int(m_open.size()) > ArchiveLimits::MAX_OPEN_ARCHIVES)
        evicted.splice(evicted.end(), m_open, std::prev(m_open.end()));
    return opened;
}

std::optional<ArchiveEntryInfo> ArchiveCacheProvider::entry(const QString& archivePath, const QString& entryName)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto staged = m_staged.find(archivePath);
        if (staged != m_staged.end()) {
            const auto file = staged->second.find(entryName);
            if (file != staged->second.end())
                return ArchiveEntryInfo{false, file->second->size()};
            const QString prefix = entryName + QLatin1Char('/');
            for (const auto& [name, bytes] : staged->second)
                if (entryName.isEmpty() || name.startsWith(prefix))
                    return ArchiveEntryInfo{true, 0};
        }
    }
    const auto cache = archive(archivePath);
    const ArchiveCache::Item* item = cache ? cache->item(entryName) : nullptr;
    if (!item)
        return std::nullopt;
    return ArchiveEntryInfo{item->folder, item->size};
}

QString ArchiveCacheProvider::readProblem(const QString& archivePath)
{
    if (!stampOf(archivePath))
        return QStringLiteral("no such file");
    const auto cache = archive(archivePath);
    return cache ? cache->problem() : QStringLiteral("no such file");
}

QStringList ArchiveCacheProvider::children(const QString& archivePath, const QString& folderName, bool recursive)
{
    const auto cache = archive(archivePath);
    return cache ? cache->children(folderName, recursive) : QStringList();
}

std::shared_ptr<QByteArray> ArchiveCacheProvider::read(const QString& archivePath, const QString& entryName,
                                                       std::int64_t maxSize)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto staged = m_staged.find(archivePath);
        if (staged != m_staged.end()) {
            const auto file = staged->second.find(entryName);
            if (file != staged->second.end())
                return std::make_shared<QByteArray>(maxSize > 0 ? file->second->left(maxSize) : *file->second);
        }
    }
    const auto cache = archive(archivePath);
    return cache ? cache->read(entryName, maxSize) : nullptr;
}

namespace {

std::atomic<std::int64_t> s_commits{0};

// The folders an entry name lies in, outermost first ("a/b/c" gives "a", "a/b").
QStringList parentFolders(const QString& entryName)
{
    QStringList folders;
    for (int slash = entryName.indexOf(QLatin1Char('/')); slash > 0; slash = entryName.indexOf(QLatin1Char('/'), slash + 1))
        folders.push_back(entryName.left(slash));
    return folders;
}

} // namespace

bool ArchiveCacheProvider::isWritableArchive(const QString& archivePath) const
{
    const QString suffix = QFileInfo(archivePath).suffix();
    return isArchive(archivePath) && (suffix == QLatin1String("jxvdoc") || suffix == QLatin1String("api-jxvdoc"));
}

void ArchiveCacheProvider::stageWrite(const QString& archivePath, const QString& entryName,
                                      std::shared_ptr<const QByteArray> bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_staged[archivePath][entryName] = bytes ? std::move(bytes) : std::make_shared<const QByteArray>();
}

void ArchiveCacheProvider::discardWrites(const QString& archivePath)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_staged.erase(archivePath);
}

std::int64_t ArchiveCacheProvider::commitCount() { return s_commits.load(); }

WriteResult ArchiveCacheProvider::commitWrites(const QString& archivePath)
{
    std::map<QString, std::shared_ptr<const QByteArray>> staged;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_staged.find(archivePath);
        if (found == m_staged.end())
            return WriteResult::written(archivePath);
        staged.swap(found->second);
        m_staged.erase(found);
    }
    // Entries the archive had keep their place unless a collected one replaces them.
    std::map<QString, std::shared_ptr<const QByteArray>> entries;
    if (QFileInfo(archivePath).isFile()) {
        for (const QString& name : children(archivePath, QString(), true)) {
            const auto info = entry(archivePath, name);
            if (!info || info->folder || staged.count(name))
                continue;
            const auto bytes = read(archivePath, name, 0);
            if (!bytes)
                return WriteResult::failed(archivePath, QStringLiteral("its entry '%1' cannot be read").arg(name));
            entries[name] = bytes;
        }
    }
    entries.merge(staged);

    // The archive is made in memory, where its entries already are, and written as one file.
    QByteArray archive;
    {
        QBuffer buffer(&archive);
        KZip zip(&buffer);
        bool made = zip.open(QIODevice::WriteOnly);
        QSet<QString> folders;
        for (const auto& [name, bytes] : entries) {
            for (const QString& folder : parentFolders(name))
                if (!folders.contains(folder)) {
                    folders.insert(folder);
                    made = made && zip.writeDir(folder);
                }
            made = made && zip.writeFile(name, *bytes);
        }
        if (!(zip.close() && made))
            return WriteResult::failed(archivePath, QStringLiteral("the archive cannot be made: ") + zip.errorString());
    }
    auto result = writeFile(archivePath, archive);
    if (result)
        ++s_commits;
    return result;
}

} // namespace JXV::FileSystem
