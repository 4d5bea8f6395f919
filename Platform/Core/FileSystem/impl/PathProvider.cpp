/*
 * Keeps the list of named folders that paths can refer to, and answers which folder a name stands
 * for and which location a path lies in. The member functions that touch the list hold the mutex
 * while they scan it and hand out copies, so callers never hold a reference into it. The free
 * functions beside them compare and clean path text without touching the disk.
 */
#include <Core/FileSystem/PathProvider.h>

#include <QDir>
#include <QStandardPaths>

namespace JXV::FileSystem {

bool pathLiesIn(const QString& path, const QString& folder)
{
    // Both sides are cleaned first, so "/a/../data/x" lies in "/data". An empty folder holds
    // nothing.
    const QString cleanFolder = QDir::cleanPath(folder);
    const QString cleanPath = QDir::cleanPath(path);
    if (cleanFolder.isEmpty())
        return false;
    if (cleanPath == cleanFolder)
        return true;
    // The separator keeps "/database" from lying in "/data". The root "/" already ends with one; a
    // second would match nothing.
    const QString prefix = cleanFolder.endsWith(QLatin1Char('/')) ? cleanFolder : cleanFolder + QLatin1Char('/');
    return cleanPath.startsWith(prefix);
}

namespace {

// Whether a "." or ".." segment starts at index at.
bool isDotSegment(const ushort* text, int at, int size)
{
    // Only whole segments count: "." and "../x" do, ".hidden" and "..." do not.
    if (at >= size || text[at] != '.')
        return false;
    const int next = at + 1;
    if (next == size || text[next] == '/')
        return true;
    return text[next] == '.' && (next + 1 == size || text[next + 1] == '/');
}

// No empty segment but a leading one, no "." or ".." segment, no trailing separator: what
// QDir::cleanPath would change.
bool isCleanPath(const QString& path)
{
    const int size = path.size();
    const ushort* text = path.utf16();
    // A lone "/" is clean, hence the size test. The start of the text is checked here because the
    // loop below only looks behind a "/".
    if ((size > 1 && text[size - 1] == '/') || isDotSegment(text, 0, size))
        return false;
    for (int i = 0; i + 1 < size; ++i)
        if (text[i] == '/' && (text[i + 1] == '/' || isDotSegment(text, i + 1, size)))
            return false;
    return true;
}

} // namespace

QString cleanedPath(QString path) { return isCleanPath(path) ? path : QDir::cleanPath(path); }

bool PathProvider::registerPath(const QString& name, const QString& location, const std::vector<std::string>& tags)
{
    if (name.isEmpty())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Registering a known name overwrites its entry in place, so names stay unique and the list
    // keeps the order of first registration.
    for (auto& entry : m_locations)
        if (entry.name == name) {
            entry.location = location;
            entry.tags = tags;
            return true;
        }
    m_locations.push_back({name, location, tags});
    return true;
}

std::optional<IPathProvider::NamedLocation> PathProvider::namedLocation(const QString& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& entry : m_locations)
        if (entry.name == name)
            return entry;
    return std::nullopt;
}

bool PathProvider::locationFolder(QStringView name, QString& folder) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // On a miss, folder is left untouched, so callers must go by the returned bool.
    for (const auto& entry : m_locations)
        if (entry.name.size() == name.size() && QStringView(entry.name) == name) {
            folder = entry.location;
            return true;
        }
    return false;
}

std::vector<IPathProvider::NamedLocation> PathProvider::namedLocations() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_locations;
}

QString PathProvider::defaultUserDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Velmora");
}

std::optional<IPathProvider::NamedLocation> PathProvider::locationHolding(const QString& resolvedPath) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Points into the list, so it is valid only under the lock; the result is copied before the
    // lock is released. The longest cleaned folder wins: "/data/maps/x" belongs to "/data/maps"
    // rather than "/data". On equal length the location registered first stays.
    const NamedLocation* best = nullptr;
    for (const auto& entry : m_locations)
        if (pathLiesIn(resolvedPath, entry.location) &&
            (!best || QDir::cleanPath(entry.location).size() > QDir::cleanPath(best->location).size()))
            best = &entry;
    if (!best)
        return std::nullopt;
    return *best;
}

QString leadingLocationName(const QString& text, int* closeAt)
{
    if (!text.startsWith(QLatin1String("$(")))
        return {};
    // closeAt is written only for text that begins with "$(", and gets -1 when no ")" follows.
    // "$()" reports 2 but still returns an empty name.
    const int close = text.indexOf(QLatin1Char(')'));
    if (closeAt)
        *closeAt = close;
    return close > 2 ? text.mid(2, close - 2) : QString();
}

} // namespace JXV::FileSystem
