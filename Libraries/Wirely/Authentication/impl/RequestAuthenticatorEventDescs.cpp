/*
 * Builds the log text of authenticator events in layers. The common message adds a blank and the
 * details to the general event text; the details start with the quoted authenticator id, and more
 * specific events append their own part after a bar. The constructors fix whether an event counts
 * as a success or a failure.
 */
#include <Wirely/Authentication/RequestAuthenticatorEventDescs.h>

#include <utility>

namespace JXV::network {

// Parameter and member share a name: the member is initialised by moving from the parameter, so
// code added to the body would see the emptied parameter under that name.
AbstractRequestAuthenticatorEventDesc::AbstractRequestAuthenticatorEventDesc(Category category,
                                                                             std::string authenticatorId)
    : AbstractEventDesc(category), authenticatorId(std::move(authenticatorId))
{
}

QString AbstractRequestAuthenticatorEventDesc::logMsg() const
{
    // For a JSON error of DV_AUTH_SERVICE the part after the general text reads 'DV_AUTH_SERVICE'
    // | Invalid response JSON.
    return AbstractEventDesc::logMsg() + QLatin1Char(' ') + details();
}

QString AbstractRequestAuthenticatorEventDesc::details() const
{
    return QLatin1Char('\'') + QString::fromStdString(authenticatorId) + QLatin1Char('\'');
}

AbstractAuthenticatorFailureEventDesc::AbstractAuthenticatorFailureEventDesc(std::string authenticatorId,
                                                                             NetworkError error, HttpStatus status)
    : AbstractRequestAuthenticatorEventDesc(Failure, std::move(authenticatorId)), ResponseFailureInfo{error, status}
{
}

QString AbstractAuthenticatorFailureEventDesc::details() const
{
    // The event is itself a ResponseFailureInfo, filled by the constructor, so it can be passed on
    // directly to have its error and status described.
    return AbstractRequestAuthenticatorEventDesc::details() + QStringLiteral(" | ") + failureString(*this);
}

// Counts as a success for switching off as well as on; the new state is only in the enabled flag.
AuthenticatorEnabledStateChangedEventDesc::AuthenticatorEnabledStateChangedEventDesc(std::string authenticatorId,
                                                                                     bool enabled)
    : AbstractRequestAuthenticatorEventDesc(Success, std::move(authenticatorId)), enabled(enabled)
{
}

AuthenticatorTokenFetchSuccessfulEventDesc::AuthenticatorTokenFetchSuccessfulEventDesc(std::string authenticatorId)
    : AbstractRequestAuthenticatorEventDesc(Success, std::move(authenticatorId))
{
}

AuthenticatorInvalidCredentialsEventDesc::AuthenticatorInvalidCredentialsEventDesc(std::string authenticatorId)
    : AbstractRequestAuthenticatorEventDesc(Failure, std::move(authenticatorId))
{
}

AuthenticatorRefreshTokenExpiredEventDesc::AuthenticatorRefreshTokenExpiredEventDesc(std::string authenticatorId)
    : AbstractRequestAuthenticatorEventDesc(Failure, std::move(authenticatorId))
{
}

AuthenticatorTooManyRequestsEventDesc::AuthenticatorTooManyRequestsEventDesc(std::string authenticatorId)
    : AbstractRequestAuthenticatorEventDesc(Failure, std::move(authenticatorId))
{
}

// Derives from the general event, not from the response failure, so it carries no network error or
// status.
AuthenticatorJsonErrorEventDesc::AuthenticatorJsonErrorEventDesc(std::string authenticatorId)
    : AbstractRequestAuthenticatorEventDesc(Failure, std::move(authenticatorId))
{
}

QString AuthenticatorJsonErrorEventDesc::details() const
{
    return AbstractRequestAuthenticatorEventDesc::details() + QStringLiteral(" | Invalid response JSON");
}

} // namespace JXV::network
