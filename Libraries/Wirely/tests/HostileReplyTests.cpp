/*
 * Feeds an authenticator scripted HTTP 200 replies with bad or odd bodies and checks the events,
 * token state and timer that follow. Bad bodies must leave it switched off, while odd but
 * acceptable lifetimes must still give a token and a bounded interval.
 */
#include "AuthTestSupport.h"
#include "HostileTokenReplies.h"

#include <QNetworkRequest>

using namespace JXV;
using namespace JXV::network;
using namespace JXV::network::test;

TEST_F(AuthenticatorTest, HostileRepliesTakeTheJsonErrorPath)
{
    for (const auto& [name, reply] : hostileTokenReplies()) {
        SCOPED_TRACE(name);
        authenticator = makeAuthenticator();
        // Drains the events so far, so that the check below sees only those caused by setActive.
        newEvents();
        access->replies = {{200, NetworkError::NoError, reply}};
        authenticator->setActive(true);
        EXPECT_EQ(newEvents(), (std::vector<std::string>{"JsonError", "EnabledStateChanged", "EnabledStateChanged"}));
        EXPECT_FALSE(authenticator->isActive());
        EXPECT_FALSE(authenticator->hasValidToken());
        EXPECT_FALSE(timer->isRunning());
    }
    for (const auto& entry : log.warnings())
        EXPECT_LT(entry.size(), 300u) << "no reply text in the log";
}

TEST_F(AuthenticatorTest, LifetimesConvertAsNumbersDo)
{
    // The interval is the lifetime less a minute, in milliseconds: 3600.9 gives (3600 - 60) * 1000
    // = 3540000. true counts as 1 and ends at 0; false and negatives get 60000. The largest int
    // gives 2147483000, the last whole second that fits an int.
    const std::vector<std::pair<QByteArray, int>> cases = {
        {withLifetime("3600.9"), 3540000},  {withLifetime("true"), 0},         {withLifetime("false"), 60000},
        {withLifetime("-5"), 60000},        {withLifetime("-0.5"), 60000},     {withLifetime("2147483647"), 2147483000},
        {withLifetime("-2147483648"), 60000}, {manyMembers(2000), 0},
    };
    for (const auto& [reply, interval] : cases) {
        SCOPED_TRACE(reply.left(120).toStdString());
        access->replies = {{200, NetworkError::NoError, reply}};
        authenticator->fetchToken();
        EXPECT_TRUE(authenticator->hasValidToken());
        EXPECT_TRUE(timer->isRunning());
        EXPECT_EQ(timer->lastInterval, interval);
        QNetworkRequest request(QUrl("https://api.invalid/v1/things"));
        authenticator->authenticate(request);
    }
}
