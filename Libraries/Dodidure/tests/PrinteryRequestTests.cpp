// The request path: the form every action sends, the environments, the two variants with the host's
// handler, and the exact last error text for each way a request fails.
#include "PrinteryTestSupport.h"

#include <sys/socket.h>

namespace JXV::printery::test {
namespace {

using FileSystem::IAsyncRequest;
using ::testing::ElementsAre;

constexpr const char* kStatusPrefix = "API call failed since it returned status: ";
// The full stop belongs to the message. Chaining adds another, which gives the two dots in the
// expected texts.
constexpr const char* kCancelFailure = "CPrinteryServer::cancelOrder: API call failed for order 7.";

// A reply that fails a request, and the inner error the request reports for it. Plain values: for a
// table of strings GCC 12 takes its own clean-up code for a read of uninitialised memory.
struct FailedReply
{
    const char* name;
    int status;
    const char* body;
    // The slow rows use 4000 against a time-out of 1 second, so the client gives up well before
    // the answer.
    int delayMilliseconds;
    const char* innerError;

    Answer answer() const { return Answer{status, body, delayMilliseconds}; }
};

// A loopback port nobody listens on.
int closedPort()
{
    // The probe server holds a port until the function returns, and the number is read before
    // that. The system may hand the port out again, so it is meant for immediate use.
    StrataTesting::LoopbackServer probe([](httplib::Server&) {});
    return probe.port();
}

TEST_F(PrintShopTest, EveryActionSendsActionFirstAndTheVersionLast)
{
    EXPECT_TRUE(client->cancelOrder(7)) << client->lastErrorMessage().toStdString();
    const auto forms = shop.forms();
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0].path, "/api.php");
    EXPECT_THAT(forms[0].names(), ElementsAre("action", "orderId", "jxvVersion"));
    EXPECT_EQ(forms[0].value("action"), "cancelOrder");
    EXPECT_EQ(forms[0].value("orderId"), "7");
    EXPECT_EQ(forms[0].value("jxvVersion"), "1.0.0");
    EXPECT_TRUE(client->lastErrorMessage().isEmpty());
    EXPECT_EQ(client->apiUrl(), shop.productionUrl() + "/api.php");
}

