// The configuration and the exercise: defaults, JSON in both directions, reading errors, and the
// exercise's cell accessors.

#include "ArithmeticTableTestSupport.h"

#include <Exercise/Element.h>

#include <Serialization/JsonWriter.h>

#include <Core/BaseException.h>

#include <gtest/gtest.h>

#include <string>

namespace JXV::generator::test {
namespace {

using exercise::Element;
using serialization::Json;

// Each configuration goes out to JSON and back, once with defaults and once with the fields set to
// other values, so a field lost on either side shows up in the text or in the equality. The second
// dump after reading also catches a value that compares equal but is written differently.
TEST(ArithmeticTableConfigTest, GoldenFilesWriteInKeyOrderAndReadBackEqual)
{
    ArithmeticTableExerciseConfig full;
    full.setVariantCountForZapt(4);
    full.setNumValuesX(5);
    full.setNumValuesY(2);
    full.setArithmeticOperation(ArithmeticOperation::Wildcard);
    full.setNumberSpace(1000);
    full.setOverrunTen(DecadicOverrunStatus::OnlyWithOverrun);
    full.setOverrunHundred(DecadicOverrunStatus::OnlyWithoutOverrun);
    full.setLimitingFormulaX("x5");
    full.setLimitingFormulaY("1xx");
    full.setTimesTableRowFlags(1023);
    full.setTimesTableRowOrder(ArithmeticTableExerciseConfig::RowOrder::ByRelationship);
    full.setFirstMultiplicationFactor(ArithmeticTableExerciseConfig::MultiplicationFactor::KingValuesAndDifferences);
    full.setNumHiddenValuesX(2);
    full.setNumHiddenValuesY(1);
    // Unsorted and with a repeated index on purpose: the list that was set, its text and the list
    // read back must all agree, so writing and reading may neither sort it nor drop the duplicate.
    full.setMissingResultIndices({4, 1, 4});

    for (const auto& [file, config] : {std::pair{"config-default.json", ArithmeticTableExerciseConfig()},
                                       std::pair{"config-full.json", full}}) {
        SCOPED_TRACE(file);
        const Json golden = readGolden(file);
        // Dumped text is compared rather than the Json values, because the values 4 and 4.0
        // compare equal as Json but would change the stored file.
        EXPECT_EQ(toJson(config).dump(), golden.dump());
        const auto read = readThroughFactory<ArithmeticTableExerciseConfig>(golden);
        ASSERT_TRUE(read);
        EXPECT_TRUE(*read == config);
        EXPECT_EQ(toJson(*read).dump(), golden.dump());
    }
}

// Reading is lenient about values and does not reject what it cannot name. Each text holds a
// single key, so the reader also has to cope with all the other keys being absent.
TEST(ArithmeticTableConfigTest, ReadingNamesNumbersAndListsAsStored)
{
    struct Case
    {
        const char* json;
        std::function<bool(const ArithmeticTableExerciseConfig&)> holds;
    };
    // An unknown operation name and a plain number both fall back to Addition, and an unknown
    // overrun name to Random. The row order is a stored number and is kept unchecked, even 5. A
    // lone 7 becomes a list of one, null an empty list, a stored variant count of 1 still counts
    // as present, and 4.9 is cut to 4 rather than rounded.
    const Case cases[] = {
        {R"({"arithmeticOperation": "Multiply"})",
         [](const auto& c) { return c.arithmeticOperation() == ArithmeticOperation::Addition; }},
        {R"({"arithmeticOperation": 3})",
         [](const auto& c) { return c.arithmeticOperation() == ArithmeticOperation::Addition; }},
        {R"({"overrunTen": "Sometimes"})", [](const auto& c) { return c.overrunTen() == DecadicOverrunStatus::Random; }},
        {R"({"timesTableRowOrder": 5})", [](const auto& c) { return static_cast<int>(c.timesTableRowOrder()) == 5; }},
        {R"({"missingResultIndices": 7})", [](const auto& c) { return c.missingResultIndices() == std::vector<std::uint32_t>{7}; }},
        {R"({"missingResultIndices": null})", [](const auto& c) { return c.missingResultIndices().empty(); }},
        {R"({"variantCountForZapt": 1})",
         [](const auto& c) { return c.hasVariantCountForZapt() && c.effectiveVariantCountForZapt() == 1; }},
        {R"({"numValuesX": 4.9})", [](const auto& c) { return c.numValuesX() == 4; }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.json);
        const auto read = readThroughFactory<ArithmeticTableExerciseConfig>(serialization::parseJson(test.json));
        ASSERT_TRUE(read);
        EXPECT_TRUE(test.holds(*read));
    }
    // An operation outside the table is written as the first name.
    ArithmeticTableExerciseConfig odd;
    odd.setArithmeticOperation(static_cast<ArithmeticOperation>(7));
    // The number 7 therefore does not survive being saved: the file holds a valid name, and the
    // original value cannot be recovered from it.
    EXPECT_EQ(toJson(odd)["arithmeticOperation"], "Addition");
}

// A value of the wrong JSON type is an error, unlike the unknown names above. The config is read
// directly instead of through the factory, so that the message comes from the config's own reading
// and its state can be looked at after the failure.
TEST(ArithmeticTableConfigTest, WrongTypesFailWithTheLibraryErrorInsideTheContainerMessage)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"({"timesTableRowOrder": "1"})", "type must be number, but is string"},
        {R"({"limitingFormulaX": 12})", "type must be string, but is number"},
        {R"({"numValuesX": "3"})", "type must be number, but is string"},
        {R"({"missingResultIndices": [1, "2"]})", "type must be number, but is string"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        ArithmeticTableExerciseConfig config;
        const std::string message = thrownMessage<BaseException>([&] {
            const Json json = serialization::parseJson(text);
            serialization::DeSerializer deserializer(std::make_shared<serialization::SerializationFactoryManager>(nullptr), json);
            config.fromJson(serialization::JsonPointer(), json, &deserializer);
        });
        // Searching backwards from position 0 can match only at the very start, so this checks the
        // prefix; the library's own text may stand anywhere after it.
        EXPECT_EQ(message.rfind("Failed to deserialize Framework B property '", 0), 0u) << message;
        EXPECT_NE(message.find(expected), std::string::npos) << message;
    }
    // Not an object: the count goes, then reading fails at the first key with error 305.
    ArithmeticTableExerciseConfig config;
    // Set beforehand so that the last check can tell whether a failed read leaves the old count in
    // place.
    config.setVariantCountForZapt(5);
    const std::string message = thrownMessage<BaseException>([&] {
        // This builds a JSON string value; it does not parse the word as JSON. Looking up a key in
        // a string is what makes the library throw.
        const Json json = Json("text");
        serialization::DeSerializer deserializer(std::make_shared<serialization::SerializationFactoryManager>(nullptr), json);
        config.fromJson(serialization::JsonPointer(), json, &deserializer);
    });
    EXPECT_NE(message.find("Failed to deserialize Framework B property 'numValuesX'"), std::string::npos) << message;
    EXPECT_NE(message.find("cannot use operator[] with a string argument with string"), std::string::npos) << message;
    // A failed read is not rolled back: the count of 5 is already gone when the first key throws,
    // so a config whose reading failed must not be taken as unchanged.
    EXPECT_FALSE(config.hasVariantCountForZapt());
}

