#include <Wirely/Authentication/RequestAuthenticatorEventDescs.h>
#include <Wirely/NetworkEventDescs.h>

#include <gtest/gtest.h>

#include <memory>

using namespace JXV;
using namespace JXV::network;

namespace {

const std::string kId = "DV_AUTH_SERVICE";

struct EventCase
{
    std::shared_ptr<const AbstractEventDesc> event;
    std::string type;
    IEventDesc::Category category;
    QString details;
};

QString detailsOf(const IEventDesc& event)
{
    if (const auto* network = dynamic_cast<const AbstractNetworkEventDesc*>(&event))
        return network->details();
    return dynamic_cast<const AbstractRequestAuthenticatorEventDesc&>(event).details();
}

std::vector<EventCase> everyEvent()
{
    const QString quoted = "'DV_AUTH_SERVICE'";
    const std::string url = "https://api.invalid/v1/things";
    return {
        {std::make_shared<RequestSuccessEventDesc>(url, HttpStatus::OK), "RequestSuccessEventDesc", IEventDesc::Success,
         "'https://api.invalid/v1/things' | HTTP status: 200 - OK"},
        {std::make_shared<RequestFailureEventDesc>(url, NetworkError::ContentNotFoundError, HttpStatus::NotFound),
         "RequestFailureEventDesc", IEventDesc::Failure,
         "'https://api.invalid/v1/things' | HTTP status: 404 - NotFound | ContentNotFoundError"},
        {std::make_shared<RequestFailureEventDesc>(url, NetworkError::TimeoutError, HttpStatus{0}),
         "RequestFailureEventDesc", IEventDesc::Failure,
         "'https://api.invalid/v1/things' | HTTP status: NoStatus | TimeoutError"},
        {std::make_shared<RequestWrongChecksumEventDesc>(url), "RequestWrongChecksumEventDesc", IEventDesc::Failure,
         "'https://api.invalid/v1/things'"},
        {std::make_shared<AuthenticatorEnabledStateChangedEventDesc>(kId, true),
         "AuthenticatorEnabledStateChangedEventDesc", IEventDesc::Success, quoted},
        {std::make_shared<AuthenticatorEnabledStateChangedEventDesc>(kId, false),
         "AuthenticatorEnabledStateChangedEventDesc", IEventDesc::Success, quoted},
        {std::make_shared<AuthenticatorTokenFetchSuccessfulEventDesc>(kId), "AuthenticatorTokenFetchSuccessfulEventDesc",
         IEventDesc::Success, quoted},
        {std::make_shared<AuthenticatorInvalidCredentialsEventDesc>(kId), "AuthenticatorInvalidCredentialsEventDesc",
         IEventDesc::Failure, quoted},
        {std::make_shared<AuthenticatorRefreshTokenExpiredEventDesc>(kId), "AuthenticatorRefreshTokenExpiredEventDesc",
         IEventDesc::Failure, quoted},
        {std::make_shared<AuthenticatorTimeoutEventDesc>(kId, NetworkError::NoError, HttpStatus::RequestTimeout),
         "AuthenticatorTimeoutEventDesc", IEventDesc::Failure,
         quoted + " | HTTP status: 408 - RequestTimeout | NoError"},
        {std::make_shared<AuthenticatorTooManyRequestsEventDesc>(kId), "AuthenticatorTooManyRequestsEventDesc",
         IEventDesc::Failure, quoted},
        {std::make_shared<AuthenticatorServerErrorEventDesc>(kId, NetworkError::ServiceUnavailableError,
                                                             HttpStatus::ServiceUnavailable),
         "AuthenticatorServerErrorEventDesc", IEventDesc::Failure,
         quoted + " | HTTP status: 503 - ServiceUnavailable | ServiceUnavailableError"},
        {std::make_shared<AuthenticatorUnexpectedErrorEventDesc>(kId, NetworkError::OperationCanceledError, HttpStatus{0}),
         "AuthenticatorUnexpectedErrorEventDesc", IEventDesc::Failure,
         quoted + " | HTTP status: NoStatus | OperationCanceledError"},
        {std::make_shared<AuthenticatorJsonErrorEventDesc>(kId), "AuthenticatorJsonErrorEventDesc", IEventDesc::Failure,
         quoted + " | Invalid response JSON"},
    };
}

} // namespace

TEST(NetworkEvents, TypeCategoryDetailsAndLogMessageOfEveryEvent)
{
    for (const auto& [event, type, category, details] : everyEvent()) {
        SCOPED_TRACE(type);
        EXPECT_EQ(event->type(), type);
        EXPECT_EQ(event->category(), category);
        EXPECT_EQ(detailsOf(*event), details);
        EXPECT_EQ(event->logMsg(), event->AbstractEventDesc::logMsg() + " " + details);
    }
}

TEST(NetworkEvents, TypeNamesAreTheClassNames)
{
    EXPECT_EQ(RequestSuccessEventDesc::s_type, "RequestSuccessEventDesc");
    EXPECT_EQ(AuthenticatorTooManyRequestsEventDesc::s_type, "AuthenticatorTooManyRequestsEventDesc");
    EXPECT_EQ(AuthenticatorUnexpectedErrorEventDesc::s_type, "AuthenticatorUnexpectedErrorEventDesc");
}

TEST(NetworkEvents, FailureEventsExposeTheirErrorAndStatusAsResponseFailureInfo)
{
    const std::shared_ptr<const IEventDesc> event =
        std::make_shared<AuthenticatorTimeoutEventDesc>(kId, NetworkError::TimeoutError, HttpStatus::ClientClosedRequest);
    const auto* failure = dynamic_cast<const ResponseFailureInfo*>(event.get());
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->error, NetworkError::TimeoutError);
    EXPECT_EQ(failure->status, HttpStatus::ClientClosedRequest);
    EXPECT_EQ(dynamic_cast<const AbstractRequestAuthenticatorEventDesc&>(*event).authenticatorId, kId);
}

TEST(NetworkEvents, AddressesKeepUtf8AndLoseTheirUserInformation)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"https://bücher.invalid/straße?q=größe", "https://bücher.invalid/straße?q=größe"},
        {"https://user:pa55@host.invalid:8443/path", "https://host.invalid:8443/path"},
        {"https://user@host.invalid", "https://host.invalid"},
        {"https://a:b@c@host.invalid/x@y", "https://host.invalid/x@y"},
        {"https://host.invalid/mail@example", "https://host.invalid/mail@example"},
        {"127.0.0.1:8080", "127.0.0.1:8080"},
        {"", ""},
    };
    for (const auto& [address, shown] : cases) {
        const RequestWrongChecksumEventDesc event(address);
        EXPECT_EQ(event.address, shown) << address;
        EXPECT_EQ(event.details(), QString::fromUtf8(("'" + shown + "'").c_str()));
    }
}

TEST(NetworkEvents, LogMessageOfAnAuthenticatorEventEndsWithTheQuotedId)
{
    const AuthenticatorInvalidCredentialsEventDesc event(kId);
    EXPECT_TRUE(event.logMsg().endsWith(" 'DV_AUTH_SERVICE'"));
    EXPECT_TRUE(event.logMsg().startsWith(event.AbstractEventDesc::logMsg()));
}
