/*
 * Exercises the data side of number comparisons: single tasks made of cells, the exercise that
 * holds a list of them, the configuration, and their way to JSON and back through the factories. A
 * task derives its relation from its two sides, and the exercise sizes its list from the count in
 * its configuration. Typed access checks the kind of a cell at the time of use, so lists with
 * foreign cells can be stored but throw once a number or task is needed. The golden files fix the
 * stored form, and damaged variants of one of them test reading, validating and adjusting
 * together.
 */
#include "ComparisonTestSupport.h"
#include "HostileDocuments.h"

#include <Serialization/SerializationFactoryManager.h>

#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace JXV::exercise::test {
namespace {

using generator::test::readGolden;
using generator::test::readThroughFactory;
using generator::test::thrownMessage;
using generator::test::checkHostileDocuments;
using generator::test::HostileDocument;
using serialization::Json;

TEST(NumberComparisonExerciseTests, ATaskDerivesItsRelationAndWhatIsAsked)
{
    // A new task already counts as equal and asks for the operator, before any side has been set.
    Task fresh;
    EXPECT_EQ(fresh.getOperator(), 1);
    EXPECT_TRUE(fresh.isOperatorSolution());
    EXPECT_FALSE(fresh.isOperatorFixedValue());
    EXPECT_FALSE(fresh.isLeftSolution() || fresh.isRightSolution());
    // The operator codes are 0 for less, 1 for equal and 2 for greater, derived from the two
    // values.
    for (const auto& [left, right, code] : {std::tuple{3, 7, 0}, std::tuple{7, 3, 2}, std::tuple{5, 5, 1}})
        EXPECT_EQ(task(left, right)->getOperator(), code);

    const auto t = std::dynamic_pointer_cast<Task>(task(5, 8));
    t->setLeftAsSolution(true);
    // The repeated call is deliberate input: hiding a side that is already hidden must keep its
    // value 5 instead of losing it.
    t->setLeftAsSolution(true);
    EXPECT_FALSE(t->getLeftOperandElement()->isFixedValue());
    EXPECT_EQ(t->getLeftValue(), 5);
    EXPECT_TRUE(t->isLeftSolution());
    EXPECT_FALSE(t->isOperatorSolution());
    // Asking for a side turns the operator into a given, so the task does not hide both.
    EXPECT_TRUE(t->isOperatorFixedValue());
    EXPECT_EQ(t->getOperator(), 0);
    // Writing to a hidden side keeps it hidden, and the relation follows the new value: 9 against
    // 8 changes the code from 0 to 2.
    t->setLeftValue(9);
    EXPECT_TRUE(t->isLeftSolution());
    EXPECT_EQ(t->getOperator(), 2);
    t->setLeftAsSolution(false);
    EXPECT_TRUE(t->getLeftOperandElement()->isFixedValue());
    EXPECT_EQ(t->getLeftValue(), 9);

    // The clone has cells of its own; with shared cells the 1 written to the copy would replace
    // the 8 in the original.
    const auto copy = t->clone();
    copy->setRightValue(1);
    EXPECT_EQ(t->getRightValue(), 8);
    EXPECT_EQ(copy->actualConfig(), nullptr);
}

TEST(NumberComparisonExerciseTests, ATaskAnswersTheCellOperations)
{
    const auto a = task(3, 5);
    const auto b = task(3, 5);
    // A plain number cell compared with a task must give false in each of the three comparisons,
    // not an exception.
    const Element<int> number(3);
    // The casts make both operands plain IElement, so the comparison runs as it does for code that
    // knows nothing about tasks.
    EXPECT_TRUE(static_cast<const IElement&>(*a) == static_cast<const IElement&>(*b));
    EXPECT_TRUE(a->equalsValue(*b));
    EXPECT_TRUE(a->equalsVisibility(*b));
    EXPECT_FALSE(static_cast<const IElement&>(*a) == static_cast<const IElement&>(number));
    EXPECT_FALSE(a->equalsValue(number));
    EXPECT_FALSE(a->equalsVisibility(number));
    // Hiding a side leaves the value comparison equal but breaks the visibility comparison, and
    // with it full equality.
    b->setRightAsSolution(true);
    EXPECT_FALSE(static_cast<const IElement&>(*a) == static_cast<const IElement&>(*b));
    EXPECT_TRUE(a->equalsValue(*b));
    EXPECT_FALSE(a->equalsVisibility(*b));
    EXPECT_TRUE(b->isSolution());
    EXPECT_TRUE(a->cloneElement()->equalsValue(*a));

    // reset reports whether it cleared something, so the second call returns false. Afterwards the
    // cells hold neither value nor solution, and reading a side throws instead of giving 0.
    EXPECT_TRUE(a->reset());
    EXPECT_FALSE(a->reset());
    EXPECT_EQ(thrownMessage<BaseException>([&] { a->getLeftValue(); }), "No value or solution assigned to this element");

    // A task read with a cell of another kind reports the cell, never casts it blindly.
    Task odd;
    // setElements takes cells of any kind. The typed getter then answers null for the text cell,
    // while reading its value throws with the index of the cell.
    odd.setElements({std::make_shared<Element<std::string>>("x"), std::make_shared<Element<int>>(1)});
    EXPECT_EQ(odd.getLeftOperandElement(), nullptr);
    EXPECT_EQ(thrownMessage<BaseException>([&] { odd.getLeftValue(); }),
              "SingleNumberComparisonExercise: cell 0 is no number cell");
    // With an empty list the index lies past the end; it is reported by the same message as a cell
    // of the wrong kind.
    odd.setElements({});
    EXPECT_EQ(thrownMessage<BaseException>([&] { odd.setRightValue(2); }),
              "SingleNumberComparisonExercise: cell 1 is no number cell");
}

TEST(NumberComparisonExerciseTests, TheExerciseKeepsItsTasksInStepWithTheCount)
{
    NumberComparisonExercise single(configOf(10, 1));
    EXPECT_EQ(single.getElementCount(), 1u);
    EXPECT_FALSE(single.hasDuplicates());
    EXPECT_TRUE(single.hasIdealDistribution());

    // The constructor fills the list with fresh tasks that all hold 0/0, so three of them are
    // duplicates of each other while a single one cannot be.
    NumberComparisonExercise exercise(configOf(10, 3));
    EXPECT_TRUE(exercise.hasDuplicates());
    const auto first = exercise.element(0);
    // When the count already matches, the call must keep the existing task objects, not just equal
    // ones.
    exercise.ensureElements();
    EXPECT_EQ(exercise.element(0), first);
    exercise.getComparisonElement(0)->setLeftValue(4);
    // A changed count rebuilds the whole list rather than appending: the 4 written to the first
    // task is gone and four fresh 0/0 tasks remain.
    exercise.actualConfig()->setExerciseCount(4);
    exercise.ensureElements();
    EXPECT_EQ(pairsOf(exercise), (std::vector<std::pair<int, int>>(4, {0, 0})));
    EXPECT_EQ(NumberComparisonExercise(configOf(10, 0)).getElementCount(), 0u);

    // A count past the most tasks leaves the list alone.
    exercise.actualConfig()->setExerciseCount(1000000000000ULL);
    exercise.ensureElements();
    EXPECT_EQ(exercise.getElementCount(), 4u);
    // The border lies between 1000 and 1001. Past it a new exercise stays empty, so a huge count
    // never leads to a huge allocation.
    EXPECT_EQ(NumberComparisonExercise(configOf(10, 1001)).getElementCount(), 0u);
    EXPECT_EQ(NumberComparisonExercise(configOf(10, 1000)).getElementCount(), 1000u);

    // Order matters for duplicates: 3/5 and 5/3 are different tasks.
    exercise.setComparisonElements({task(3, 5), task(5, 3)});
    EXPECT_FALSE(exercise.hasDuplicates());
    const auto hidden = task(3, 5);
    // What is hidden does not matter for duplicates; 3/5 with the left side asked still repeats
    // 3/5.
    hidden->setLeftAsSolution(true);
    exercise.setComparisonElements({task(3, 5), hidden});
    EXPECT_TRUE(exercise.hasDuplicates());

    // A foreign cell keeps its position and appears as null, so the indexes of the other tasks
    // stay right. An index past the end throws instead, and hasDuplicates throws because it needs
    // the values of every task.
    exercise.setElements({task(1, 2), std::make_shared<Element<int>>(7)});
    EXPECT_EQ(exercise.comparisonElements()[1], nullptr);
    EXPECT_EQ(exercise.getComparisonElement(1), nullptr);
    EXPECT_THROW(exercise.getComparisonElement(2), std::out_of_range);
    EXPECT_EQ(thrownMessage<BaseException>([&] { exercise.hasDuplicates(); }),
              "NumberComparisonExercise: cell 1 is no comparison task");

    const NumberComparisonExercise bare;
    EXPECT_EQ(thrownMessage<BaseException>([&] { bare.clone(); }), "NumberComparisonExercise has no configuration");
}

TEST(NumberComparisonExerciseTests, ACloneCopiesEveryTaskAndNothingElse)
{
    NumberComparisonExercise source(configOf(10, 3));
    // Five tasks under a count of 3: the clone must follow the actual list. Sizing it from the
    // configuration would drop two tasks or replace them with fresh ones.
    source.setComparisonElements({task(1, 2), task(3, 4), task(5, 6), task(7, 8), task(9, 1)});
    source.getComparisonElement(2)->setRightAsSolution(true);
    // Set away from its initial value, as a forgotten copy would otherwise go unnoticed.
    source.setHasIdealDistribution(false);
    const auto copy = source.clone();
    EXPECT_EQ(pairsOf(*copy), pairsOf(source));
    EXPECT_TRUE(copy->isEqual(source));
    EXPECT_FALSE(copy->hasIdealDistribution());
    // The configuration is equal in content but a separate object, so later changes to one
    // exercise's settings do not reach the other.
    EXPECT_NE(copy->actualConfig(), source.actualConfig());
    EXPECT_TRUE(*copy->actualConfig() == *source.actualConfig());
    copy->getComparisonElement(0)->setLeftValue(9);
    EXPECT_EQ(source.getComparisonElement(0)->getLeftValue(), 1);
}

TEST(NumberComparisonExerciseTests, ConfigurationsCopyAndCompareByEveryValue)
{
    Config config;
    EXPECT_EQ(save(config).dump(), readGolden("config-default.json").dump());
    const auto readDefault = readThroughFactory<Config>(readGolden("config-default.json"));
    ASSERT_NE(readDefault, nullptr);
    EXPECT_TRUE(*readDefault == config);
    const serialization::SerializationFactoryManager manager(nullptr);
    // These ids appear in stored documents as the type key; each must lead to a factory, or such
    // documents could no longer be read.
    for (const char* id : {"NumberComparisonExercise", "NumberComparisonExerciseConfig", "SingleNumberComparisonExercise"})
        EXPECT_NE(manager.getFactory(typeid(serialization::ISerializationObject), serialization::Json{{"$(type)", id}}),
                  nullptr)
            << id;
    Config copy(config);
    EXPECT_TRUE(copy == config);
    copy.setLimitingFormulaRight("x5");
    EXPECT_FALSE(copy == config);
    EXPECT_EQ(config.limitingFormulaRight(), "");
    const Config& same = copy;
    // Self-assignment through a reference; the formula "x5" has to survive it.
    copy = same;
    EXPECT_EQ(copy.limitingFormulaRight(), "x5");
    config.setVariantCountForZapt(4);
    EXPECT_EQ(Config(config).effectiveVariantCountForZapt(), 4u);
    // copy was made before the variant count was set on config, so it has none, and copying it
    // must keep that state instead of inventing a value.
    EXPECT_FALSE(Config(copy).hasVariantCountForZapt());
}

TEST(NumberComparisonExerciseTests, ExercisesAndTasksRoundTripThroughTheFactories)
{
    NumberComparisonExercise defaults(std::make_shared<Config>());
    const Json defaultJson = save(defaults);
    EXPECT_FALSE(defaultJson.contains("$(type)"));
    EXPECT_EQ(defaultJson["conf"], readGolden("config-default.json"));

    // Flags, formula and variant count differ from the defaults, so a value lost on the way shows
    // up. The right sides 25, 15 and 65 all fit "x5", and 65/65 uses the allowed equality.
    const auto config = configOf(100, 3, false, true, "", "x5");
    config->setVariantCountForZapt(2);
    NumberComparisonExercise exercise(config);
    const auto hidden = task(45, 15);
    hidden->setRightAsSolution(true);
    exercise.setComparisonElements({task(3, 25), hidden, task(65, 65)});
    exercise.setHasIdealDistribution(false);
    const Json json = save(exercise);
    EXPECT_EQ(json.dump(), readGolden("exercise-three-tasks.json").dump());
    const auto read = readThroughFactory<NumberComparisonExercise>(json);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(static_cast<const INumberComparisonExercise&>(*read) == static_cast<const INumberComparisonExercise&>(exercise));
    EXPECT_TRUE(read->getComparisonElement(1)->isRightSolution());

    const Json lone = save(Task());
    EXPECT_EQ(lone.dump(), readGolden("task-lone.json").dump());
    const auto readTask = readThroughFactory<Task>(lone);
    ASSERT_NE(readTask, nullptr);
    // A task read on its own belongs to no exercise and therefore has no configuration.
    EXPECT_EQ(readTask->actualConfig(), nullptr);
    EXPECT_TRUE(*readTask == Task());
}

// Documents from outside: errors name the key, typed work on odd content fails cleanly, nothing
// is sized by a stored count.
TEST(NumberComparisonExerciseTests, HostileDocumentsFailCleanly)
{
    const Json good = readGolden("exercise-three-tasks.json");
    const generator::NumberComparisonDrillforge generator;
    // Each case damages the good document in one way. The last text is the key the error has to
    // name; it is empty where no key is expected.
    const std::vector<HostileDocument> cases{
        {"a text count", [](Json& j) { j["conf"]["exerciseCount"] = "3"; }, "exerciseCount"},
        {"a negative count", [](Json& j) { j["conf"]["exerciseCount"] = -3; }, "exerciseCount"},
        {"a huge number space", [](Json& j) { j["conf"]["numberSpace"] = 1e300; }, "numberSpace"},
        {"a numeric formula", [](Json& j) { j["conf"]["limitingFormulaLeft"] = 5; }, "limitingFormulaLeft"},
        {"a text flag", [](Json& j) { j["hasIdealDistribution"] = "yes"; }, "hasIdealDistribution"},
        {"an object for the list", [](Json& j) { j["elements"] = Json::object(); }, ""},
        {"a count of 10^12", [](Json& j) { j["conf"]["exerciseCount"] = 1000000000000ULL; }, ""},
        {"a number cell for a task", [](Json& j) { j["elements"][1] = Json{{"$(type)", "Element_int"}, {"defaultValue", 4}}; }, ""},
        {"a task with one cell", [](Json& j) { j["elements"][0]["elements"].erase(std::size_t(1)); }, ""},
        {"no configuration", [](Json& j) { j.erase("conf"); }, ""},
        {"a task without cells", [](Json& j) { j["elements"][2]["elements"] = nullptr; }, ""},
        {"a cell with neither value nor solution", [](Json& j) { j["elements"][0]["elements"][0] = Json{{"$(type)", "Element_int"}}; }, ""},
        {"all cells empty",
         [](Json& j) {
             // Every cell stays a number cell but loses its content, so the kind check passes and
             // only reading the values can fail.
             for (auto& t : j["elements"])
                 for (auto& cell : t["elements"])
                     cell = Json{{"$(type)", "Element_int"}};
         },
         ""},
        {"equal sides where equality is not allowed", [](Json& j) { j["conf"]["allowEquality"] = false; }, ""},
        {"a side beyond the number space", [](Json& j) { j["elements"][0]["elements"][0]["defaultValue"] = 1000; }, ""},
        {"more tasks than the count", [](Json& j) { j["conf"]["exerciseCount"] = 2; }, ""},
    };
    checkHostileDocuments<NumberComparisonExercise>(good, cases, 100.0, [&](const HostileDocument&, NumberComparisonExercise& read) {
        // Whatever could be read from a damaged document must still be refused here, without an
        // exception leaving validate.
        EXPECT_FALSE(generator.validate(read));
        const auto adjusted = generator.generateAdjustedExercise(*configOf(100, 3), read);
        // Getting nothing is an acceptable answer to damaged content; a returned exercise has to
        // be valid under the new configuration, so no broken task may be carried over.
        if (adjusted) {
            EXPECT_TRUE(generator.validate(*adjusted));
        }
    });
}

} // namespace
} // namespace JXV::exercise::test
