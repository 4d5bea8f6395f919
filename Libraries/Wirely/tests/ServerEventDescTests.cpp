/*
 * Fixes the type names, categories and exact texts of the server events, along with the names of
 * the server failures. A table pairs each constructed event with its expected strings, and one
 * loop checks them all through the common base class. Separate tests cover the inheritance between
 * two event types and the fallback for unknown failure codes.
 */
#include <Wirely/ServerEventDescs.h>

#include <gtest/gtest.h>

#include <memory>

using namespace JXV;
using namespace JXV::network;

namespace {

// A single letter is easy to spot between the bars of the texts, and shows which of them carry the
// server's name.
const std::string kName = "S";

// One row of the table: an event held through its base class, and what its virtual functions
// should return.
struct ServerEventCase
{
    std::shared_ptr<const AbstractServerEventDesc> event;
    std::string type;
    IEventDesc::Category category;
    QString details;
};

TEST(ServerEventDescTest, TypesCategoriesAndTexts)
{
    // Three layouts occur. Successes read address, server name, message; wrong origins read
    // address, status, failure, origin; control failures read address, failure. The category is
    // the one passed in, not derived from the status: a consumed response with 404 is still a
    // Success. An empty origin keeps its quotes, so it shows as ''.
    const std::vector<ServerEventCase> cases = {
        {std::make_shared<ServerStartedEventDesc>(kName, IEventDesc::Success, "::1:60100"), "ServerStartedEventDesc",
         IEventDesc::Success, "'::1:60100' | S | Server started!"},
        {std::make_shared<ServerStoppedEventDesc>(kName, IEventDesc::Success, "127.0.0.1"), "ServerStoppedEventDesc",
         IEventDesc::Success, "'127.0.0.1' | S | Server stopped!"},
        {std::make_shared<ResponseSuccessEventDesc>(kName, IEventDesc::Success, "127.0.0.1:60100/ping", HttpStatus::OK),
         "ResponseSuccessEventDesc", IEventDesc::Success, "'127.0.0.1:60100/ping' | S | HTTP status: 200 - OK"},
        {std::make_shared<ResponseConsumedEventDesc>(kName, IEventDesc::Success, "::1:60100/ping",
                                                     HttpStatus::NotFound),
         "ResponseConsumedEventDesc", IEventDesc::Success, "'::1:60100/ping' | S | HTTP status: 404 - NotFound"},
        {std::make_shared<PreflightSuccessEventDesc>(kName, IEventDesc::Success, "::1:60100/ping",
                                                     HttpStatus::NoContent),
         "PreflightSuccessEventDesc", IEventDesc::Success, "'::1:60100/ping' | S | HTTP status: 204 - NoContent"},
        {std::make_shared<ResponseWrongOriginEventDesc>(kName, IEventDesc::Failure, "127.0.0.1:60100/ping",
                                                        ServerFailure::SecurityUnauthorizedAccess,
                                                        HttpStatus::Forbidden, "O"),
         "ResponseWrongOriginEventDesc", IEventDesc::Failure,
         "'127.0.0.1:60100/ping' | HTTP status: 403 - Forbidden | SecurityUnauthorizedAccess | requested origin: 'O'"},
        {std::make_shared<PreflightWrongOriginEventDesc>(kName, IEventDesc::Failure, "127.0.0.1:60100/ping",
                                                         ServerFailure::SecurityUnauthorizedAccess,
                                                         HttpStatus::Forbidden, ""),
         "PreflightWrongOriginEventDesc", IEventDesc::Failure,
         "'127.0.0.1:60100/ping' | HTTP status: 403 - Forbidden | SecurityUnauthorizedAccess | requested origin: ''"},
        {std::make_shared<ServerControlFailureEventDesc>(kName, IEventDesc::Failure, "127.0.0.1",
                                                         ServerFailure::ProtocolNoFreePort),
         "ServerControlFailureEventDesc", IEventDesc::Failure, "'127.0.0.1' | ServerFailure: ProtocolNoFreePort"},
        {std::make_shared<ServerControlFailureEventDesc>(kName, IEventDesc::Failure, "::1:60100",
                                                         ServerFailure::ProtocolListenFailed),
         "ServerControlFailureEventDesc", IEventDesc::Failure, "'::1:60100' | ServerFailure: ProtocolListenFailed"},
    };
    for (const ServerEventCase& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.event->type(), c.type);
        EXPECT_EQ(c.event->category(), c.category);
        EXPECT_EQ(c.event->details(), c.details);
        // Only the end of the log message is fixed, a blank and then the details; whatever
        // precedes them may change.
        EXPECT_TRUE(c.event->logMsg().endsWith(QLatin1Char(' ') + c.details));
        // The name is kept as a field even for the failures, whose texts leave it out.
        EXPECT_EQ(c.event->serverName, kName);
    }
}

TEST(ServerEventDescTest, ConsumedAndPreflightEventsAreAlsoSuccesses)
{
    const std::shared_ptr<const IEventDesc> consumed =
        std::make_shared<ResponseConsumedEventDesc>(kName, IEventDesc::Success, "::1:1/a", HttpStatus::NotFound);
    // The cast succeeds only if the consumed event derives from the success event, so code that
    // handles successes receives it too. The pointer borrows from consumed, and type() still
    // reports the derived name.
    const auto* success = dynamic_cast<const ResponseSuccessEventDesc*>(consumed.get());
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(success->status, HttpStatus::NotFound);
    EXPECT_EQ(consumed->type(), "ResponseConsumedEventDesc");
}

TEST(ServerEventDescTest, FailureNames)
{
    // The numbers are spelled out so that renumbering a failure is caught as well as renaming it.
    // 7 and -1 belong to no failure and show the fallback.
    const std::vector<std::pair<int, QString>> names = {
        {0, "NoError"},
        {101, "ProtocolNoFreePort"},
        {102, "ProtocolListenFailed"},
        {201, "ContentInvalidPointer"},
        {202, "ContentNoData"},
        {301, "SecurityUnauthorizedAccess"},
        {401, "DebugNoRouteRegistered"},
        {7, "InvalidErrorCode"},
        {-1, "InvalidErrorCode"},
    };
    for (const auto& [value, name] : names)
        EXPECT_EQ(serverFailureString(static_cast<ServerFailure>(value)), name) << value;
    // The fallback must also hold inside the composed texts: 5 is no known failure, yet the status
    // beside it is still named.
    EXPECT_EQ(ServerResponseFailureInfo(static_cast<ServerFailure>(5), HttpStatus::Forbidden).failureString(),
              "HTTP status: 403 - Forbidden | InvalidErrorCode");
    EXPECT_EQ(ServerFailureInfo(static_cast<ServerFailure>(5)).failureString(), "ServerFailure: InvalidErrorCode");
}

} // namespace
