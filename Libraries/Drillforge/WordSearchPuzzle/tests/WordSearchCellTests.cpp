/*
 * Checks the puzzle cell as a value: how it is stored and read, compared, copied, marked as part
 * of the solution and filled from old records. Many tests start from one cell whose parts all
 * differ from a fresh cell, so that a part lost in a copy or ignored in a comparison shows up.
 * Cells are often handled through their interfaces, because assignment and comparison must work
 * without knowing the concrete type. The stored form is pinned by exact text, golden files and
 * reading back.
 */
#include "WordSearchTestSupport.h"

#include <Lexica/InvalidSymbolException.h>

#include <gmock/gmock.h>

namespace JXV::exercise::test {
namespace {

using generator::test::expectGolden;
using generator::test::readThroughFactory;
using generator::test::savedJson;
using generator::test::thrownMessage;
using ::testing::EndsWith;

// Sets the letter, both flags, the solution mark and the direction to something a fresh cell does
// not have. The equality test relies on this: a part left at its default could be reset there
// without making a difference.
std::shared_ptr<WordSearchPuzzleCell> placedCell()
{
    auto cell = std::make_shared<WordSearchPuzzleCell>();
    cell->setLetter(UniSymbol("Ä"));
    cell->setPartOfSolution(true);
    cell->setIsInitialLetter(true);
    cell->setIsFirstOrLastLetterInWord(true);
    cell->setPlacementMethod(PlacementMethod::DiagonalLlUrReversed);
    return cell;
}

TEST(WordSearchCellTest, PlacementMethodsAreStoredByTheirNames)
{
    // The values 0 and 9 lie outside the enumeration and are written under the name of value 1.
    const std::vector<std::pair<int, std::string>> rows{
        {1, "Horizontal"},   {2, "HorizontalReversed"},   {3, "Vertical"},     {4, "VerticalReversed"},
        {5, "DiagonalUlLr"}, {6, "DiagonalUlLrReversed"}, {7, "DiagonalLlUr"}, {8, "DiagonalLlUrReversed"},
        {0, "Horizontal"},   {9, "Horizontal"}};
    for (const auto& [value, name] : rows) {
        const serialization::Json json = static_cast<PlacementMethod>(value);
        EXPECT_EQ(json, name) << value;
        // Only 1 to 8 survive the round trip. The value 0 is stored as "Horizontal" and would come
        // back as 1.
        if (value >= 1 && value <= 8) {
            EXPECT_EQ(static_cast<int>(serialization::Json(name).get<PlacementMethod>()), value);
        }
    }
    // Names are matched exactly and numbers are not accepted: 5 does not become "DiagonalUlLr",
    // although that is its value. All of these fall back to Horizontal without throwing.
    for (const serialization::Json& odd : {serialization::Json("vertical"), serialization::Json(5),
                                           serialization::Json(nullptr), serialization::Json("Diagonal")})
        EXPECT_EQ(odd.get<PlacementMethod>(), PlacementMethod::Horizontal) << odd.dump();
    // Asserted because the loop reads eight entries. The order is fixed as well: entry i holds the
    // method with value i + 1.
    ASSERT_EQ(WordSearchPuzzle::allPlacementMethods.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(static_cast<int>(WordSearchPuzzle::allPlacementMethods[i]), static_cast<int>(i) + 1);
}

TEST(WordSearchCellTest, FreshAndPlacedCellsMatchTheirGoldenFilesAndReadBackEqual)
{
    const WordSearchPuzzleCell fresh;
    const serialization::Json freshJson = savedJson(fresh);
    // The raw string needs the delimiter j, because the type key contains a parenthesis followed
    // by a quote, which would end a plain raw string. A fresh cell writes neither letter,
    // direction nor correct value, and the order of the keys is part of the comparison.
    EXPECT_EQ(freshJson.dump(), R"j({"$(type)":"WordSearchPuzzleCell","isInitialLetter":false,)j"
                                R"j("isFirstOrLastLetterInWord":false})j");
    expectGolden("cell-fresh.json", freshJson);
    const auto placed = placedCell();
    const serialization::Json placedJson = savedJson(*placed);
    expectGolden("cell-placed.json", placedJson);
    // Both sources are held as IElement pointers so that one loop can take the fresh cell from the
    // stack and the shared one; the comparison then runs through the interface.
    for (const auto& [json, source] : {std::pair{freshJson, static_cast<const IElement*>(&fresh)},
                                       std::pair{placedJson, static_cast<const IElement*>(placed.get())}}) {
        const auto read = readThroughFactory<IWordSearchPuzzleCell>(json);
        ASSERT_TRUE(read);
        EXPECT_TRUE(*read == *source) << json.dump();
    }
    // This id carries the prefix "Element_" and so differs from the "WordSearchPuzzleCell" that is
    // stored as the type of a cell.
    EXPECT_EQ(IWordSearchPuzzleCell::s_objectTypeID_WordSearchPuzzleCell, "Element_WordSearchPuzzleCell");
}

TEST(WordSearchCellTest, EqualityLooksAtEveryPart)
{
    const auto base = placedCell();
    // Each entry changes one thing. Setting the solution mark to false differs from clearing it,
    // since false is itself stored as a correct value.
    const std::vector<std::pair<std::string, std::function<void(WordSearchPuzzleCell&)>>> changes{
        {"letter case", [](WordSearchPuzzleCell& c) { c.setLetter(UniSymbol("ä")); }},
        {"no letter", [](WordSearchPuzzleCell& c) { c.setLetter(std::nullopt); }},
        {"initial", [](WordSearchPuzzleCell& c) { c.setIsInitialLetter(false); }},
        {"first or last", [](WordSearchPuzzleCell& c) { c.setIsFirstOrLastLetterInWord(false); }},
        {"direction", [](WordSearchPuzzleCell& c) { c.setPlacementMethod(PlacementMethod::Vertical); }},
        {"no direction", [](WordSearchPuzzleCell& c) { c.setPlacementMethod(std::nullopt); }},
        {"solution false", [](WordSearchPuzzleCell& c) { c.setPartOfSolution(false); }},
        {"element reset", [](WordSearchPuzzleCell& c) { c.reset(); }}};
    for (const auto& [name, change] : changes) {
        // A new copy for each change, checked for equality first, so that a later difference can
        // come only from that change.
        WordSearchPuzzleCell changed(*base);
        EXPECT_TRUE(changed == *base) << name;
        change(changed);
        EXPECT_FALSE(changed == *base) << name;
        EXPECT_TRUE(changed != *base) << name;
    }
    // An element of another type is unequal even when it holds a bool, the type of the cell's own
    // correct value.
    EXPECT_FALSE(*base == static_cast<const IElement&>(Element<bool>(true)));
    EXPECT_FALSE(*base == static_cast<const IElement&>(Element<int>(1)));
}

TEST(WordSearchCellTest, CopiesClonesAndAssignmentsCarryEverything)
{
    auto source = placedCell();
    // Adds a value on top of the placed cell, so the copies have to carry the element's data along
    // with the letter, flags and direction.
    source->setValue(false);
    const auto clone = source->clone();
    EXPECT_TRUE(*clone == *source);
    WordSearchPuzzleCell assigned;
    // The cast selects the assignment declared for IElement. It must still copy the whole cell, as
    // the comparison shows; the next block does the same through the cell interface.
    static_cast<IElement&>(assigned) = *source;
    EXPECT_TRUE(assigned == *source);
    WordSearchPuzzleCell viaInterface;
    static_cast<IWordSearchPuzzleCell&>(viaInterface) = *source;
    EXPECT_TRUE(viaInterface == *source);
    EXPECT_TRUE(*source->cloneElement() == *source);
    // Another kind of element leaves the cell as it was.
    static_cast<IElement&>(assigned) = Element<int>(4);
    EXPECT_TRUE(assigned == *source);
}

TEST(WordSearchCellTest, SolutionMarkFollowsTheCorrectValue)
{
    WordSearchPuzzleCell cell;
    EXPECT_FALSE(cell.isPartOfSolution());
    cell.setPartOfSolution(false);
    EXPECT_FALSE(cell.isPartOfSolution());
    // The fallback is true, so a missing member would fail here. This proves that false was
    // written, which is also why the cell no longer equals a fresh one.
    EXPECT_EQ(savedJson(cell).value("correctValue", true), false);
    EXPECT_FALSE(cell == WordSearchPuzzleCell());
    cell.setPartOfSolution(true);
    // Marking twice is harmless: the second call finds the same correct value in place and does
    // not throw.
    cell.setPartOfSolution(true);
    EXPECT_TRUE(cell.isPartOfSolution());

    WordSearchPuzzleCell refused;
    // The stored list already names true as incorrect, so making true the correct value
    // contradicts it.
    refused.fromJson(serialization::JsonPointer(),
                     serialization::Json::parse(R"({"incorrectValues":[true],"isInitialLetter":false,)"
                                                R"("isFirstOrLastLetterInWord":false})"),
                     nullptr);
    const WordSearchPuzzleCell before(refused);
    EXPECT_THAT(thrownMessage<BaseException>([&] { refused.setPartOfSolution(true); }),
                ::testing::HasSubstr("Cannot define correct value that is already defined as incorrect"));
    // The copy was taken before the refused call, so this shows that the exception leaves the cell
    // unchanged.
    EXPECT_TRUE(refused == before);
    EXPECT_TRUE(WordSearchPuzzleCell(UniSymbol("X"), true).isPartOfSolution());
    EXPECT_FALSE(WordSearchPuzzleCell(UniSymbol("X"), false).isSolution());
}

TEST(WordSearchCellTest, ValueComparisonComparesLetterAndMarkOfFillCells)
{
    WordSearchPuzzleCell a;
    WordSearchPuzzleCell b;
    a.setLetter(UniSymbol("Q"));
    b.setLetter(UniSymbol("Q"));
    EXPECT_TRUE(a.equalsValue(b));
    b.setLetter(UniSymbol("R"));
    EXPECT_FALSE(a.equalsValue(b));
    b.setLetter(UniSymbol("Q"));
    // The letters are equal again at this point, so the mark alone makes the values differ.
    b.setPartOfSolution(true);
    EXPECT_FALSE(a.equalsValue(b));
    EXPECT_FALSE(a.equalsValue(static_cast<const IElement&>(Element<bool>(true))));
}

TEST(WordSearchCellTest, OldRecordsDecodeTheirUtf16Unit)
{
    // The last row is half of a surrogate pair, which is no character on its own. It becomes
    // U+FFFD, the replacement character, whose UTF-8 bytes are EF BF BD.
    const std::vector<std::pair<char16_t, std::string>> rows{
        {u'A', "A"}, {u'z', "z"}, {u'\u00c4', "Ä"}, {u'\u00df', "ß"}, {u'\u20ac', "€"}, {char16_t(0xD800), "\xEF\xBF\xBD"}};
    for (const auto& [unit, letter] : rows) {
        WordSearchPuzzleCell cell;
        // Set before decoding to show that the old record leaves it alone; the check at the end of
        // the loop would fall back to false if the member were gone.
        cell.setValue(true);
        cell.fromOldVersion({unit, true, true, false, PlacementMethod::Vertical});
        ASSERT_TRUE(cell.letter());
        EXPECT_EQ(cell.letter()->toUtf8StdString(), letter) << int(unit);
        EXPECT_TRUE(cell.isPartOfSolution());
        EXPECT_TRUE(cell.isInitialLetter());
        EXPECT_FALSE(cell.isFirstOrLastLetterInWord());
        EXPECT_EQ(cell.placementMethod(), PlacementMethod::Vertical);
        EXPECT_EQ(savedJson(cell).value("defaultValue", false), true) << "the value stays";
    }
    WordSearchPuzzleCell odd;
    // The direction 0 is taken over unchecked and stays 0 in memory. It turns into "Horizontal"
    // only when saved, so a cell read back from that JSON would hold 1.
    odd.fromOldVersion({u'B', false, false, true, static_cast<PlacementMethod>(0)});
    EXPECT_EQ(odd.placementMethod(), static_cast<PlacementMethod>(0));
    EXPECT_EQ(savedJson(odd)["placementMethod"], "Horizontal");
}

TEST(WordSearchCellTest, ReadingRejectsLettersOfTwoSymbolsAndWrongTypes)
{
    const std::vector<std::pair<std::string, std::string>> rows{
        {R"("letter":"AB")", "The passed string contains more than 1 symbol."},
        {R"("letter":5)", "type must be string, but is number"},
        {R"("correctValue":"yes")", "type must be boolean, but is string"},
        {R"("incorrectValues":[1])", "type must be boolean, but is number"}};
    for (const auto& [member, message] : rows) {
        // The member under test is spliced between the type and the two flags; the comma that
        // follows it belongs to the second piece of text.
        const auto json = serialization::Json::parse(R"j({"$(type)":"WordSearchPuzzleCell",)j" + member +
                                                     R"j(,"isInitialLetter":false,"isFirstOrLastLetterInWord":false})j");
        const std::string thrown = thrownMessage<BaseException>([&] { readThroughFactory<IWordSearchPuzzleCell>(json); });
        EXPECT_THAT(thrown, ::testing::HasSubstr("Failed to deserialize Framework B property")) << member;
        // The message starts with the failing property and ends with the cause, so the end is
        // matched separately from the context before it.
        EXPECT_THAT(thrown, EndsWith(message)) << member;
    }
    const auto unknown = readThroughFactory<IWordSearchPuzzleCell>(serialization::Json::parse(
        R"j({"$(type)":"WordSearchPuzzleCell","placementMethod":"Up","isInitialLetter":false,"isFirstOrLastLetterInWord":false})j"));
    // An unknown direction is the exception among the bad members: it does not throw but reads as
    // Horizontal.
    EXPECT_EQ(unknown->placementMethod(), PlacementMethod::Horizontal);
}

} // namespace
} // namespace JXV::exercise::test