TEST(ArithmeticTableConfigTest, CopiesAreIndependentAndVariantCountTakesPartInEquality)
{
    ArithmeticTableExerciseConfig source;
    source.setVariantCountForZapt(5);
    ArithmeticTableExerciseConfig copy(source);
    EXPECT_TRUE(copy == source);
    copy.setLimitingFormulaY("xx");
    EXPECT_FALSE(copy == source);
    EXPECT_EQ(source.limitingFormulaY(), "");

    ArithmeticTableExerciseConfig plain;
    EXPECT_FALSE(source == plain);
    // Setting a count of 1 amounts to having no count: the config equals one that was never given
    // any, and the key is left out of the JSON. Only reading a stored 1 keeps the count present,
    // as the reading test shows.
    source.setVariantCountForZapt(1);
    EXPECT_TRUE(source == plain);
    EXPECT_FALSE(toJson(source).contains("variantCountForZapt"));
}

// Bit n of the flags stands for row n + 1, and rows come out in ascending order. The flags 6 are
// binary 110, so bits 1 and 2 are set and the rows are 2 and 3; 1023 sets the ten lowest bits and
// gives rows 1 to 10.
TEST(ArithmeticTableConfigTest, TimesTableRowsFollowTheBits)
{
    // The last case sets only the top bit, which makes the int negative; it must still give the
    // single row 32, so the sign must not spill into other bits.
    const std::pair<int, std::vector<int>> cases[] = {
        {6, {2, 3}}, {0, {}}, {1023, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {static_cast<int>(0x80000000u), {32}}};
    for (const auto& [flags, rows] : cases) {
        ArithmeticTableExerciseConfig config;
        config.setTimesTableRowFlags(flags);
        EXPECT_EQ(config.timesTableRows(), rows) << flags;
    }
}

// The stored exercise and one built by hand must agree in text and in equality, which ties the
// file format to the setters and not just to the reader.
TEST(ArithmeticTableExerciseTest, GoldenExerciseReadsBackEqualAndValidates)
{
    const Json golden = readGolden("exercise-3x3.json");
    const auto read = readThroughFactory<ArithmeticTableExercise>(golden);
    ASSERT_TRUE(read);
    EXPECT_EQ(toJson(*read).dump(), golden.dump());
    EXPECT_EQ(serialization::writeJsonText(*read), golden.dump());
    EXPECT_EQ(read->lastRuntimeConflicts(), 5);
    EXPECT_EQ(read->allValuesX(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(read->isSolutionX(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(read->isSolutionY(), (std::vector<bool>{false, false, true}));

    // The same exercise built in code writes the same file.
    ArithmeticTableExerciseConfig config;
    config.setNumHiddenValuesX(1);
    config.setNumHiddenValuesY(1);
    const auto built = tableExercise(config, tableOf(ArithmeticOperation::Addition, {2, 3, 4}, {10, 11, 12}));
    built->markNumbersAsSolutionX({false, true, false});
    built->markNumbersAsSolutionY({false, false, true});
    // Cells run row by row, so the two shown ones are 1 and 6. Cell 1 is column 1, row 0 and shows
    // 13, which gives back the hidden X value as 13 - 10 = 3. Cell 6 is column 0, row 2 and shows
    // 14, which gives back the hidden Y value as 14 - 2 = 12. Hiding either cell as well would
    // leave a header that cannot be worked out.
    built->markNumbersAsSolutionInner({true, false, true, true, true, true, false, true, true});
    // 5 combines the conflict bits 1 and 4, so the cast is needed and the round trip covers a
    // value made of several bits.
    built->setLastRuntimeConflicts(static_cast<Conflicts>(5));
    EXPECT_EQ(toJson(*built).dump(), golden.dump());
    EXPECT_TRUE(*built == *read);
    EXPECT_TRUE(ArithmeticTableDrillforge().validate(*read));
}

TEST(ArithmeticTableExerciseTest, LayoutPlacesXThenYThenInnerRowByRow)
{
    auto exercise = tableExercise(sizedConfig(ArithmeticOperation::Addition, 2, 3),
                                  tableOf(ArithmeticOperation::Addition, {1, 2}, {10, 20, 30}));
    // Two X cells, three Y cells and 2 * 3 inner cells make 11. Y therefore starts at element 2
    // and the inner cells at element 5, which puts inner cell 5 at element 10. It belongs to
    // column 5 % 2 = 1 and row 5 / 2 = 2, hence 2 + 30 = 32.
    EXPECT_EQ(exercise->getElementCount(), 11u);
    EXPECT_EQ(exercise->getElementIdxY(0), 2u);
    EXPECT_EQ(exercise->getElementIdxInner(5), 10u);
    EXPECT_EQ(exercise->numberValueInner(5), 32);
    EXPECT_EQ(exercise->allValuesInner(), (std::vector<int>{11, 12, 21, 22, 31, 32}));

    ArithmeticTableExercise fresh(std::make_shared<ArithmeticTableExerciseConfig>());
    // A new exercise has a configuration but no cells until they are initialized; the default 3 x
    // 3 size then gives 3 + 3 + 9 = 15.
    EXPECT_EQ(fresh.getElementCount(), 0u);
    fresh.initializeZeros();
    EXPECT_EQ(fresh.getElementCount(), 15u);
    EXPECT_EQ(fresh.allValuesX(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(fresh.isSolutionInner(), std::vector<bool>(9, false));
}

TEST(ArithmeticTableExerciseTest, IndexAndCountErrorsNameTheFunction)
{
    auto exercise = tableExercise(sizedConfig(ArithmeticOperation::Addition, 3, 3),
                                  tableOf(ArithmeticOperation::Addition, {1, 2, 3}, {4, 5, 6}));
    struct Case
    {
        const char* name;
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {"numberValueX", [&] { exercise->numberValueX(3); }, "Number index invalid"},
        {"isSolutionY", [&] { exercise->isSolutionY(3); }, "Number index invalid"},
        {"setNumberValueInner", [&] { exercise->setNumberValueInner(9, 1); }, "Number index invalid"},
        {"markNumberAsSolutionInner", [&] { exercise->markNumberAsSolutionInner(99, true); }, "Number index invalid"},
        {"setNumberValuesX", [&] { exercise->setNumberValuesX({1, 2}); }, "Wrong number of values"},
        {"setNumberValuesInner", [&] { exercise->setNumberValuesInner(std::vector<int>(8, 1)); }, "Wrong number of values"},
        {"markNumbersAsSolutionY", [&] { exercise->markNumbersAsSolutionY({true}); }, "Wrong number of values"},
    };
    // A plain try block is used because the function name and source file are checked as well as
    // the message, and callers see those only on the exception itself.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        try {
            test.call();
            ADD_FAILURE() << "no exception";
        } catch (const BaseException& e) {
            EXPECT_STREQ(e.what(), test.message);
            EXPECT_EQ(e.functionName(), test.name);
            EXPECT_EQ(e.sourceFile(), "Libraries/Drillforge/ArithmeticTable/impl/ArithmeticTableExercise");
        }
    }
    // A failed bulk write changes nothing.
    EXPECT_EQ(exercise->allValuesInner(), (std::vector<int>{5, 6, 7, 6, 7, 8, 7, 8, 9}));

    // Zero X values: an empty bulk write succeeds, one value does not.
    ArithmeticTableExercise empty(std::make_shared<ArithmeticTableExerciseConfig>(sizedConfig(ArithmeticOperation::Addition, 0, 3)));
    EXPECT_TRUE(empty.allValuesX().empty());
    EXPECT_NO_THROW(empty.setNumberValuesX({}));
    EXPECT_EQ(thrownMessage<BaseException>([&] { empty.setNumberValuesX({1}); }), "Wrong number of values");
    // The index is checked against the number of X values, so with none of them even 0 is out of
    // range.
    EXPECT_EQ(thrownMessage<BaseException>([&] { empty.numberValueX(0); }), "Number index invalid");
}

// Marking moves a cell's number between its value and its correct value. The number stays readable
// through the exercise in both states, and marking twice changes nothing.
TEST(ArithmeticTableExerciseTest, MarkingHidesAndShowsNumbers)
{
    auto exercise = tableExercise(sizedConfig(ArithmeticOperation::Addition, 1, 1), {{7}, {3}, {10}});
    exercise->markNumberAsSolutionX(0, true);
    EXPECT_TRUE(exercise->isSolutionX(0));
    EXPECT_EQ(exercise->numberValueX(0), 7);
    exercise->markNumberAsSolutionX(0, true);
    EXPECT_TRUE(exercise->isSolutionX(0));
    exercise->setNumberValueX(0, 5); // a solution takes the number as its correct value
    EXPECT_TRUE(exercise->isSolutionX(0));
    EXPECT_EQ(exercise->numberValueX(0), 5);
    exercise->markNumberAsSolutionX(0, false);
    EXPECT_FALSE(exercise->isSolutionX(0));
    // Once shown again, the cell keeps no trace of having been a solution. The raw string needs
    // its own delimiter because the type key contains a closing parenthesis followed by a quote,
    // which would end a plain one.
    EXPECT_EQ(toJson(*exercise->element(0)).dump(), R"j({"$(type)":"Element_int","defaultValue":5})j");

    // A cell holding both a value and a correct value refuses a new number and stays as it was.
    auto both = std::dynamic_pointer_cast<Element<int>>(exercise->element(1));
    // Set on the cell itself, since marking through the exercise never leaves both numbers filled.
    // Element 1 is the only Y cell here, right after the single X cell.
    both->setCorrectValue(4);
    EXPECT_NE(thrownMessage<BaseException>([&] { exercise->setNumberValueY(0, 9); }), "");
    EXPECT_EQ(both->value(), 3);
    // A bulk write stops at such a cell and keeps what it wrote before it.
    EXPECT_NE(thrownMessage<BaseException>([&] { exercise->setAllValuesZero(); }), "");
    EXPECT_EQ(exercise->numberValueX(0), 0);

    // An empty cell stays empty when marked.
    exercise->setElements({std::make_shared<Element<int>>(), exercise->element(1), exercise->element(2)});
    exercise->markNumberAsSolutionX(0, true);
    EXPECT_FALSE(exercise->isSolutionX(0));
    EXPECT_EQ(thrownMessage<BaseException>([&] { exercise->numberValueX(0); }),
              "No value or solution assigned to this element");
}

// Positions are computed from the configuration's current counts, while the cells stay as they
// were created. Changing a count without rebuilding the cells shifts what each index reaches.
TEST(ArithmeticTableExerciseTest, StaleLayoutReadsOldCellsWithNewCounts)
{
    auto exercise = tableExercise(sizedConfig(ArithmeticOperation::Addition, 3, 3),
                                  tableOf(ArithmeticOperation::Addition, {1, 2, 3}, {10, 20, 30}));
    exercise->actualConfig()->setNumValuesY(4);
    // Y starts at element 3, so Y index 3 is element 6, which still holds 1 + 10 = 11.
    EXPECT_EQ(exercise->numberValueY(3), 11); // the first inner cell
    // The inner cells now seem to start at 3 + 4 = 7, so index 7 reaches element 14, the last old
    // cell, with 3 + 30 = 33.
    EXPECT_EQ(exercise->numberValueInner(7), 33);
    try {
        // Index 8 is within the new count of 3 * 4 = 12, but 7 + 8 = 15 is one past the 15
        // existing cells. This is why the error names the position lookup and not the accessor
        // that was called.
        exercise->numberValueInner(8);
        ADD_FAILURE() << "no exception";
    } catch (const BaseException& e) {
        EXPECT_STREQ(e.what(), "Number index invalid");
        EXPECT_EQ(e.functionName(), "getElementIdxInner");
    }
}

// A clone has its own cells and its own configuration, so a change to either must not reach the
// source; the recorded conflicts are carried over.
TEST(ArithmeticTableExerciseTest, CloneIsIndependentAndEqualUntilChanged)
{
    auto source = tableExercise(sizedConfig(ArithmeticOperation::Addition, 2, 2),
                                tableOf(ArithmeticOperation::Addition, {1, 2}, {3, 4}));
    source->setLastRuntimeConflicts(ArithmeticTableExerciseConfig::ValuesY);
    const auto copy = std::dynamic_pointer_cast<ArithmeticTableExercise>(source->clone());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(*copy == *source);
    EXPECT_EQ(copy->lastRuntimeConflicts(), ArithmeticTableExerciseConfig::ValuesY);
    copy->setNumberValueX(0, 9);
    copy->actualConfig()->setNumberSpace(50);
    EXPECT_EQ(source->numberValueX(0), 1);
    EXPECT_EQ(source->actualConfig()->numberSpace(), 20);
    EXPECT_FALSE(*copy == *source);
    // Comparing with an exercise of another type gives false instead of throwing.
    EXPECT_FALSE(*source == exercise::Element<int>(1));
}

TEST(ArithmeticTableExerciseTest, ResetElementsSignalsOnlyWhenSomethingWasCleared)
{
    auto exercise = tableExercise(sizedConfig(ArithmeticOperation::Addition, 1, 1), {{0}, {0}, {0}});
    int emitted = 0;
    exercise->exerciseChangedSignal().connect([&emitted] { ++emitted; });
    exercise->setLastRuntimeConflicts(ArithmeticTableExerciseConfig::ValuesX);
    exercise->setAllValuesZero();
    // Recording conflicts and writing values send no signal; listeners hear only of the reset that
    // follows.
    EXPECT_EQ(emitted, 0);
    exercise->resetElements();
    EXPECT_EQ(emitted, 1);
    // Nothing is left to clear, so a second reset stays silent.
    exercise->resetElements();
    EXPECT_EQ(emitted, 1);
}

TEST(ArithmeticTableExerciseTest, MissingConfigurationOrForeignCellsThrowNumberIndexInvalid)
{
    ArithmeticTableExercise bare;
    // An exercise without a configuration can still be written; the calls below need the
    // configuration or the cells and all fail with the same message.
    EXPECT_EQ(toJson(bare).dump(), R"({"elements":null,"lastRuntimeConflicts":0})");
    for (const auto& call : std::vector<std::function<void()>>{[&] { bare.allValuesX(); }, [&] { bare.clone(); },
                                                               [&] { bare.numberValueY(0); }, [&] { bare.initializeZeros(); }})
        EXPECT_EQ(thrownMessage<BaseException>(call), "Number index invalid");

    auto exercise = tableExercise(sizedConfig(ArithmeticOperation::Addition, 1, 1), {{1}, {2}, {3}});
    // The X cell has the wrong number type and the inner cell is null, while the Y cell stays
    // valid. Both kinds of bad cell must end in an exception, in single reads, in bulk marking and
    // in cloning.
    exercise->setElements({std::make_shared<Element<float>>(1.5f), exercise->element(1), nullptr});
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { exercise->numberValueX(0); }, [&] { exercise->isSolutionInner(0); },
             [&] { exercise->markNumbersAsSolutionX({true}); }, [&] { exercise->clone(); }})
        EXPECT_EQ(thrownMessage<BaseException>(call), "Number index invalid");
}

} // namespace
} // namespace JXV::generator::test
