/*
 * Asks the mail-box service for an account's collections and turns the reply into a link that
 * opens one of them. The constructor builds a single request object and starts it; the same object
 * is started again after a failure until the request count reaches the maximum. Each reply passes
 * through collectionIdOf, and onServerResponse then sets or clears the link and the id together
 * and tells listeners only if the id changed.
 */
#include <Parcelo/ParceloCollectionProvider.h>

#include <Serialization/Json.h>

#include <Wirely/Authentication/IAuthDataProvider.h>
#include <Content/IHttpAccess.h>
#include <Content/NetworkUtils.h>

#include <Core/BaseException.h>

#include <QCryptographicHash>
#include <QUrl>

#include <string_view>

namespace JXV::parcelo {

namespace {

const QString kLinkPattern = QStringLiteral("tolvy://open-parcelo-collection?id=%1");
const std::string kAuthenticator = "DV_AUTH_SERVICE";

// Replies are small: a list of the account's collections.
constexpr std::size_t kMaximumReplyBytes = std::size_t(4) << 20;

// The "ulid" of the reply's last collection; empty for anything else.
QString collectionIdOf(const QByteArray& body)
{
    // Parsing stays inside the try block, so a malformed or oversized reply ends as an empty id
    // instead of an exception in the response callback.
    serialization::Json reply;
    try {
        serialization::JsonLimits limits;
        limits.maxBytes = kMaximumReplyBytes;
        limits.maxDepth = 64;
        reply = serialization::parseJson(std::string_view(body.constData(), static_cast<std::size_t>(body.size())),
                                         limits);
    } catch (const std::exception&) {
        return {};
    }
    // The order of the checks matters: back() may only be called once the reply is known to be a
    // non-empty array.
    if (!reply.is_array() || reply.empty() || !reply.back().is_object())
        return {};
    const auto& last = reply.back();
    const auto ulid = last.find("ulid");
    if (ulid == last.end() || !ulid->is_string())
        return {};
    return QString::fromStdString(ulid->get_ref<const std::string&>());
}

} // namespace

ParceloCollectionProvider::ParceloCollectionProvider(std::shared_ptr<network::IHttpAccess> httpAccess,
                                                     std::shared_ptr<network::IAuthDataProvider> authDataProvider,
                                                     unsigned long maximumRequestCount)
    : m_httpAccess(httpAccess), m_authDataProvider(authDataProvider), m_maximumRequestCount(maximumRequestCount)
{
    // Returning here leaves the request null, which sendServerRequest and the destructor both
    // check for.
    if (!httpAccess || !authDataProvider) {
        JXV_WARN("No HTTP access or account data: the mail-box collection is not asked for.");
        return;
    }
    // The account name is read once, here; repeats start this same request and do not pick up a
    // later change of name.
    network::RequestData request(collectionsAddress(authDataProvider->userName()), REQUEST_TIMEOUT_SECONDS,
                                 kAuthenticator);
    request.headers = {{QStringLiteral("content-type"), QStringLiteral("application/json")}};
    m_request = httpAccess->createRequest(request, [this](std::shared_ptr<QByteArray> body) {
        onServerResponse(std::move(body));
    });
    if (!m_request) {
        JXV_WARN("The mail-box collection request could not be made.");
        return;
    }
    m_requestStateConnection = m_request->connectStateChanged(
        [this](FileSystem::IAsyncRequest::RequestState state) { onRequestStateChanged(state); });
    // Counted before the start, so a failure reported during start() already finds the first
    // attempt included.
    m_requestCount = 1;
    m_request->start();
}

ParceloCollectionProvider::~ParceloCollectionProvider()
{
    // Comes before the cancel, so a state change caused by cancelling cannot reach onNetworkError
    // and start the request again during destruction.
    m_requestStateConnection.disconnect();
    if (m_request)
        m_request->cancel();
}

QString ParceloCollectionProvider::serviceBaseAddress()
{
    const QString configured = qEnvironmentVariable("VELMORA_PARCELO_URL");
    return configured.isEmpty() ? QStringLiteral("https://parcelo.invalid") : configured;
}

QString ParceloCollectionProvider::collectionsAddress(const std::string& userName)
{
    // The hash becomes 32 lowercase hex digits, so whatever characters the name has, the query
    // needs no escaping.
    const QByteArray userKey =
        QCryptographicHash::hash(QByteArray::fromStdString(userName), QCryptographicHash::Md5).toHex();
    return serviceBaseAddress() + QStringLiteral("/api/v2/collections?license_username=") +
           QString::fromLatin1(userKey);
}

nod::connection ParceloCollectionProvider::connectUrlChanged(const std::function<void(const QString&)>& callback) const
{
    return m_urlChanged.connect(callback);
}

// Does not check the maximum itself; that is done in onNetworkError, so a direct call can take the
// count past it.
void ParceloCollectionProvider::sendServerRequest()
{
    if (!m_request)
        return;
    ++m_requestCount;
    m_request->start();
}

void ParceloCollectionProvider::onRequestStateChanged(FileSystem::IAsyncRequest::RequestState state)
{
    if (state == FileSystem::IAsyncRequest::FailedWithError || state == FileSystem::IAsyncRequest::Failed)
        onNetworkError();
}

void ParceloCollectionProvider::onNetworkError()
{
    // With a maximum of 3, the first failure raises the count from 1 to 2 and the second to 3; the
    // third finds 3 < 3 false and gives up, leaving any link as it was.
    if (m_requestCount < m_maximumRequestCount)
        sendServerRequest();
}

void ParceloCollectionProvider::onServerResponse(std::shared_ptr<QByteArray> body)
{
    const QString id = body ? collectionIdOf(*body) : QString();
    // Worked out before the members are overwritten. No id then "A" is a change, "A" then "A" is
    // not, "A" then an unusable reply is, and an unusable reply with no id stored is not.
    const bool changed = id.isEmpty() ? m_collectionId.has_value() : m_collectionId != id;
    if (id.isEmpty()) {
        m_url.reset();
        m_collectionId.reset();
    } else {
        // The id is percent-encoded to fit the query: "a b" gives "id=a%20b".
        m_url = kLinkPattern.arg(QString::fromLatin1(QUrl::toPercentEncoding(id)));
        m_collectionId = id;
    }
    // Sent after both members are set, so a listener that calls url() sees the new state; an empty
    // string means the link is gone.
    if (changed)
        m_urlChanged(m_url.value_or(QString()));
}

} // namespace JXV::parcelo
