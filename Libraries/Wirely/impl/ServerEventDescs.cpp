/*
 * Turns server events and failure codes into log text. A details() method calls that of a base
 * class by its qualified name and appends its own part, so the line grows from the quoted address
 * outwards; an unqualified call would recurse into itself. serverFailureString() supplies the
 * failure name for both failureString() methods, whose classes the failure events inherit beside
 * their event base.
 */
#include <Wirely/ServerEventDescs.h>

namespace JXV::network {

QString serverFailureString(ServerFailure failure)
{
    // Without a default label, a compiler that checks enum switches can warn when a new enumerator
    // has no case here.
    switch (failure) {
    case ServerFailure::NoError:
        return QStringLiteral("NoError");
    case ServerFailure::ProtocolNoFreePort:
        return QStringLiteral("ProtocolNoFreePort");
    case ServerFailure::ProtocolListenFailed:
        return QStringLiteral("ProtocolListenFailed");
    case ServerFailure::ContentInvalidPointer:
        return QStringLiteral("ContentInvalidPointer");
    case ServerFailure::ContentNoData:
        return QStringLiteral("ContentNoData");
    case ServerFailure::SecurityUnauthorizedAccess:
        return QStringLiteral("SecurityUnauthorizedAccess");
    case ServerFailure::DebugNoRouteRegistered:
        return QStringLiteral("DebugNoRouteRegistered");
    }
    // Reached when the value matches no case, such as an out-of-range integer cast to
    // ServerFailure.
    return QStringLiteral("InvalidErrorCode");
}

QString ServerFailureInfo::failureString() const
{
    return QStringLiteral("ServerFailure: %1").arg(serverFailureString(failure));
}

QString ServerResponseFailureInfo::failureString() const
{
    // Both values go into one arg() call, which replaces the markers in a single pass, so a '%2'
    // inside the status text would not be taken for a marker.
    return QStringLiteral("HTTP status: %1 | %2").arg(statusString(status), serverFailureString(failure));
}

AbstractServerEventDesc::AbstractServerEventDesc(const std::string& serverName, Category category,
                                                 const std::string& address)
    : AbstractNetworkEventDesc(category, address), serverName(serverName)
{
}

QString AbstractServerEventDesc::details() const
{
    // arg() binds to the literal alone, not to the joined string. An address holding a percent
    // escape such as "%1F" is therefore left as it is.
    return AbstractNetworkEventDesc::details() + QStringLiteral(" | %1").arg(QString::fromStdString(serverName));
}

// The caller chooses the category for server events, whereas the request events fix theirs in the
// constructor.
ServerStartedEventDesc::ServerStartedEventDesc(const std::string& serverName, Category category,
                                               const std::string& address)
    : AbstractServerEventDesc(serverName, category, address)
{
}

QString ServerStartedEventDesc::details() const
{
    return AbstractServerEventDesc::details() + QStringLiteral(" | Server started!");
}

ServerStoppedEventDesc::ServerStoppedEventDesc(const std::string& serverName, Category category,
                                               const std::string& address)
    : AbstractServerEventDesc(serverName, category, address)
{
}

QString ServerStoppedEventDesc::details() const
{
    return AbstractServerEventDesc::details() + QStringLiteral(" | Server stopped!");
}

ResponseSuccessEventDesc::ResponseSuccessEventDesc(const std::string& serverName, Category category,
                                                   const std::string& address, HttpStatus status)
    : AbstractServerEventDesc(serverName, category, address), status(status)
{
}

QString ResponseSuccessEventDesc::details() const
{
    return AbstractServerEventDesc::details() + QStringLiteral(" | HTTP status: %1").arg(statusString(status));
}

ResponseFailureEventDesc::ResponseFailureEventDesc(const std::string& serverName, Category category,
                                                   const std::string& address, ServerFailure failure,
                                                   HttpStatus status)
    : AbstractServerEventDesc(serverName, category, address), ServerResponseFailureInfo(failure, status)
{
}

QString ResponseFailureEventDesc::details() const
{
    // The ServerResponseFailureInfo base supplies this text, so the HTTP status comes before the
    // failure name.
    return AbstractNetworkEventDesc::details() + QStringLiteral(" | ") + failureString();
}

ResponseWrongOriginEventDesc::ResponseWrongOriginEventDesc(const std::string& serverName, Category category,
                                                           const std::string& address, ServerFailure failure,
                                                           HttpStatus status, const std::string& requestedOrigin)
    : ResponseFailureEventDesc(serverName, category, address, failure, status), requestedOrigin(requestedOrigin)
{
}

QString ResponseWrongOriginEventDesc::details() const
{
    // The origin goes last, after the status and failure name. Its quotes keep an empty origin
    // visible as ''.
    return ResponseFailureEventDesc::details() + QStringLiteral(" | requested origin: '") +
           QString::fromStdString(requestedOrigin) + QLatin1Char('\'');
}

ServerControlFailureEventDesc::ServerControlFailureEventDesc(const std::string& serverName, Category category,
                                                             const std::string& address, ServerFailure failure)
    : AbstractServerEventDesc(serverName, category, address), ServerFailureInfo(failure)
{
}

QString ServerControlFailureEventDesc::details() const
{
    return AbstractNetworkEventDesc::details() + QStringLiteral(" | ") + failureString();
}

} // namespace JXV::network
