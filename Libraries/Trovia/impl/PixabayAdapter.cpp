/*
 * Builds search requests for Pixabay and picks the fields out of its JSON replies. clone turns a
 * description into a working adapter with the path factory and localization from the registry;
 * createQueryPath then makes the address of the first page, and adaptQueryPath rewrites its page
 * number for others. Missing or ill-typed reply fields end as 0, an empty text or a null path
 * instead of an exception. Both services are held weakly and locked at each use, so the adapter
 * does not keep them alive.
 */
#include <Trovia/impl/PixabayAdapter.h>

#include <Core/BaseException.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

#include <cmath>
#include <limits>

namespace JXV::trovia {

namespace {

const QString kType = QStringLiteral("Type");
const QString kBaseUrl = QStringLiteral("ProviderBaseURL");
const QString kSearchUrl = QStringLiteral("ProviderSearchURL");

// An integral JSON number within [low, high], else nothing.
std::optional<qint64> integralValue(const QJsonValue& value, double low, double high)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Fractions are refused, not rounded: 3.0 gives 3, 3.5 gives nothing. The range test has to
    // precede the cast, because converting a double that does not fit qint64 is undefined.
    if (!std::isfinite(number) || number != std::floor(number) || number < low || number > high)
        return std::nullopt;
    return static_cast<qint64>(number);
}

QString percentEncoded(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

} // namespace

PixabayAdapter::PixabayAdapter(const std::shared_ptr<FileSystem::IPathFactory>& pathFactory,
                               std::shared_ptr<FileSystem::IPath> baseUrl, std::shared_ptr<FileSystem::IPath> searchUrl,
                               const std::shared_ptr<ILocalization>& localization)
    : m_pathFactory(pathFactory), m_baseUrl(std::move(baseUrl)), m_searchUrl(std::move(searchUrl)),
      m_localization(localization)
{
}

bool PixabayAdapter::acceptsDescription(const QMap<QString, QVariant>& description) const
{
    const auto type = description.constFind(kType);
    // The type must match exactly, but the two addresses need only be present; their values are
    // not looked at here.
    return type != description.constEnd() && *type == QVariant(QString::fromLatin1(PIXABAY_ADAPTER_TYPE_ID)) &&
           description.contains(kBaseUrl) && description.contains(kSearchUrl);
}

std::shared_ptr<content::IOnlineContentSourceAdapter>
PixabayAdapter::clone(const QMap<QString, QVariant>& description, std::shared_ptr<IObjectRegistry> registry) const
{
    if (!acceptsDescription(description))
        JXV_THROW(BaseException, "Invalid description - not possible to create object of type 'PixabayAdapter'");
    if (!registry)
        JXV_THROW(BaseException, "No registry to fetch the path factory and the localization from");
    const auto pathFactory = registry->getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID);
    auto baseUrl = pathFactory->createPath(description.value(kBaseUrl).toString(), 0);
    auto searchUrl = pathFactory->createPath(description.value(kSearchUrl).toString(), 0);
    const auto localization = registry->getObject<ILocalization>(ILocalization::ID);
    return std::make_shared<PixabayAdapter>(pathFactory, std::move(baseUrl), std::move(searchUrl), localization);
}

// The order of the parameters matters to adaptQueryPath, which finds the page number between
// "&page=" and "&q=". Encoding turns a typed "a&b" into "a%26b", so the search text cannot imitate
// these markers.
std::shared_ptr<FileSystem::IPath> PixabayAdapter::createQueryPath(const QString& text, int pageSize) const
{
    if (!m_searchUrl)
        return nullptr;
    const auto localization = m_localization.lock();
    // Once the localization is gone the request is still made, with an empty language value.
    const QString language = localization ? localization->languageCode() : QString();
    // Filled in one pass from encoded values: typed text can neither add nor override a parameter.
    QString query = QStringLiteral("?per_page=") + QString::number(pageSize) + QStringLiteral("&page=1&q=") +
                    percentEncoded(text) + QStringLiteral("&lang=") + percentEncoded(language) +
                    QStringLiteral("&safesearch=true");
    // A search address that already carries parameters (the account key) takes the query as further ones.
    if (m_searchUrl->toString().contains(QLatin1Char('?')))
        query[0] = QLatin1Char('&');
    return m_searchUrl->child(query);
}

