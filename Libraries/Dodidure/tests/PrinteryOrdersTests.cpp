// The ordering actions against the loopback print shop: one whole journey, then price, creation, payment
// page, status and cancelling with their failures.
#include "PrinteryTestSupport.h"
#include "RawFormCapture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace JXV::printery::test {
namespace {

using worksheet::model::PageFormat;
using ::testing::ElementsAre;

constexpr const char* kCreated = R"({"status":"success","orderId":"4711"})";
// createOrder asks for the status of the new order itself and accepts 10, so a test that expects a
// created order has to answer orderStatus with this as well.
constexpr const char* kStatusNew = R"({"status":"success","orderStatus":"10"})";

// Two calls with the same manager give equal descriptions. The tests rely on that: one is sent,
// and another is turned into JSON to compare with what arrived.
OrderDescription smallOrder(const std::shared_ptr<IPrintManager>& printManager)
{
    OrderDescription description(printManager);
    description.title = QStringLiteral("Workbook");
    description.numCopies = 3;
    description.numPages = 48;
    description.bindingType = BindingType::Stapling;
    description.paperSize = QPageSize::A4;
    description.colored = true;
    return description;
}

TEST_F(PrintShopTest, AWholeOrderFromConnectToCancel)
{
    WaitingHandler waiting;
    // The handler keeps a pointer to waiting, so waiting has to live as long as the client may
    // start an upload.
    client->setAsyncRequestHandler(waiting.handler());
    // The shop picks its answer by the action field, not by the order of the calls. An action not
    // named here, such as cancelOrder, gets the plain success at the end.
    shop.setScenario([](const RecordedForm& form) -> Answer {
        const std::string action = form.action();
        if (action == "fetchSupportedFeatures")
            return {200, featuresJson().dump(), 0};
        if (action == "calculatePrice")
            return {200, R"({"status":"success","retailPriceInCentWithVAT":1299})", 0};
        if (action == "createOrder")
            return {200, kCreated, 0};
        if (action == "orderStatus")
            return {200, kStatusNew, 0};
        if (action == "paymentUrlForOrder")
            return {200, R"({"status":"success","paymentUrl":"https://pay.velmora.example/order/4711"})", 0};
        return {200, R"({"status":"success"})", 0};
    });

    QString errors;
    ASSERT_EQ(client->connect(errors), IPrinteryServer::Connected);
    QStringList problems;
    // Stapling in featuresJson() takes A4 Portrait and up to 100 pages in steps of 4, and 48 is 12
    // * 4, so no problem is listed. The check sends no request: the actions below go straight from
    // fetchSupportedFeatures to calculatePrice.
    EXPECT_TRUE(client->isDocumentSetupOkForBinding(48, QPageSize::A4, PageFormat::Portrait, BindingType::Stapling, &problems));
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_EQ(client->calculateRetailPriceInCentWithVAT(BindingType::Stapling, QPageSize::A4, 48, 3, true), 1299);
    // The length is given because the bytes contain a zero: without it QByteArray would stop after
    // the 9 bytes of the first line. The line starting with two dashes must arrive as content and
    // not end the part.
    const QByteArray pdf("%PDF-1.4\n\x00\x01\xff binary\r\n--not a boundary\r\n%%EOF", 44);
    EXPECT_EQ(client->createOrder(smallOrder(printManager), pdf, 20), IPrinteryServer::CreateOrderResult(1, 4711));
    EXPECT_EQ(client->orderStatus(4711), 10);
    EXPECT_EQ(client->paymentUrlForOrder(4711, static_cast<PaymentMethod>(2)), "https://pay.velmora.example/order/4711");
    EXPECT_TRUE(client->cancelOrder(4711));
    EXPECT_TRUE(client->lastErrorMessage().isEmpty());

    // orderStatus stands twice because createOrder asks for the status before it returns; the
    // second one is the explicit call. The positions are also those in forms: 1 is the price, 2
    // the creation, 3 createOrder's own status question and 5 the payment page. A call added or
    // moved above shifts them.
    EXPECT_THAT(shop.actions(), ElementsAre("fetchSupportedFeatures", "calculatePrice", "createOrder", "orderStatus",
                                            "orderStatus", "paymentUrlForOrder", "cancelOrder"));
    const auto forms = shop.forms();
    EXPECT_THAT(forms[1].names(), ElementsAre("action", "bindingType", "paperSize", "numPages", "numCopies", "colored", "jxvVersion"));
    EXPECT_EQ(forms[1].value("bindingType"), "1");
    EXPECT_EQ(forms[1].value("paperSize"), "A4");
    EXPECT_EQ(forms[1].value("numPages"), "48");
    EXPECT_EQ(forms[1].value("numCopies"), "3");
    EXPECT_EQ(forms[1].value("colored"), "1");

    const RecordedForm& order = forms[2];
    EXPECT_THAT(order.names(), ElementsAre("action", "orderDescription", "printContent", "jxvVersion"));
    EXPECT_EQ(order.part("printContent")->fileName, "content.pdf");
    EXPECT_EQ(order.value("printContent"), pdf.toStdString());
    // The first comparison is on parsed values, the second on the exact text, so a change in
    // spacing alone passes the first and fails the second.
    EXPECT_EQ(nlohmann::ordered_json::parse(order.value("orderDescription")), smallOrder(printManager).toJson());
    EXPECT_EQ(order.value("orderDescription"), smallOrder(printManager).toJson().dump());
    EXPECT_EQ(forms[3].value("orderId"), "4711");
    EXPECT_THAT(forms[5].names(), ElementsAre("action", "paymentMethod", "orderId", "jxvVersion"));
    EXPECT_EQ(forms[5].value("paymentMethod"), "2");
    // Of the seven requests, just the upload went through the handler.
    ASSERT_EQ(waiting.texts.size(), 1u);

}

// The received body goes to a file unchanged and a Python script takes it apart, so the form is
// judged by a parser that is independent of the client and of the fake shop.
TEST_F(PrintShopTest, PythonsMimeParserReadsTheOrderFormAsSent)
{
    // createOrder makes two requests, the upload and then the status question. The upload's body
    // contains the word createOrder as its action, and that decides which reply is given.
    RawFormCapture capture([](const std::string& body) -> std::string {
        return body.find("createOrder") != std::string::npos ? kCreated : kStatusNew;
    });
    configuration->setValue(CPrinteryServer::PRODUCTION_URL_KEY, capture.url());
    const QByteArray pdf("%PDF-1.4\n\x00\x01\xff binary\r\n--not a boundary\r\n%%EOF", 44);
    const OrderDescription description = smallOrder(printManager);
    ASSERT_EQ(makeClient()->createOrder(description, pdf, 20), IPrinteryServer::CreateOrderResult(1, 4711));
    const auto captured = capture.captured();
    ASSERT_EQ(captured.size(), 2u);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile body(folder.filePath(QStringLiteral("order.form")));
    ASSERT_TRUE(body.open(QIODevice::WriteOnly));
    body.write(captured[0].body.data(), static_cast<qint64>(captured[0].body.size()));
    // Closing flushes the buffered bytes. The script opens the file by name and could otherwise
    // see a short or empty body.
    body.close();
    ASSERT_TRUE(QFile::exists(QStringLiteral("/usr/bin/python3"))) << "python3 (Debian python3) is needed";
    QProcess python;
    // The multipart boundary is declared in the content-type header, so the script needs the
    // header as well as the body.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(DODIDURE_TEST_DATA_DIR "/check_multipart.py"),
                  QString::fromStdString(captured[0].header("content-type")), body.fileName()});
    ASSERT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A line holds the part's name, its file name or a dash, and its size in bytes: "createOrder"
    // has 11, the PDF 44 and the version "1.0.0" has 5. A PDF cut at its zero byte would show 9.
    EXPECT_EQ(lines, QStringList({QStringLiteral("action - 11"),
                                  QStringLiteral("orderDescription - %1").arg(description.toJson().dump().size()),
                                  QStringLiteral("printContent content.pdf 44"), QStringLiteral("jxvVersion - 5")}));
}

