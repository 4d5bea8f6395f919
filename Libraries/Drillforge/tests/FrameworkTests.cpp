/*
 * Drives the exercise and generator base classes through a small test kind and pins how they
 * behave on success, failure and odd input. Helper functions build cells and exercises in memory.
 * The generator tests then script the outcome of each run and read counters on the generator to
 * see which steps were reached. The cell tests compare, edit, reset and assign exercises, checking
 * object identity as well as content. The storage tests write to JSON and read back through the
 * factory, so both directions are held to the same format.
 */
#include "TestKind.h"
#include "TestSupport.h"

#include <Drillforge/ExerciseCreationMode.h>

#include <Exercise/Element.h>

#include <Serialization/DeSerializer.h>
#include <Serialization/SerializationFactoryManager.h>
#include <Serialization/SerializationObjectManager.h>

#include <Core/Signals/SignalBlocker.h>
#include <Core/Signals/SignalDelayer.h>

#include <gmock/gmock.h>


namespace JXV::exercise::test {
namespace {

using generator::test::readGolden;
using generator::test::readThroughFactory;
using generator::test::SeededEngine;
using generator::test::thrownMessage;
using serialization::Json;
using serialization::JsonPointer;
using Step = TestKindDrillforge::Step;

std::shared_ptr<IElement> given(int value)
{
    return std::make_shared<Element<int>>(value);
}

// Sets the correct value but no value of its own, so it has the same number as given(value) yet
// differs from it in visibility.
std::shared_ptr<IElement> solution(int value)
{
    auto cell = std::make_shared<Element<int>>();
    cell->setCorrectValue(value);
    return cell;
}

// Has neither a value nor a correct value; comparing the values of two such cells throws.
std::shared_ptr<IElement> empty()
{
    return std::make_shared<Element<int>>();
}

// Each call makes its own configuration, so two exercises built here never share one. The cells
// are stored as the pointers passed in, not as copies.
std::shared_ptr<TestKindExercise> exerciseWith(std::vector<std::shared_ptr<IElement>> cells)
{
    auto exercise = std::make_shared<TestKindExercise>(std::make_shared<TestKindConfig>());
    exercise->setElements(cells);
    return exercise;
}

// Needs every cell to be a present Element<int>, because the result of the cast is used without a
// check.
std::vector<int> valuesOf(const IExercise& exercise)
{
    std::vector<int> values;
    for (std::size_t i = 0; i < exercise.getElementCount(); ++i)
        values.push_back(std::dynamic_pointer_cast<const Element<int>>(exercise.element(i))->value());
    return values;
}

Json save(const serialization::ISerializationObject& object)
{
    const auto objectManager = std::make_shared<serialization::SerializationObjectManager>();
    // The same manager serves both calls, and the references are filled into the finished
    // document, so toJson() has to come first.
    Json json = object.toJson(JsonPointer(), objectManager);
    objectManager->fillInReferences(json);
    return json;
}

TEST(FrameworkTests, GenerateFillsAnExerciseOnACopyOfTheConfiguration)
{
    const SeededEngine seeded(3);
    const TestKindDrillforge generator;
    TestKindConfig config;
    config.cellCount = 4;
    const auto exercise = generator.generate(config);
    ASSERT_EQ(exercise->getElementCount(), 4u);
    EXPECT_TRUE(exercise->hasSolutions());
    // The exercise must own its configuration: the address differs, and raising the caller's count
    // to 7 afterwards leaves the stored 4 alone.
    EXPECT_NE(exercise->actualConfig().get(), &config);
    EXPECT_EQ(exercise->actualConfig()->cellCount, 4);
    config.cellCount = 7;
    EXPECT_EQ(exercise->actualConfig()->cellCount, 4);
}

TEST(FrameworkTests, AFailedGenerationLeavesAnExerciseWithoutCells)
{
    // Both outcomes give an exercise object with no cells after a single run, so generate() does
    // not retry. They differ in the log: a thrown error leaves one warning, a plain failure none.
    for (const Step run : {Step::Fail, Step::Throw}) {
        TestKindDrillforge generator;
        generator.script = [run](int) { return run; };
        LogCapture log;
        const auto exercise = generator.generate(TestKindConfig());
        ASSERT_NE(exercise, nullptr);
        EXPECT_EQ(exercise->getElementCount(), 0u);
        EXPECT_EQ(generator.runs, 1);
        EXPECT_EQ(log.warnings().size(), run == Step::Throw ? 1u : 0u);
    }

    // Without a configuration the step never runs.
    TestKindDrillforge generator;
    generator.withoutConfig = true;
    const auto exercise = generator.generate(TestKindConfig());
    EXPECT_EQ(exercise->config(), nullptr);
    EXPECT_EQ(exercise->getElementCount(), 0u);
    EXPECT_EQ(generator.runs, 0);
    EXPECT_FALSE(generator.validate(*exercise));
    // Regenerating has the same guard: the run counter is still 0 afterwards, so its repeated
    // attempts do not reach the script either.
    EXPECT_EQ(generator.regenerate(TestKindConfig(), *exercise)->getElementCount(), 0u);
    EXPECT_EQ(generator.runs, 0);
}

TEST(FrameworkTests, RegenerateLooksForAnotherExerciseInAtMostTwentyRuns)
{
    const SeededEngine seeded(8);
    // The exercise that a Repeat run counts as equal to, which makes regenerate() go on looking.
    const auto previous = exerciseWith({given(0), given(0), solution(0)});
    struct Case
    {
        const char* name;
        // Receives the number of the run, counted from 1: with "run < 5 ? Repeat : Fill", runs 1
        // to 4 repeat and the fifth fills, which gives the expected 5 runs.
        std::function<Step(int)> script;
        // Total runs, the first generation included, so the limit of twenty is not twenty on top
        // of it.
        int runs;
        std::size_t cells;
    };
    // The last result counts even when it is worse: nineteen repeats and a failure in run 20 end
    // with no cells. A throw in the first run is treated like a failed generation and the search
    // continues, but a throw in a later run ends it. That is why throwing each time takes 2 runs,
    // and why three repeats followed by a throw stop at 4 with no cells.
    const Case cases[] = {
        {"differs at once", [](int) { return Step::Fill; }, 1, 3},
        {"repeats, then differs", [](int run) { return run < 5 ? Step::Repeat : Step::Fill; }, 5, 3},
        {"fails, then differs", [](int run) { return run < 3 ? Step::Fail : Step::Fill; }, 3, 3},
        {"always repeats: the last one is kept", [](int) { return Step::Repeat; }, 20, 3},
        {"repeats and fails at the end", [](int run) { return run < 20 ? Step::Repeat : Step::Fail; }, 20, 0},
        {"throws in a later run", [](int run) { return run < 4 ? Step::Repeat : Step::Throw; }, 4, 0},
        {"throws in generation and in the next run", [](int) { return Step::Throw; }, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new generator for each case, because its run counter keeps adding up.
        TestKindDrillforge generator;
        generator.script = c.script;
        LogCapture log;
        const auto exercise = generator.regenerate(TestKindConfig(), *previous);
        EXPECT_EQ(generator.runs, c.runs);
        EXPECT_EQ(exercise->getElementCount(), c.cells);
    }
}

TEST(FrameworkTests, ValidateChecksValuesBeforeVisibility)
{
    const auto exercise = exerciseWith({given(1)});
    TestKindDrillforge generator;
    EXPECT_TRUE(generator.validate(*exercise));
    EXPECT_EQ(generator.visibilityChecks, 1);

    // Once the values are refused, visibility is not looked at, so its counter stays at 1 from the
    // first call.
    generator.valuesValid = false;
    EXPECT_FALSE(generator.validate(*exercise));
    EXPECT_EQ(generator.visibilityChecks, 1);

    // An exception from the value check must not leave validate(); it counts as invalid and also
    // skips the visibility check.
    generator.valuesThrow = true;
    LogCapture log;
    EXPECT_FALSE(generator.validate(*exercise));
    EXPECT_EQ(generator.visibilityChecks, 1);

    // Three calls so far reached the value check. The exercise without a configuration is turned
    // down before it, so the count must not rise.
    EXPECT_EQ(generator.valueChecks, 3);
    const TestKindExercise withoutConfig;
    EXPECT_FALSE(generator.validate(withoutConfig));
    EXPECT_EQ(generator.valueChecks, 3);
}

TEST(FrameworkTests, ExercisesCompareCellByCell)
{
    struct Case
    {
        const char* name;
        std::vector<std::shared_ptr<IElement>> a, b;
        // In this table equal is true exactly where both others are. A given 5 and a solution 5
        // agree in value but not in visibility; a given 5 and a given 6 do the reverse. Cells of
        // different classes differ in both, even for 5 and 5.0f. Null cells match each other but
        // no real cell.
        bool equal, equalValues, equalVisibility;
    };
    const Case cases[] = {
        {"no cells", {}, {}, true, true, true},
        {"different counts", {given(1)}, {given(1), given(2)}, false, false, false},
        {"same cells", {given(1), solution(2)}, {given(1), solution(2)}, true, true, true},
        {"given and solution of one number", {given(5)}, {solution(5)}, false, true, false},
        {"other numbers", {given(5)}, {given(6)}, false, false, true},
        {"another cell class", {given(5)}, {std::make_shared<Element<float>>(5.0f)}, false, false, false},
        {"missing cells", {nullptr, given(1)}, {nullptr, given(1)}, true, true, true},
        {"one missing cell", {nullptr}, {given(1)}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto a = exerciseWith(c.a);
        const auto b = exerciseWith(c.b);
        EXPECT_EQ(a->isEqual(*b), c.equal);
        EXPECT_EQ(a->hasEqualValues(*b), c.equalValues);
        EXPECT_EQ(a->hasEqualVisibility(*b), c.equalVisibility);
    }

    // Two empty cells are alike but have no value to compare.
    const auto a = exerciseWith({empty()});
    const auto b = exerciseWith({empty()});
    // isEqual() has to succeed here although hasEqualValues() throws for the same pair, so it
    // cannot simply be built on that method.
    EXPECT_TRUE(a->isEqual(*b));
    EXPECT_TRUE(a->hasEqualVisibility(*b));
    LogCapture log;
    EXPECT_EQ(thrownMessage<BaseException>([&] { a->hasEqualValues(*b); }),
              "No value or solution assigned to this element");

    // One solution cell is enough. An empty list and a null cell beside a given one must answer
    // false without failing.
    EXPECT_FALSE(exerciseWith({})->hasSolutions());
    EXPECT_FALSE(exerciseWith({given(1), nullptr})->hasSolutions());
    EXPECT_TRUE(exerciseWith({given(1), solution(2)})->hasSolutions());
}

TEST(FrameworkTests, CellListOperations)
{
    const auto first = given(1);
    const auto exercise = exerciseWith({first, given(2), given(3)});
    EXPECT_EQ(exercise->element(0), first);
    // Index 3 is the first one past three cells. The whole message has to be "vector", which is
    // the text of libc++ for vector::at(); other standard libraries word it differently.
    EXPECT_THAT(thrownMessage<std::out_of_range>([&] { exercise->element(3); }), "vector");
    // The const reference selects the const overload of element(), which must check its index as
    // well.
    const ITestKindExercise& constant = *exercise;
    EXPECT_THAT(thrownMessage<std::out_of_range>([&] { constant.element(7); }), "vector");

    // Shrinking never adds cells: 5 leaves the three as they are, while 1 keeps just the front
    // cell.
    exercise->shrinkToElementSize(5);
    EXPECT_EQ(exercise->getElementCount(), 3u);
    exercise->shrinkToElementSize(1);
    EXPECT_EQ(valuesOf(*exercise), std::vector<int>{1});
    // Reserving makes room but no cells, so the count is 0 and not 10.
    exercise->clearAndReserveElements(10);
    EXPECT_EQ(exercise->getElementCount(), 0u);

    // The fixed slots.
    exercise->createAnew();
    exercise->reservedHook();
    EXPECT_EQ(exercise->reservedValue(), 2);
    EXPECT_EQ(exercise->getElementCount(), 0u);
}

TEST(FrameworkTests, ResettingCellsSignalsOnceUnlessBlocked)
{
    const auto exercise = exerciseWith({given(1), solution(2), empty()});
    int emissions = 0;
    // Declared after the counter its lambda refers to, so it disconnects before that counter is
    // destroyed.
    const nod::scoped_connection connection = exercise->exerciseChangedSignal().connect([&] { ++emissions; });

    {
        // Blocking drops the signal instead of postponing it: the count is still 0 after the
        // blocker is gone, although the cells were reset.
        const auto blocker = Signals::SignalBlocker::create(exercise->exerciseChangedSignal());
        exercise->resetElements();
    }
    EXPECT_EQ(emissions, 0);
    EXPECT_FALSE(exercise->hasSolutions());

    // Fresh cells are needed because cells already reset would not signal again. Setting them does
    // not signal by itself, as the count of 0 below shows.
    exercise->setElements({given(1), given(2)});
    {
        // The delayer holds the signal back until its scope closes and then lets it out once,
        // though two cells were reset.
        const auto delayer = Signals::SignalDelayer::create(exercise->exerciseChangedSignal());
        exercise->resetElements();
        EXPECT_EQ(emissions, 0);
    }
    EXPECT_EQ(emissions, 1);

    // Nothing left to reset: no signal.
    exercise->resetElements();
    EXPECT_EQ(emissions, 1);
    // With neither blocker nor delayer in place, resetting two cells still adds a single emission.
    exercise->setElements({given(4), given(5)});
    exercise->resetElements();
    EXPECT_EQ(emissions, 2);
}

TEST(FrameworkTests, AssignmentTakesCellsAndConfigurationIntoItsOwnObjects)
{
    const auto target = exerciseWith({given(1), given(2), given(3), given(4)});
    // These pointers are taken before the assignment so that the checks can tell an object updated
    // in place from one that was replaced.
    const auto kept = target->element(0);
    const auto replacedClass = target->element(1);
    const auto targetConfig = target->actualConfig();

    // One cell fewer than the target, so the target's fourth cell has to go, and a float cell at
    // index 1 where the target holds an int.
    const auto source = exerciseWith({given(9), std::make_shared<Element<float>>(2.5f), given(3)});
    source->actualConfig()->cellCount = 8;
    source->actualConfig()->setVariantCountForZapt(5);
    *target = *source;

    ASSERT_EQ(target->getElementCount(), 3u);
    EXPECT_TRUE(target->isEqual(*source));
    // A cell of the same class takes the content in place; one of another class is replaced by a clone.
    EXPECT_EQ(target->element(0), kept);
    EXPECT_NE(target->element(1), replacedClass);
    EXPECT_NE(target->element(1), source->element(1));
    // The configuration object stays and takes over the values, so code that already holds this
    // pointer sees the new 8 and 5.
    EXPECT_EQ(target->actualConfig(), targetConfig);
    EXPECT_EQ(targetConfig->cellCount, 8);
    EXPECT_EQ(targetConfig->effectiveVariantCountForZapt(), 5u);
    // Must be back at 0 once the assignment has ended.
    EXPECT_EQ(target->assignmentDepth(), 0);

    // Cells past the end are cloned, not shared; an exercise without a configuration keeps none.
    TestKindExercise bare;
    bare = *source;
    ASSERT_EQ(bare.getElementCount(), 3u);
    EXPECT_NE(bare.element(0), source->element(0));
    EXPECT_EQ(bare.config(), nullptr);
    // Writing 42 through the copy and still reading 9 in the source proves that the cell itself is
    // separate.
    std::dynamic_pointer_cast<Element<int>>(bare.element(0))->setValue(42);
    EXPECT_EQ(std::dynamic_pointer_cast<const Element<int>>(source->element(0))->value(), 9);
}

// Writes an exercise of the class with two cells, compares it with the golden file and reads it back.
template <class ExerciseClass>
Json expectGoldenRoundTrip(const char* golden)
{
    const auto config = std::make_shared<TestKindConfig>();
    config->cellCount = 2;
    // A count other than 1 is needed here, since 1 is treated as not set and would not be written.
    config->setVariantCountForZapt(3);
    ExerciseClass exercise(config);
    exercise.setElements({given(4), solution(7)});
    const Json json = save(exercise);
    EXPECT_EQ(json, readGolden(golden));
    const auto read = readThroughFactory<ExerciseClass>(json);
    // EXPECT and the check below stand in for ASSERT_NE, which needs a function returning void.
    EXPECT_NE(read, nullptr);
    if (read) {
        EXPECT_TRUE(*read == exercise);
        EXPECT_TRUE(read->isEqual(exercise));
        EXPECT_EQ(read->actualConfig()->cellCount, 2);
    }
    return json;
}

TEST(FrameworkTests, ExercisesWriteTheirConfigurationUnderTheirKindsKey)
{
    const Json json = expectGoldenRoundTrip<TestKindExercise>("exercise-config.json");
    expectGoldenRoundTrip<ConfTestKindExercise>("exercise-conf.json");

    // A document without the configuration gives an exercise without one, and writes none back.
    Json withoutConfig = json;
    // The cells must stay readable without this key, and saving again must leave the key out
    // instead of writing a null.
    withoutConfig.erase("config");
    const auto bare = readThroughFactory<TestKindExercise>(withoutConfig);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->config(), nullptr);
    EXPECT_EQ(bare->getElementCount(), 2u);
    EXPECT_EQ(save(*bare), withoutConfig);
}

TEST(FrameworkTests, TheVariantCountIsReadAsStored)
{
    TestKindConfig config;
    EXPECT_FALSE(config.hasVariantCountForZapt());
    EXPECT_EQ(config.effectiveVariantCountForZapt(), 1u);
    // Setting 1 is the same as setting nothing, because 1 is also the effective count when none is
    // stored.
    config.setVariantCountForZapt(1);
    EXPECT_FALSE(config.hasVariantCountForZapt());
    config.setVariantCountForZapt(4);
    EXPECT_EQ(config.effectiveVariantCountForZapt(), 4u);
    // The text is compared exactly, so key order counts too: the variant count comes ahead of the
    // class's own fields. After the reset below, its key disappears altogether.
    EXPECT_EQ(config.toJson(JsonPointer(), nullptr).dump(), R"({"variantCountForZapt":4,"cellCount":3,"maximum":9})");
    const TestKindConfig copy(config);
    EXPECT_EQ(copy.effectiveVariantCountForZapt(), 4u);
    config.resetVariantCountForZapt();
    EXPECT_EQ(config.toJson(JsonPointer(), nullptr).dump(), R"({"cellCount":3,"maximum":9})");
    // The copy still holds 4, so the count takes part in the comparison.
    EXPECT_FALSE(config == copy);

    // Reading bypasses the setter's rule: a stored 1 or even 0 counts as set. Other types are
    // converted, 2.9 being cut to 2 and true becoming 1.
    const struct
    {
        const char* json;
        std::optional<std::uint64_t> count;
    } cases[] = {
        {R"({"variantCountForZapt": 6})", 6},
        {R"({"variantCountForZapt": 1})", 1},
        {R"({"variantCountForZapt": 0})", 0},
        {R"({"variantCountForZapt": 2.9})", 2},
        {R"({"variantCountForZapt": true})", 1},
        {R"({"cellCount": 3})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const Json json = {{"elements", Json::array()}, {"config", Json::parse(c.json)}};
        const auto exercise = readThroughFactory<TestKindExercise>(json);
        ASSERT_NE(exercise, nullptr);
        const auto read = exercise->actualConfig();
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->hasVariantCountForZapt(), c.count.has_value());
        EXPECT_EQ(read->effectiveVariantCountForZapt(), c.count.value_or(1));
    }

    LogCapture log;
    // A negative number is not converted like the values above; it must raise an error that names
    // the property and its class.
    const Json negative = {{"variantCountForZapt", -2}};
    TestKindConfig target;
    EXPECT_THAT(thrownMessage<BaseException>([&] { target.fromJson(JsonPointer(), negative, nullptr); }),
                ::testing::HasSubstr("Failed to deserialize Framework B property 'variantCountForZapt' of "
                                     "'TestKindConfig' at : "));
}

TEST(FrameworkTests, CreationModesAreStoredByName)
{
    const auto table = serialization::enumNameTable<ExerciseCreationMode>();
    EXPECT_EQ(table.name(ExerciseCreationMode::SemiAutomatic), "SemiAutomatic");
    // A number outside the enumeration falls back to Manual instead of failing.
    EXPECT_EQ(table.name(static_cast<ExerciseCreationMode>(9)), "Manual");
    EXPECT_EQ(table.value(Json("Automatic")), ExerciseCreationMode::Automatic);
    // Names are matched with their case. The table does not take integers either, so 2 gives
    // Manual here, while the property below turns it into "Automatic".
    EXPECT_EQ(table.value(Json("automatic")), ExerciseCreationMode::Manual);
    EXPECT_EQ(table.value(Json(2)), ExerciseCreationMode::Manual);

    // A property of the type maps a stored integer to its name.
    struct Holder : serialization::AbstractSerializationPropContainer
    {
        // Has to come before the property, whose initialiser uses it; members are initialised in
        // order of declaration.
        ExerciseCreationMode mode = ExerciseCreationMode::Manual;
        serialization::SerializationProperty<ExerciseCreationMode, serialization::FieldAccess<ExerciseCreationMode>>
            property{this, "creationMode", serialization::FieldAccess<ExerciseCreationMode>(mode)};
    } holder;
    EXPECT_EQ(holder.property.adjustJsonValue(Json(2)), "Automatic");
    // Signed and unsigned numbers must both be mapped.
    EXPECT_EQ(holder.property.adjustJsonValue(Json(std::uint64_t(1))), "SemiAutomatic");
    EXPECT_EQ(holder.property.adjustJsonValue(Json(7)), "Manual");
    // Values that are not integers pass through unchanged: a name stays as it is, and true is not
    // taken for 1.
    EXPECT_EQ(holder.property.adjustJsonValue(Json("Automatic")), "Automatic");
    EXPECT_EQ(holder.property.adjustJsonValue(Json(true)), true);
}

} // namespace
} // namespace JXV::exercise::test
