/*
 * Checks that exercise configurations, single tasks and task sets keep their contents and rules
 * when they are saved, read back, edited, copied and iterated. Small helpers build sample objects,
 * swap single cells for ones parsed from JSON and collect iterator output. Saved objects are
 * compared as text with golden documents, and those documents go back through the serialization
 * factories to be compared as objects. The remaining tests drive setters, marks, comparisons,
 * clones and iterators directly, including the exceptions expected for malformed content. The
 * tests build their own objects, so they share no mutable state and need no particular order.
 */
#include "NumberOperationsTestSupport.h"

#include <Serialization/SerializationFactoryManager.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace JXV::exercise::test {
namespace {

using generator::NumberOperationsDataStructures::ExerciseIndex;
using generator::NumberOperationsDataStructures::ExerciseIterator;
using serialization::Json;
using Mode = ExerciseIterator::IterationMode;

// 17 : 5 = 3 R 2 with result and remainder to find.
std::shared_ptr<SingleNumberOperationsExercise> divisionTask()
{
    // The fifth argument gives the task its remainder cell (5 * 3 + 2 = 17). It has to be there
    // before the remainder is marked, because marking it on a task of four cells throws
    // std::out_of_range.
    auto single = singleTask(task(17, OperandSign::Divide, 5, 3, 2));
    single->markResultAsSolution(true);
    single->markRemainderAsSolution(true);
    return single;
}

// Two division tasks whose remainders are to be found, with both flags set.
std::shared_ptr<NumberOperationsExercise> storedSet()
{
    // Flag 8 is division, which has to stand alone for RemainderMissing to survive a later change
    // of the operation flags.
    auto config = configWith(8, Advantage::NoAdvantage, Scheme::RemainderMissing, true);
    // One column with two blocks of one row makes 1 * 2 * 1 = 2 exercises, matching the two tasks
    // put into the set below.
    config->setLayoutConfiguration(1, 2, 1);
    // A default configuration writes no variantCountForZapt key. Setting a count makes the key
    // appear, as the first one in the stored configuration, and the golden test relies on that
    // position.
    config->setVariantCountForZapt(3);
    Task first = task(17, OperandSign::Divide, 5, 3, 2);
    // The remainder is dereferenced without a check, which holds because the task above was given
    // one as its fifth argument.
    first.remainder->visibility = kToFind;
    Task second = task(9, OperandSign::Divide, 4, 2, 1);
    second.remainder->visibility = kToFind;
    auto exercise = setOf(config, {first, second});
    exercise->setValueComputationValid(true);
    exercise->setGraphBasedConfigHadConflicts(true);
    return exercise;
}

// Puts a cell read from json at index.
void replaceCell(SingleNumberOperationsExercise& single, std::size_t index, const std::string& json)
{
    // The cells are collected into a new list because setElements takes the whole list. The index
    // must be below getElementCount(), since the write into the list is not range checked.
    std::vector<std::shared_ptr<IElement>> cells;
    for (std::size_t i = 0; i < single.getElementCount(); ++i)
        cells.push_back(single.element(i));
    cells[index] = readThroughFactory<Element<int>>(serialization::parseJson(json));
    // ASSERT_NE needs a function returning void and leaves only this helper on failure. The
    // calling test then carries on with the unchanged task.
    ASSERT_NE(cells[index], nullptr);
    single.setElements(cells);
}

// Returns the keys in iteration order, so comparing the result with a list checks the order of the
// keys as well as their names.
std::vector<std::string> keysOf(const Json& json)
{
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// The iterator holds no ownership of the configuration, so the caller's pointer has to keep it
// alive for the whole walk.
std::vector<ExerciseIndex> walk(const std::shared_ptr<const Config>& config, Mode mode)
{
    std::vector<ExerciseIndex> visited;
    ExerciseIterator iterator(config, mode);
    // The cap of 100 ends the loop if the iterator fails to finish. The largest layout walked here
    // has 12 exercises, so a correct walk is not cut short.
    while (iterator.hasNext() && visited.size() < 100)
        visited.push_back(iterator.next());
    return visited;
}

// Uses the single setters because setLayoutConfiguration ignores the requested row count: without
// an advantage it leaves 1 row, which would make a layout such as 2, 3, 2 impossible.
std::shared_ptr<Config> layout(std::uint64_t columns, std::uint64_t blocks, std::uint64_t rows)
{
    auto config = std::make_shared<Config>();
    config->setNumColumns(columns);
    config->setNumBlocksPerColumn(blocks);
    config->setNumRowsPerBlock(rows);
    return config;
}

TEST(NumberOperationsRecordTests, GoldenDocumentsReadBackThroughTheFactories)
{
    // Pairs a golden document with the way to build the same object and the way to read it. Both
    // functions return the common base class so that three unrelated types fit into one table.
    struct Case
    {
        const char* file;
        std::function<std::shared_ptr<serialization::AbstractSerializationPropContainer>()> make;
        std::function<std::shared_ptr<serialization::AbstractSerializationPropContainer>(const Json&)> read;
    };
    const std::vector<Case> cases = {
        {"default-config.json", [] { return std::make_shared<Config>(); },
         [](const Json& json) { return readThroughFactory<Config>(json); }},
        {"division-task.json", [] { return divisionTask(); },
         [](const Json& json) { return readThroughFactory<SingleNumberOperationsExercise>(json); }},
        {"stored-set.json", [] { return storedSet(); },
         [](const Json& json) { return readThroughFactory<NumberOperationsExercise>(json); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto object = c.make();
        const Json golden = readGolden(c.file);
        // Comparing the dumped text also fixes the key order, which an object comparison could
        // miss.
        EXPECT_EQ(savedJson(*object).dump(), golden.dump());
        const auto read = c.read(golden);
        // A failed read ends the whole test here, because the lines below dereference the pointer.
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(*read == *object);
        // Saving the object that was read catches a stored detail that gets lost on reading but
        // that the equality operator does not look at.
        EXPECT_EQ(savedJson(*read).dump(), golden.dump());
    }

    const Json config = readGolden("default-config.json");
    EXPECT_EQ(keysOf(config),
              (std::vector<std::string>{"numColumns", "numBlocksPerColumn", "numRowsPerBlock", "arithmeticOperationFlags",
                                        "compAdvantage", "visibilityScheme", "showCompleteExercise", "divWithRemainder",
                                        "avoidRemainderZero", "remainderAlwaysVisible", "genCompAddSubConfig",
                                        "genCompMulDivConfig"}));
    // The enum is stored as its number and not as a text, so renumbering its values would change
    // the meaning of existing documents.
    EXPECT_TRUE(config["compAdvantage"].is_number_integer());
    // A task carries its type text in the document, while the configuration and the set are
    // written without one. Readers of those two have to know the type beforehand.
    EXPECT_EQ(keysOf(readGolden("division-task.json")),
              (std::vector<std::string>{"$(type)", "elements", "markedAsInvalid", "markedAsHidden"}));
    const Json set = readGolden("stored-set.json");
    EXPECT_EQ(keysOf(set),
              (std::vector<std::string>{"elements", "conf", "valueComputationValid", "graphBasedConfigHadConflicts"}));
    EXPECT_EQ(keysOf(set["conf"]).front(), "variantCountForZapt");

    const auto read = readThroughFactory<NumberOperationsExercise>(set);
    EXPECT_TRUE(read->valueComputationValid());
    EXPECT_TRUE(read->graphBasedConfigHadConflicts());
    // Index 1 is the second task, 9 : 4 = 2 R 1. The comparison covers its numbers and the
    // visibility of the remainder.
    EXPECT_EQ(read->getSingleExerciseElement(1)->exerciseResult(), storedSet()->getSingleExerciseElement(1)->exerciseResult());
}

// Factories must be found under the plain class name and under the compiler's own type name. The
// latter differs between platforms, so it is computed with typeid instead of being written out.
TEST(NumberOperationsRecordTests, FactoriesAnswerToTheirTypeTextsAndClassNames)
{
    const auto manager = std::make_shared<serialization::SerializationFactoryManager>(nullptr);
    const std::vector<std::pair<const std::type_info*, std::string>> keys = {
        {&typeid(Config), "NumberOperationsExerciseConfig"},
        {&typeid(Config), typeid(Config).name()},
        {&typeid(NumberOperationsExercise), "NumberOperationsExercise"},
        {&typeid(NumberOperationsExercise), typeid(NumberOperationsExercise).name()},
        {&typeid(SingleNumberOperationsExercise), "SingleNumberOperationsExercise"},
        {&typeid(SingleNumberOperationsExercise), typeid(SingleNumberOperationsExercise).name()},
    };
    for (const auto& [type, key] : keys)
        EXPECT_NE(manager->getFactory(*type, Json{{"$(type)", key}}), nullptr) << key;
}

// Reading takes the numbers as they are, while the setters adjust them and related fields. A
// column count of 0 stays 0 here, whereas setNumColumns(0) stores 1. Code that uses a read
// configuration must therefore cope with values the setters would not produce.
TEST(NumberOperationsRecordTests, StoredValuesAreReadWithoutTheSetterRules)
{
    Json json = readGolden("default-config.json");
    json["numColumns"] = 0;
    json["compAdvantage"] = 3;
    json["visibilityScheme"] = 5;
    // 15 sets the four operation bits, including those for multiplication and division. The
    // embedded configuration for these stays inactive all the same, because reading does not
    // synchronise it with the flags.
    json["arithmeticOperationFlags"] = 15;
    const auto config = readThroughFactory<Config>(json);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->numColumns(), 0u);
    // The count is the product of columns, blocks and rows, so a single zero makes it zero and
    // leaves the iterator nothing to visit.
    EXPECT_EQ(config->exerciseCount(), 0u);
    EXPECT_EQ(config->numRowsPerBlock(), 1u);
    EXPECT_EQ(config->visibilityScheme(), Scheme::RemainderMissing);
    EXPECT_EQ(config->arithmeticOperationFlags(), 15);
    // The embedded lists stay as stored.
    EXPECT_FALSE(config->genCompMulDivConfig()->isActive());
    EXPECT_FALSE(ExerciseIterator(config, Mode::Rows).hasNext());
}

TEST(NumberOperationsRecordTests, DefaultConfiguration)
{
    const Config config;
    // The defaults are 1 column, 4 blocks and 1 row: 1 * 4 * 1 = 4.
    EXPECT_EQ(config.exerciseCount(), 4u);
    EXPECT_EQ(config.compAdvantage(), Advantage::NoAdvantage);
    EXPECT_FALSE(config.hasComputationalAdvantage());
    EXPECT_EQ(config.visibilityScheme(), Scheme::ResultMissing);
    EXPECT_EQ(config.arithmeticOperationFlags(), Config::AdditionFlag);
    EXPECT_TRUE(config.genCompAddSubConfig()->isActive());
    EXPECT_EQ(config.genCompAddSubConfig()->arithmeticOperations(), std::vector{ArithmeticOperation::Addition});
    EXPECT_FALSE(config.genCompMulDivConfig()->isActive());
    // An inactive embedded configuration still lists an operation. Whether it is in use has to be
    // asked through isActive() and not by testing the list for emptiness.
    EXPECT_EQ(config.genCompMulDivConfig()->arithmeticOperations(), std::vector{ArithmeticOperation::Multiplication});
    EXPECT_EQ(config.numberSpace(), config.genCompAddSubConfig()->numberSpace());
}

// Runs call sequences on a fresh configuration and compares the complete outcome, so that side
// effects of a setter on other fields show up too. Several setters change flags, scheme, remainder
// or row count besides their own value.
TEST(NumberOperationsRecordTests, SetterRules)
{
    struct Expected
    {
        int flags;
        Advantage advantage;
        Scheme scheme;
        bool remainder;
        std::uint64_t rows;
        bool remainderAlwaysVisible;
    };
    struct Case
    {
        const char* name;
        std::function<void(Config&)> act;
        Expected expected;
    };
    // Division, remainder and scheme 5 are set up first, so the last call is what may undo them.
    // Flags 4 contain no division and drop both remainder and scheme. Flags 9 keep the remainder
    // but lose the scheme, as division is no longer alone. Flags 8 keep both.
    const auto remainderScheme = [](Config& config, int bits) {
        config.setArithmeticOperations(flags(8));
        config.setDivWithRemainder(true);
        config.setVisibilityScheme(Scheme::RemainderMissing);
        config.setArithmeticOperations(flags(bits));
    };
    const std::vector<Case> cases = {
        {"remainder, scheme 5, then flags 4", [&](Config& c) { remainderScheme(c, 4); },
         {4, Advantage::NoAdvantage, Scheme::ResultMissing, false, 1, false}},
        {"remainder, scheme 5, then flags 9", [&](Config& c) { remainderScheme(c, 9); },
         {9, Advantage::NoAdvantage, Scheme::ResultMissing, true, 1, false}},
        {"remainder, scheme 5, then flags 8", [&](Config& c) { remainderScheme(c, 8); },
         {8, Advantage::NoAdvantage, Scheme::RemainderMissing, true, 1, false}},
        {"analogies with flags 13",
         [](Config& c) {
             // 13 is 1 + 4 + 8, that is addition, multiplication and division. Analogies reduce
             // this to addition.
             c.setArithmeticOperations(flags(13));
             c.setComputationalAdvantage(Advantage::Analogies);
         },
         {1, Advantage::Analogies, Scheme::ResultMissing, false, 1, false}},
        {"analogies with flags 12",
         [](Config& c) {
             // 12 has neither the addition nor the subtraction bit, and the result is still
             // addition. The setter falls back to 1 instead of ending up with no operation.
             c.setArithmeticOperations(flags(12));
             c.setComputationalAdvantage(Advantage::Analogies);
         },
         {1, Advantage::Analogies, Scheme::ResultMissing, false, 1, false}},
        {"neighbours with flags 8",
         [](Config& c) {
             // Division alone is replaced by multiplication, 8 becoming 4, and the row count rises
             // from 1 to 5.
             c.setArithmeticOperations(flags(8));
             c.setComputationalAdvantage(Advantage::Neighbor);
         },
         {4, Advantage::Neighbor, Scheme::ResultMissing, false, 5, false}},
        {"neighbours with flags 10",
         [](Config& c) {
             // 10 is subtraction plus division, 2 + 8. Subtraction is kept and division dropped,
             // so the fallback to multiplication is not needed.
             c.setArithmeticOperations(flags(10));
             c.setComputationalAdvantage(Advantage::Neighbor);
         },
         {2, Advantage::Neighbor, Scheme::ResultMissing, false, 5, false}},
        {"swapped keeps the remainder",
         [](Config& c) {
             // The remainder is switched on before the advantage is set, so the case shows that it
             // survives. The row count goes to 2.
             c.setArithmeticOperations(flags(8));
             c.setDivWithRemainder(true);
             c.setComputationalAdvantage(Advantage::Swapped);
         },
         {8, Advantage::Swapped, Scheme::ResultMissing, true, 2, false}},
        {"reversion drops the remainder and its scheme",
         [](Config& c) {
             // Same start as the case before but with scheme 5 added. Losing the remainder also
             // returns the scheme to ResultMissing, while the division flag stays.
             c.setArithmeticOperations(flags(8));
             c.setDivWithRemainder(true);
             c.setVisibilityScheme(Scheme::RemainderMissing);
             c.setComputationalAdvantage(Advantage::Reversion);
         },
         {8, Advantage::Reversion, Scheme::ResultMissing, false, 2, false}},
        {"advantage 7 is stored alone", [](Config& c) { c.setComputationalAdvantage(static_cast<Advantage>(7)); },
         {1, static_cast<Advantage>(7), Scheme::ResultMissing, false, 1, false}},
        {"scheme 2 shows the remainder", [](Config& c) { c.setVisibilityScheme(Scheme::LeftOperandMissing); },
         {1, Advantage::NoAdvantage, Scheme::LeftOperandMissing, false, 1, true}},
        {"scheme 4 after 2 hides it again",
         [](Config& c) {
             // Scheme 2 turns remainderAlwaysVisible on. Scheme 4 turns it off again, while scheme
             // 3 in the next case leaves it untouched, so the outcome depends on the earlier
             // scheme.
             c.setVisibilityScheme(Scheme::LeftOperandMissing);
             c.setVisibilityScheme(Scheme::RandomMissing);
         },
         {1, Advantage::NoAdvantage, Scheme::RandomMissing, false, 1, false}},
        {"scheme 3 after 2 leaves it",
         [](Config& c) {
             c.setVisibilityScheme(Scheme::LeftOperandMissing);
             c.setVisibilityScheme(Scheme::RightOperandMissing);
         },
         {1, Advantage::NoAdvantage, Scheme::RightOperandMissing, false, 1, true}},
        {"scheme 5 is stored without remainder", [](Config& c) { c.setVisibilityScheme(Scheme::RemainderMissing); },
         {1, Advantage::NoAdvantage, Scheme::RemainderMissing, false, 1, false}},
        {"remainder off drops scheme 5",
         [](Config& c) {
             // The remainder is already off at this point. Switching it off once more still resets
             // the scheme, so the setter must not return early when the value is unchanged.
             c.setVisibilityScheme(Scheme::RemainderMissing);
             c.setDivWithRemainder(false);
         },
         {1, Advantage::NoAdvantage, Scheme::ResultMissing, false, 1, false}},
        {"layout 2, 3, 7 without advantage", [](Config& c) { c.setLayoutConfiguration(2, 3, 7); },
         {1, Advantage::NoAdvantage, Scheme::ResultMissing, false, 1, false}},
        {"layout 2, 3, 7 with neighbours",
         [](Config& c) {
             // The advantage comes first and sets 5 rows. The layout call then takes over columns
             // and blocks but keeps 5 rows instead of the requested 7.
             c.setComputationalAdvantage(Advantage::Neighbor);
             c.setLayoutConfiguration(2, 3, 7);
         },
         {1, Advantage::Neighbor, Scheme::ResultMissing, false, 5, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Config config;
        c.act(config);
        EXPECT_EQ(config.arithmeticOperationFlags(), c.expected.flags);
        EXPECT_EQ(config.compAdvantage(), c.expected.advantage);
        EXPECT_EQ(config.visibilityScheme(), c.expected.scheme);
        EXPECT_EQ(config.divWithRemainder(), c.expected.remainder);
        EXPECT_EQ(config.numRowsPerBlock(), c.expected.rows);
        EXPECT_EQ(config.remainderAlwaysVisible(), c.expected.remainderAlwaysVisible);
        // The embedded configurations follow the bits.
        const int bits = c.expected.flags;
        // Bits 1 and 2 belong to addition and subtraction, bits 4 and 8 to multiplication and
        // division. For flags 9, 9 & 3 is 1 and 9 & 12 is 8, so both embedded configurations must
        // be active.
        EXPECT_EQ(config.genCompAddSubConfig()->isActive(), (bits & 3) != 0);
        EXPECT_EQ(config.genCompMulDivConfig()->isActive(), (bits & 12) != 0);
    }
    Config layoutConfig;
    layoutConfig.setLayoutConfiguration(2, 3, 7);
    // The requested 7 rows are replaced by 1, which gives 2 * 3 * 1 = 6 and not 42.
    EXPECT_EQ(layoutConfig.exerciseCount(), 6u);
    EXPECT_TRUE(Config().hasComputationalAdvantage() == false);
    Config stored;
    stored.setComputationalAdvantage(static_cast<Advantage>(7));
    EXPECT_TRUE(stored.hasComputationalAdvantage());
}

TEST(NumberOperationsRecordTests, LayoutSettersStoreOneForZero)
{
    Config config;
    // The result false tells the caller that the value was not taken over as passed. The field is
    // written nevertheless.
    EXPECT_FALSE(config.setNumColumns(0));
    EXPECT_EQ(config.numColumns(), 1u);
    EXPECT_TRUE(config.setNumColumns(3));
    EXPECT_EQ(config.numColumns(), 3u);
    // The default is 4 blocks, so reading 1 afterwards proves that zero is replaced by one and
    // that the old value is not simply kept.
    EXPECT_FALSE(config.setNumBlocksPerColumn(0));
    EXPECT_EQ(config.numBlocksPerColumn(), 1u);
    config.setLayoutConfiguration(0, 0, 0);
    EXPECT_EQ(config.exerciseCount(), 1u);
}

TEST(NumberOperationsRecordTests, OperationBitsDriveTheEmbeddedConfigurations)
{
    Config none;
    // With no operation chosen, neither embedded configuration is active. The getters below then
    // answer with neutral values such as -1, an empty text or Random, so callers have to expect
    // these instead of an exception.
    none.setArithmeticOperations(flags(0));
    EXPECT_FALSE(none.genCompAddSubConfig()->isActive());
    EXPECT_FALSE(none.genCompMulDivConfig()->isActive());
    EXPECT_EQ(none.genCompAddSubConfig()->arithmeticOperations(), std::vector{ArithmeticOperation::Addition});
    EXPECT_EQ(none.genCompMulDivConfig()->arithmeticOperations(), std::vector{ArithmeticOperation::Multiplication});
    EXPECT_EQ(none.numberSpace(), -1);
    EXPECT_EQ(none.limitingFormula(0), "");
    EXPECT_EQ(none.overrunStatus(DecadicOverrunLevel::Ten), DecadicOverrunStatus::Random);
    EXPECT_EQ(none.mulDivTimesTableRowFlags(), 0);

    Config mulDiv;
    mulDiv.setArithmeticOperations(flags(12));
    EXPECT_FALSE(mulDiv.genCompAddSubConfig()->isActive());
    EXPECT_EQ(mulDiv.genCompMulDivConfig()->arithmeticOperations(),
              (std::vector{ArithmeticOperation::Multiplication, ArithmeticOperation::Division}));
    // The number space goes to the active embedded configuration. The one for addition and
    // subtraction is inactive here and keeps its 20.
    mulDiv.setNumberSpace(100);
    EXPECT_EQ(mulDiv.numberSpace(), 100);
    EXPECT_EQ(mulDiv.genCompAddSubConfig()->numberSpace(), 20);

    // Division with remainder clears the formulas of Division only.
    mulDiv.setLimitingFormulasForAll("", "x", "");
    // Must follow the formula call, because clearing happens at the moment the remainder is
    // switched on. The index 1 read below is the middle argument, "x".
    mulDiv.setDivWithRemainder(true);
    EXPECT_EQ(mulDiv.genCompMulDivConfig()->limitingFormulaForSpecificArOp(ArithmeticOperation::Division, 1), "");
    EXPECT_EQ(mulDiv.genCompMulDivConfig()->limitingFormulaForSpecificArOp(ArithmeticOperation::Multiplication, 1), "x");

    Config addition;
    addition.setOverrunStatus(DecadicOverrunLevel::Ten, DecadicOverrunStatus::OnlyWithOverrun);
    EXPECT_EQ(addition.overrunStatus(DecadicOverrunLevel::Ten), DecadicOverrunStatus::OnlyWithOverrun);
    // Multiplication and division are inactive in this configuration, yet the type is stored and
    // can be read back.
    addition.setMulDivNumberSpaceType(MulDivNumberSpaceType::TimesTable);
    EXPECT_EQ(addition.mulDivNumberSpaceType(), MulDivNumberSpaceType::TimesTable);
}

TEST(NumberOperationsRecordTests, CopiesOwnTheirEmbeddedConfigurations)
{
    Config source;
    source.setArithmeticOperations(flags(3));
    const Config copy(source);
    EXPECT_EQ(copy, source);
    // Compares the pointers, not the contents: equal configurations must still own separate
    // embedded objects.
    EXPECT_NE(copy.genCompAddSubConfig(), source.genCompAddSubConfig());

    Config changed(source);
    // Changes the embedded object directly. If the copy shared it with the source, the 100 would
    // show up there as well.
    changed.genCompAddSubConfig()->setNumberSpace(100);
    EXPECT_EQ(source.genCompAddSubConfig()->numberSpace(), 20);
    EXPECT_NE(changed, source);

    Config assigned;
    // Assignment has to copy the values into the existing embedded object and not exchange the
    // pointer. Code that fetched the pointer earlier then keeps seeing the current values.
    const auto owned = assigned.genCompAddSubConfig();
    assigned = changed;
    EXPECT_EQ(assigned.genCompAddSubConfig(), owned);
    EXPECT_EQ(assigned, changed);
}

TEST(NumberOperationsRecordTests, DefaultTask)
{
    const SingleNumberOperationsExercise single;
    const Task values = single.exerciseResult();
    EXPECT_EQ(values, Task());
    EXPECT_EQ(values.operand.value.sign, OperandSign::Undefined);
    EXPECT_FALSE(single.isDivisionWithRemainder());
    EXPECT_FALSE(single.isSolution());
    EXPECT_EQ(single.actualConfig(), nullptr);
    EXPECT_EQ(single.getElementCount(), 4u);
}

TEST(NumberOperationsRecordTests, TaskWithAndWithoutRemainder)
{
    const auto single = divisionTask();
    // The cells are left operand, sign, right operand and result, at indexes 0 to 3, with the
    // remainder as an optional fifth at index 4.
    EXPECT_EQ(single->getElementCount(), 5u);
    EXPECT_TRUE(single->isDivisionWithRemainder());
    EXPECT_TRUE(single->isResultMarkedAsSolution());
    EXPECT_TRUE(single->isRemainderMarkedAsSolution());
    EXPECT_FALSE(single->isLeftOperandMarkedAsSolution());
    // The helper creates shown numbers, so the two that were marked have to be set to be found
    // before the comparison, which includes visibility.
    Task expected = task(17, OperandSign::Divide, 5, 3, 2);
    expected.result.visibility = kToFind;
    expected.remainder->visibility = kToFind;
    EXPECT_EQ(single->exerciseResult(), expected);

    // Writing a task without remainder removes the fifth cell and takes over the visibility of the
    // new numbers. The mark on the result disappears, and access to the remainder throws from here
    // on.
    single->setExerciseResult(task(15, OperandSign::Divide, 5, 3));
    EXPECT_EQ(single->getElementCount(), 4u);
    EXPECT_FALSE(single->isResultMarkedAsSolution());
    EXPECT_THROW(single->isRemainderMarkedAsSolution(), std::out_of_range);
    EXPECT_THROW(single->markRemainderAsSolution(true), std::out_of_range);
}

// Writing a task is not all or nothing. The left operand goes from 7 to 9 before its visibility is
// refused, and the sign, the result and the hidden flag keep their old state. After catching the
// exception a caller holds a mixture of both tasks.
TEST(NumberOperationsRecordTests, RefusedVisibilityLeavesTheNumbersWrittenSoFar)
{
    auto single = singleTask(task(7, OperandSign::Subtract, 3, 4));
    Task next = task(9, OperandSign::Add, 1, 10);
    next.firstValue.visibility = ItemVisibility::ResultOnly;
    next.markedAsHidden = true;
    EXPECT_EQ(thrownMessage<BaseException>([&] { single->setExerciseResult(next); }),
              "SingleNumberOperationsExercise: unsupported item visibility");
    const Task now = single->exerciseResult();
    EXPECT_EQ(now.firstValue.value, 9);
    EXPECT_EQ(now.operand.value.sign, OperandSign::Subtract);
    EXPECT_EQ(now.result.value, 4);
    EXPECT_FALSE(now.markedAsHidden);
}

TEST(NumberOperationsRecordTests, MarkingKeepsTheNumbers)
{
    const auto single = divisionTask();
    single->markAllNumbersAsSolution(true);
    // Index 1 is left out because it is the sign, which is not a number and must stay unmarked.
    for (const std::size_t i : {0, 2, 3, 4})
        EXPECT_TRUE(single->element(i)->isSolution()) << i;
    EXPECT_FALSE(single->element(1)->isSolution());
    single->markAllNumbersAsSolution(false);
    // The repeated call checks that removing a mark that is already gone neither fails nor loses
    // the number.
    single->markAllNumbersAsSolution(false);
    EXPECT_FALSE(single->isSolution());
    EXPECT_TRUE(single->exerciseResult().equalsValues(task(17, OperandSign::Divide, 5, 3, 2)));

    // A number listed as wrong cannot become the solution.
    auto listed = singleTask(task(5, OperandSign::Add, 1, 6));
    // The cell shows 5 and also lists 5 as wrong. Marking it would turn 5 into the correct value,
    // which contradicts the list and makes the call throw.
    replaceCell(*listed, 0, R"j({"$(type)": "Element_int", "defaultValue": 5, "incorrectValues": [5]})j");
    EXPECT_EQ(thrownMessage<BaseException>([&] { listed->markLeftOperandAsSolution(true); }),
              "Cannot define correct value that is already defined as incorrect");
}

TEST(NumberOperationsRecordTests, CopiesCarryNumbersAndMarksButNoWrongAnswers)
{
    const auto single = divisionTask();
    // Cell 3 is the result. It keeps its correct value 3 and gains 4 as a wrong answer, which lets
    // the test tell a complete cell copy from one limited to numbers and marks.
    replaceCell(*single, 3, R"j({"$(type)": "Element_int", "correctValue": 3, "incorrectValues": [4]})j");
    single->setMarkedAsHidden(true);
    const auto copy = std::dynamic_pointer_cast<SingleNumberOperationsExercise>(single->clone());
    EXPECT_EQ(copy->exerciseResult(), single->exerciseResult());
    EXPECT_TRUE(copy->markedAsHidden());
    EXPECT_FALSE(*copy == static_cast<const IElement&>(*single)); // the wrong answer is not copied
    EXPECT_TRUE(copy->equalsValue(*single));
    EXPECT_TRUE(copy->equalsVisibility(*single));

    SingleNumberOperationsExercise assigned;
    // Assigning through the base reference exercises the assignment that works on cells of unknown
    // class, instead of the class's own operator.
    static_cast<IElement&>(assigned) = *single;
    EXPECT_EQ(assigned.exerciseResult(), single->exerciseResult());
    // Content of another class changes nothing.
    static_cast<IElement&>(assigned) = Element<int>(3);
    EXPECT_EQ(assigned.exerciseResult(), single->exerciseResult());
}

// Looks at the number of the left operand alone. 7 shown and 7 to be found count as the same
// although the other numbers differ, 7 and 8 count as different, and so does a null pointer.
TEST(NumberOperationsRecordTests, LeftOperandComparison)
{
    auto shown = singleTask(task(7, OperandSign::Add, 1, 8));
    auto toFind = singleTask(task(7, OperandSign::Add, 2, 9));
    toFind->markLeftOperandAsSolution(true);
    auto other = singleTask(task(8, OperandSign::Add, 1, 9));
    EXPECT_FALSE(shown->leftOperandDiffersFrom(toFind));
    EXPECT_TRUE(shown->leftOperandDiffersFrom(other));
    EXPECT_TRUE(shown->leftOperandDiffersFrom(nullptr));
}

TEST(NumberOperationsRecordTests, PlaceholderTasksCarryTheirFlags)
{
    const auto invalid = singleTask(Task::invalidResult());
    EXPECT_TRUE(invalid->markedAsInvalid());
    EXPECT_FALSE(invalid->isSolution());
    // Even a placeholder for a failed result has the usual four cells, so code that walks the
    // cells needs no special case for it.
    EXPECT_EQ(invalid->getElementCount(), 4u);
    EXPECT_TRUE(singleTask(Task::hiddenResult())->markedAsHidden());
}

TEST(NumberOperationsRecordTests, TasksAsCells)
{
    const auto a = singleTask(task(3, OperandSign::Add, 4, 7));
    const auto b = singleTask(task(3, OperandSign::Add, 4, 7));
    EXPECT_TRUE(static_cast<const IElement&>(*a) == *b);
    EXPECT_FALSE(static_cast<const IElement&>(*a) == Element<int>(3));
    EXPECT_FALSE(a->equalsValue(Element<int>(3)));
    // Marking changes how the result is presented but not its number, so the two comparisons must
    // now disagree.
    b->markResultAsSolution(true);
    EXPECT_FALSE(a->equalsVisibility(*b));
    EXPECT_TRUE(a->equalsValue(*b));
    EXPECT_TRUE(b->isSolution());

    int signals = 0;
    auto connection = a->exerciseChangedSignal().connect([&signals] { ++signals; });
    // The first reset reports true because there was content to clear, the second false because
    // nothing is left. The first one does not emit the changed signal either, so listeners have to
    // learn about a reset in another way.
    EXPECT_TRUE(a->reset());
    EXPECT_EQ(signals, 0);
    EXPECT_FALSE(a->reset());
    EXPECT_EQ(thrownMessage<BaseException>([&] { a->exerciseResult(); }),
              "No value or solution assigned to this element");
}

TEST(NumberOperationsRecordTests, ReadTasksWithFewOrForeignCells)
{
    const std::string number = R"j({"$(type)": "Element_int", "defaultValue": 4})j";
    const std::string sign = R"j({"$(type)": "Element_OperandSign", "defaultValue": "add"})j";
    // Wraps the given cells into a task document, so that cell counts and types can be produced
    // that the normal setters would not create.
    const auto read = [](const std::string& cells) {
        return readThroughFactory<SingleNumberOperationsExercise>(serialization::parseJson(
            R"j({"$(type)": "SingleNumberOperationsExercise", "elements": [)j" + cells + "]}"));
    };

    // Three cells can be read, but the task cannot be evaluated. Writing a task repairs it by
    // bringing it to four cells.
    const auto three = read(number + "," + sign + "," + number);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(thrownMessage<BaseException>([&] { three->exerciseResult(); }),
              "SingleNumberOperationsExercise not initialized");
    three->setExerciseResult(task(1, OperandSign::Add, 2, 3));
    EXPECT_EQ(three->getElementCount(), 4u);
    EXPECT_EQ(three->exerciseResult(), task(1, OperandSign::Add, 2, 3));

    // A number sits in the place of the sign. Unlike missing cells, a cell of the wrong type is
    // not replaced on writing, so both reading and writing throw.
    const auto intSign = read(number + "," + number + "," + number + "," + number);
    EXPECT_NE(thrownMessage<BaseException>([&] { intSign->exerciseResult(); }), "");
    EXPECT_NE(thrownMessage<BaseException>([&] { intSign->setExerciseResult(task(1, OperandSign::Add, 2, 3)); }), "");

    // Here the sign takes the place of the left operand. Marking and cloning both need that number
    // and therefore fail as well.
    const auto signFirst = read(sign + "," + sign + "," + number + "," + number);
    EXPECT_NE(thrownMessage<BaseException>([&] { signFirst->exerciseResult(); }), "");
    EXPECT_NE(thrownMessage<BaseException>([&] { signFirst->markAllNumbersAsSolution(true); }), "");
    EXPECT_NE(thrownMessage<BaseException>([&] { signFirst->clone(); }), "");

    // Six cells: the remainder is cell 4, whatever follows is dropped.
    const auto six = read(number + "," + sign + "," + number + "," + number + "," + number + "," + number);
    // Cuts six cells to five, as the new task has a remainder. The next task has none and cuts
    // five to four.
    six->setExerciseResult(task(17, OperandSign::Divide, 5, 3, 2));
    EXPECT_EQ(six->getElementCount(), 5u);
    six->setExerciseResult(task(15, OperandSign::Divide, 5, 3));
    EXPECT_EQ(six->getElementCount(), 4u);

    // Both visibility states at once.
    const auto both = read(R"j({"$(type)": "Element_int", "defaultValue": 4, "correctValue": 5},)j" + sign + "," +
                           number + "," + number);
    EXPECT_EQ(thrownMessage<BaseException>([&] { both->exerciseResult(); }),
              "SingleNumberOperationsExercise: element is neither fixed value nor solution");
}

TEST(NumberOperationsRecordTests, IterationOrders)
{
    const auto config = layout(2, 3, 2);
    std::vector<ExerciseIndex> rows;
    // Builds the expected order: the row changes fastest, then the block, and the column slowest.
    // For 2, 3, 2 this gives 12 entries, whose positions must equal their linear indexes.
    for (std::uint64_t c = 0; c < 2; ++c)
        for (std::uint64_t b = 0; b < 3; ++b)
            for (std::uint64_t r = 0; r < 2; ++r)
                rows.push_back({c, b, r});
    const auto visitedRows = walk(config, Mode::Rows);
    EXPECT_EQ(visitedRows, rows);
    for (std::size_t i = 0; i < visitedRows.size(); ++i)
        EXPECT_EQ(visitedRows[i].toLinearIndex(config), i);
    // Stops once per block at row 0, giving 2 * 3 = 6 entries.
    EXPECT_EQ(walk(config, Mode::Blocks),
              (std::vector<ExerciseIndex>{{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {1, 0, 0}, {1, 1, 0}, {1, 2, 0}}));
    EXPECT_EQ(walk(config, Mode::Columns), (std::vector<ExerciseIndex>{{0, 0, 0}, {1, 0, 0}}));
    // A mode outside the named ones behaves like Columns.
    EXPECT_EQ(walk(config, static_cast<Mode>(5)), walk(config, Mode::Columns));

    const auto defaults = std::make_shared<const Config>();
    // With a single row per block, walking by rows and walking by blocks visit the same four
    // places.
    const std::vector<ExerciseIndex> column{{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}};
    EXPECT_EQ(walk(defaults, Mode::Rows), column);
    EXPECT_EQ(walk(defaults, Mode::Blocks), column);
    EXPECT_EQ(walk(defaults, Mode::Columns), (std::vector<ExerciseIndex>{{0, 0, 0}}));

    ExerciseIterator done(defaults, Mode::Rows);
    for (int i = 0; i < 4; ++i)
        done.next();
    EXPECT_FALSE(done.hasNext());
    // Going past the end yields a default index instead of an exception, so callers have to ask
    // hasNext() first.
    EXPECT_EQ(done.next(), ExerciseIndex{});

    // The linear index is (column * blocks + block) * rows + row, here (1 * 3 + 2) * 2 + 1 = 11.
    EXPECT_EQ((ExerciseIndex{1, 2, 1}.toLinearIndex(layout(2, 3, 2))), 11u);
    EXPECT_FALSE((ExerciseIndex{1, 2, 1}.hasNextRow(config)));
    EXPECT_TRUE((ExerciseIndex{1, 2, 0}.hasNextRow(config)));
    // Block 2 is the last of three. The answer is false although column 1 still follows, because
    // the question stays within the current column.
    EXPECT_FALSE((ExerciseIndex{0, 2, 0}.hasNextBlock(config)));
    EXPECT_FALSE((ExerciseIndex{1, 2, 0}.hasNextBlock(config)));
    EXPECT_TRUE((ExerciseIndex{1, 1, 0}.hasNextBlock(config)));

    // The iterator does not keep its configuration alive.
    auto owned = layout(1, 2, 1);
    ExerciseIterator orphan(owned, Mode::Rows);
    owned.reset();
    EXPECT_FALSE(orphan.hasNext());
    EXPECT_EQ(orphan.config(), nullptr);
}

TEST(NumberOperationsRecordTests, SetClonesShareNothing)
{
    const auto source = storedSet();
    // Makes the two flags differ, so a clone that swapped them or fell back to one common value
    // would be noticed.
    source->setValueComputationValid(false);
    const auto clone = source->clone();
    EXPECT_FALSE(clone->valueComputationValid());
    EXPECT_TRUE(clone->graphBasedConfigHadConflicts());
    EXPECT_EQ(*clone->actualConfig(), *source->actualConfig());
    EXPECT_NE(clone->actualConfig(), source->actualConfig());
    // The copy has to reach the embedded configurations too. A new outer object that still pointed
    // to the old inner ones would let edits leak into the source.
    EXPECT_NE(clone->actualConfig()->genCompMulDivConfig(), source->actualConfig()->genCompMulDivConfig());
    EXPECT_TRUE(clone->isEqual(*source));
    // Overwrites the first task in the clone. The source must still read 17, which shows that the
    // tasks are separate objects.
    clone->getSingleExerciseElement(0)->setExerciseResult(task(1, OperandSign::Add, 1, 2));
    EXPECT_EQ(source->getSingleExerciseElement(0)->exerciseResult().firstValue.value, 17);

    // A set starts without tasks even though its configuration counts four exercises. The
    // configured count and the element count have to be kept apart.
    const NumberOperationsExercise empty(std::make_shared<Config>());
    EXPECT_EQ(empty.getElementCount(), 0u);
    EXPECT_THROW(empty.getSingleExerciseElement(0), std::out_of_range);

    NumberOperationsExercise foreign(std::make_shared<Config>());
    foreign.setElements({std::make_shared<Element<int>>(3)});
    // An element of another class gives a null pointer, while an index out of range throws.
    // Callers have to check the pointer as well.
    EXPECT_EQ(foreign.getSingleExerciseElement(0), nullptr);
    EXPECT_NE(thrownMessage<BaseException>([&] { foreign.clone(); }), "");
    // A set built without a configuration can exist, but cloning it throws.
    EXPECT_NE(thrownMessage<BaseException>([] { NumberOperationsExercise().clone(); }), "");
}

} // namespace
} // namespace JXV::exercise::test
