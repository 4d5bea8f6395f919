// The authenticators' events: switched on or off, tokens fetched, credentials refused, tokens expired.
#pragma once

#include <Wirely/WirelyExport.h>

#include <Content/NetworkUtils.h>

#include <Core/AbstractEventDesc.h>

#include <QString>

#include <string>

namespace JXV::network {

// The base of the authenticators' events: the id of the authenticator that made the event.
class JXV_WIRELY_EXPORT AbstractRequestAuthenticatorEventDesc : public AbstractEventDesc
{
public:
    // Each concrete event chooses its category; the id is kept so that events gathered from
    // several authenticators can be told apart.
    AbstractRequestAuthenticatorEventDesc(Category category, std::string authenticatorId);

    // The base log message, one blank, then details().
    QString logMsg() const override;
    // The id in single quotes.
    virtual QString details() const;

    // Const and public: an event is fixed once made and can be shared without copying, but it
    // cannot be assigned to.
    const std::string authenticatorId;
};

// An authenticator event that carries the failed reply's error and status.
class JXV_WIRELY_EXPORT AbstractAuthenticatorFailureEventDesc : public AbstractRequestAuthenticatorEventDesc, public ResponseFailureInfo
{
public:
    // Takes no category, so the derived events that inherit this constructor cannot choose their
    // own.
    AbstractAuthenticatorFailureEventDesc(std::string authenticatorId, NetworkError error, HttpStatus status);

    QString details() const override;
};

// Recorded at the end of a switch, after the token fetch that switching on starts.
class JXV_WIRELY_EXPORT AuthenticatorEnabledStateChangedEventDesc : public AbstractRequestAuthenticatorEventDesc
{
public:
    // Returned by type() and also readable without an event at hand. Being inline, it has one
    // definition however many sources include the header.
    inline static const std::string s_type = "AuthenticatorEnabledStateChangedEventDesc";

    AuthenticatorEnabledStateChangedEventDesc(std::string authenticatorId, bool enabled);
    std::string type() const override { return s_type; }

    // The new active state.
    const bool enabled;
};

// Recorded once for each token reply that could be read, whether it came from a password or a
// refresh token.
class JXV_WIRELY_EXPORT AuthenticatorTokenFetchSuccessfulEventDesc : public AbstractRequestAuthenticatorEventDesc
{
public:
    inline static const std::string s_type = "AuthenticatorTokenFetchSuccessfulEventDesc";

    explicit AuthenticatorTokenFetchSuccessfulEventDesc(std::string authenticatorId);
    std::string type() const override { return s_type; }
};

// Status 400 or 401 while no refresh token was held, so the user name, password or client secret
// was refused.
class JXV_WIRELY_EXPORT AuthenticatorInvalidCredentialsEventDesc : public AbstractRequestAuthenticatorEventDesc
{
public:
    inline static const std::string s_type = "AuthenticatorInvalidCredentialsEventDesc";

    explicit AuthenticatorInvalidCredentialsEventDesc(std::string authenticatorId);
    std::string type() const override { return s_type; }
};

// Status 400 or 401 while a refresh token was held; a request with the password follows at once.
class JXV_WIRELY_EXPORT AuthenticatorRefreshTokenExpiredEventDesc : public AbstractRequestAuthenticatorEventDesc
{
public:
    inline static const std::string s_type = "AuthenticatorRefreshTokenExpiredEventDesc";

    explicit AuthenticatorRefreshTokenExpiredEventDesc(std::string authenticatorId);
    std::string type() const override { return s_type; }
};

// Status 408 or 499. The inherited constructor takes the id, the error and the status.
class AuthenticatorTimeoutEventDesc : public AbstractAuthenticatorFailureEventDesc
{
public:
    inline static const std::string s_type = "AuthenticatorTimeoutEventDesc";

    using AbstractAuthenticatorFailureEventDesc::AbstractAuthenticatorFailureEventDesc;
    std::string type() const override { return s_type; }
};

// Status 429; the type already tells the status, so none is carried.
class JXV_WIRELY_EXPORT AuthenticatorTooManyRequestsEventDesc : public AbstractRequestAuthenticatorEventDesc
{
public:
    inline static const std::string s_type = "AuthenticatorTooManyRequestsEventDesc";

    explicit AuthenticatorTooManyRequestsEventDesc(std::string authenticatorId);
    std::string type() const override { return s_type; }
};

// Any status from 500 to 599; the exact one is carried along.
class AuthenticatorServerErrorEventDesc : public AbstractAuthenticatorFailureEventDesc
{
public:
    inline static const std::string s_type = "AuthenticatorServerErrorEventDesc";

    using AbstractAuthenticatorFailureEventDesc::AbstractAuthenticatorFailureEventDesc;
    std::string type() const override { return s_type; }
};

// A status other than 200 that no other event covers, such as 404.
class AuthenticatorUnexpectedErrorEventDesc : public AbstractAuthenticatorFailureEventDesc
{
public:
    inline static const std::string s_type = "AuthenticatorUnexpectedErrorEventDesc";

    using AbstractAuthenticatorFailureEventDesc::AbstractAuthenticatorFailureEventDesc;
    std::string type() const override { return s_type; }
};

// The reply held data that could not be read as a token; the authenticator switches itself off
// right after recording this.
class JXV_WIRELY_EXPORT AuthenticatorJsonErrorEventDesc : public AbstractRequestAuthenticatorEventDesc
{
public:
    inline static const std::string s_type = "AuthenticatorJsonErrorEventDesc";

    explicit AuthenticatorJsonErrorEventDesc(std::string authenticatorId);
    std::string type() const override { return s_type; }
    // Replaces the base details, and so changes the end of the log message too.
    QString details() const override;
};

} // namespace JXV::network