// Changes the given path object itself, so whoever shares it sees the new page too.
void PixabayAdapter::adaptQueryPath(std::shared_ptr<FileSystem::IPath> path, int page) const
{
    if (!path)
        return;
    const QString text = path->toString();
    const QString pageMarker = QStringLiteral("&page=");
    const int pageAt = text.indexOf(pageMarker);
    const int queryAt = text.indexOf(QStringLiteral("&q="));
    // This also covers a missing "&q=", whose position is -1; the path then stays as it was.
    if (pageAt < 0 || queryAt < pageAt + pageMarker.size())
        return;
    // With page 3, "?per_page=20&page=1&q=cat" becomes "?per_page=20&page=3&q=cat".
    path->setPath(text.left(pageAt + pageMarker.size()) + QString::number(page) + text.mid(queryAt));
}

bool PixabayAdapter::isResponseValid(const QJsonObject& response) const
{
    // An empty array is valid too, so a search without matches is not taken for a broken reply.
    return response.value(QStringLiteral("hits")).isArray();
}

int PixabayAdapter::extractTotalResultCount(const QJsonObject& response) const
{
    // A total outside the int range counts as 0; it is not clamped to the nearest limit.
    return static_cast<int>(integralValue(response.value(QStringLiteral("totalHits")),
                                          std::numeric_limits<int>::min(), std::numeric_limits<int>::max())
                                .value_or(0));
}

void PixabayAdapter::extractContentDescriptions(const QJsonObject& response, QJsonArray& descriptions) const
{
    // Replaces what the caller's array held; without a "hits" array it ends up empty.
    descriptions = response.value(QStringLiteral("hits")).toArray();
}

QString PixabayAdapter::extractOnlineId(const QJsonObject& description) const
{
    // Exact integers only: a double holds every integer up to 2^53.
    constexpr double limit = 9007199254740992.0;
    // A missing, fractional or out-of-range id gives the text "0", so such entries share one id.
    return QString::number(integralValue(description.value(QStringLiteral("id")), -limit, limit).value_or(0));
}

std::shared_ptr<FileSystem::IPath> PixabayAdapter::replyPath(const QJsonObject& description, const QString& field) const
{
    const QString address = description.value(field).toString();
    if (address.isEmpty())
        return nullptr;
    const QUrl url(address, QUrl::StrictMode);
    // Strict mode rejects a malformed address instead of repairing it. QUrl lower-cases the
    // scheme, so "HTTPS" passes as well.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        JXV_WARN("Ignored the non-https address '" + redactedAddress(address).toStdString() + "' of the reply field '" +
                 field.toStdString() + "'");
        return nullptr;
    }
    const auto factory = m_pathFactory.lock();
    // The factory gets the address as the reply wrote it, not QUrl's normalized form.
    return factory ? factory->createPath(address, 0) : nullptr;
}

std::shared_ptr<FileSystem::IPath> PixabayAdapter::extractDataPath(const QJsonObject& description) const
{
    return replyPath(description, QStringLiteral("fullHDURL"));
}

std::shared_ptr<FileSystem::IPath> PixabayAdapter::extractPreviewPath(const QJsonObject& description) const
{
    return replyPath(description, QStringLiteral("previewURL"));
}

QString PixabayAdapter::extractTitle(const QJsonObject& description) const
{
    // Searching from the end skips the empty part after a trailing slash: "photos/red-fox-12/"
    // gives "red-fox-12".
    const QStringList parts = description.value(QStringLiteral("pageURL")).toString().split(QLatin1Char('/'));
    for (auto part = parts.crbegin(); part != parts.crend(); ++part)
        if (!part->isEmpty())
            return *part;
    return {};
}

QString PixabayAdapter::redactedAddress(const QString& address)
{
    // The group keeps the separator and name, and the value ends before the next '&' or '#':
    // "?key=abc&q=x" becomes "?key=***&q=x".
    static const QRegularExpression key(QStringLiteral("([?&]key=)[^&#]*"));
    QString redacted = address;
    return redacted.replace(key, QStringLiteral("\\1***"));
}

} // namespace JXV::trovia
