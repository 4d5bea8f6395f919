// The magic square's configuration and exercise: JSON in both directions, zeroed cells, copies and
// comparisons.

#include "MagicSquareTestSupport.h"

#include <Core/BaseException.h>

#include <gtest/gtest.h>

#include <string>

namespace JXV::generator::test {
namespace {

using serialization::Json;
using serialization::parseJson;

// Both halves compare dumped text rather than parsed values, so the order of the keys counts as
// well as what they hold.
TEST(MagicSquareConfigTest, DefaultGoldenWritesInKeyOrderAndReadsBackEqual)
{
    const Json golden = readGolden("config-default.json");
    const MagicSquareExerciseConfig config;
    EXPECT_EQ(savedJson(config).dump(), golden.dump());
    const auto read = readThroughFactory<MagicSquareExerciseConfig>(golden);
    ASSERT_TRUE(read);
    EXPECT_TRUE(*read == config);

    MagicSquareExerciseConfig counted;
    counted.setVariantCountForZapt(3);
    // The literal spells out every default next to the changed count: a random edge, edge length
    // 5, number space 100 and rule 1. Changing a default means changing this text and the golden
    // together.
    EXPECT_EQ(savedJson(counted).dump(),
              R"({"variantCountForZapt":3,"randomEdgeLength":true,"edgeLength":5,"numberSpace":100,"allowedValuesInNS1000":1})");
    // Two configurations that differ only in the variant count are unequal.
    EXPECT_FALSE(counted == config);
}

TEST(MagicSquareConfigTest, StoredMultiplesRuleOutsideTheTableReadsBackUnchanged)
{
    const auto read = readThroughFactory<MagicSquareExerciseConfig>(parseJson(R"({"allowedValuesInNS1000": 7})"));
    ASSERT_TRUE(read);
    EXPECT_EQ(static_cast<int>(read->allowedValuesInNS1000()), 7);
    EXPECT_EQ(savedJson(*read)["allowedValuesInNS1000"], 7);
    // It imposes no multiples-of-ten rule.
    SeededEngine seed(31);
    auto config = *read;
    // The property tests expect the multiples rule to hold from a number space of 1000 upwards, so
    // a small space here could pass whether or not the stored 7 was treated as that rule.
    config.setNumberSpace(999999);
    bool anyNotTen = false;
    // One number not divisible by ten settles the question, so the loop ends after the first
    // square that has one. numbersOf returns a vector of its own, so the iteration doesn't depend
    // on the temporary square staying alive.
    for (int i = 0; i < 20 && !anyNotTen; ++i)
        for (int number : numbersOf(*MagicSquareDrillforge().generate(config)))
            anyNotTen = anyNotTen || number % 10 != 0;
    EXPECT_TRUE(anyNotTen);
}

TEST(MagicSquareConfigTest, WrongTypesFailWithTheContainerMessage)
{
    // Each text has one mismatch: a string for an integer, an integer for a boolean, an array for
    // an integer.
    for (const char* text : {R"({"edgeLength": "3"})", R"({"randomEdgeLength": 1})", R"({"numberSpace": [100]})"}) {
        SCOPED_TRACE(text);
        MagicSquareExerciseConfig config;
        const std::string message = readingFailure(config, text);
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test; the property name that follows the open quote is left unchecked.
        EXPECT_EQ(message.rfind("Failed to deserialize Framework B property '", 0), 0u) << message;
    }
}

TEST(MagicSquareExerciseTest, SquareGoldenReadsBackEqualAndValidates)
{
    const Json golden = readGolden("square-3x3.json");
    const auto read = readThroughFactory<MagicSquareExercise>(golden);
    ASSERT_TRUE(read);
    EXPECT_EQ(savedJson(*read).dump(), golden.dump());
    EXPECT_EQ(hiddenOf(*read), (std::vector<int>{0, 4}));
    EXPECT_TRUE(MagicSquareDrillforge().validate(*read));

    // The same square built by hand: its lines add up to 15, within the number space of 20, and
    // cells 0 and 4 hide the 8 and the 5.
    auto built = squareOf({8, 1, 6, 3, 5, 7, 4, 9, 2}, {0, 4}, 20);
    EXPECT_EQ(savedJson(*built).dump(), golden.dump());
    EXPECT_TRUE(*built == *read);
}

TEST(MagicSquareExerciseTest, ZerosFollowTheEdgeLengthAndNeverAllocateBelowOne)
{
    // Squaring -50000 gives a positive 2,500,000,000, so the product alone would not reveal the
    // negative edge; the expected count of 0 pins that case.
    const std::pair<int, std::size_t> cases[] = {{3, 9}, {5, 25}, {0, 0}, {-50000, 0}};
    for (const auto& [edge, count] : cases) {
        MagicSquareExercise square(std::make_shared<MagicSquareExerciseConfig>(squareConfig(100, edge)));
        square.initializeZeros();
        // Must stop the test on a mismatch, because the loop below indexes count cells.
        ASSERT_EQ(square.getElementCount(), count) << edge;
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_TRUE(*square.actualElement(i) == Element<int>(0));
        // An empty cell list is written as null, not as an empty array.
        if (count == 0) {
            EXPECT_TRUE(savedJson(square)["elements"].is_null());
        }
    }
    // Larger squares than any document may hold are refused, as is a square without configuration.
    MagicSquareExercise huge(std::make_shared<MagicSquareExerciseConfig>(squareConfig(100, 50000)));
    EXPECT_EQ(thrownMessage<BaseException>([&] { huge.initializeZeros(); }), "Wrong number of values");
    EXPECT_EQ(thrownMessage<BaseException>([] { MagicSquareExercise().initializeZeros(); }), "Wrong number of values");
}

TEST(MagicSquareExerciseTest, ZeroingKeepsHiddenCellsHidden)
{
    auto square = squareOf({8, 1, 6, 3, 5, 7, 4, 9, 2}, {0, 4});
    square->setAllElementsZero();
    EXPECT_EQ(numbersOf(*square), std::vector<int>(9, 0));
    EXPECT_EQ(hiddenOf(*square), (std::vector<int>{0, 4}));

    // A cell of another class: null through actualElement, and zeroing stops there.
    square->setElements({std::make_shared<Element<int>>(3), std::make_shared<Element<std::string>>("x"),
                         std::make_shared<Element<int>>(4)});
    EXPECT_EQ(square->actualElement(1), nullptr);
    // Zeroing goes cell by cell without rollback: the first cell is already 0 when the second one
    // throws, and the third keeps its 4.
    EXPECT_EQ(thrownMessage<BaseException>([&] { square->setAllElementsZero(); }), "Number index invalid");
    EXPECT_EQ(square->actualElement(0)->value(), 0);
    EXPECT_EQ(square->actualElement(2)->value(), 4);
    // An index past the end throws, unlike a cell of the wrong class, which gives null.
    EXPECT_THROW(square->actualElement(3), std::out_of_range);
}

TEST(MagicSquareExerciseTest, ClonesAreEqualAndIndependent)
{
    auto square = squareOf({8, 1, 6, 3, 5, 7, 4, 9, 2}, {4});
    const auto copy = square->clone();
    EXPECT_TRUE(dynamic_cast<const MagicSquareExercise&>(*copy) == *square);
    copy->actualConfig()->setEdgeLength(5);
    EXPECT_EQ(square->actualConfig()->edgeLength(), 3);
    // A fresh clone is needed, since the first one now differs by its edge length and would
    // compare unequal whatever its cells held.
    const auto other = square->clone();
    other->actualElement(0)->setValue(9);
    EXPECT_FALSE(dynamic_cast<const MagicSquareExercise&>(*other) == *square);
    EXPECT_EQ(square->actualElement(0)->value(), 8);

    // Without configuration the copy has none.
    EXPECT_FALSE(MagicSquareExercise().clone()->actualConfig());
}

TEST(MagicSquareExerciseTest, ReadingWithoutConfigurationKeepsNone)
{
    // The raw string needs the delimiter j because the type key contains a closing parenthesis
    // followed by a quote, which would end a plain raw string early.
    const auto read = readThroughFactory<MagicSquareExercise>(
        parseJson(R"j({"elements": [{"$(type)": "Element_int", "defaultValue": 1}]})j"));
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->actualConfig());
    EXPECT_FALSE(MagicSquareDrillforge().validate(*read));
    // Passing a usable configuration doesn't help: the square itself has none, and the result is
    // empty.
    EXPECT_FALSE(MagicSquareDrillforge().generateAdjustedExercise(MagicSquareExerciseConfig(), *read));
}

} // namespace
} // namespace JXV::generator::test
