// The network's request and reply records and the names of network errors and HTTP statuses.
#pragma once

// The request record, the reply record and the names of network errors and HTTP statuses. The name
// functions are inline: every library that includes this header compiles its own copy and needs no
// link to Wirely for them.

#include <Core/BaseException.h>

#include <QByteArray>
#include <QNetworkReply>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace JXV::network {

// Qt 5's reply errors, by the same names and numbers.
#define JXV_NETWORK_QT_ERRORS(X)               \
    X(NoError, 0)                              \
    X(ConnectionRefusedError, 1)               \
    X(RemoteHostClosedError, 2)                \
    X(HostNotFoundError, 3)                    \
    X(TimeoutError, 4)                         \
    X(OperationCanceledError, 5)               \
    X(SslHandshakeFailedError, 6)              \
    X(TemporaryNetworkFailureError, 7)         \
    X(NetworkSessionFailedError, 8)            \
    X(BackgroundRequestNotAllowedError, 9)     \
    X(TooManyRedirectsError, 10)               \
    X(InsecureRedirectError, 11)               \
    X(UnknownNetworkError, 99)                 \
    X(ProxyConnectionRefusedError, 101)        \
    X(ProxyConnectionClosedError, 102)         \
    X(ProxyNotFoundError, 103)                 \
    X(ProxyTimeoutError, 104)                  \
    X(ProxyAuthenticationRequiredError, 105)   \
    X(UnknownProxyError, 199)                  \
    X(ContentAccessDenied, 201)                \
    X(ContentOperationNotPermittedError, 202)  \
    X(ContentNotFoundError, 203)               \
    X(AuthenticationRequiredError, 204)        \
    X(ContentReSendError, 205)                 \
    X(ContentConflictError, 206)               \
    X(ContentGoneError, 207)                   \
    X(UnknownContentError, 299)                \
    X(ProtocolUnknownError, 301)               \
    X(ProtocolInvalidOperationError, 302)      \
    X(ProtocolFailure, 399)                    \
    X(InternalServerError, 401)                \
    X(OperationNotImplementedError, 402)       \
    X(ServiceUnavailableError, 403)            \
    X(UnknownServerError, 499)

#define JXV_NETWORK_HTTP_STATUSES(X)                                    \
    X(Continue, 100)                                                    \
    X(SwitchingProtocols, 101)                                          \
    X(Processing, 102)                                                  \
    X(EarlyHints, 103)                                                  \
    X(OK, 200)                                                          \
    X(Created, 201)                                                     \
    X(Accepted, 202)                                                    \
    X(NonAuthoritativeInformation, 203)                                 \
    X(NoContent, 204)                                                   \
    X(ResetContent, 205)                                                \
    X(PartialContent, 206)                                              \
    X(MultiStatus, 207)                                                 \
    X(AlreadyReported, 208)                                             \
    X(IMUsed, 226)                                                      \
    X(MultipleChoices, 300)                                             \
    X(MovedPermanently, 301)                                            \
    X(Found_MovedTemporarily, 302)                                      \
    X(SeeOther, 303)                                                    \
    X(NotModified, 304)                                                 \
    X(UseProxy, 305)                                                    \
    X(TemporaryRedirect, 307)                                           \
    X(PermanentRedirect, 308)                                           \
    X(BadRequest, 400)                                                  \
    X(Unauthorized, 401)                                                \
    X(PaymentRequired, 402)                                             \
    X(Forbidden, 403)                                                   \
    X(NotFound, 404)                                                    \
    X(MethodNotAllowed, 405)                                            \
    X(NotAcceptable, 406)                                               \
    X(ProxyAuthenticationRequired, 407)                                 \
    X(RequestTimeout, 408)                                              \
    X(Conflict, 409)                                                    \
    X(Gone, 410)                                                        \
    X(LengthRequired, 411)                                              \
    X(PreconditionFailed, 412)                                          \
    X(PayloadTooLarge, 413)                                             \
    X(URITooLong, 414)                                                  \
    X(UnsupportedMediaType, 415)                                        \
    X(RangeNotSatisfiable, 416)                                         \
    X(ExpectationFailed, 417)                                           \
    X(IAmATeapot, 418)                                                  \
    X(PolicyNotFulfilled, 420)                                          \
    X(MisdirectedRequest, 421)                                          \
    X(UnprocessableEntity, 422)                                         \
    X(Locked, 423)                                                      \
    X(FailedDependency, 424)                                            \
    X(TooEarly, 425)                                                    \
    X(UpgradeRequired, 426)                                             \
    X(PreconditionRequired, 428)                                        \
    X(TooManyRequests, 429)                                             \
    X(RequestHeaderFieldsTooLarge, 431)                                 \
    X(NoResponse, 444)                                                  \
    X(TheRequestShouldBeRetriedAfterDoingTheAppropriateAction, 449)     \
    X(UnavailableForLegalReasons, 451)                                  \
    X(ClientClosedRequest, 499)                                         \
    X(InternalServerError, 500)                                         \
    X(NotImplemented, 501)                                              \
    X(BadGateway, 502)                                                  \
    X(ServiceUnavailable, 503)                                          \
    X(GatewayTimeout, 504)                                              \
    X(HTTPVersionNotSupported, 505)                                     \
    X(VariantAlsoNegotiates, 506)                                       \
    X(InsufficientStorage, 507)                                         \
    X(LoopDetected, 508)                                                \
    X(BandwidthLimitExceeded, 509)                                      \
    X(NotExtended, 510)                                                 \
    X(NetworkAuthenticationRequired, 511)

#define JXV_NETWORK_ENUMERATOR(name, value) name = value,

