/*
 * Sends form requests to the print shop's web API and reduces every outcome to 1 for success, 0
 * for an abort by the host's handler and -1 for failure. queryServer adds the application version
 * and takes either the background or the blocking path; both end in checkStatus, the one place
 * that fills the caller's reply. Failures on the way are recorded through setLastErrorMessage. The
 * configuration and the HTTP access are held weakly and locked at each use, so the host has to
 * keep them alive.
 */
#include <Dodidure/impl/CPrinteryServer.h>
#include <Dodidure/impl/ReplyValues.h>

#include <Core/BaseException.h>
#include <Core/FileSystem/IAsyncRequest.h>

#include <QJsonObject>
#include <QJsonParseError>

namespace JXV::printery {

namespace {

// Zero and negative values select the default, so no request is built with a timeout below one
// second.
int effectiveTimeout(int seconds) { return seconds > 0 ? seconds : CPrinteryServer::DEFAULT_TIMEOUT_SECONDS; }

} // namespace

CPrinteryServer::CPrinteryServer(const std::shared_ptr<IPrintManager>& printManager,
                                 const std::shared_ptr<network::IHttpAccess>& httpAccess,
                                 const std::shared_ptr<IApplicationConfiguration>& configuration,
                                 int defaultTimeoutSeconds)
    : m_defaultTimeoutSeconds(effectiveTimeout(defaultTimeoutSeconds))
    , m_configuration(configuration)
    , m_httpAccess(httpAccess)
    , m_printManager(printManager)
{
    // The environment is read once, here, while the addresses are looked up on each call. The
    // comparison is exact: any value other than lower-case sandbox, or no configuration at all,
    // leaves m_sandbox at its initial value or false.
    if (configuration)
        m_sandbox = configuration->value(QString::fromLatin1(ENVIRONMENT_KEY)).toString() == QLatin1String("sandbox");
}

QString CPrinteryServer::serverBaseUrl() const
{
    return m_sandbox ? configuredBaseUrl(SANDBOX_URL_KEY, DEFAULT_SANDBOX_URL)
                     : configuredBaseUrl(PRODUCTION_URL_KEY, DEFAULT_PRODUCTION_URL);
}

// A configured value replaces the fallback completely. If it is then refused, the result is empty
// and the built-in address is not tried.
QString CPrinteryServer::configuredBaseUrl(const char* key, const char* fallback) const
{
    QString url = QString::fromLatin1(fallback);
    if (const auto configuration = m_configuration.lock())
        if (configuration->hasValue(QString::fromLatin1(key)))
            url = configuration->value(QString::fromLatin1(key)).toString();
    // Removes all trailing slashes, so that a base ending in two of them comes out the same as one
    // without.
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    if (reply::isHttpsOrLoopbackUrl(url))
        return url;
    JXV_WARN("The print shop address '" + url.toStdString() + "' is refused: only https, or http to this machine");
    return {};
}

QString CPrinteryServer::applicationVersion() const
{
    const auto configuration = m_configuration.lock();
    return configuration ? configuration->versionValue(QString::fromLatin1(IApplicationConfiguration::APPLICATION_VERSION)).text()
                         : QString();
}

// Chains messages with the newest first: after A, reporting B gives B, then "Inner Error: A". Only
// the new text is logged, as the older ones were logged when they were set.
void CPrinteryServer::setLastErrorMessage(const QString& text) const
{
    const QString previous = m_lastError;
    m_lastError = text;
    if (!previous.isEmpty())
        m_lastError += QStringLiteral(".\r\nInner Error: ") + previous;
    JXV_WARN(text.toStdString());
}

// The line break goes between messages only: A and then B give two lines, with no empty line
// before or after.
void CPrinteryServer::appendError(QString& text, const QString& error)
{
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    text += error;
}

// Takes the parts by value because it appends one of its own. The background path needs both a
// handler and a progress text; a call without a text blocks even when a handler is set. The reply
// is written only when the result is 1.
int CPrinteryServer::queryServer(std::vector<network::HttpPart> parts, QJsonDocument& reply, int timeoutSeconds,
                                 const QString& progressText) const
{
    parts.push_back({QStringLiteral("jxvVersion"),
                     network::HttpPart::Content(std::in_place_index<network::HttpPart::TextIndex>, applicationVersion())});
    const network::RequestData request(apiUrl(), static_cast<float>(effectiveTimeout(timeoutSeconds)));
    if (m_asyncRequestHandler && !progressText.isEmpty())
        return runInBackground(parts, request, reply, progressText);
    return runBlocking(parts, request, reply);
}

int CPrinteryServer::runInBackground(const std::vector<network::HttpPart>& parts, const network::RequestData& request,
                                     QJsonDocument& reply, const QString& progressText) const
{
    // Shared with the callback: a request the handler gave up on may still deliver after this returns.
    const auto body = std::make_shared<std::shared_ptr<QByteArray>>();
    // Stays null when the HTTP access is gone, which leads to the same failure as an access that
    // returns no request.
    std::shared_ptr<FileSystem::IAsyncRequest> asyncRequest;
    if (const auto access = m_httpAccess.lock())
        asyncRequest = access->createPostRequest(request, parts, [body](std::shared_ptr<QByteArray> data) { *body = std::move(data); });
    if (!asyncRequest) {
        // The handler is never handed a missing request.
        setLastErrorMessage(QStringLiteral("Background download task returned error: No error string. Request is Null."));
        return -1;
    }
    // The access leaves starting to its caller; the handler only waits.
    asyncRequest->start();
    const int result = m_asyncRequestHandler(asyncRequest, progressText);
    if (result == -1) {
        // A timeout is asked for first, so it is reported as one whatever error code the request
        // carries.
        const auto error = asyncRequest->abortedByTimeout() ? network::NetworkError::TimeoutError
                                                            : static_cast<network::NetworkError>(asyncRequest->errorCode());
        setLastErrorMessage(QStringLiteral("Background download task returned error: ") +
                            network::requestErrorMessage(error, static_cast<network::HttpStatus>(asyncRequest->httpStatus())));
        return -1;
    }
    // An abort is not an error: neither the last error message nor the reply is touched.
    if (result == 0)
        return 0;

    QJsonDocument document;
    // Without a body the document stays empty and checkStatus rejects it for its missing status. A
    // body that cannot be parsed is reported here with the parser's own text.
    if (*body) {
        QJsonParseError parseError{};
        document = QJsonDocument::fromJson(**body, &parseError);
        if (document.isNull() && parseError.error != QJsonParseError::NoError) {
            setLastErrorMessage(QStringLiteral("Parsing result as JSON failed. Details: ") + parseError.errorString());
            return -1;
        }
    }
    return checkStatus(document, reply);
}

int CPrinteryServer::runBlocking(const std::vector<network::HttpPart>& parts, const network::RequestData& request,
                                 QJsonDocument& reply) const
{
    network::HttpResponse response;
    if (const auto access = m_httpAccess.lock())
        response = access->postRequest(request, parts);
    else
        response.error = network::NetworkError::UnknownNetworkError;
    // Transport errors, including the one set above for a missing access, end here before the body
    // is looked at.
    if (response.error != network::NetworkError::NoError) {
        setLastErrorMessage(QStringLiteral("Synchronous API call returned invalid response: ") +
                            network::requestErrorMessage(response.error, response.status));
        return -1;
    }
    // An empty or unparsable body is an empty document: the status check names it.
    return checkStatus(response.data ? QJsonDocument::fromJson(*response.data) : QJsonDocument(), reply);
}

int CPrinteryServer::checkStatus(const QJsonDocument& document, QJsonDocument& reply) const
{
    // A missing status, one that is not a string and a document that is not an object all read as
    // empty text and fail. Letter case does not matter, so SUCCESS passes.
    const QJsonValue status = document.object().value(QStringLiteral("status"));
    const QString statusText = status.isString() ? status.toString() : QString();
    if (statusText.compare(QLatin1String("success"), Qt::CaseInsensitive) != 0) {
        setLastErrorMessage(QStringLiteral("API call failed since it returned status: ") + statusText);
        return -1;
    }
    // Reached only on success, so callers keep their previous document after a failure.
    reply = document;
    return 1;
}

} // namespace JXV::printery
