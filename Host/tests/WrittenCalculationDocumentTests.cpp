// A worksheet of every written-calculation and word item kind, with its text lines and table, the
// word problem's data and a seeded word search: built and saved by the host, read back equal; its
// stored copy read and written again unchanged; damaged copies refused naming the key, or read with
// the values kept.

#include "HostTestSupport.h"

#include <Host/DocumentTree.h>
#include <Host/SampleDocument.h>
#include <Serialization/Json.h>
#include <Tessel/IWordSearchPuzzleItem.h>

#include <Core/BaseException.h>
#include <Core/LogCapture.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace JXV;
using namespace JXV::worksheet::model;
using serialization::Json;

namespace {

using WrittenCalculationDocumentTest = Host::test::ModelLibrariesTest;

// The kinds that both the built page and the stored copy must show. Tests compare whole sets, so a
// kind missing from a page and one too many both fail. A new kind has to be added here, to the
// builder below and to the stored copy.
const std::set<std::string> kKinds = {
    "ARITHMETICTABLE_ITEM",  "DECOMPOSITIONEXERCISE_ITEM", "MATHGRID_ITEM",        "NUMBERCOMPARISON_ITEM",
    "NUMBEROPERATIONS_ITEM", "OPERATORFIELD_ITEM",         "PARTIALWRITTENMETHODS_ITEM",
    "SINGLEPARTIALWRITTENMETHOD_ITEM", "SINGLEWRITTENMETHOD_ITEM", "WRITTENMETHODS_ITEM",
    "VERIFIABLENUMBERTABLE_ITEM", "TIME_ITEM",          "TEXTLINE_ITEM",        "TEXTTABLE_ITEM",
    "WORDPROBLEM_ITEM",      "WORDSEARCHPUZZLE_ITEM"};

// The folder comes from the build as a string literal, so the test doesn't depend on the directory
// it is started from.
const std::string kFixture = std::string(VELMORA_HOST_TEST_DATA_DIR) + "/EveryWrittenCalculationKind.json";

// The base document is built first, and each further call adds its items to that same document.
std::shared_ptr<INode> everyKindDocument(INodeFactory& factory)
{
    const auto document = Host::buildSampleDocument(factory, 1, 0);
    Host::addSampleCalculationItems(factory, *document);
    Host::addSampleWrittenMethodItems(factory, *document);
    Host::addSampleNumberItems(factory, *document);
    Host::addSampleFontItems(factory, *document);
    Host::addSampleTextLineAndTableItems(factory, *document);
    Host::addSampleWordItems(factory, *document);
    return document;
}

// Looks only at the direct children of the first page. Several items of one type collapse into one
// entry, so this tells which kinds are present, not how many of each.
std::set<std::string> pageItemTypes(const INode& document)
{
    std::set<std::string> types;
    const auto page = document.hierarchy()->child(0);
    for (std::size_t i = 0; i < page->hierarchy()->childCount(); ++i)
        types.insert(page->hierarchy()->child(i)->type().toStdString());
    return types;
}

std::string fixtureText()
{
    // An EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns one.
    QFile file(QString::fromStdString(kFixture));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << kFixture;
    return file.readAll().trimmed().toStdString();
}

// The stored node of the first page item of the type.
Json& itemNode(Json& tree, const std::string& type)
{
    // The result refers into the caller's tree, so writing to it changes that tree, and it must
    // not outlive it. A missing key on the way throws from at().
    for (Json& child : tree.at("root").at("children").at(0).at("children"))
        if (child.at("type") == type)
            return child.at("node");
    // Throwing stops a test that names an absent type, where returning some other node would
    // damage the wrong item.
    throw std::out_of_range("no " + type);
}

} // namespace

TEST_F(WrittenCalculationDocumentTest, EveryKindBuiltByTheHostIsSavedAndReadBackEqual)
{
    const auto document = everyKindDocument(*nodeFactory());
    std::set<std::string> kinds = pageItemTypes(*document);
    // The built page also holds a hyperlink item, which is not one of the kinds under test. It is
    // removed so that the sets can be compared exactly.
    kinds.erase("HYPERLINK_ITEM");
    EXPECT_EQ(kinds, kKinds);

    QTemporaryDir folder;
    const QString fileName = folder.filePath("every-kind.json");
    Host::DocumentTree::save(document, fileName);
    const auto read = Host::DocumentTree::load(fileName, factoryManager(), nodeFactory());
    ASSERT_NE(read, nullptr);
    // Equality of the trees and equality of the written text are checked separately, so a
    // difference seen by only one of them still fails.
    EXPECT_TRUE(Host::DocumentTree::equal(*read, *document));
    EXPECT_EQ(Host::DocumentTree::writeText(read), Host::DocumentTree::writeText(document));
}