enum class NetworkError : std::int32_t {
    JXV_NETWORK_QT_ERRORS(JXV_NETWORK_ENUMERATOR)
    // The reply body did not have the expected MD5 digest.
    ChecksumCheckFailed = -1,
    // Qt reported a code the mapping does not know.
    InvalidErrorCode = -99,
};

// The HTTP status code itself; 0 when the reply carried none.
enum class HttpStatus : std::uint64_t { JXV_NETWORK_HTTP_STATUSES(JXV_NETWORK_ENUMERATOR) };

#undef JXV_NETWORK_ENUMERATOR

// One request to a service.
struct RequestData
{
    RequestData(QString url, std::optional<float> timeoutInSeconds = std::nullopt,
                std::optional<std::string> authenticatorId = std::nullopt, QString expectedMd5 = {},
                bool followRedirects = false, std::map<QString, QString> headers = {})
        : url(std::move(url))
        , timeoutInSeconds(timeoutInSeconds)
        , followRedirects(followRedirects)
        , headers(std::move(headers))
        , expectedMd5(std::move(expectedMd5))
        , authenticatorId(std::move(authenticatorId))
    {
    }

    QString url;
    // Absent means the service's default of 5 seconds.
    std::optional<float> timeoutInSeconds;
    bool followRedirects;
    // Set on the request after the authenticator has run.
    std::map<QString, QString> headers;
    // Hexadecimal, either case; empty means no check.
    QString expectedMd5;
    // Absent: the request goes out unsigned.
    std::optional<std::string> authenticatorId;
    // Cleared by callers that want only a log line, not a history entry, for this request.
    bool recordInEventHistory = true;
};

struct HttpResponse
{
    // Null when the network client reported that the call failed.
    std::shared_ptr<QByteArray> data;
    NetworkError error = NetworkError::NoError;
    HttpStatus status = HttpStatus{0};
    std::map<QString, QString> headers;
};

struct ResponseFailureInfo
{
    NetworkError error = NetworkError::NoError;
    HttpStatus status = HttpStatus{0};
};

// One part of a multipart/form-data body.
struct HttpPart
{
    struct Blob
    {
        std::shared_ptr<QByteArray> data;
        // The name under which the bytes are announced.
        QString fileName;
    };
    // Index 0 a text value, index 1 the path of a file to stream, index 2 bytes in memory.
    using Content = std::variant<QString, QString, Blob>;
    static constexpr std::size_t TextIndex = 0;
    static constexpr std::size_t FileIndex = 1;
    static constexpr std::size_t BlobIndex = 2;

    QString name;
    Content content;
};

inline NetworkError qtNetworkErrorToNetworkError(QNetworkReply::NetworkError error)
{
    switch (static_cast<int>(error)) {
#define JXV_NETWORK_MAP_CASE(name, value) \
    case value:                           \
        return NetworkError::name;
        JXV_NETWORK_QT_ERRORS(JXV_NETWORK_MAP_CASE)
#undef JXV_NETWORK_MAP_CASE
    default:
        // The mapping belongs to the access service; its warnings carry that source.
        warnAt("Libraries/Wirely/impl/HttpAccess.cpp", std::to_string(__LINE__), __func__,
               "Unhandled qt network error code: " + std::to_string(static_cast<int>(error)));
        return NetworkError::InvalidErrorCode;
    }
}

inline QString errorString(NetworkError error)
{
    switch (error) {
#define JXV_NETWORK_NAME_CASE(name, value) \
    case NetworkError::name:               \
        return QStringLiteral(#name);
        JXV_NETWORK_QT_ERRORS(JXV_NETWORK_NAME_CASE)
#undef JXV_NETWORK_NAME_CASE
    case NetworkError::ChecksumCheckFailed:
        return QStringLiteral("ChecksumCheckFailed");
    case NetworkError::InvalidErrorCode:
        break;
    }
    JXV_WARN("Invalid error code:" + std::to_string(static_cast<std::int32_t>(error)));
    return QStringLiteral("InvalidErrorCode");
}

namespace detail {
inline QString statusName(HttpStatus status)
{
    switch (status) {
#define JXV_NETWORK_NAME_CASE(name, value) \
    case HttpStatus::name:                 \
        return QStringLiteral(#name);
        JXV_NETWORK_HTTP_STATUSES(JXV_NETWORK_NAME_CASE)
#undef JXV_NETWORK_NAME_CASE
    }
    return QStringLiteral("InvalidStatus");
}
} // namespace detail

// "NoStatus" for 0, else the number and the name: "404 - NotFound".
inline QString statusString(HttpStatus status)
{
    if (status == HttpStatus{0})
        return QStringLiteral("NoStatus");
    return QStringLiteral("%1 - ").arg(static_cast<qulonglong>(status)) + detail::statusName(status);
}

inline QString httpStatusString(HttpStatus status) { return statusString(status); }

// The text of a failed request: a time-out says so alone; any other error is named, followed by the
// HTTP status when the reply carried one ("ContentNotFoundError; HTTP Status: 404 - NotFound").
inline QString requestErrorMessage(NetworkError error, HttpStatus status)
{
    if (error == NetworkError::TimeoutError)
        return QStringLiteral("The network request has timed out.");
    QString message = errorString(error);
    if (status != HttpStatus{0})
        message += QStringLiteral("; HTTP Status: %1").arg(httpStatusString(status));
    return message;
}

inline QString failureString(const ResponseFailureInfo& failure)
{
    return QStringLiteral("HTTP status: %1 | %2").arg(statusString(failure.status), errorString(failure.error));
}

} // namespace JXV::network

#undef JXV_NETWORK_QT_ERRORS
#undef JXV_NETWORK_HTTP_STATUSES
