// The board's configuration and exercise: JSON in both directions, reading errors, position
// resolution and the cell operations.

#include "HundredNumberTestSupport.h"

#include <Exercise/Element.h>

#include <Core/BaseException.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace JXV::generator::test {
namespace {

using exercise::Element;
using serialization::Json;
using serialization::parseJson;

// Pins down how a hundred-number board is stored, read and addressed. Configurations and boards go
// through JSON in both directions, and the results are compared as dumped text, member by member
// and with operator==. The board tests rest on the index mapper, which turns a grid position into
// a cell index or -1: a test sets the mapper, builds the cells with initializeZeros or
// setElements, then reads, writes or marks them by position. The message below is expected
// wherever a position leads to no usable number cell.
constexpr const char* kIndexInvalid = "Number index invalid";

TEST(HundredNumberConfigTest, DefaultGoldenWritesInKeyOrderAndReadsBackEqual)
{
    const Json golden = readGolden("config-default.json");
    const HundredNumberExerciseConfig config;
    EXPECT_EQ(toJson(config).dump(), golden.dump());
    const auto read = readThroughFactory<HundredNumberExerciseConfig>(golden);
    ASSERT_TRUE(read);
    EXPECT_TRUE(*read == config);
}

TEST(HundredNumberConfigTest, StoredValuesOutsideTheTablesReadBackUnchanged)
{
    const auto read = readThroughFactory<HundredNumberExerciseConfig>(
        parseJson(R"({"cellVisScheme": 150, "valueVisScheme": 9, "indexMapper": {"a": 3, "b": -1}})"));
    ASSERT_TRUE(read);
    EXPECT_EQ(static_cast<int>(read->cellVisScheme()), 150);
    EXPECT_EQ(static_cast<int>(read->valueVisScheme()), 9);
    // An object is accepted in place of an array: its values are taken in order and the keys "a"
    // and "b" are dropped.
    EXPECT_EQ(read->indexMapper(), (std::vector<int>{3, -1}));
    const Json written = toJson(*read);
    EXPECT_EQ(written["cellVisScheme"], 150);
    EXPECT_EQ(written["valueVisScheme"], 9);

    // A bare number becomes a mapper with one entry, and its fraction is cut off, not rounded: 4.7
    // gives 4.
    const auto single = readThroughFactory<HundredNumberExerciseConfig>(parseJson(R"({"indexMapper": 4.7})"));
    EXPECT_EQ(single->indexMapper(), std::vector<int>{4});
}

TEST(HundredNumberConfigTest, WrongTypesFailWithTheContainerMessage)
{
    for (const char* text : {R"({"gridWidth": "10"})", R"({"indexMapper": [1, "2"]})", R"({"cellVisScheme": true})"}) {
        SCOPED_TRACE(text);
        // A fresh configuration for each text, so that nothing read before one failure can affect
        // the next.
        HundredNumberExerciseConfig config;
        const std::string message = readingFailure(config, text);
        // rfind with start 0 can match only at the beginning, so this asks whether the message
        // starts with the prefix; the property name after it differs per text.
        EXPECT_EQ(message.rfind("Failed to deserialize Framework B property '", 0), 0u) << message;
    }
}

TEST(HundredNumberConfigTest, CopiesAreIndependentAndEveryMemberTakesPartInEquality)
{
    HundredNumberExerciseConfig source;
    source.setIndexMapper({0, 1, 2});
    HundredNumberExerciseConfig copy(source);
    EXPECT_TRUE(copy == source);
    copy.setIndexMapper({0, 1, -1});
    EXPECT_EQ(source.indexMapper(), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(copy == source);

    // Each of these objects differs from a default one in a single member, so equality has to look
    // at that very member to answer false.
    HundredNumberExerciseConfig counter;
    counter.setNextRowColCounter(1);
    EXPECT_FALSE(counter == HundredNumberExerciseConfig());
    HundredNumberExerciseConfig counted;
    counted.setVariantCountForZapt(3);
    EXPECT_FALSE(counted == HundredNumberExerciseConfig());
    EXPECT_TRUE(HundredNumberExerciseConfig() == HundredNumberExerciseConfig());
}

TEST(HundredNumberExerciseTest, BoardGoldenReadsBackEqualAndValidates)
{
    const Json golden = readGolden("board-5x3.json");
    const auto read = readThroughFactory<HundredNumberExercise>(golden);
    ASSERT_TRUE(read);
    EXPECT_EQ(toJson(*read).dump(), golden.dump());
    EXPECT_EQ(read->getElementCount(), 13u);
    // Position 14 on a board 5 wide is row 2, column 4; a row adds ten whatever the width, so the
    // number is 1 + 20 + 4 = 25.
    EXPECT_EQ(read->numberValue(14), 25);
    // Positions 1, 6 and 11 are column 1 of the three rows, as value scheme 2 shows a single
    // column.
    EXPECT_EQ(shownPositions(*read), (std::vector<std::size_t>{1, 6, 11}));
    EXPECT_TRUE(HundredNumberDrillforge().validate(*read));

    // The same board built in code writes the same file.
    auto config = std::make_shared<HundredNumberExerciseConfig>(boardConfig(5, 3, 1, 2));
    config->setVariantCountForZapt(4);
    config->setNumVisibleCells(13);
    config->setNextRowColCounter(2);
    // Positions 2 and 8 have no cell, and the others count up from 0 to 12, which gives the 13
    // cells for 15 positions. The mapper has to be in place before initializeZeros, which makes
    // the cells from it.
    config->setIndexMapper({0, 1, -1, 2, 3, 4, 5, 6, -1, 7, 8, 9, 10, 11, 12});
    HundredNumberExercise built(config);
    built.initializeZeros();
    HundredNumberDrillforge().computeValues(built);
    // Hides every number first, so that the loop only has to show the three of column 1 again.
    built.markAllNumbersAsSolution(true);
    for (std::size_t p : {1u, 6u, 11u})
        built.markNumberAsSolution(p, false);
    EXPECT_EQ(toJson(built).dump(), golden.dump());
    EXPECT_TRUE(built == *read);
}

TEST(HundredNumberExerciseTest, PositionsResolveThroughTheMapperOrFail)
{
    auto config = std::make_shared<HundredNumberExerciseConfig>();
    config->setIndexMapper(fullMapper(100));
    HundredNumberExercise board(config);
    board.initializeZeros();
    board.setNumberValue(23, 24);
    EXPECT_EQ(board.numberValue(23), 24);
    EXPECT_EQ(std::dynamic_pointer_cast<const Element<int>>(board.element(23))->value(), 24);

    const auto allFail = [&](std::size_t position) {
        // The four calls that take a position; each must refuse a bad one with the same message,
        // the writing ones as well as the reading ones.
        const std::function<void()> calls[] = {
            [&] { board.numberValue(position); },
            [&] { board.isSolution(position); },
            [&] { board.setNumberValue(position, 1); },
            [&] { board.markNumberAsSolution(position, true); },
        };
        for (const auto& call : calls)
            EXPECT_EQ(thrownMessage<BaseException>(call), kIndexInvalid) << position;
    };
    // Past the mapper's end, even with cells.
    allFail(100);
    allFail(1000000);
    // A position without a cell.
    std::vector<int> mapper = fullMapper(100);
    mapper[23] = -1;
    // The board shares this configuration object, so the new mapper takes effect at once while the
    // 100 cells stay as they were.
    config->setIndexMapper(mapper);
    allFail(23);
    // A mapper naming a cell that does not exist (replaced without rebuilding the cells).
    mapper[23] = 100;
    // The cells are numbered 0 to 99, so 100 is the first index past them.
    config->setIndexMapper(mapper);
    allFail(23);
    // Negative entries other than -1 must be refused too, not used as an index.
    mapper[23] = -7;
    config->setIndexMapper(mapper);
    allFail(23);
    // The neighbouring position still resolves and still holds its zero, so a bad entry affects
    // only its own position.
    EXPECT_EQ(board.numberValue(24), 0);
}

TEST(HundredNumberExerciseTest, MissingConfigurationAndForeignCellsFailClearly)
{
    HundredNumberExercise bare;
    EXPECT_EQ(thrownMessage<BaseException>([&] { bare.numberValue(0); }), kIndexInvalid);
    // Building cells needs the mapper, so it fails without a configuration just as reading a
    // number does.
    EXPECT_EQ(thrownMessage<BaseException>([&] { bare.initializeZeros(); }), kIndexInvalid);
    EXPECT_FALSE(bare.clone()->actualConfig());

    auto config = std::make_shared<HundredNumberExerciseConfig>(boardConfig(2, 2));
    config->setIndexMapper(fullMapper(4));
    HundredNumberExercise board(config);
    // setElements puts a text cell at index 1, where the board's number operations need an
    // Element<int>.
    board.setElements({std::make_shared<Element<int>>(1), std::make_shared<Element<std::string>>("x"),
                       std::make_shared<Element<int>>(3), std::make_shared<Element<int>>(4)});
    // The mapper entry is valid here; it is the cell's type that makes the position fail.
    EXPECT_EQ(thrownMessage<BaseException>([&] { board.isSolution(1); }), kIndexInvalid);
    EXPECT_EQ(thrownMessage<BaseException>([&] { board.markAllNumbersAsSolution(true); }), kIndexInvalid);
    EXPECT_EQ(board.numberValue(2), 3);
    // A copy keeps the foreign cell as it is.
    EXPECT_TRUE(*board.clone() == board);
}

TEST(HundredNumberExerciseTest, MarkingHidesAndShowsNumbers)
{
    auto config = std::make_shared<HundredNumberExerciseConfig>(boardConfig(2, 2));
    config->setIndexMapper(fullMapper(4));
    HundredNumberExercise board(config);
    board.initializeZeros();
    board.setNumberValue(0, 7);

    board.markNumberAsSolution(0, true);
    // Marking a second time must change nothing: the number already moved to the solution has to
    // survive.
    board.markNumberAsSolution(0, true);
    EXPECT_TRUE(board.isSolution(0));
    EXPECT_EQ(board.numberValue(0), 7);
    // A solution cell takes a new number as its solution.
    board.setNumberValue(0, 8);
    EXPECT_EQ(board.numberValue(0), 8);
    EXPECT_TRUE(board.isSolution(0));

    board.markNumberAsSolution(0, false);
    EXPECT_FALSE(board.isSolution(0));
    EXPECT_EQ(board.numberValue(0), 8);
    // Showing removes the incorrect values too.
    const auto cell = std::dynamic_pointer_cast<Element<int>>(board.element(1));
    // Reads the state straight into the cell to give it an incorrect value; the full mapper makes
    // cell 1 the one behind position 1.
    cell->fromJson(serialization::JsonPointer(),
                   parseJson(R"j({"$(type)": "Element_int", "defaultValue": 5, "incorrectValues": [4]})j"), nullptr);
    // The cell already shows 5, yet the call still has work to do: it drops the incorrect value 4,
    // leaving a cell equal to a plain Element<int>(5).
    board.markNumberAsSolution(1, false);
    EXPECT_TRUE(*cell == Element<int>(5));
    // A shown number listed as incorrect cannot become the solution: the cell keeps it.
    cell->fromJson(serialization::JsonPointer(),
                   parseJson(R"j({"$(type)": "Element_int", "defaultValue": 5, "incorrectValues": [5]})j"), nullptr);
    EXPECT_EQ(thrownMessage<BaseException>([&] { board.markNumberAsSolution(1, true); }),
              "Cannot define correct value that is already defined as incorrect");
    // The refused marking must leave the number shown, not a cell caught halfway between the two
    // states.
    EXPECT_FALSE(board.isSolution(1));
}

TEST(HundredNumberExerciseTest, ZerosFollowTheMapperAndClonesAreIndependent)
{
    auto config = std::make_shared<HundredNumberExerciseConfig>(boardConfig(3, 3));
    // Four entries for nine positions: the cell count follows the entries that are not -1, here
    // three, and position 5 lies past the mapper's end.
    config->setIndexMapper({0, -1, 1, 2});
    HundredNumberExercise board(config);
    board.initializeZeros();
    EXPECT_EQ(board.getElementCount(), 3u);
    EXPECT_EQ(thrownMessage<BaseException>([&] { board.numberValue(5); }), kIndexInvalid);

    board.setNumberValue(0, 10);
    const auto copy = board.clone();
    copy->setNumberValue(0, 11);
    // Changes the copy's configuration as well as its cell, since a clone sharing either one would
    // alter the original.
    copy->actualConfig()->setStartValue(50);
    EXPECT_EQ(board.numberValue(0), 10);
    EXPECT_EQ(config->startValue(), 1);
    EXPECT_FALSE(*copy == board);

    // Sizes whose product is not positive lay out nothing.
    config->setGridWidth(-3);
    // -3 x 3 gives -9, so the rebuild has to drop the three old cells and make none.
    board.initializeZeros();
    EXPECT_EQ(board.getElementCount(), 0u);
}

TEST(HundredNumberExerciseTest, ReadingWithoutConfigurationKeepsNone)
{
    const auto read = readThroughFactory<HundredNumberExercise>(
        parseJson(R"j({"elements": [{"$(type)": "Element_int", "defaultValue": 1}]})j"));
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->actualConfig());
    EXPECT_EQ(read->getElementCount(), 1u);
    // The key is left out entirely when there is no configuration; it is not written as null.
    EXPECT_FALSE(toJson(*read).contains("config"));
}

} // namespace
} // namespace JXV::generator::test
