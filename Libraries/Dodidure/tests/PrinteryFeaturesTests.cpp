// Connecting: the features reply read and checked binding by binding, and the check of a document against
// a binding with the sentences it gives.
#include "PrinteryTestSupport.h"

#include <Core/BaseException.h>

namespace JXV::printery::test {
namespace {

using worksheet::model::PageFormat;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Keeps the order and any duplicates of the records, so that a matcher on the result also checks
// the order in which the service listed its bindings.
std::vector<BindingType> bindingsOf(const IPrinteryServer::ServerFeatures& features)
{
    std::vector<BindingType> result;
    for (const BindingFeatures& record : features.bindings)
        result.push_back(record.binding);
    return result;
}

TEST_F(PrintShopTest, ConnectStoresTheFeaturesInTheServicesOrder)
{
    nlohmann::json reply = featuresJson();
    // A binding the client does not know is carried through; numbers may come as text.
    reply["supportedBindingTypes"].push_back(
        {{"id", "9"}, {"name", "Hardcover"}, {"maxSupportedPages", "200"}, {"pageCountStep", 2},
         {"supportedPaperFormats", {"Letter portrait"}}, {"deliveryTimeInDays", "10-12"}});
    // Entries that are not whole numbers become 0 and keep their place: "x" and 2.5 give the two
    // zeros in 1, 7, 0, 0, 40, while the text "7" is read as 7.
    reply["supportedCountries"] = {1, "7", "x", 2.5, 40};
    shop.setReply("fetchSupportedFeatures", reply.dump());

    // The old text must be gone after a successful connect. This differs from the unavailable
    // case, where earlier text is kept and the reason is added to it.
    QString errors = QStringLiteral("stale");
    EXPECT_EQ(client->connect(errors), IPrinteryServer::Connected);
    EXPECT_TRUE(errors.isEmpty());
    const auto features = client->supportedFeatures();
    EXPECT_TRUE(features.available);
    EXPECT_THAT(features.supportedCountries, ElementsAre(1, 7, 0, 0, 40));
    // Wire-O comes before Coil because the reply lists them so; the added id 9 comes last. Sorting
    // the stored bindings would break this.
    EXPECT_THAT(bindingsOf(features), ElementsAre(BindingType::Stapling, BindingType::SpiralWireO, BindingType::SpiralCoil,
                                                  static_cast<BindingType>(9)));
    EXPECT_EQ(features.tutorialVideoLink, "https://video.velmora.example/printery");

    const BindingFeatures& wire = client->bindingFeatures(BindingType::SpiralWireO);
    EXPECT_EQ(wire.name, "Spiral (Wire-O)");
    EXPECT_EQ(wire.maxSupportedPages, 30);
    EXPECT_EQ(wire.pageCountStep, 10);
    EXPECT_EQ(wire.deliveryTimeInDays, "7");
    EXPECT_THAT(wire.supportedPaperFormats,
                ElementsAre(PaperSizeAndFormat(QPageSize::A4, PageFormat::Portrait, nullptr),
                            PaperSizeAndFormat(QPageSize::A5, PageFormat::Landscape, nullptr)));
    // The maximum was sent as the text "200", so this also checks that numbers in text form are
    // converted. The id has to be cast because the client has no name for it.
    EXPECT_EQ(client->bindingFeatures(static_cast<BindingType>(9)).maxSupportedPages, 200);
    EXPECT_THAT(shop.actions(), ElementsAre("fetchSupportedFeatures"));
    // This action sends nothing between the two parts that the fake requires as first and last.
    EXPECT_THAT(shop.forms()[0].names(), ElementsAre("action", "jxvVersion"));
}

// The two getters differ before a connect: supportedFeatures gives an empty record with available
// false, while bindingFeatures throws, since it returns a reference and has no record to refer to.
TEST_F(PrintShopTest, BeforeConnectingThereAreNoFeatures)
{
    EXPECT_FALSE(client->supportedFeatures().available);
    EXPECT_TRUE(client->supportedFeatures().bindings.empty());
    for (const BindingType binding : {BindingType::Stapling, BindingType::None, static_cast<BindingType>(-5)}) {
        try {
            // The result is dropped because only the exception counts. If the call returns, the
            // next line reports a failure; an exception of another type is not caught here and
            // fails the test too.
            client->bindingFeatures(binding);
            ADD_FAILURE() << "no throw";
        } catch (const BaseException& e) {
            EXPECT_EQ(std::string(e.what()), "The selected binding type could not be found in the server features. " +
                                                 std::to_string(static_cast<int>(binding)));
        }
    }
}

TEST_F(PrintShopTest, AServiceOutOfOrderKeepsTheEarlierFeatures)
{
    // This client has already loaded three bindings, which gives the later replies something they
    // could wrongly overwrite.
    const auto connected = connectedClient();
    shop.setReply("fetchSupportedFeatures", R"({"status":"success","isAvailable":false,"outOfOrderReason":"Holidays"})");
    QString errors = QStringLiteral("Earlier");
    EXPECT_EQ(connected->connect(errors), IPrinteryServer::NotAvailable);
    // The reason is appended after a line break instead of replacing the caller's text: "Earlier"
    // and "Holidays" become two lines. The logged warning below carries the combined text, not
    // just the reason.
    EXPECT_EQ(errors.toStdString(), "Earlier\nHolidays");
    EXPECT_EQ(connected->supportedFeatures().bindings.size(), 3u);
    EXPECT_THAT(log.warnings().back(), HasSubstr("Aborting since the server says that the service is currently not "
                                                 "available. Reason: Earlier\nHolidays"));

    // "isAvailable" that is not the boolean true is not available.
    for (const char* available : {R"("true")", "1", "null"}) {
        // The array holds raw JSON, so the first entry is the string "true" with its quotes, not
        // the boolean. No reason is sent, so the error text must stay empty.
        shop.setReply("fetchSupportedFeatures", std::string(R"({"status":"success","isAvailable":)") + available + "}");
        QString none;
        EXPECT_EQ(connected->connect(none), IPrinteryServer::NotAvailable) << available;
        EXPECT_TRUE(none.isEmpty());
    }
}

TEST_F(PrintShopTest, AFailedRequestIsConnectFailedWithTheDetails)
{
    // An empty body with status 500 leaves nothing to parse, so the details in the error can come
    // only from the HTTP status.
    shop.setAnswer("fetchSupportedFeatures", {500, "", 0});
    QString errors;
    EXPECT_EQ(client->connect(errors), IPrinteryServer::Failed);
    EXPECT_EQ(errors.toStdString(), "Failed to connect to server and to query the supported features. Details: "
                                    "Synchronous API call returned invalid response: InternalServerError; HTTP Status: "
                                    "500 - InternalServerError");
}

TEST_F(PrintShopTest, InvalidBindingsAreNotStoredAndMissingOnesAreNamed)
{
    const std::string name = "Stapling";
    // Each row replaces the first binding of an otherwise valid reply, so the other two stay
    // readable and the closing sentence names Stapling alone.
    const struct
    {
        const char* name;
        nlohmann::json binding;
        // Sentences expected ahead of the closing one, in order. An empty list means the binding
        // is refused without a sentence of its own, as with a step of zero or an id of 1.5. The
        // row that is no object gives an empty name, id 0 and two sentences, paper formats before
        // delivery time.
        std::vector<std::string> messages;
    } cases[] = {
        {"numeric delivery time", bindingJson(1, name, {"A4 Portrait"}, 100, 4, 5),
         {"Failed parsing binding feature Stapling (id 1) since the server did not report a valid expected delivery time."}},
        {"no delivery time", bindingJson(1, name, {"A4 Portrait"}, 100, 4, nullptr),
         {"Failed parsing binding feature Stapling (id 1) since the server did not report a valid expected delivery time."}},
        {"empty name", bindingJson(1, "", {"A4 Portrait"}), {}},
        {"id not a number", with(bindingJson(1, name, {"A4 Portrait"}), "id", "one"), {}},
        {"fractional id", with(bindingJson(1, name, {"A4 Portrait"}), "id", 1.5), {}},
        {"no maximum", with(bindingJson(1, name, {"A4 Portrait"}), "maxSupportedPages", nullptr), {}},
        {"step of zero", bindingJson(1, name, {"A4 Portrait"}, 100, 0), {}},
        {"negative step", bindingJson(1, name, {"A4 Portrait"}, 100, -4), {}},
        {"maximum of zero", bindingJson(1, name, {"A4 Portrait"}, 0, 4), {}},
        {"no parsable format", bindingJson(1, name, {"B5 Portrait", 7}),
         {"The server returned an invalid paper size or orientation when fetching the supported features for binding "
          "Stapling: B5 Portrait",
          "The server returned an invalid paper size or orientation when fetching the supported features for binding "
          "Stapling: 7",
          "Failed parsing binding feature Stapling (id 1) since the server did not report any supported paper format."}},
        {"not an object", "Stapling", {"Failed parsing binding feature  (id 0) since the server did not report any supported paper format.",
                                       "Failed parsing binding feature  (id 0) since the server did not report a valid expected delivery time."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json reply = featuresJson();
        reply["supportedBindingTypes"][0] = c.binding;
        shop.setReply("fetchSupportedFeatures", reply.dump());
        QString errors;
        EXPECT_EQ(client->connect(errors), IPrinteryServer::Failed);
        // Every message ends with a line break and the closing sentence has none, so a row without
        // messages expects the closing sentence alone.
        std::string expected;
        for (const std::string& message : c.messages)
            expected += message + "\n";
        expected += "The following binding types features could not be parsed correctly from server: Stapling";
        EXPECT_EQ(errors.toStdString(), expected);
        // Wire-O and Coil were valid in these replies, yet nothing is stored: one required binding
        // missing discards the whole set. The check works because this client has had no
        // successful connect.
        EXPECT_TRUE(client->supportedFeatures().bindings.empty());
    }

    // All three missing: named in the order 1, 3, 2.
    shop.setReply("fetchSupportedFeatures", R"({"status":"success","isAvailable":true})");
    // A new string is needed here, since a failed connect is compared with the full text and the
    // loop's strings are out of scope.
    QString errors;
    EXPECT_EQ(client->connect(errors), IPrinteryServer::Failed);
    EXPECT_EQ(errors.toStdString(), "The following binding types features could not be parsed correctly from server: "
                                    "Stapling, Spiral (Coil), Spiral (Wire-O)");
}

TEST_F(PrintShopTest, PartlyInvalidFormatsKeepTheValidOnesAndTheirWarningsGoOnSuccess)
{
    nlohmann::json reply = featuresJson();
    // Index 2 is the Coil binding. Its middle format cannot be read, and the two around it must
    // survive in their order.
    reply["supportedBindingTypes"][2]["supportedPaperFormats"] = {"A4 Portrait", "A4 Sideways", "Letter Landscape"};
    shop.setReply("fetchSupportedFeatures", reply.dump());
    QString errors;
    EXPECT_EQ(client->connect(errors), IPrinteryServer::Connected);
    // The same kind of warning ends up in the error text when connect fails, as the row without a
    // parsable format shows. When connect succeeds the caller gets an empty text, and the log is
    // the only place left to find it.
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_THAT(client->bindingFeatures(BindingType::SpiralCoil).supportedPaperFormats,
                ElementsAre(PaperSizeAndFormat(QPageSize::A4, PageFormat::Portrait, nullptr),
                            PaperSizeAndFormat(QPageSize::Letter, PageFormat::Landscape, nullptr)));
    EXPECT_THAT(log.warnings(), ::testing::Contains(HasSubstr("for binding Spiral (Coil): A4 Sideways")));
}

TEST(PrinteryPageCounts, LongListsKeepTheFirstTenAndTheLastFive)
{
    // The number of entries is the maximum divided by the step, rounded down: 35 and 10 give
    // three, 9 and 10 none. Up to 15 entries are listed in full, as for 60 and 4. With 64 and 4
    // there are 16, so the first ten, "..." and the last five remain and only 44 is left out.
    const struct
    {
        // The largest 32-bit value tests the multiplication: a step of 1073741824 fits once, and
        // its double, 2147483648, no longer fits in 32 bits. A step of 1073741823 fits twice and
        // gives 2147483646.
        std::int32_t maximum;
        std::int32_t step;
        const char* joined;
    } cases[] = {
        {100, 4, "4, 8, 12, 16, 20, 24, 28, 32, 36, 40, ..., 84, 88, 92, 96 or 100"},
        {30, 10, "10, 20 or 30"},
        {35, 10, "10, 20 or 30"},
        {10, 10, "10"},
        {9, 10, ""},
        {60, 4, "4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56 or 60"},
        {64, 4, "4, 8, 12, 16, 20, 24, 28, 32, 36, 40, ..., 48, 52, 56, 60 or 64"},
        // Counted in 64 bits, without the entries in between.
        {2147483647, 1, "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, ..., 2147483643, 2147483644, 2147483645, 2147483646 or 2147483647"},
        {2147483647, 1073741824, "1073741824"},
        {2147483647, 1073741823, "1073741823 or 2147483646"},
    };
    // The two functions are checked as a pair. The "..." is joined like any other entry, with a
    // comma on both sides, and the conjunction takes the place of the last comma.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.joined);
        EXPECT_EQ(CPrinteryServer::joinWithConjunction(CPrinteryServer::acceptablePageCounts(c.maximum, c.step),
                                                       QStringLiteral(","), QStringLiteral("or"))
                      .toStdString(),
                  c.joined);
    }
    // A step of zero must give an empty list; dividing by it would be undefined behaviour.
    EXPECT_TRUE(CPrinteryServer::acceptablePageCounts(100, 0).isEmpty());
    // With two entries only the conjunction appears and the separator is not used at all, which is
    // why an unusual one is passed.
    EXPECT_EQ(CPrinteryServer::joinWithConjunction({QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral(";"), QStringLiteral("and")),
              "a and b");
    EXPECT_EQ(CPrinteryServer::joinWithConjunction({}, QStringLiteral(","), QStringLiteral("or")), "");
}

TEST_F(PrintShopTest, TheDocumentCheckGivesOneSentencePerProblemPageCountFirst)
{
    const auto connected = connectedClient();
    // 50 is refused because it is not a multiple of 4. The maximum of 100 gives 25 possible
    // counts, so the sentence uses the shortened list.
    const std::string pageSentence = "Your document currently has 50 page(s). Only documents with 4, 8, 12, 16, 20, 24, "
                                     "28, 32, 36, 40, ..., 84, 88, 92, 96 or 100 pages can be printed with the selected binding.";
    const std::string paperSentence = "Your document uses a paper size or orientation which is not printable with the "
                                      "selected binding. Only the following ones are supported: A4 Portrait and A4 Landscape.";
    // Two rows mark the limits of the page rule: 0 pages pass although the list starts at 4, and
    // 104 fails although it is a multiple of 4, because it exceeds 100. The row with 50 pages on
    // Letter breaks both rules and fixes the order of the sentences.
    const struct
    {
        std::int32_t pages;
        QPageSize::PageSizeId size;
        PageFormat orientation;
        BindingType binding;
        bool ok;
        std::vector<std::string> problems;
    } cases[] = {
        {48, QPageSize::A4, PageFormat::Portrait, BindingType::Stapling, true, {}},
        {0, QPageSize::A4, PageFormat::Landscape, BindingType::Stapling, true, {}},
        {50, QPageSize::A4, PageFormat::Portrait, BindingType::Stapling, false, {pageSentence}},
        {104, QPageSize::A4, PageFormat::Portrait, BindingType::Stapling, false,
         {"Your document currently has 104 page(s). Only documents with 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, ..., 84, 88, "
          "92, 96 or 100 pages can be printed with the selected binding."}},
        {48, QPageSize::A5, PageFormat::Portrait, BindingType::Stapling, false, {paperSentence}},
        {50, QPageSize::Letter, PageFormat::Landscape, BindingType::Stapling, false, {pageSentence, paperSentence}},
        {30, QPageSize::A5, PageFormat::Landscape, BindingType::SpiralWireO, true, {}},
        {25, QPageSize::A4, PageFormat::Portrait, BindingType::SpiralWireO, false,
         {"Your document currently has 25 page(s). Only documents with 10, 20 or 30 pages can be printed with the selected binding."}},
        {20, QPageSize::A4, PageFormat::Landscape, BindingType::None, false, {"Please select a binding."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pages);
        // The list starts with an old entry, so a row that expects no problems also proves that
        // the check empties the list first.
        QStringList problems = {QStringLiteral("stale")};
        EXPECT_EQ(connected->isDocumentSetupOkForBinding(c.pages, c.size, c.orientation, c.binding, &problems), c.ok);
        std::vector<std::string> texts;
        for (const QString& problem : problems)
            texts.push_back(problem.toStdString());
        EXPECT_EQ(texts, c.problems);
        // The list is optional: with a null pointer the verdict must be the same and no text is
        // written.
        EXPECT_EQ(connected->isDocumentSetupOkForBinding(c.pages, c.size, c.orientation, c.binding, nullptr), c.ok);
    }
    QStringList problems;
    // A binding absent from the features throws, unlike BindingType::None, which is answered with
    // a sentence for the user. Callers have to expect both.
    EXPECT_THROW(connected->isDocumentSetupOkForBinding(4, QPageSize::A4, PageFormat::Portrait, static_cast<BindingType>(9),
                                                        &problems),
                 BaseException);
}

} // namespace
} // namespace JXV::printery::test
