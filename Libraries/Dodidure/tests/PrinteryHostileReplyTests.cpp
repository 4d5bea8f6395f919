// Replies a broken or hostile service could send, per action: each gives the action's failure text or a
// clear one, never a crash or a hang, and the work stays bounded.
#include "PrinteryTestSupport.h"

#include <Core/testing/CpuTime.h>

namespace JXV::printery::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Swaps the whole binding list and leaves the rest of the valid reply alone, so a failure can come
// only from the bindings given.
std::string withBindings(nlohmann::json bindings)
{
    nlohmann::json reply = featuresJson();
    reply["supportedBindingTypes"] = std::move(bindings);
    return reply.dump();
}

// The brackets are balanced, so the text is well-formed JSON and its depth is the only difficulty:
// a depth of 2 gives [[]]. The reply also reports success and has no paymentUrl, which lets the
// order test use it too.
std::string nested(std::size_t depth)
{
    return std::string(R"({"status":"success","isAvailable":true,"supportedBindingTypes":)") + std::string(depth, '[') +
           std::string(depth, ']') + "}";
}

TEST_F(PrintShopTest, HostileFeatureRepliesFailConnectCleanly)
{
    // In the row of huge values, 2147483647 with a step of 1 still fits in 32 bits and Stapling is
    // accepted. 99999999999 and 4294967296 do not fit, so only Coil and Wire-O are named.
    const struct
    {
        const char* name;
        std::string reply;
        IPrinteryServer::ConnectResult result;
        // Only the beginning is compared, and an empty text matches every error, so those rows
        // check just the result. The deeply nested reply must fail as a request, before the
        // sentence about missing bindings is reached.
        const char* errorStart;
    } cases[] = {
        {"bindings not an array", R"({"status":"success","isAvailable":true,"supportedBindingTypes":{"id":1}})",
         IPrinteryServer::Failed, "The following binding types features could not be parsed correctly from server: Stapling, Spiral (Coil), Spiral (Wire-O)"},
        {"countries of every type", R"({"status":"success","isAvailable":true,"supportedCountries":[1e400,-1e300,"9",null,{},[]]})",
         IPrinteryServer::Failed, ""},
        {"huge page counts and steps",
         withBindings({bindingJson(1, "Stapling", {"A4 Portrait"}, 2147483647, 1),
                       with(bindingJson(2, "W", {"A4 Portrait"}), "maxSupportedPages", 99999999999.0),
                       with(bindingJson(3, "C", {"A4 Portrait"}), "pageCountStep", 4294967296.0)}),
         IPrinteryServer::Failed, "The following binding types features could not be parsed correctly from server: Spiral (Coil), Spiral (Wire-O)"},
        {"deeply nested", nested(5000), IPrinteryServer::Failed, "Failed to connect to server"},
        {"status as an object", R"({"status":{"status":"success"}})", IPrinteryServer::Failed, "Failed to connect to server"},
        {"reason of another type", R"({"status":"success","isAvailable":false,"outOfOrderReason":{"a":1}})",
         IPrinteryServer::NotAvailable, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shop.setReply("fetchSupportedFeatures", c.reply);
        QString errors;
        EXPECT_EQ(client->connect(errors), c.result);
        EXPECT_THAT(errors.toStdString(), StartsWith(c.errorStart));
    }
}

TEST_F(PrintShopTest, TenThousandBindingsAndTwentyMegabytesStayBounded)
{
    nlohmann::json reply = featuresJson();
    // The ids run from 100 to 10099 and so stay clear of the three known ones. With those three
    // the total is 10003.
    for (int index = 0; index < 10000; ++index)
        reply["supportedBindingTypes"].push_back(bindingJson(100 + index, "Extra", {"A4 Portrait", "Folio Landscape"}));
    shop.setReply("fetchSupportedFeatures", reply.dump());
    QString errors;
    // Started after the reply has been built and handed to the fake, so that work is not counted.
    // The fake answers on its own threads, whose time does not count for this one either.
    const ThreadCpuTimer timer;
    EXPECT_EQ(client->connect(errors), IPrinteryServer::Connected);
    EXPECT_EQ(client->supportedFeatures().bindings.size(), 10003u);
    // Linear work: well under a second of this thread's time even instrumented.
    EXPECT_LT(timer.milliseconds(), 30000.0);

    // A 20 MB reason is carried as text, once.
    shop.setReply("fetchSupportedFeatures",
                  R"({"status":"success","isAvailable":false,"outOfOrderReason":")" + std::string(20 << 20, 'x') + "\"}");
    // An unavailable service adds its reason to the text it is given, so the string must be empty
    // for the exact length check below.
    errors.clear();
    EXPECT_EQ(client->connect(errors), IPrinteryServer::NotAvailable);
    // 20 << 20 is 20971520, the exact length of the reason. A prefix, a line break or a second
    // copy would change it.
    EXPECT_EQ(errors.size(), 20 << 20);
    // The earlier features stay.
    EXPECT_EQ(client->supportedFeatures().bindings.size(), 10003u);

    // 20 MB that are no JSON: the status check names it.
    shop.setAnswer("orderStatus", {200, std::string(20 << 20, '{'), 0});
    // 99 is the value orderStatus returns on failure, here and in the test below; the cause has to
    // be read from lastErrorMessage.
    EXPECT_EQ(client->orderStatus(3), 99);
    EXPECT_THAT(client->lastErrorMessage().toStdString(), HasSubstr("API call failed since it returned status: "));
}

