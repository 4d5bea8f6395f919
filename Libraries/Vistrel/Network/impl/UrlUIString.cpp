#include <Vistrel/Network/UrlUIString.h>

namespace JXV::network::ui::utils {

QString urlUIString(const QString& url, bool keepScheme)
{
    const int slashes = url.indexOf(QLatin1String("//"));
    const int authority = slashes < 0 ? 0 : slashes + 2;
    // A query or fragment right after the host may carry a token: it ends the authority like a path.
    int end = url.size();
    for (const QChar stop : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
        const int found = url.indexOf(stop, authority);
        if (found >= 0 && found < end)
            end = found;
    }
    const int start = keepScheme ? 0 : authority;
    return url.mid(start, end - start);
}

QString urlUIString(const std::string& url, bool keepScheme)
{
    return urlUIString(QString::fromStdString(url), keepScheme);
}

} // namespace JXV::network::ui::utils
