/*
 * Turns path text into path objects. Web addresses become UrlPath unchanged; other text becomes a
 * Path, with a leading "$(Name)" swapped for the folder the provider holds under that name. This
 * happens in one step through createPath, or in two: deferPath fixes the folder at once and
 * completePath builds the object later from the stored text and folder. Both routes share
 * locationFolder and resolvedText, linked by the index of the ")".
 */
#include <Core/FileSystem/PathFactory.h>

#include <Core/BaseException.h>
#include <Core/FileSystem/Path.h>
#include <Core/FileSystem/PathProvider.h>
#include <Core/FileSystem/UrlPath.h>

#include <algorithm>

namespace JXV::FileSystem {

// The provider is held weakly, so the factory does not keep it alive. Once it is gone, text with a
// leading "$(" makes createPath throw, while other text still works.
PathFactory::PathFactory(std::shared_ptr<const PathProvider> provider) : m_provider(std::move(provider)) {}

PathFactory::PathFactory(std::shared_ptr<ArchiveCacheProvider> archives, std::shared_ptr<const PathProvider> provider)
    : m_provider(std::move(provider)), m_archives(std::move(archives))
{
}

namespace {

bool startsWithLocationName(const QString& text)
{
    return text.size() >= 2 && text.at(0) == QLatin1Char('$') && text.at(1) == QLatin1Char('(');
}

// Whether two texts that begin with "$(" go on with the same name and its ")".
bool sameLocationName(const QString& text, const QString& other)
{
    // Starts behind "$(" and stops at the first difference or ")". "$(Data)/a" and "$(Data)/b"
    // both stop at 6 on ")" and match; "$()" stops at 2 and never counts as a name.
    const QChar* own = text.constData();
    const QChar* others = other.constData();
    const int size = std::min(text.size(), other.size());
    int at = 2;
    while (at < size && own[at] == others[at] && own[at] != QLatin1Char(')'))
        ++at;
    return at > 2 && at < size && own[at] == QLatin1Char(')') && others[at] == QLatin1Char(')');
}

} // namespace

QString PathFactory::locationFolder(const QString& text, const std::shared_ptr<const PathProvider>& provider,
                                    int& close)
{
    close = -1;
    QString folder;
    if (!startsWithLocationName(text))
        return folder;
    close = text.indexOf(QLatin1Char(')'), 2);
    // The order of the tests matters: a missing provider, a missing ")" (close is -1) and the
    // empty name "$()" (close is 2) all throw before the lookup. For "$(Data)/a.txt" close is 6
    // and the name is the 4 characters from index 2.
    if (!provider || close <= 2 || !provider->locationFolder(QStringView(text).mid(2, close - 2), folder))
        JXV_THROW(BaseException, "Unknown named location in path '" + text.toStdString() + "'");
    return folder;
}

QString PathFactory::resolvedText(const QString& text, const QString& folder, int close)
{
    // A negative close means no named location, so the text stays as it is. Otherwise the folder
    // replaces everything up to and including the ")": with close 6, the 13 characters of
    // "$(Data)/a.txt" leave the 6 of "/a.txt".
    if (close < 0)
        return text;
    QString resolved;
    resolved.reserve(folder.size() + text.size() - close - 1);
    resolved.append(folder).append(text.constData() + close + 1, text.size() - close - 1);
    return resolved;
}

std::shared_ptr<IPath> PathFactory::createPath(const QString& text, int, const Variables& variables) const
{
    // An address names no file: no named location or variable is put into it.
    if (UrlPath::isUrlText(text))
        return std::make_shared<UrlPath>(text);
    auto provider = m_provider.lock();
    int close = -1;
    const QString folder = locationFolder(text, provider, close);
    QString resolved = resolvedText(text, folder, close);
    // Variables are filled in after the location, so they also apply inside the folder's own text.
    // A variable cannot stand at the very start: there its "$(Name)" is looked up as a location
    // first, and throws if unknown.
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        resolved.replace(QLatin1String("$(") + it.key() + QLatin1Char(')'), it.value());
    return std::make_shared<Path>(std::move(resolved), text, std::move(provider), m_archives);
}

std::optional<IPathFactory::DeferredPath> PathFactory::deferPath(QString&& text, const DeferredPath* sameRead) const
{
    // Only a leading "$(Name)" can mean another place later (an address never begins with one);
    // its folder is shared, not copied.
    if (!startsWithLocationName(text))
        return std::optional<DeferredPath>(std::in_place, std::move(text), QString());
    // Reusing the folder of a text with the same location name saves the provider lookup and its
    // lock.
    if (sameRead && startsWithLocationName(sameRead->text) && sameLocationName(text, sameRead->text))
        return std::optional<DeferredPath>(std::in_place, std::move(text), sameRead->folder);
    int closeAt = -1;
    QString folder = locationFolder(text, m_provider.lock(), closeAt);
    return std::optional<DeferredPath>(std::in_place, std::move(text), std::move(folder));
}

std::shared_ptr<IPath> PathFactory::completePath(const DeferredPath& deferred) const
{
    // The provider is not asked again, so a location registered anew since deferPath does not move
    // this path. Variables are not replaced on this route.
    const QString& text = deferred.text;
    if (UrlPath::isUrlText(text))
        return std::make_shared<UrlPath>(text);
    const int close = startsWithLocationName(text) ? text.indexOf(QLatin1Char(')'), 2) : -1;
    return std::make_shared<Path>(resolvedText(text, deferred.folder, close), text, m_provider, m_archives);
}

} // namespace JXV::FileSystem