TEST_F(PrintShopTest, HostileOrderRepliesGiveTheActionsFailures)
{
    // Several values lie just outside the 32-bit range: -2147483649 is one below the smallest and
    // 2147483648 one above the largest. They are read as 0 instead of wrapping round, and 0 is
    // refused as a price, an order id and a status.
    const struct
    {
        const char* action;
        std::string reply;
        const char* errorStart;
    } cases[] = {
        {"calculatePrice", R"({"status":"success","retailPriceInCentWithVAT":-2147483649})",
         "CPrinteryServer::calculateRetailPriceInCent:: API call failed since a price of zero has been returned."},
        {"calculatePrice", R"({"status":"success","retailPriceInCentWithVAT":{"x":1}})",
         "CPrinteryServer::calculateRetailPriceInCent:: API call failed since a price of zero has been returned."},
        {"createOrder", R"({"status":"success","orderId":"99999999999"})",
         "CPrinteryServer::createOrder: API call failed since it returned an invalid order ID: 0"},
        {"createOrder", R"({"status":"success","orderId":[1]})", "CPrinteryServer::createOrder: API call failed since it returned an invalid order ID: 0"},
        {"createOrder", R"({"status":"success","orderId":1e400})", "CPrinteryServer::createOrder: API call failed"},
        {"orderStatus", R"({"status":"success","orderStatus":"2147483648"})",
         "CPrinteryServer::orderStatus:: API call failed since it returned an invalid order status: 0"},
        {"paymentUrlForOrder", R"({"status":"success","paymentUrl":["https://x.example"]})",
         "CPrinteryServer::paymentUrlForOrder:: API call failed since it returned an invalid paymentUrl: "},
        {"paymentUrlForOrder", nested(100000), "CPrinteryServer::paymentUrlForOrder: API call failed for order 5."},
    };
    for (const auto& c : cases) {
        // The trace is cut to 80 characters because the last reply holds 200000 brackets and would
        // flood the output of a failing test.
        SCOPED_TRACE(c.reply.substr(0, 80));
        shop.setReply(c.action, c.reply);
        const std::string action = c.action;
        // Each action shows failure in its own way: price 0, the pair -1 and -1, status 99 or an
        // empty URL. The last branch takes whatever is left, so a row with a new action needs a
        // branch of its own or it would run as a payment request.
        if (action == "calculatePrice")
            EXPECT_EQ(client->calculateRetailPriceInCentWithVAT(BindingType::Stapling, QPageSize::A4, 4, 1, false), 0);
        else if (action == "createOrder")
            EXPECT_EQ(client->createOrder(OrderDescription(printManager), QByteArray("%PDF"), 5),
                      IPrinteryServer::CreateOrderResult(-1, -1));
        else if (action == "orderStatus")
            EXPECT_EQ(client->orderStatus(5), 99);
        else
            EXPECT_TRUE(client->paymentUrlForOrder(5, PaymentMethod{}).isEmpty());
        // The same client serves all rows, so the message must be replaced by each call: text left
        // from an earlier row would stand in front and break the comparison.
        EXPECT_THAT(client->lastErrorMessage().toStdString(), StartsWith(c.errorStart));
    }
}

} // namespace
} // namespace JXV::printery::test
