#include <Core/FileSystem/impl/PathProvider.h>

#include <QDir>
#include <QStandardPaths>

namespace JXV::FileSystem {

bool pathLiesIn(const QString& path, const QString& folder)
{
    const QString cleanFolder = QDir::cleanPath(folder);
    const QString cleanPath = QDir::cleanPath(path);
    if (cleanFolder.isEmpty())
        return false;
    if (cleanPath == cleanFolder)
        return true;
    const QString prefix = cleanFolder.endsWith(QLatin1Char('/')) ? cleanFolder : cleanFolder + QLatin1Char('/');
    return cleanPath.startsWith(prefix);
}

namespace {

// No empty segment but a leading one, no "." or ".." segment, no trailing separator: what
// QDir::cleanPath would change.
bool isCleanPath(const QString& path)
{
    const int size = path.size();
    if (size > 1 && path.at(size - 1) == QLatin1Char('/'))
        return false;
    // Each segment, from its first character up to the next separator (found a block at a time).
    for (int start = 0; start < size;) {
        int end = path.indexOf(QLatin1Char('/'), start);
        if (end < 0)
            end = size;
        const int length = end - start;
        if (length == 0 && start > 0)
            return false;
        if (length > 0 && length <= 2 && path.at(start) == QLatin1Char('.')
            && (length == 1 || path.at(start + 1) == QLatin1Char('.')))
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

QString cleanedPath(QString path) { return isCleanPath(path) ? path : QDir::cleanPath(path); }

bool PathProvider::registerPath(const QString& name, const QString& location, const std::vector<std::string>& tags)
{
    if (name.isEmpty())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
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

bool PathProvider::appendLocationFolder(QStringView name, QString& text, int room) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& entry : m_locations)
        if (entry.name == name) {
            text.reserve(text.size() + entry.location.size() + room);
            text.append(entry.location);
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
    const int close = text.indexOf(QLatin1Char(')'));
    if (closeAt)
        *closeAt = close;
    return close > 2 ? text.mid(2, close - 2) : QString();
}

} // namespace JXV::FileSystem