// The stored copy's word search keeps its stored grid, whatever the two generations of its reading
// drew.
TEST_F(WrittenCalculationDocumentTest, TheStoredDocumentOfEveryKindIsWrittenAgainUnchanged)
{
    const Json stored = serialization::parseJson(fixtureText());
    const auto read = Host::DocumentTree::read(stored, factoryManager(), nodeFactory());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(pageItemTypes(*read), kKinds);
    // Comparing parsed JSON and not text leaves the layout of the stored file out of the result.
    EXPECT_EQ(Host::DocumentTree::write(read), stored);
    // A second reading must equal the first. If anything drawn at random during reading survived
    // into the document, the two could differ.
    const auto again = Host::DocumentTree::read(stored, factoryManager(), nodeFactory());
    EXPECT_TRUE(Host::DocumentTree::equal(*read, *again));

    QTemporaryDir folder;
    // The same document also has to survive the way through a file, not just through JSON in
    // memory.
    const QString fileName = folder.filePath("again.json");
    Host::DocumentTree::save(read, fileName);
    EXPECT_TRUE(Host::DocumentTree::equal(*Host::DocumentTree::load(fileName, factoryManager(), nodeFactory()), *read));
}

TEST_F(WrittenCalculationDocumentTest, DamagedCopiesFailNamingTheKeyOrKeepTheValues)
{
    LogCapture capture;
    const Json fixture = serialization::parseJson(fixtureText());
    struct Damage
    {
        std::string name;
        // Changes a fresh copy of the stored tree in place.
        std::function<void(Json&)> damage;
        // The key the error names; none: read without error.
        std::string key;
        // Runs only for damage that is read without error, to look at the value that took the
        // damaged one's place.
        std::function<void(const INode&)> check = nullptr;
    };
    // Gives the first word search on the page, or null if no item there is one.
    const auto wordSearch = [](const INode& document) {
        const auto page = document.hierarchy()->child(0);
        for (std::size_t i = 0; i < page->hierarchy()->childCount(); ++i)
            if (const auto item = std::dynamic_pointer_cast<IWordSearchPuzzleItem>(page->hierarchy()->child(i)))
                return item;
        return std::shared_ptr<IWordSearchPuzzleItem>();
    };
    std::vector<Damage> damages = {
        {"solution font size as text",
         [](Json& tree) { itemNode(tree, "WORDSEARCHPUZZLE_ITEM")["solutionFontSize"] = "big"; }, "solutionFontSize"},
        {"null exercise", [](Json& tree) { itemNode(tree, "WORDSEARCHPUZZLE_ITEM")["exercise"] = nullptr; }, "",
         [&](const INode& document) {
             const auto item = wordSearch(document);
             ASSERT_NE(item, nullptr);
             // A null exercise in the file must not become a null exercise in the item.
             EXPECT_NE(item->typedExercise(), nullptr);
         }},
        {"unknown visibility name",
         [](Json& tree) { itemNode(tree, "WORDSEARCHPUZZLE_ITEM")["appendedSolutionsVisibility"] = "Sometimes"; }, "",
         [&](const INode& document) {
             // A name the item doesn't know ends up as hide.
             EXPECT_EQ(wordSearch(document)->appendedSolutionsVisibility(),
                       IWordSearchPuzzleItem::AppendedSolutionsVisibility::hide);
         }},
        {"short grid size",
         [](Json& tree) { itemNode(tree, "WORDSEARCHPUZZLE_ITEM")["exercise"]["config"]["gridSize"] = Json::array({8}); },
         "gridSize"},
        {"section visibility not an array",
         [](Json& tree) { itemNode(tree, "WORDPROBLEM_ITEM")["sectionVisibilityState"] = "question"; },
         "sectionVisibilityState"},
        {"short section entry",
         [](Json& tree) {
             itemNode(tree, "WORDPROBLEM_ITEM")["sectionVisibilityState"] = Json::array({Json::array({"question"})});
         },
         "sectionVisibilityState"},
        {"word problem data of the wrong type",
         [](Json& tree) { itemNode(tree, "WORDPROBLEM_ITEM")["generatedData"] = 5; }, "generatedData"},
    };
    // Every kind: a number where its last integer key stood, unknown names for its texts, and none of its
    // own keys (an older document).
    for (const std::string& kind : kKinds) {
        // The lookup needs a tree it may change, while the fixture is constant, so it works on a
        // copy.
        Json probe = fixture;
        const Json& node = itemNode(probe, kind);
        // Each integer found overwrites the one before, so the last in the order of iteration
        // remains. Only the item's own keys are seen, not those of nested objects.
        std::string lastInteger;
        for (const auto& [key, value] : node.items())
            if (value.is_number_integer())
                lastInteger = key;
        // The kind and key are captured by value because the function runs in the later loop, when
        // these variables are gone. The same key is then expected in the error.
        damages.push_back({kind + " " + lastInteger + " as text",
                           [kind, lastInteger](Json& tree) { itemNode(tree, kind)[lastInteger] = "x"; }, lastInteger});
        damages.push_back({kind + " unknown names", [kind](Json& tree) {
                               // Only texts directly in the item's node are replaced. The
                               // "$(type)" entry is spared, as this case is about unknown values
                               // and not an unknown type.
                               for (auto& [key, value] : itemNode(tree, kind).items())
                                   if (value.is_string() && key != "$(type)")
                                       value = "NoSuchName";
                           },
                           ""});
        damages.push_back({kind + " without keys", [kind](Json& tree) {
                               Json& stored = itemNode(tree, kind);
                               // The type entry is copied out before the node is overwritten;
                               // afterwards it is the only key left, and the item must still be
                               // read.
                               Json kept = Json::object();
                               if (stored.contains("$(type)"))
                                   kept["$(type)"] = stored["$(type)"];
                               stored = kept;
                           },
                           ""});
    }

    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // Starting from the undamaged fixture each time keeps the cases independent of each other.
        Json tree = fixture;
        damage.damage(tree);
        // An empty key means the damage must be tolerated, otherwise the reading must fail and
        // name that key.
        if (damage.key.empty()) {
            std::shared_ptr<INode> read;
            EXPECT_NO_THROW(read = Host::DocumentTree::read(tree, factoryManager(), nodeFactory()));
            ASSERT_NE(read, nullptr);
            // Tolerated damage must not drop the item: every kind is still on the page, and the
            // document can still be written.
            EXPECT_EQ(pageItemTypes(*read), kKinds);
            EXPECT_NO_THROW(Host::DocumentTree::writeText(read));
            if (damage.check)
                damage.check(*read);
            continue;
        }
        try {
            Host::DocumentTree::read(tree, factoryManager(), nodeFactory());
            // Reached only if the reading didn't throw. An exception of another type would leave
            // this block and fail the test as well.
            ADD_FAILURE() << "read without error";
        } catch (const BaseException& e) {
            // The quotes are part of the search, so the message has to name the key as a whole and
            // not merely contain it in a longer word.
            EXPECT_NE(std::string(e.what()).find("'" + damage.key + "'"), std::string::npos) << e.what();
        }
    }

    // Nesting far beyond any document, under a word search key, stops at the parser.
    std::string text = fixture.dump();
    const std::string marker = "\"solutionFontSize\":";
    const std::size_t at = text.find(marker);
    // Without this check a missing marker would make the insert below throw for a position outside
    // the text.
    ASSERT_NE(at, std::string::npos);
    // The new entry goes directly before the marker and ends with a comma, giving
    // "deep":[[…]],"solutionFontSize":. The 100000 opening brackets are matched by as many closing
    // ones, so the text is well formed and depth is the only reason to reject it.
    text.insert(at, "\"deep\":" + std::string(100000, '[') + std::string(100000, ']') + ",");
    try {
        serialization::parseJson(text);
        ADD_FAILURE() << "parsed without error";
    } catch (const BaseException& e) {
        // The error must come from the depth limit as a normal exception, not as an exhausted
        // stack.
        EXPECT_NE(std::string(e.what()).find("nesting exceeds"), std::string::npos) << e.what();
    }
}
