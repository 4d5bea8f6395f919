// The value types: paper set-ups read from the service's text, their equality and names, and the order
// description's JSON.
#include "PrinteryTestSupport.h"

#include <Dodidure/OrderDescription.h>
#include <Dodidure/PaperSizeAndFormat.h>

#include <QFile>

namespace JXV::printery::test {
namespace {

using worksheet::model::PageFormat;

// Rows pair a text with the result expected of it. A passing text is a paper size in exact case,
// one or more spaces, then an orientation in any case; outer spaces are ignored. So "  A4
// LandScape  " passes, while "a4 Portrait", a tab as separator or a third word fails.
TEST(PaperSizeAndFormat, ServerFormatStringsParseWithAnyCaseAndSpacing)
{
    const auto printManager = std::make_shared<TablePrintManager>();
    const struct
    {
        const char* text;
        bool parses;
        // Size and orientation are compared only in rows that parse, so failing rows leave both as
        // {}.
        QPageSize::PageSizeId size;
        PageFormat orientation;
    } cases[] = {
        {"A4 Portrait", true, QPageSize::A4, PageFormat::Portrait},
        {"A5 landscape", true, QPageSize::A5, PageFormat::Landscape},
        {"Letter PORTRAIT", true, QPageSize::Letter, PageFormat::Portrait},
        {"  A4    LandScape  ", true, QPageSize::A4, PageFormat::Landscape},
        {"A4", false, {}, {}},
        {"A4 Portrait extra", false, {}, {}},
        {"A4 Upright", false, {}, {}},
        {"a4 Portrait", false, {}, {}},
        {"B5 Portrait", false, {}, {}},
        {"", false, {}, {}},
        {"A4\tPortrait", false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Legal is the expected size of no row, so a success must overwrite it and a failed parse
        // that writes a size shows up. Each row starts from a fresh copy.
        const PaperSizeAndFormat before(QPageSize::Legal, PageFormat::Landscape, nullptr);
        PaperSizeAndFormat target = before;
        EXPECT_EQ(PaperSizeAndFormat::fromServerFormatString(QString::fromLatin1(c.text), target, printManager), c.parses);
        if (c.parses) {
            EXPECT_EQ(target.pageSizeId(), c.size);
            EXPECT_EQ(target.orientation(), c.orientation);
        } else {
            // A refused text must leave the caller's value as it was, both size and orientation.
            EXPECT_EQ(target.pageSizeId(), QPageSize::Legal);
            EXPECT_EQ(target.orientation(), PageFormat::Landscape);
        }
    }

    PaperSizeAndFormat target;
    // The text parses in the first row above; here the null print manager alone makes the call
    // fail.
    EXPECT_FALSE(PaperSizeAndFormat::fromServerFormatString(QStringLiteral("A4 Portrait"), target, nullptr));
    EXPECT_EQ(target.pageSizeId(), static_cast<QPageSize::PageSizeId>(0));
}

TEST(PaperSizeAndFormat, EqualityIgnoresThePrintManagerAndNamesNeedOne)
{
    // Not const, unlike the second one, because the end of the test releases it.
    auto first = std::make_shared<TablePrintManager>();
    const auto second = std::make_shared<TablePrintManager>();
    const PaperSizeAndFormat a(QPageSize::A4, PageFormat::Landscape, first);
    EXPECT_TRUE(a == PaperSizeAndFormat(QPageSize::A4, PageFormat::Landscape, second));
    EXPECT_TRUE(a == PaperSizeAndFormat(QPageSize::A4, PageFormat::Landscape, nullptr));
    EXPECT_FALSE(a == PaperSizeAndFormat(QPageSize::A4, PageFormat::Portrait, first));
    EXPECT_FALSE(a == PaperSizeAndFormat(QPageSize::A5, PageFormat::Landscape, first));

    EXPECT_EQ(a.toTranslatedNiceNameString(), QStringLiteral("A4 Landscape"));
    // Orientation 7 is no named value. Whatever is not Portrait is named Landscape, so an odd
    // number still yields a complete name.
    EXPECT_EQ(PaperSizeAndFormat(QPageSize::Letter, static_cast<PageFormat>(7), first).toTranslatedNiceNameString(),
              QPageSize::name(QPageSize::Letter) + QStringLiteral(" Landscape"));
    // A default-constructed value has no print manager to ask, and the name comes back empty
    // rather than the call failing.
    EXPECT_TRUE(PaperSizeAndFormat().toTranslatedNiceNameString().isEmpty());
    // The value holds the print manager weakly.
    first.reset();
    // The reset dropped the only owning pointer, so the value that gave "A4 Landscape" above now
    // has no name.
    EXPECT_TRUE(a.toTranslatedNiceNameString().isEmpty());
}

// Shared by both order tests. The golden file holds exactly these values, so a change here needs
// the same change there.
OrderDescription filledDescription(const std::shared_ptr<IPrintManager>& printManager)
{
    OrderDescription description(printManager);
    // The inner quotes make the golden comparison cover JSON escaping, as the umlaut in the last
    // name covers text beyond ASCII.
    description.title = QStringLiteral("Rechnen 3 \"Plus\"");
    description.numCopies = 25;
    description.numPages = 48;
    description.bindingType = BindingType::SpiralCoil;
    description.paperSize = QPageSize::A5;
    description.pageOrientation = PageFormat::Landscape;
    description.colored = true;
    description.jxvVersion = QStringLiteral("1.0.0");
    // An integer count of cents: 12990 stands for 129.90.
    description.retailPriceInCentWithVAT = 12990;
    description.pdfContentChecksum = QStringLiteral("9e107d9d372bb6826bd81d3542a419d6");
    description.salutationId = 2;
    description.schoolName = QStringLiteral("Grundschule Am Bach");
    description.firstName = QStringLiteral("Jana");
    description.lastName = QStringLiteral("Müller");
    description.street = QStringLiteral("Lindenweg");
    description.houseNumber = QStringLiteral("4a");
    // Kept as text, since a number would lose the leading zero.
    description.zipCode = QStringLiteral("01067");
    description.city = QStringLiteral("Dresden");
    description.countryName = QStringLiteral("Deutschland");
    description.countryId = 40;
    description.mailAddress = QStringLiteral("jana.mueller@schule.example");
    description.phoneNumber = QStringLiteral("+49 351 000000");
    return description;
}

TEST(OrderDescription, WritesTheTwentyTwoKeysInOrderAsTheGoldenFile)
{
    const auto printManager = std::make_shared<TablePrintManager>();
    QFile golden(QStringLiteral(DODIDURE_TEST_DATA_DIR "/OrderDescription.json"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // The whole text is compared, so key order, spacing and escaping count as well as values.
    // Trimming removes only white space around the file's text, such as a final line break.
    EXPECT_EQ(filledDescription(printManager).toJson().dump(), golden.readAll().trimmed().toStdString());
}

// One description is changed and written again for each row, so toJson must read the current
// fields. Orientation 0 gives "Portrait"; 1, 5 and -1 all give "Landscape".
TEST(OrderDescription, OrientationColourAndPaperFollowTheirRules)
{
    auto printManager = std::make_shared<TablePrintManager>();
    OrderDescription description = filledDescription(printManager);
    const struct
    {
        int orientation;
        bool colored;
        const char* orientationName;
        int coloredNumber;
    } cases[] = {{0, false, "Portrait", 0}, {1, true, "Landscape", 1}, {5, false, "Landscape", 0}, {-1, true, "Landscape", 1}};
    for (const auto& c : cases) {
        description.pageOrientation = static_cast<PageFormat>(c.orientation);
        description.colored = c.colored;
        const auto json = description.toJson();
        EXPECT_EQ(json.at("pageOrientation"), c.orientationName);
        // The flag goes out as the integer 0 or 1, not as true or false, so its type is checked
        // apart from its value.
        ASSERT_TRUE(json.at("colored").is_number_integer());
        EXPECT_EQ(json.at("colored"), c.coloredNumber);
    }
    description.paperSize = QPageSize::Letter;
    EXPECT_EQ(description.toJson().at("paperSize"), "Letter");
    // Without the host's print manager the service's name is unknown.
    printManager.reset();
    EXPECT_EQ(description.toJson().at("paperSize"), "");
    // An unknown paper name becomes an empty string; its key stays, and the count remains 22.
    EXPECT_EQ(description.toJson().size(), 22u);
}

} // namespace
} // namespace JXV::printery::test
