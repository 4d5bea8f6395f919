/*
 * Treats a web address as a path, deriving parent, name and suffix from its text through QUrl and
 * QFileInfo without any network access. The online flag is handed on to every child and parent
 * made from it.
 */
#include <Core/FileSystem/UrlPath.h>

#include <QFileInfo>
#include <QUrl>

namespace JXV::FileSystem {

UrlPath::UrlPath(QString url, bool online) : m_url(std::move(url)), m_online(online) {}

bool UrlPath::isUrlText(const QString& text)
{
    // Most texts asked about are file paths: one look at the first character settles them.
    if (text.isEmpty() || (text.at(0) != QLatin1Char('h') && text.at(0) != QLatin1Char('H')))
        return false;
    return text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive);
}

std::shared_ptr<IPath> UrlPath::child(const QString& name) const
{
    return std::make_shared<UrlPath>(m_url + name, m_online);
}

std::shared_ptr<IPath> UrlPath::parent() const
{
    const QUrl url(m_url);
    const QUrl up = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::StripTrailingSlash)
                        .adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash);
    return std::make_shared<UrlPath>(up.toString(), m_online);
}

QString UrlPath::name() const { return QUrl(m_url).fileName(); }
// Cuts at the last dot: "x.tar.gz" has the base name "x.tar" and the suffix "gz".
QString UrlPath::baseName() const { return QFileInfo(name()).completeBaseName(); }
QString UrlPath::suffix() const { return QFileInfo(name()).suffix(); }

bool UrlPath::liesInside(const IPath& other) const
{
    const QString folder = other.toString();
    if (folder.isEmpty())
        return false;
    return m_url == folder || m_url.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

bool UrlPath::setPath(const QString& text)
{
    // Takes any text unchecked; isValid tells afterwards whether it is a usable address.
    m_url = text;
    return true;
}

bool UrlPath::isValid() const
{
    const QUrl url(m_url, QUrl::TolerantMode);
    return url.isValid() && isUrlText(m_url) && !url.host().isEmpty();
}

} // namespace JXV::FileSystem