// The comparison is case-sensitive, and a value other than the exact word, an empty one included,
// means production.
TEST_F(PrintShopTest, OnlyTheExactWordSandboxSelectsTheSandbox)
{
    const struct
    {
        QVariant value;
        bool production;
    } cases[] = {{QStringLiteral("sandbox"), false}, {QStringLiteral("Sandbox"), true}, {QStringLiteral("SANDBOX"), true},
                 {QStringLiteral("production"), true}, {QVariant(), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        configuration->setValue(CPrinteryServer::ENVIRONMENT_KEY, c.value);
        const auto made = makeClient();
        EXPECT_EQ(made->isProductionMode(), c.production);
        EXPECT_EQ(made->serverBaseUrl(), c.production ? shop.productionUrl() : shop.sandboxUrl());
    }
    // The last row left an empty value, which means production, so the sandbox has to be chosen
    // again.
    configuration->setValue(CPrinteryServer::ENVIRONMENT_KEY, QStringLiteral("sandbox"));
    EXPECT_TRUE(makeClient()->cancelOrder(1));
    // Both environments lead to the same fake shop; the folder in the path shows that the sandbox
    // address was used.
    EXPECT_EQ(shop.forms().back().path, "/devPrinteryServer/api.php");

    // Without a configuration: production at the maker's address, and an empty version.
    const CPrinteryServer bare(printManager, access, nullptr, 5);
    EXPECT_TRUE(bare.isProductionMode());
    EXPECT_EQ(bare.serverBaseUrl(), QString::fromLatin1(CPrinteryServer::DEFAULT_PRODUCTION_URL));
    EXPECT_EQ(ApplicationConfiguration().value(CPrinteryServer::SANDBOX_URL_KEY).toString(),
              QString::fromLatin1(CPrinteryServer::DEFAULT_SANDBOX_URL));
}

TEST_F(PrintShopTest, AnAddressOtherThanHttpsOrThisMachineIsRefused)
{
    const struct
    {
        const char* url;
        bool accepted;
    } cases[] = {{"https://print.example.org", true},   {"https://print.example.org/", true},
                 {"http://127.0.0.1:8080", true},       {"http://localhost", true},
                 {"http://[::1]:81/base", true},        {"http://print.example.org", false},
                 {"ftp://print.example.org", false},    {"file:///tmp/shop", false},
                 {"not a url", false},                  {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        configuration->setValue(CPrinteryServer::PRODUCTION_URL_KEY, QString::fromLatin1(c.url));
        const QString base = makeClient()->serverBaseUrl();
        // The base may be shorter than the setting, for example by the trailing slash, hence the
        // prefix test. An empty base has to be ruled out separately, since every text starts with
        // the empty one.
        if (c.accepted)
            EXPECT_TRUE(QString::fromLatin1(c.url).startsWith(base) && !base.isEmpty()) << base.toStdString();
        else
            EXPECT_TRUE(base.isEmpty()) << base.toStdString();
    }
    // Nothing is sent anywhere else: the request fails on this machine.
    configuration->setValue(CPrinteryServer::PRODUCTION_URL_KEY, QStringLiteral("http://print.example.org"));
    EXPECT_FALSE(makeClient()->cancelOrder(7));
}

TEST_F(PrintShopTest, TransportFailuresLeaveTheirExactTexts)
{
    // The request records its own text first, then cancelOrder puts kCancelFailure in front of it.
    // The result begins with "for order 7.." after the action's name, followed by the line break,
    // the label and the request's text.
    const std::string cancelChain = std::string(kCancelFailure) + ".\r\nInner Error: ";
    // The HTTP status counts before the body: the 503 row says success in its body and still
    // fails. A request that timed out has no HTTP status to report. On this blocking path a body
    // that is not JSON is reported like a missing status, with nothing after the prefix.
    const FailedReply cases[] = {
        {"503", 503, R"({"status":"success"})", 0,
         "Synchronous API call returned invalid response: ServiceUnavailableError; HTTP Status: 503 - ServiceUnavailable"},
        {"404", 404, "", 0, "Synchronous API call returned invalid response: ContentNotFoundError; HTTP Status: 404 - NotFound"},
        // The blocking access reports its own time-out as a cancelled operation.
        {"slower than the time-out", 200, R"({"status":"success"})", 4000,
         "Synchronous API call returned invalid response: OperationCanceledError"},
        {"not JSON", 200, "<html>maintenance</html>", 0, kStatusPrefix},
        {"no status", 200, R"({"orderId":"5"})", 0, kStatusPrefix},
        {"status not a string", 200, R"({"status":true})", 0, kStatusPrefix},
        {"failure status", 200, R"({"status":"error"})", 0, "API call failed since it returned status: error"},
        {"an array", 200, R"(["success"])", 0, kStatusPrefix},
    };
    // One client serves all the rows, so a call has to start with an empty error text; otherwise
    // the exact comparison would meet a chain that grows from row to row.
    const auto timed = makeClient(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shop.setAnswer("cancelOrder", c.answer());
        EXPECT_FALSE(timed->cancelOrder(7));
        EXPECT_EQ(timed->lastErrorMessage().toStdString(), cancelChain + c.innerError);
    }

    // The status is compared without regard to case, and a successful call leaves no error behind
    // from the failures before it.
    shop.setReply("cancelOrder", R"({"status":"SUCCESS"})");
    EXPECT_TRUE(timed->cancelOrder(7));
    EXPECT_TRUE(timed->lastErrorMessage().isEmpty());

    configuration->setValue(CPrinteryServer::PRODUCTION_URL_KEY, QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
    const auto refused = makeClient(2);
    EXPECT_FALSE(refused->cancelOrder(7));
    EXPECT_EQ(refused->lastErrorMessage().toStdString(),
              cancelChain + "Synchronous API call returned invalid response: ConnectionRefusedError");
}

TEST_F(PrintShopTest, TheWarningsCarryTheSourcePrefixAndOnlyTheNewMessage)
{
    shop.setReply("cancelOrder", R"({"status":"error"})");
    log.clear();
    EXPECT_FALSE(client->cancelOrder(7));
    const auto warnings = log.warnings();
    // One failure records two messages, the request's first and cancelOrder's second.
    // lastErrorMessage() chains them, while the log gets them singly, so the second warning must
    // not repeat the first.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_THAT(warnings[0], ::testing::StartsWith("Libraries/Dodidure/impl/CPrinteryServer.cpp("));
    EXPECT_THAT(warnings[0], ::testing::EndsWith("): [setLastErrorMessage] API call failed since it returned status: error"));
    EXPECT_THAT(warnings[1], ::testing::EndsWith(std::string("] ") + kCancelFailure));
    EXPECT_EQ(warnings[1].find("Inner Error"), std::string::npos);
}

// With a handler set, createOrder uploads through a background request. The base class has made
// client, and waiting exists before the constructor's body runs, so handler() can point to it.
class BackgroundRequestTest : public PrintShopTest
{
protected:
    BackgroundRequestTest() { client->setAsyncRequestHandler(waiting.handler()); }

    // The time-out belongs to this upload and is separate from the 5 seconds the client was made
    // with. The description keeps its defaults, as these tests look at the outcome and the error
    // text.
    IPrinteryServer::CreateOrderResult upload(int timeoutSeconds = 5)
    {
        return client->createOrder(OrderDescription(printManager), QByteArray("%PDF-1.4 tiny"), timeoutSeconds);
    }

    WaitingHandler waiting;
};

TEST_F(BackgroundRequestTest, OnlyAnActionWithAProgressTextGoesThroughTheHandler)
{
    shop.setReply("createOrder", R"({"status":"success","orderId":"31"})");
    shop.setReply("orderStatus", R"({"status":"success","orderStatus":"10"})");
    EXPECT_EQ(upload(), IPrinteryServer::CreateOrderResult(1, 31));
    // The upload went through the handler, already started; the status question went the blocking way.
    ASSERT_EQ(waiting.texts.size(), 1u);
    EXPECT_EQ(waiting.texts[0].toStdString(),
              "Your workbook is currently being uploaded to our server. This may take a few seconds...");
    // A tiny upload may already be over when the handler is called, so a request under way and an
    // ended one are both right.
    EXPECT_TRUE(IAsyncRequest::isUnderWay(waiting.statesOnEntry[0]) || IAsyncRequest::hasEnded(waiting.statesOnEntry[0]));
    EXPECT_THAT(shop.actions(), ElementsAre("createOrder", "orderStatus"));
}

// The handler looks up result when it is called, so assigning it here takes effect although the
// handler was registered in the constructor. It waits for the request to end before answering, so
// even the aborted upload has reached the shop and appears in its actions.
TEST_F(BackgroundRequestTest, TheHandlersAnswerDecides)
{
    shop.setReply("createOrder", R"({"status":"success","orderId":"31"})");
    shop.setReply("orderStatus", R"({"status":"success","orderStatus":"10"})");

    // Aborted: nothing recorded, no reply read, no status asked.
    waiting.result = [](const IAsyncRequest&) { return 0; };
    EXPECT_EQ(upload(), IPrinteryServer::CreateOrderResult(0, -1));
    EXPECT_TRUE(client->lastErrorMessage().isEmpty());
    EXPECT_THAT(shop.actions(), ElementsAre("createOrder"));

    // Failed, whatever the request did: the request's own error and status.
    waiting.result = [](const IAsyncRequest&) { return -1; };
    // The shop answered with 200, so the inner error says NoError and 200 - OK: the failure comes
    // from the handler's answer alone.
    EXPECT_EQ(upload(), IPrinteryServer::CreateOrderResult(-1, -1));
    EXPECT_EQ(client->lastErrorMessage().toStdString(),
              "CPrinteryServer::createOrder: API call failed..\r\nInner Error: Background download task returned error: NoError; HTTP Status: 200 - OK");

    // Any other value: the reply is read.
    waiting.result = [](const IAsyncRequest&) { return 5; };
    EXPECT_EQ(upload(), IPrinteryServer::CreateOrderResult(1, 31));
}

TEST_F(BackgroundRequestTest, FailedUploadsLeaveTheirTexts)
{
    const std::string chain = "CPrinteryServer::createOrder: API call failed..\r\nInner Error: ";
    // For the first two rows the default handler answers -1, as the request did not finish, and
    // the request's error is reported. For the others it answers 1 and the reply is parsed. Unlike
    // on the blocking path, a body that is not JSON has its own text here, and an empty body gets
    // the same one.
    const FailedReply cases[] = {
        {"503", 503, "{}", 0, "Background download task returned error: ServiceUnavailableError; HTTP Status: 503 - ServiceUnavailable"},
        {"slower than the time-out", 200, "{}", 4000, "Background download task returned error: The network request has timed out."},
        {"not JSON", 200, "<html>", 0, "Parsing result as JSON failed. Details: illegal value"},
        {"empty body", 200, "", 0, "Parsing result as JSON failed. Details: illegal value"},
        {"no status", 200, "{}", 0, kStatusPrefix},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shop.setAnswer("createOrder", c.answer());
        EXPECT_EQ(upload(1), IPrinteryServer::CreateOrderResult(-1, -1));
        EXPECT_EQ(client->lastErrorMessage().toStdString(), chain + c.innerError);
    }
}

TEST_F(PrintShopTest, TimeOutsOfZeroOrLessMeanTenSeconds)
{
    EXPECT_EQ(makeClient(0)->defaultTimeoutSeconds(), 10);
    EXPECT_EQ(makeClient(-1)->defaultTimeoutSeconds(), 10);
    EXPECT_EQ(makeClient(-30)->defaultTimeoutSeconds(), 10);
    EXPECT_EQ(makeClient(30)->defaultTimeoutSeconds(), 30);
}

// "second" goes in front of "first" with a full stop, a line break and the label between them,
// then "third" goes in front of that. The oldest message has nothing to chain to and gets no extra
// full stop.
TEST(PrinteryErrorText, InnerErrorsChainNewestFirstAndAppendedErrorsTakeOneLineEach)
{
    LogCapture log;
    const CPrinteryServer client(nullptr, nullptr, nullptr, 5);
    client.setLastErrorMessage(QStringLiteral("first"));
    client.setLastErrorMessage(QStringLiteral("second"));
    client.setLastErrorMessage(QStringLiteral("third"));
    EXPECT_EQ(client.lastErrorMessage().toStdString(), "third.\r\nInner Error: second.\r\nInner Error: first");

    QString collected;
    CPrinteryServer::appendError(collected, QStringLiteral("a"));
    CPrinteryServer::appendError(collected, QStringLiteral("b"));
    // An empty error still takes a line. The line break goes in front of an addition once
    // something has been collected, so "a\nb" becomes "a\nb\n", while the first "a" got none.
    CPrinteryServer::appendError(collected, QString());
    EXPECT_EQ(collected.toStdString(), "a\nb\n");
}

TEST(PrinteryErrorText, WithoutAnHttpAccessEveryVariantFailsCleanly)
{
    LogCapture log;
    CPrinteryServer client(nullptr, nullptr, nullptr, 5);
    EXPECT_FALSE(client.cancelOrder(3));
    EXPECT_EQ(client.lastErrorMessage().toStdString(),
              "CPrinteryServer::cancelOrder: API call failed for order 3..\r\nInner Error: Synchronous API call returned "
              "invalid response: UnknownNetworkError");
    int calls = 0;
    client.setAsyncRequestHandler([&calls](std::shared_ptr<IAsyncRequest>, const QString&) { return ++calls; });
    EXPECT_EQ(client.createOrder(OrderDescription(nullptr), QByteArray("pdf"), 5), IPrinteryServer::CreateOrderResult(-1, -1));
    // Without an access there is no request to hand over, so the handler is not asked. The upload
    // still fails in the usual way, with a fixed text in place of the request's own error.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(client.lastErrorMessage().toStdString(),
              "CPrinteryServer::createOrder: API call failed..\r\nInner Error: Background download task returned error: No "
              "error string. Request is Null.");
}

} // namespace
} // namespace JXV::printery::test
