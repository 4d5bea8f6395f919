/*
 * Checks the decomposition exercise and its configuration as data objects: what they save and
 * read, how cells are addressed and marked, and how copies and comparisons treat nested objects.
 * Saved documents are compared with golden files and read back through the factories, so both
 * directions are held to the same format. The error cases compare whole messages, which makes the
 * wording part of what is tested. Generation stays out; the generator appears only to validate one
 * exercise.
 */
#include "DecompositionTestSupport.h"

#include <Serialization/SerializationFactoryManager.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace JXV::exercise::test {
namespace {

using generator::test::readGolden;
using generator::test::readThroughFactory;
using generator::test::thrownMessage;

// updateOverrunState handles one level per call, so a change of level has to be followed by a call
// for each of these three.
constexpr DecadicOverrunLevel kLevels[] = {DecadicOverrunLevel::Ten, DecadicOverrunLevel::Hundred,
                                           DecadicOverrunLevel::Thousand};

TEST(DecompositionExerciseTests, TheDefaultConfigurationIsTheGoldenOne)
{
    const Config config;
    const serialization::Json json = savedJson(config);
    // The dumped texts are compared, so a changed key order fails here just as a changed value
    // does.
    EXPECT_EQ(json.dump(), readGolden("config-default.json").dump());
    // A variant count that was never set writes no key at all, instead of a null or a zero.
    EXPECT_FALSE(json.contains("variantCountForZapt"));
    EXPECT_FALSE(json.contains("$(type)"));

    // Constructor steps 3 and 4: each nested configuration got its states while it was active.
    const auto addition = config.genCompAdditionConfig();
    const auto subtraction = config.genCompSubtractionConfig();
    EXPECT_TRUE(addition->isActive());
    EXPECT_FALSE(subtraction->isActive());
    EXPECT_EQ(config.activeGenCompConfig(), addition);
    // The inactive subtraction configuration is held to the same values as the active one, because
    // switching the operation later does not fill in its states.
    for (const auto& nested : {addition, subtraction}) {
        EXPECT_EQ(nested->overrunState(DecadicOverrunLevel::Ten), DecadicOverrunStatus::OnlyWithOverrun);
        EXPECT_EQ(nested->overrunState(DecadicOverrunLevel::Hundred), DecadicOverrunStatus::Random);
        EXPECT_EQ(nested->overrunState(DecadicOverrunLevel::Thousand), DecadicOverrunStatus::Random);
        EXPECT_EQ(nested->numberSpace(), 20);
        EXPECT_EQ(nested->smallestAllowedNumberSpace(), 12);
        EXPECT_FALSE(nested->zeroValuesAllowed());
        EXPECT_TRUE(nested->isOverrunRequired());
    }
    EXPECT_EQ(addition->activeArithmeticOperation(), ArithmeticOperation::Addition);
    EXPECT_EQ(subtraction->activeArithmeticOperation(), ArithmeticOperation::Subtraction);

    const auto read = readThroughFactory<Config>(readGolden("config-default.json"));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(*read == config);
    // Two keys with equal content must not end up as one shared object, or a change to the
    // addition settings would show in the subtraction.
    EXPECT_NE(read->genCompAdditionConfig(), read->genCompSubtractionConfig());

    Config counted;
    counted.setVariantCountForZapt(3);
    const serialization::Json withCount = savedJson(counted);
    ASSERT_TRUE(withCount.contains("variantCountForZapt"));
    // The count comes first although overrunLevel sorts before it alphabetically: the document
    // keeps the order in which keys are written.
    EXPECT_EQ(withCount.begin().key(), "variantCountForZapt");
    EXPECT_FALSE(counted == config);
}

// The cells are first operand 8, result 13, boundary 10, second operand 5 and the parts 2 and 3: 8
// + 2 = 10, 10 + 3 = 13, and 2 + 3 = 5. Scheme three gives the two operands and leaves the other
// four to find.
TEST(DecompositionExerciseTests, EightPlusFiveUnderSchemeThreeIsTheGoldenExercise)
{
    const auto exercise = withCells(Config(), {8, 13, 10, 5, 2, 3});
    const serialization::Json json = savedJson(*exercise);
    EXPECT_EQ(json.dump(), readGolden("exercise-8-plus-5.json").dump());
    const auto read = readThroughFactory<DecompositionExercise>(json);
    ASSERT_NE(read, nullptr);
    // The casts pick the comparison that takes the interface, since the class also brings in the
    // overloads of AbstractExercise.
    EXPECT_TRUE(static_cast<const IDecompositionExercise&>(*read) == static_cast<const IDecompositionExercise&>(*exercise));
    EXPECT_TRUE(read->isEqual(*exercise));
    EXPECT_EQ(cellsOf(*read), (Cells{8, 13, 10, 5, 2, 3}));
    EXPECT_FALSE(read->isNumberSolution(Index::FirstOperand));
    EXPECT_TRUE(read->isNumberSolution(Index::Result));
    EXPECT_TRUE(DecompositionDrillforge().validate(*read));
}

TEST(DecompositionExerciseTests, TheFactoriesKnowBothTypeIds)
{
    const serialization::SerializationFactoryManager manager(nullptr);
    // The manager is asked for the common base type, so only the id in the document can lead to a
    // factory.
    for (const char* id : {"DecompositionExercise", "DecompositionExerciseConfig"})
        EXPECT_NE(manager.getFactory(typeid(serialization::ISerializationObject), serialization::Json{{"$(type)", id}}),
                  nullptr)
            << id;
}

// Two checks are told apart here. An index outside 0 to 5 fails whatever the exercise holds, while
// an index inside that range still fails as long as its cell does not exist.
TEST(DecompositionExerciseTests, CellOperationsCheckTheIndex)
{
    DecompositionExercise exercise(std::make_shared<Config>());
    EXPECT_EQ(exercise.getElementCount(), 0u);
    // Before ensureElements there is no cell to reach; the index is named.
    EXPECT_EQ(thrownMessage<BaseException>([&] { exercise.numberValue(2u); }),
              "DecompositionExercise: no cell at index 2");
    exercise.ensureElements();
    ASSERT_EQ(exercise.getElementCount(), 6u);
    for (unsigned i = 0; i < 6; ++i) {
        EXPECT_EQ(exercise.numberValue(i), 0);
        EXPECT_FALSE(exercise.isNumberSolution(i));
    }
    // The number is written through the named index and read back below as plain index 5, which
    // ties the two forms of access together.
    exercise.setNumberValue(Index::SecondPart, 9);
    const auto first = exercise.element(0);
    exercise.ensureElements();
    EXPECT_EQ(exercise.element(0), first);
    EXPECT_EQ(exercise.numberValue(5u), 9);

    struct Case
    {
        const char* what;
        std::function<void()> call;
        const char* message;
    };
    // Only the Invalid enumerator gets its own message. Other values outside the range, such as 6
    // or an enum value cast from -2, are reported as out of range.
    const std::vector<Case> cases{
        {"value of Invalid", [&] { exercise.numberValue(Index::Invalid); }, "Invalid number index"},
        {"solution of Invalid", [&] { exercise.isNumberSolution(Index::Invalid); }, "Invalid number index"},
        {"set Invalid", [&] { exercise.setNumberValue(Index::Invalid, 1); }, "Invalid number index"},
        {"mark Invalid", [&] { exercise.markNumberAsSolution(Index::Invalid, true); }, "Invalid number index"},
        {"value of 6", [&] { exercise.numberValue(6u); }, "Number index out of range"},
        {"set 6", [&] { exercise.setNumberValue(6u, 1); }, "Number index out of range"},
        {"mark 6", [&] { exercise.markNumberAsSolution(6u, false); }, "Number index out of range"},
        {"below Invalid", [&] { exercise.numberValue(static_cast<Index>(-2)); }, "Number index out of range"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(thrownMessage<BaseException>(c.call), c.message) << c.what;
    // The refused calls changed nothing: the 9 set earlier is still in the last cell and the
    // others are still 0.
    EXPECT_EQ(cellsOf(exercise), (Cells{0, 0, 0, 0, 0, 9}));
}

// A given cell keeps its number as the value, a cell to find keeps it as the correct value.
// numberValue returns the number from either place, so callers need not know the mark.
TEST(DecompositionExerciseTests, MarkingMovesANumberBetweenValueAndCorrectValue)
{
    DecompositionExercise exercise(std::make_shared<Config>());
    exercise.ensureElements();
    exercise.setNumberValue(Index::IntermediateResult, 7);
    exercise.markNumberAsSolution(Index::IntermediateResult, true);
    EXPECT_TRUE(exercise.isNumberSolution(Index::IntermediateResult));
    EXPECT_EQ(exercise.numberValue(Index::IntermediateResult), 7);

    // A solution cell takes a new number as its correct value.
    exercise.setNumberValue(Index::IntermediateResult, 8);
    EXPECT_TRUE(exercise.isNumberSolution(Index::IntermediateResult));
    EXPECT_EQ(exercise.numberValue(Index::IntermediateResult), 8);

    exercise.markNumberAsSolution(Index::IntermediateResult, false);
    // The cast to a reference throws if the cell is of another kind, so the checks below cannot
    // run on a wrong element.
    const auto& cell = dynamic_cast<const Element<int>&>(*exercise.element(2));
    EXPECT_TRUE(cell.isFixedValue());
    EXPECT_EQ(cell.value(), 8);
    // Comparing the whole document also proves that no correct value stays behind: unmarking moves
    // the 8, it does not copy it.
    EXPECT_EQ(savedJson(cell), (serialization::Json{{"$(type)", "Element_int"}, {"defaultValue", 8}}));

    // A cell's own errors pass through and leave the exercise as it was.
    auto& both = dynamic_cast<Element<int>&>(*exercise.element(1));
    // With an assigned 4 and a correct 5 in one cell, setNumberValue cannot tell which to replace
    // and throws. numberValue then still returns the assigned 4.
    both.setValue(4);
    both.setCorrectValue(5);
    EXPECT_EQ(thrownMessage<BaseException>([&] { exercise.setNumberValue(1u, 6); }),
              "Assigned and correct value set. This method is only allowed to change value if one or zero are set.");
    EXPECT_EQ(exercise.numberValue(1u), 4);
}

// Different pointers alone would not show independence, so the clones are also changed, once in a
// cell and once in a nested configuration, and the source is read again.
TEST(DecompositionExerciseTests, ACloneSharesNothing)
{
    const auto source = withCells(Config(), {8, 13, 10, 5, 2, 3});
    const auto copy = source->clone();
    EXPECT_TRUE(static_cast<const IDecompositionExercise&>(*copy) == static_cast<const IDecompositionExercise&>(*source));
    EXPECT_NE(copy->actualConfig(), source->actualConfig());
    EXPECT_NE(copy->actualConfig()->genCompAdditionConfig(), source->actualConfig()->genCompAdditionConfig());
    EXPECT_NE(copy->element(0), source->element(0));

    copy->setNumberValue(Index::FirstOperand, 9);
    EXPECT_FALSE(static_cast<const IDecompositionExercise&>(*copy) == static_cast<const IDecompositionExercise&>(*source));
    EXPECT_EQ(source->numberValue(Index::FirstOperand), 8);
    const auto other = source->clone();
    // This change sits two levels down, where a clone that copied only the outer configuration
    // would turn the source's 20 into 50 as well.
    other->actualConfig()->genCompAdditionConfig()->setNumberSpace(50);
    EXPECT_FALSE(static_cast<const IDecompositionExercise&>(*other) == static_cast<const IDecompositionExercise&>(*source));
    EXPECT_EQ(source->actualConfig()->genCompAdditionConfig()->numberSpace(), 20);

    EXPECT_EQ(DecompositionExercise(std::make_shared<Config>()).clone()->getElementCount(), 0u);
    EXPECT_EQ(thrownMessage<BaseException>([] { DecompositionExercise().clone(); }),
              "DecompositionExercise has no configuration");
}

TEST(DecompositionExerciseTests, ConfigurationsCopyAndCompareWithTheirNestedOnes)
{
    const Config source;
    // Each entry makes one change to a fresh copy, so a setting left out of the comparison fails
    // under its own index. The entries that go through a nested pointer also catch copies that
    // share the nested objects.
    const std::vector<std::function<void(Config&)>> changes{
        [](Config& c) { c.setVisibilityScheme(Scheme::ResultAndParts); },
        [](Config& c) { c.setExtendedMode(true); },
        [](Config& c) { c.setOverrunLevel(DecadicOverrunLevel::Hundred); },
        [](Config& c) { c.setArithmeticOperation(ArithmeticOperation::Subtraction); },
        [](Config& c) { c.genCompSubtractionConfig()->setZeroValuesAllowed(true); },
        [](Config& c) { c.genCompAdditionConfig()->setSmallestAllowedNumberSpace(30); },
        [](Config& c) { c.setVariantCountForZapt(2); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        Config copy(source);
        EXPECT_TRUE(copy == source);
        changes[i](copy);
        EXPECT_FALSE(copy == source);
        // The copy was changed, yet the source must still equal a default configuration.
        EXPECT_TRUE(source == Config());
        // Assignment is checked apart from copy construction because the target already owns
        // nested configurations that have to take over the new content.
        Config assigned;
        assigned = copy;
        EXPECT_TRUE(assigned == copy);
    }
}

TEST(DecompositionExerciseTests, PropertyWritesLeaveTheNestedStatesAlone)
{
    serialization::Json json = savedJson(Config());
    // Writing the operation changes which nested configuration activeGenCompConfig returns, but
    // does not activate it. The subtraction therefore stays inactive and equal to its default.
    json["arithmeticOperation"] = "Subtraction";
    const auto read = readThroughFactory<Config>(json);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->arithmeticOperation(), ArithmeticOperation::Subtraction);
    EXPECT_EQ(read->activeGenCompConfig(), read->genCompSubtractionConfig());
    EXPECT_FALSE(read->genCompSubtractionConfig()->isActive());
    EXPECT_TRUE(*read->genCompSubtractionConfig() == *Config().genCompSubtractionConfig());

    // Subtraction at the hundreds: the three calls set the subtraction states only.
    Config config;
    // Operation and level are set before the update calls, which take from them the configuration
    // to change and the level that demands an overrun.
    config.setArithmeticOperation(ArithmeticOperation::Subtraction);
    config.setOverrunLevel(DecadicOverrunLevel::Hundred);
    // Taken as a copy, not through the pointer, which would follow later changes and make the
    // comparison at the end pass in every case.
    const GraphBasedExerciseConfig additionBefore = *config.genCompAdditionConfig();
    for (const auto level : kLevels)
        config.updateOverrunState(level);
    const auto subtraction = config.genCompSubtractionConfig();
    // Ten started as OnlyWithOverrun and Hundred as Random. The calls swap the two, so the demand
    // for an overrun moves to the new level and does not remain on the old one.
    EXPECT_EQ(subtraction->overrunState(DecadicOverrunLevel::Ten), DecadicOverrunStatus::Random);
    EXPECT_EQ(subtraction->overrunState(DecadicOverrunLevel::Hundred), DecadicOverrunStatus::OnlyWithOverrun);
    EXPECT_EQ(subtraction->overrunState(DecadicOverrunLevel::Thousand), DecadicOverrunStatus::Random);
    EXPECT_TRUE(*config.genCompAdditionConfig() == additionBefore);

    // Any stored number round-trips, also outside the tables.
    json = savedJson(Config());
    // Reading keeps numbers that no enumerator names. Refusing them is left to the generator's
    // validation, so a document can be loaded and saved again without losing what it held.
    json["overrunLevel"] = 7;
    json["visibilityScheme"] = 99;
    const auto odd = readThroughFactory<Config>(json);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(static_cast<int>(odd->overrunLevel()), 7);
    EXPECT_EQ(static_cast<int>(odd->visibilityScheme()), 99);
    EXPECT_EQ(savedJson(*odd), json);
}

} // namespace
} // namespace JXV::exercise::test
