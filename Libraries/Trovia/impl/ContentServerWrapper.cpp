/*
 * Fetches a product list from a content server and keeps it as package records looked up by id.
 * Construction settles the server address and starts a first asynchronous update. Both the
 * asynchronous and the blocking request end in the same reply reader, which checks size and
 * structure, stores each product and then emits one change signal. Addresses inside the list are
 * accepted only when they point to the configured server, so the server address has to be settled
 * before a reply is read.
 */
#include <Trovia/ContentServerWrapper.h>

#include <Content/IHttpAccess.h>

#include <Core/BaseException.h>
#include <Core/XmlNesting.h>

#include <QDomDocument>
#include <QHostAddress>
#include <QTextDocument>

namespace JXV::trovia {

namespace {

constexpr float kRequestTimeoutSeconds = 60.0f;

// An HTML text as plain text; images, style sheets and other resources it names are never loaded.
class ResourceFreeTextDocument : public QTextDocument
{
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// A missing child gives a null element whose text is empty, so callers cannot tell missing from
// empty here; hasProductChild makes that distinction.
QString productText(const QDomElement& parent, const char* name)
{
    return parent.firstChildElement(QLatin1String(name)).text();
}

bool hasProductChild(const QDomElement& parent, const char* name)
{
    return !parent.firstChildElement(QLatin1String(name)).isNull();
}

bool isLoopback(const QUrl& url)
{
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // Parses literal addresses only and looks up no names, so a host name other than localhost
    // gives a null address and counts as not loopback.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Reads a reply into document; why it is no product list, or empty when it is one.
QString parseReply(const QByteArray& body, QDomDocument& document)
{
    // Tested before decoding, so an oversized reply costs neither a decoded copy nor a document
    // tree.
    if (body.size() > ContentServerWrapper::MAX_REPLY_BYTES)
        return QStringLiteral("The content server's reply of %1 bytes is larger than %2 and is not read")
            .arg(body.size())
            .arg(ContentServerWrapper::MAX_REPLY_BYTES);
    // Decoded once, as declared: the parser reads the very text whose nesting and declarations were checked.
    QString text;
    if (const XmlCheck check = decodeOutsideXml(body, text); !check.isReadable())
        return QStringLiteral("The content server's reply is not read: ") + check.problem;
    // Namespace processing is off, so tag names are compared exactly as written in the reply.
    if (!document.setContent(text, false))
        return QStringLiteral("Failed parsing XML");
    const QDomElement data = document.documentElement();
    if (data.isNull() || data.tagName() != QLatin1String("data"))
        return QStringLiteral("Data root node not found");
    // Only the node itself is required: a products node without children is a valid, empty list.
    if (data.firstChildElement(QStringLiteral("products")).isNull())
        return QStringLiteral("Products node not found");
    return {};
}

} // namespace

// The steps depend on their order: the configured address replaces the built-in one, the result is
// validated, and only then does the first update read the address and the version.
ContentServerWrapper::ContentServerWrapper(const std::shared_ptr<FileSystem::IPathFactory>& pathFactory,
                                           const std::shared_ptr<network::IHttpAccess>& serverAccess,
                                           const std::shared_ptr<IApplicationConfiguration>& configuration)
    : m_pathFactory(pathFactory)
    , m_serverAccess(serverAccess)
    , m_serverUrl(QString::fromLatin1(ASSET_PACKAGE_LIBRARY_URL))
{
    if (configuration) {
        m_appVersion = configuration->versionValue(QString::fromLatin1(IApplicationConfiguration::APPLICATION_VERSION));
        if (configuration->hasValue(QString::fromLatin1(SERVER_URL_KEY)))
            m_serverUrl = configuration->value(QString::fromLatin1(SERVER_URL_KEY)).toString().trimmed();
    }
    // Strict mode leaves a malformed address invalid instead of repairing it, so the test below
    // can reject it.
    m_server = QUrl(m_serverUrl, QUrl::StrictMode);
    const QString scheme = m_server.scheme().toLower();
    const bool usable = m_server.isValid() && !m_server.host().isEmpty() &&
                        (scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopback(m_server)));
    // An address configured as empty switches the server off without a warning; only a non-empty
    // unusable one is reported.
    if (!m_serverUrl.isEmpty() && !usable) {
        JXV_WARN("The content server address '" + m_serverUrl.toStdString() +
                 "' is not an https address (http only on a loopback host); no server is used");
        m_serverUrl.clear();
    }
    // With an empty m_server no host can match, so serverPath refuses every address as well.
    if (m_serverUrl.isEmpty())
        m_server = QUrl();
    updateAvailablePackageInfo(true);
}

ContentServerWrapper::~ContentServerWrapper()
{
    // Whatever the request still delivers finds no client.
    m_self.reset();
}

nod::connection ContentServerWrapper::connectAvailablePackagesChanged(const std::function<void()>& slot)
{
    return m_availablePackagesChanged.connect(slot);
}

// Throws for an id that is not in the list. For a known id the returned path can still be the
// empty one that serverPath gives for a refused or missing address.
std::shared_ptr<FileSystem::IPath> ContentServerWrapper::downloadUrl(int id, bool preview) const
{
    const auto found = m_packages.find(id);
    if (found == m_packages.end())
        JXV_THROW(BaseException,
                  "Trying to access info of package #" + std::to_string(id) + " which is not available");
    return preview ? found->second.previewPackageUrl : found->second.installUrl;
}

void ContentServerWrapper::updateAvailablePackageInfo(bool async)
{
    // Returns quietly when the access object is gone or no server is configured; the packages
    // already known stay as they are.
    const auto access = m_serverAccess.lock();
    if (!access || m_serverUrl.isEmpty())
        return;
    // One request at a time: while one is under way, a further call is dropped, including a
    // blocking one.
    if (m_request && FileSystem::IAsyncRequest::isUnderWay(m_request->state()))
        return;

    const std::map<QString, QString> form = {{QStringLiteral("api"), QStringLiteral("school")},
                                             {QStringLiteral("app_version"), m_appVersion.text()},
                                             {QStringLiteral("products"), QStringLiteral("true")}};
    const network::RequestData data(m_serverUrl, kRequestTimeoutSeconds, std::nullopt, QString(), false, {});

    if (async) {
        // The callback captures a weak handle instead of this. The destructor resets m_self, so a
        // reply arriving afterwards fails to lock and is discarded; a null body is ignored too.
        const std::weak_ptr<ContentServerWrapper*> self = m_self;
        auto request = access->createPostRequest(data, form, [self](std::shared_ptr<QByteArray> body) {
            if (const auto client = self.lock(); client && body)
                (*client)->readReply(*body);
        });
        // Stored before it starts, so the under-way test above can already see it when another
        // update is asked for.
        m_request = request;
        if (request)
            request->start();
        return;
    }

    // The blocking branch waits for the response on the calling thread and reads the reply before
    // returning.
    const network::HttpResponse response = access->postRequest(data, form);
    if (response.error != network::NetworkError::NoError || !response.data) {
        JXV_WARN("The content server's package list could not be fetched (network error " +
                 std::to_string(static_cast<int>(response.error)) + ")");
        return;
    }
    readReply(*response.data);
}

void ContentServerWrapper::readReply(const QByteArray& body)
{
    QDomDocument document;
    // Overwritten on each reply, so a good one clears the problem left by an earlier bad one. On a
    // problem the method stops before touching the packages or emitting the signal.
    m_replyProblem = parseReply(body, document);
    if (!m_replyProblem.isEmpty()) {
        JXV_WARN(m_replyProblem.toStdString());
        return;
    }
    const QDomElement products = document.documentElement().firstChildElement(QStringLiteral("products"));
    for (QDomElement product = products.firstChildElement(QStringLiteral("product")); !product.isNull();
         product = product.nextSibling().toElement()) {
        int id = -1;
        // The try block sits inside the loop so that a product that cannot be read costs only
        // itself and the rest are still stored.
        try {
            PackageInfo info;
            id = readProductInfo(product, info);
            // Assignment by id: a later product with the same id replaces the earlier record.
            m_packages[id] = info;
        } catch (...) {
            JXV_WARN("Caught and ignored exception during available-packageInfo-update of package #" +
                     std::to_string(id));
        }
    }
    // Set before the signal, so slots already see the connected state. The signal fires once per
    // accepted reply, not once per product.
    m_connected = true;
    m_availablePackagesChanged();
}

QString ContentServerWrapper::plainText(const QString& html)
{
    if (html.isEmpty())
        return html;
    // Created on first use and then reused for the other texts. Since it is shared state, calls
    // must not overlap.
    if (!m_textDocument)
        m_textDocument = std::make_unique<ResourceFreeTextDocument>();
    m_textDocument->setHtml(html);
    QString text = m_textDocument->toPlainText();
    // Drops the content so that the last product's text is not held until the next call.
    m_textDocument->clear();
    return text;
}

// Gives a path only for an address on the configured server. For anything else it gives an empty
// path rather than null, so a record's address fields hold what the factory made.
std::shared_ptr<FileSystem::IPath> ContentServerWrapper::serverPath(FileSystem::IPathFactory& factory,
                                                                    const QString& text) const
{
    const QString trimmed = text.trimmed();
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Rejects texts containing "$(", embedded user information and foreign hosts; the host
    // comparison ignores case. Plain http passes only if the server is itself a loopback host,
    // while https passes for either kind of server.
    const bool onServer = !trimmed.isEmpty() && !trimmed.contains(QLatin1String("$(")) && url.isValid() &&
                          url.userInfo().isEmpty() && !m_server.host().isEmpty() &&
                          url.host().compare(m_server.host(), Qt::CaseInsensitive) == 0 &&
                          (scheme == QLatin1String("https") ||
                           (scheme == QLatin1String("http") && isLoopback(m_server)));
    if (!onServer) {
        // A missing address is normal and stays silent; a refused one is logged, cut to 200
        // characters to bound the log line.
        if (!trimmed.isEmpty())
            JXV_WARN("The address '" + trimmed.left(200).toStdString() +
                     "' of the content server's list is not on the server and is not used");
        return factory.createPath(QString());
    }
    // Fully encoded, so a space in the address reaches the path as %20.
    return factory.createPath(url.toString(QUrl::FullyEncoded));
}

int ContentServerWrapper::readProductInfo(const QDomElement& product, PackageInfo& info)
{
    const auto factory = m_pathFactory.lock();
    // The factory is held weakly and may be gone; the exception is caught per product in
    // readReply.
    if (!factory)
        JXV_THROW(BaseException, "No path factory to read a product of the content server's list");

    // Text that is not a number converts to 0, here and in the other numeric fields.
    info.id = productText(product, "id").toInt(nullptr, 10);
    info.version = Version(productText(product, "version"));
    // Optional fields are assigned only when their element exists; otherwise the default of
    // PackageInfo stays.
    if (hasProductChild(product, "minJxvVersion"))
        info.minJxvVersion = Version(productText(product, "minJxvVersion"));
    if (hasProductChild(product, "legacyContent"))
        info.legacyContent = productText(product, "legacyContent").toInt(nullptr, 10) != 0;
    info.title = plainText(productText(product, "title"));
    info.shortDescription = plainText(productText(product, "shortDescription"));
    // Kept as sent, markup included, unlike the title and the short description, which are reduced
    // to plain text.
    info.updateDescription = hasProductChild(product, "updateDescription") ? productText(product, "updateDescription") : QString();
    info.publisherName = plainText(productText(product, "publisherName"));
    info.descriptionUrl = serverPath(*factory, productText(product, "descriptionUrl"));
    // Text that is not an ISO date gives an invalid QDate rather than an error.
    info.creationDate = QDate::fromString(productText(product, "creationDate"), Qt::ISODate);
    if (hasProductChild(product, "visibility")) {
        const int visibility = productText(product, "visibility").toInt(nullptr, 10);
        // 0 and 1 are kept and any other number becomes 2, so 7 and -1 both end as 2. Unreadable
        // text converts to 0 first and stays 0.
        info.visibility = visibility == 0 || visibility == 1 ? visibility : 2;
    }
    info.installUrl = serverPath(*factory, productText(product, "installUrl"));
    info.md5hash = productText(product, "md5hash");
    // Read as 64 bits, since a file size can exceed the range of int.
    info.fileSize = productText(product, "fileSize").toLongLong(nullptr, 10);
    info.previewPackageUrl = serverPath(*factory, productText(product, "previewPackageUrl"));
    info.previewChecksum = productText(product, "previewChecksum");
    return info.id;
}

} // namespace JXV::trovia