// Zero is the failure value, so a success reply whose price is missing or is not a usable whole
// number ends in the same error as a price of zero.
TEST_F(PrintShopTest, PriceRequests)
{
    const struct
    {
        const char* reply;
        std::int32_t price;
        // The start of the expected message; an inner error may follow it. 1e400 is beyond the
        // range of a double and ends in the general failure, not in the one for a zero price.
        // 4294967296 is 2^32, too large for std::int32_t, and is reported as zero.
        const char* error;
    } cases[] = {
        {R"({"status":"success","retailPriceInCentWithVAT":1299})", 1299, ""},
        {R"({"status":"success","retailPriceInCentWithVAT":"850"})", 850, ""},
        {R"({"status":"success"})", 0,
         "CPrinteryServer::calculateRetailPriceInCent:: API call failed since a price of zero has been returned. RetailPriceInCent = 0"},
        {R"({"status":"success","retailPriceInCentWithVAT":12.5})", 0,
         "CPrinteryServer::calculateRetailPriceInCent:: API call failed since a price of zero has been returned. RetailPriceInCent = 0"},
        {R"({"status":"success","retailPriceInCentWithVAT":1e400})", 0,
         "CPrinteryServer::calculateRetailPriceInCent:: API call failed."},
        {R"({"status":"success","retailPriceInCentWithVAT":4294967296})", 0,
         "CPrinteryServer::calculateRetailPriceInCent:: API call failed since a price of zero has been returned. RetailPriceInCent = 0"},
        {R"({"status":"failed"})", 0,
         "CPrinteryServer::calculateRetailPriceInCent:: API call failed..\r\nInner Error: API call failed since it returned status: failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        shop.setReply("calculatePrice", c.reply);
        EXPECT_EQ(client->calculateRetailPriceInCentWithVAT(BindingType::SpiralCoil, QPageSize::A5, 40, 2, false), c.price);
        EXPECT_THAT(client->lastErrorMessage().toStdString(), ::testing::StartsWith(c.error));
    }
    EXPECT_EQ(shop.forms().back().value("colored"), "0");
    EXPECT_EQ(shop.forms().back().value("paperSize"), "A5");

    // The count taken before the call shows that a missing binding is refused before a request
    // goes out.
    const std::size_t sent = shop.forms().size();
    EXPECT_EQ(client->calculateRetailPriceInCentWithVAT(BindingType::None, QPageSize::A4, 40, 2, false), 0);
    EXPECT_EQ(client->lastErrorMessage().toStdString(), "CPrinteryServer::calculateRetailPriceInCent:: Abort since no binding is selected.");
    EXPECT_EQ(shop.forms().size(), sent);
}

TEST_F(PrintShopTest, OrderIdsAndStatusesOfNewOrders)
{
    const std::string failed = "CPrinteryServer::createOrder: API call failed since it returned an invalid order ID: ";
    const std::string badStatus = "CPrinteryServer::createOrder: The new order has an invalid order status of ";
    const struct
    {
        const char* created;
        const char* status;
        // First the outcome, 1 for created and -1 for failed, then the order id. The id is -1 on
        // failure even if the shop had given a valid one, as in the row with id 12 and status 11.
        IPrinteryServer::CreateOrderResult result;
        std::string error;
        // The requests this row causes. An unusable id stops createOrder before the status
        // question, so those rows list one action.
        std::vector<std::string> actions;
    } cases[] = {
        {R"({"status":"success","orderId":"12"})", kStatusNew, {1, 12}, "", {"createOrder", "orderStatus"}},
        // A JSON number is read as the number it is.
        {R"({"status":"success","orderId":12})", kStatusNew, {1, 12}, "", {"createOrder", "orderStatus"}},
        {R"({"status":"success","orderId":"-3"})", kStatusNew, {-1, -1}, failed + "-3", {"createOrder"}},
        {R"({"status":"success","orderId":"0"})", kStatusNew, {-1, -1}, failed + "0", {"createOrder"}},
        {R"({"status":"success"})", kStatusNew, {-1, -1}, failed + "0", {"createOrder"}},
        {R"({"status":"success","orderId":"abc"})", kStatusNew, {-1, -1}, failed + "0", {"createOrder"}},
        {R"({"status":"success","orderId":12.5})", kStatusNew, {-1, -1}, failed + "0", {"createOrder"}},
        {R"({"status":"success","orderId":"12"})", R"({"status":"success","orderStatus":"11"})", {-1, -1}, badStatus + "11",
         {"createOrder", "orderStatus"}},
        {R"({"status":"success","orderId":"12"})", R"({"status":"error"})", {-1, -1},
         badStatus + "99.\r\nInner Error: CPrinteryServer::orderStatus: API call failed for order 12..\r\nInner Error: API "
                     "call failed since it returned status: error",
         {"createOrder", "orderStatus"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.created);
        const auto made = makeClient();
        FakePrintShop& fake = shop;
        fake.setReply("createOrder", c.created);
        fake.setReply("orderStatus", c.status);
        // The shop keeps its records from row to row, so this row's actions start at this count.
        // The first row sends two, so for the second it is 2.
        const std::size_t before = fake.forms().size();
        EXPECT_EQ(made->createOrder(smallOrder(printManager), QByteArray("%PDF"), 5), c.result);
        EXPECT_EQ(made->lastErrorMessage().toStdString(), c.error);
        const auto actions = fake.actions();
        EXPECT_EQ(std::vector<std::string>(actions.begin() + static_cast<std::ptrdiff_t>(before), actions.end()), c.actions);
    }
}

TEST_F(PrintShopTest, StatusesPaymentPagesAndCancelling)
{
    const std::string invalidStatus = "CPrinteryServer::orderStatus:: API call failed since it returned an invalid order status: ";
    const struct
    {
        const char* reply;
        // 99 reports a failure. A status of 0 is valid when the shop sends it, while a missing or
        // unreadable one fails and appears as 0 in the error text.
        std::int32_t status;
        std::string error;
    } statuses[] = {
        {R"({"status":"success","orderStatus":"20"})", 20, ""},
        {R"({"status":"success","orderStatus":0})", 0, ""},
        {R"({"status":"success","orderStatus":"-1"})", 99, invalidStatus + "-1"},
        {R"({"status":"success"})", 99, invalidStatus + "0"},
        {R"({"status":"success","orderStatus":"paid"})", 99, invalidStatus + "0"},
        {R"({"status":"success","orderStatus":[10]})", 99, invalidStatus + "0"},
        {R"({"status":"nope"})", 99,
         "CPrinteryServer::orderStatus: API call failed for order 5..\r\nInner Error: API call failed since it returned status: nope"},
    };
    for (const auto& c : statuses) {
        SCOPED_TRACE(c.reply);
        shop.setReply("orderStatus", c.reply);
        EXPECT_EQ(client->orderStatus(5), c.status);
        EXPECT_EQ(client->lastErrorMessage().toStdString(), c.error);
    }

    const std::string invalidUrl = "CPrinteryServer::paymentUrlForOrder:: API call failed since it returned an invalid paymentUrl: ";
    const struct
    {
        // A JSON value with its own quotes, so that a row can also give a number or null. The
        // javascript row needs a longer raw-string delimiter because its text holds a closing
        // bracket followed by a quote.
        const char* url;
        bool returned;
    } urls[] = {{R"("https://pay.example.org/x?id=5")", true},
                {R"("http://127.0.0.1:9000/pay")", true},
                {R"("http://pay.example.org/x")", false},
                {R"x("javascript:alert(1)")x", false},
                {R"("file:///etc/passwd")", false},
                {R"("")", false},
                {"42", false},
                {"null", false}};
    for (const auto& c : urls) {
        SCOPED_TRACE(c.url);
        shop.setReply("paymentUrlForOrder", std::string(R"({"status":"success","paymentUrl":)") + c.url + "}");
        const QString url = client->paymentUrlForOrder(5, static_cast<PaymentMethod>(1));
        // What the error text should quote: the decoded string, or nothing for 42 and null, whose
        // message ends right after the colon and space.
        const QString sent = QString::fromStdString(nlohmann::json::parse(c.url).is_string()
                                                        ? nlohmann::json::parse(c.url).get<std::string>()
                                                        : std::string());
        if (c.returned) {
            EXPECT_EQ(url, sent);
            EXPECT_TRUE(client->lastErrorMessage().isEmpty());
        } else {
            EXPECT_TRUE(url.isEmpty());
            EXPECT_EQ(client->lastErrorMessage().toStdString(), invalidUrl + sent.toStdString());
        }
    }
    // A failed HTTP status takes another path than a reply with an unusable address: the text
    // names the order and carries an inner error, which the prefix match leaves open.
    shop.setAnswer("paymentUrlForOrder", {500, "", 0});
    EXPECT_TRUE(client->paymentUrlForOrder(5, static_cast<PaymentMethod>(1)).isEmpty());
    EXPECT_THAT(client->lastErrorMessage().toStdString(),
                ::testing::StartsWith("CPrinteryServer::paymentUrlForOrder: API call failed for order 5..\r\nInner Error: "));

    log.clear();
    EXPECT_TRUE(client->cancelOrder(5));
    EXPECT_THAT(log.texts(LogStream::Level::Info), ::testing::Contains("CPrinteryServer: Successfully canceled order with ID 5"));
}

} // namespace
} // namespace JXV::printery::test
