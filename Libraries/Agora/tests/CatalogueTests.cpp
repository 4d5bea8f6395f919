/*
 * Checks that a marketplace catalogue survives being written and read back, and that malformed
 * ones are refused with an explanation. The round trips compare whole catalogues after a write and
 * a read in a temporary folder; the refusal cases put broken JSON into a copy of the golden
 * catalogue and look for a fragment of the error text. The last test calls the file name rule
 * directly, without a catalogue on disk.
 */
#include "AgoraTestSupport.h"

#include <Agora/LocalMarketplaceAL.h>

#include <Core/BaseException.h>
#include <Core/testing/CpuTime.h>

#include <QImage>

#include <gtest/gtest.h>

namespace JXV::marketplace::test {
namespace {

TEST(MarketplaceCatalogue, GoldenCatalogueSurvivesItsOwnWriter)
{
    // The golden folder is read in place and never written to; the writer's output goes to the
    // temporary folder below.
    const MarketplaceCatalogue golden = MarketplaceCatalogue::read(agoraTestData(QStringLiteral("catalogue")));
    ASSERT_EQ(golden.groups.size(), 3u);
    EXPECT_EQ(golden.groups[0].name(), QStringLiteral("Mathematik"));
    ASSERT_FALSE(golden.groups[0].children().empty());
    EXPECT_EQ(golden.documents.size(), 8u);
    EXPECT_EQ(golden.documents[0].id, 100000u);
    EXPECT_EQ(golden.documents[0].uploadDate, QDate(2020, 1, 1));
    EXPECT_EQ(golden.documents[0].refusal, QStringLiteral("This worksheet needs a licence for its category."));
    EXPECT_EQ(golden.documents[0].restrictions, 2);

    QTemporaryDir folder;
    golden.write(folder.path());
    // Compares by the catalogue's own equality, so the spot checks above only need to prove that
    // the first read found real content.
    EXPECT_EQ(MarketplaceCatalogue::read(folder.path()), golden);
}

TEST(MarketplaceCatalogue, SampleCatalogueHasTheAskedSizeAndRoundTrips)
{
    QTemporaryDir folder;
    writeSampleCatalogue(folder.path(), 200, 2000);
    const MarketplaceCatalogue read = MarketplaceCatalogue::read(folder.path());
    // The expected value is generated a second time, so the sample generator has to give equal
    // catalogues for equal arguments.
    EXPECT_EQ(read, sampleCatalogue(200, 2000));
    std::size_t groups = 0;
    // A lambda cannot call itself by its own name while its type is deduced, hence the
    // std::function captured by reference. The 200 asked for are counted over the whole tree, not
    // just the top level.
    const std::function<void(const std::vector<MarketplaceGroup>&)> count = [&](const auto& level) {
        for (const MarketplaceGroup& group : level) {
            ++groups;
            count(group.children());
        }
    };
    count(read.groups);
    EXPECT_EQ(groups, 200u);
    EXPECT_EQ(read.documents.size(), 2000u);
    // A QImage made from a missing or undecodable file is null, so this shows that the sample
    // writer also puts real pictures next to the JSON.
    EXPECT_FALSE(QImage(folder.filePath(read.documents[0].preview)).isNull());
}

// Builds a chain of categories, each the single child of the one before. For two levels, category
// 1 holds category 2, whose children are the empty array added between the loops.
QByteArray nested(int levels)
{
    QByteArray json = "{\"groups\": ";
    for (int level = 0; level < levels; ++level)
        json += "[{\"id\": " + QByteArray::number(level + 1) + ", \"name\": \"g\", \"children\": ";
    json += "[]";
    for (int level = 0; level < levels; ++level)
        json += "}]";
    return json + ", \"documents\": []}";
}

TEST(MarketplaceCatalogue, HostileFilesGiveAClearErrorNamingTheKey)
{
    const QByteArray document = R"({"id": 1, "title": "t", "pageCount": 1})";
    // Pairs a catalogue text with a fragment its error message must contain. The number cases sit
    // just past their limits: 4294967296 is one more than the largest permitted id and is reported
    // as too large, while 18446744073709551616 is 2^64, fits no 64-bit integer and is reported as
    // not being a whole number.
    const std::pair<QByteArray, std::string> cases[] = {
        {R"({"documents": []})", "groups is missing"},
        {R"({"groups": {}, "documents": []})", "groups must be an array, but is object"},
        {R"({"groups": [{"id": 1}], "documents": []})", "groups[0].name is missing"},
        {R"({"groups": [{"id": "1", "name": "a"}], "documents": []})", "groups[0].id must be a whole number"},
        {R"({"groups": [{"id": -3, "name": "a"}], "documents": []})", "groups[0].id must be a whole number"},
        {R"({"groups": [{"id": 4294967296, "name": "a"}], "documents": []})", "groups[0].id must be at most 4294967295"},
        {R"({"groups": [], "documents": [{"id": 18446744073709551616, "title": "t"}]})", "documents[0].id must be a whole number"},
        {R"({"groups": [], "documents": [{"id": 1, "title": 7}]})", "documents[0].title must be a string"},
        {R"({"groups": [], "documents": [{"id": 1, "title": "t", "popularity": 1e400}]})", ""},
        {R"({"groups": [], "documents": [{"id": 1, "title": "t", "pageCount": 1000000000}]})", "documents[0].pageCount must be at most 2000"},
        {R"({"groups": [], "documents": [{"id": 1, "title": "t", "pageCount": 1, "pages": ["a.png", "b.png"]}]})", "lists more pictures"},
        {R"({"groups": [], "documents": [{"id": 1, "title": "t", "preview": "../secret.png"}]})", "names a file outside the catalogue"},
        {R"({"groups": [], "documents": [{"id": 1, "title": "t", "preview": "/etc/passwd"}]})", "names a file outside the catalogue"},
        {R"({"groups": [], "documents": [{"id": 1, "title": "t", "uploadDate": "yesterday"}]})", "documents[0].uploadDate is not a date"},
        {R"({"groups": [], "documents": [{"id": 1, "title": "t", "file": "../../home/x.jxvdoc"}]})", "documents[0].file names a file outside"},
        {R"({"groups": [], "documents": [{"id": 1, "title": "t", "file": "a", "compressed": 1}]})", "documents[0].compressed must be a boolean"},
        {R"({"groups": [], "documents": [{"id": 1, "title": "t"}, )", ""},
        {R"([1, 2, 3])", "root must be an object"},
        {nested(33), "nests categories deeper than 32 levels"},
        {nested(10000), ""},
    };
    (void)document;
    for (const auto& [json, message] : cases) {
        const CatalogueCopy copy(json);
        const ThreadCpuTimer timer;
        try {
            MarketplaceCatalogue::read(copy.path());
            ADD_FAILURE() << "accepted: " << json.left(120).toStdString();
        } catch (const BaseException& error) {
            // Searching for a fragment leaves the rest of the wording free. An exception that is
            // not a BaseException escapes this handler and fails the test.
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos)
                << error.what() << "\nfor " << json.left(120).toStdString();
        }
        // Every refusal is cheap, the deep nesting included.
        EXPECT_LT(timer.milliseconds(), 5000.0);
    }
}

TEST(MarketplaceCatalogue, ThirtyTwoLevelsAndMarkupInNamesAreKept)
{
    // The deepest nesting still accepted; the case with 33 levels above is the first one refused,
    // so together they pin the limit.
    const CatalogueCopy deep(nested(32));
    EXPECT_NO_THROW(MarketplaceCatalogue::read(deep.path()));

    const CatalogueCopy markup(R"({"groups": [{"id": 5, "name": "<b>Bold</b> & <script>x</script>"}],
        "documents": [{"id": 9, "title": "<img src=x>", "groupId": 5}]})");
    const MarketplaceCatalogue read = MarketplaceCatalogue::read(markup.path());
    // Markup comes back character for character, so code that shows a name has to treat it as
    // plain text itself.
    EXPECT_EQ(read.groups[0].name(), QStringLiteral("<b>Bold</b> & <script>x</script>"));
    EXPECT_EQ(read.documents[0].title, QStringLiteral("<img src=x>"));
}

TEST(MarketplaceCatalogue, FileNamesFromACatalogueStayInsideIt)
{
    // The rule is stricter than staying inside the folder: "./a.png" and "previews//a.png" would
    // both resolve inside it and are still refused.
    const std::pair<const char*, bool> cases[] = {
        {"previews/a.png", true}, {"a.png", true},      {"../a.png", false}, {"previews/../../a.png", false},
        {"/tmp/a.png", false},    {"", false},          {"a\\b.png", false}, {"c:/a.png", false},
        {"./a.png", false},       {"previews//a.png", false},
    };
    for (const auto& [name, safe] : cases)
        EXPECT_EQ(MarketplaceCatalogue::isSafeFileName(QString::fromLatin1(name)), safe) << name;
}

} // namespace
} // namespace JXV::marketplace::test
