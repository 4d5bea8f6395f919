#include <Core/FileSystem/impl/PathFactory.h>

#include <Core/BaseException.h>
#include <Core/FileSystem/impl/Path.h>
#include <Core/FileSystem/impl/PathProvider.h>
#include <Core/FileSystem/impl/UrlPath.h>

namespace JXV::FileSystem {

PathFactory::PathFactory(std::shared_ptr<const PathProvider> provider) : m_provider(std::move(provider)) {}

PathFactory::PathFactory(std::shared_ptr<ArchiveCacheProvider> archives, std::shared_ptr<const PathProvider> provider)
    : m_provider(std::move(provider)), m_archives(std::move(archives))
{
}

std::shared_ptr<IPath> PathFactory::createPath(const QString& text, int, const Variables& variables) const
{
    // An address names no file: no named location or variable is put into it.
    if (UrlPath::isUrlText(text))
        return std::make_shared<UrlPath>(text);
    auto provider = m_provider.lock();
    QString resolved;
    if (text.startsWith(QLatin1String("$("))) {
        const int close = text.indexOf(QLatin1Char(')'));
        if (!provider || close <= 2
            || !provider->appendLocationFolder(QStringView(text).mid(2, close - 2), resolved, text.size() - close - 1))
            JXV_THROW(BaseException, "Unknown named location in path '" + text.toStdString() + "'");
        resolved.append(text.midRef(close + 1));
    } else {
        resolved = text;
    }
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        resolved.replace(QLatin1String("$(") + it.key() + QLatin1Char(')'), it.value());
    return std::make_shared<Path>(std::move(resolved), text, std::move(provider), m_archives);
}

} // namespace JXV::FileSystem
