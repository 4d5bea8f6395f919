/*
 * Checks the configuration, task and exercise classes as stored data: their saved JSON, their
 * factories, copying and comparing, and how the task list follows the configured count. Golden
 * files tie the saved form to fixed text, and reading them back ties the reader to the same form.
 * The last test reads malformed documents and expects a BaseException, a refused validation or an
 * empty result when they are used, within a limit on processor time.
 */
#include "PartialWrittenMethodTestSupport.h"

#include <Exercise/Element.h>

#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace JXV::exercise::test {
namespace {

// Has to match exercise-two-tasks.json: changing an operand, the number space or the variant count
// here means changing that file too.
std::shared_ptr<PartialWrittenMethodExercise> twoTaskExercise()
{
    auto config = std::make_shared<Config>();
    config->graphBasedExerciseConfig()->setNumberSpace(1000);
    config->setVariantCountForZapt(2);
    return makeExercise(config, {{340, 27}, {512, 118}});
}

TEST(PartialWrittenMethodExerciseTests, GoldenDocumentsReadBackThroughTheFactories)
{
    const Json config = readGolden("default-config.json");
    // Comparing whole texts catches a renamed, added or dropped property, which a comparison of
    // single values would miss.
    EXPECT_EQ(savedJson(Config()).dump(), config.dump());
    const auto readConfig = readThroughFactory<Config>(config);
    ASSERT_NE(readConfig, nullptr);
    EXPECT_TRUE(*readConfig == Config());

    const Json exercise = readGolden("exercise-two-tasks.json");
    const auto made = twoTaskExercise();
    EXPECT_EQ(savedJson(*made).dump(), exercise.dump());
    const auto read = readThroughFactory<PartialWrittenMethodExercise>(exercise);
    ASSERT_NE(read, nullptr);
    // The qualified call selects the property container's own comparison; the configurations are
    // compared separately on the next line.
    EXPECT_TRUE(read->AbstractSerializationPropContainer::operator==(*made));
    EXPECT_TRUE(*read->actualConfig() == *made->actualConfig());
    EXPECT_EQ(read->getSingleExerciseElement(1)->getRightValue(), 118);
    // Saving the exercise that was read has to give the file's content again, so reading loses
    // nothing that saving writes.
    EXPECT_EQ(savedJson(*read).dump(), exercise.dump());

    const Json task = readGolden("task-default.json");
    EXPECT_EQ(savedJson(Task()).dump(), task.dump());
    const auto readTask = readThroughFactory<Task>(task);
    ASSERT_NE(readTask, nullptr);
    EXPECT_EQ(readTask->getLeftValue(), 0);
    EXPECT_FALSE(readTask->isSolution());
}

TEST(PartialWrittenMethodExerciseTests, FactoriesAnswerToTheirTypeTextsAndClassNames)
{
    // Each class has to answer both to its fixed text and to its typeid name. The task is
    // registered without a text argument and still answers to the text in its s_objectTypeID.
    generator::test::expectFactoriesAnswer({
        {&typeid(Config), "PartialWrittenMethodExerciseConfig"},
        {&typeid(Config), typeid(Config).name()},
        {&typeid(PartialWrittenMethodExercise), "PartialWrittenMethodExercise"},
        {&typeid(PartialWrittenMethodExercise), typeid(PartialWrittenMethodExercise).name()},
        {&typeid(Task), "SinglePartialWrittenMethodExercise"},
        {&typeid(Task), typeid(Task).name()},
    });
}

TEST(PartialWrittenMethodExerciseTests, DefaultConfigurationAndCopies)
{
    const Config config;
    const auto terms = config.graphBasedExerciseConfig();
    EXPECT_EQ(config.exerciseCount(), 1u);
    EXPECT_EQ(config.arithmeticOperation(), Operation::Addition);
    EXPECT_EQ(terms->numberSpace(), 100);
    EXPECT_EQ(terms->smallestAllowedNumberSpace(), 50);
    EXPECT_EQ(terms->availableNumberSpaceRange(), (generator::ValueRange{50, 1000000}));
    EXPECT_FALSE(terms->zeroValuesAllowed());
    EXPECT_EQ(terms->minimumValueOfNode(1), 11);

    // The changes touch each place the comparison has to look at: the configuration's own fields,
    // the nested terms, and the variant count kept in the base.
    const std::vector<std::pair<const char*, std::function<void(Config&)>>> changes = {
        {"count", [](Config& c) { c.setExerciseCount(3); }},
        {"operation", [](Config& c) { c.setArithmeticOperation(Operation::Subtraction); }},
        {"number space", [](Config& c) { c.graphBasedExerciseConfig()->setNumberSpace(1000); }},
        {"formula", [](Config& c) { c.graphBasedExerciseConfig()->setLimitingFormula(1, "1x"); }},
        {"variant count", [](Config& c) { c.setVariantCountForZapt(5); }},
    };
    for (const auto& [name, change] : changes) {
        Config copy(config);
        EXPECT_TRUE(copy == config) << name;
        // Different pointers with equal contents show that the copy owns its nested terms. With a
        // shared object, the number space change below would show up in the source as well.
        EXPECT_NE(copy.graphBasedExerciseConfig(), config.graphBasedExerciseConfig()) << name;
        change(copy);
        EXPECT_FALSE(copy == config) << name;
        EXPECT_EQ(config.graphBasedExerciseConfig()->numberSpace(), 100) << name;
        Config assigned;
        // Taken before the assignment, to show that the values are written into the existing
        // nested object and the object is not exchanged.
        const auto own = assigned.graphBasedExerciseConfig();
        assigned = copy;
        EXPECT_TRUE(assigned == copy) << name;
        EXPECT_EQ(assigned.graphBasedExerciseConfig(), own) << name;
    }

    // A stored count of 0 has to survive reading and saving and not fall back to the default of 1.
    // An exercise built from it simply has no tasks.
    Json zero = savedJson(Config());
    zero["exerciseCount"] = 0;
    const auto read = readThroughFactory<Config>(zero);
    EXPECT_EQ(read->exerciseCount(), 0u);
    EXPECT_EQ(savedJson(*read)["exerciseCount"], 0);
    EXPECT_EQ(PartialWrittenMethodExercise(read).getElementCount(), 0u);
}

TEST(PartialWrittenMethodExerciseTests, TaskOperandsClonesAndComparisons)
{
    Task task;
    EXPECT_EQ(task.getLeftValue(), 0);
    EXPECT_EQ(task.getRightValue(), 0);
    task.setLeftValue(7);
    task.setRightValue(3);
    const Json json = savedJson(task);
    EXPECT_EQ(json["elements"][0]["defaultValue"], 7);
    EXPECT_EQ(json["elements"][1]["defaultValue"], 3);
    EXPECT_FALSE(json.contains("conf"));

    // A task read with a configuration clones without it.
    Json withConf = json;
    withConf["conf"] = savedJson(Config());
    const auto read = readThroughFactory<Task>(withConf);
    ASSERT_NE(read->actualConfig(), nullptr);
    const auto clone = read->clone();
    EXPECT_EQ(clone->actualConfig(), nullptr);
    EXPECT_TRUE(clone->equalsValue(*read));
    // The clone has its own cells, so writing to it must leave the 7 in the task it came from.
    clone->setLeftValue(70);
    EXPECT_EQ(read->getLeftValue(), 7);

    // Assignment carries operands only. read keeps the configuration it was read with although
    // task has none, and target's 1 is replaced by 7.
    Task target;
    *target.getLeftOperandElement() = Element<int>(1);
    *read = task;
    EXPECT_NE(read->actualConfig(), nullptr);
    target = *read;
    EXPECT_EQ(target.getLeftValue(), 7);
    EXPECT_EQ(target.getRightOperandElement()->value(), 3);

    // The casts make sure that the comparison declared for IElement is the one being tested, as it
    // is the one used on cells of unknown type.
    const IElement& cell = task;
    EXPECT_TRUE(static_cast<const IElement&>(cell) == static_cast<const IElement&>(target));
    target.setRightValue(4);
    EXPECT_FALSE(static_cast<const IElement&>(cell) == static_cast<const IElement&>(target));
    // A number cell is never equal to a task, even when it holds the task's left value of 7.
    EXPECT_FALSE(cell == Element<int>(7));
    EXPECT_FALSE(cell.equalsValue(Element<int>(7)));

    task.initialize();
    EXPECT_EQ(task.getLeftValue(), 0);
    // Marking one operand cell is enough to make the whole task a solution. The other task has two
    // given cells, so the visibility of the two differs.
    target.getLeftOperandElement()->markAsSolution();
    EXPECT_TRUE(target.isSolution());
    EXPECT_FALSE(cell.equalsVisibility(target));
}

TEST(PartialWrittenMethodExerciseTests, EnsureElementsKeepsOrDropsTasks)
{
    auto config = makeConfig(Operation::Addition, 100, 3);
    PartialWrittenMethodExercise exercise(config);
    ASSERT_EQ(exercise.getElementCount(), 3u);
    EXPECT_EQ(exercise.getSingleExerciseElement(2)->getRightValue(), 0);
    EXPECT_EQ(exercise.getSingleExerciseElement(0)->actualConfig(), nullptr);
    // 44 serves as a marker: it survives ensureElements() while the count is still 3 and is gone
    // once the list is rebuilt for 5.
    exercise.getSingleExerciseElement(1)->setLeftValue(44);
    exercise.ensureElements();
    EXPECT_EQ(exercise.getSingleExerciseElement(1)->getLeftValue(), 44);

    // The exercise holds this very configuration object, so a count changed from outside takes
    // effect at the next ensureElements().
    config->setExerciseCount(5);
    exercise.ensureElements();
    ASSERT_EQ(exercise.getElementCount(), 5u);
    EXPECT_EQ(exercise.getSingleExerciseElement(1)->getLeftValue(), 0);
    EXPECT_THROW(exercise.getSingleExerciseElement(5), std::out_of_range);

    // Setting tasks directly ignores the configured count, so the list stays at 2 until
    // ensureElements() brings it back to 5.
    exercise.setExerciseElements({std::make_shared<Task>(), std::make_shared<Task>()});
    EXPECT_EQ(exercise.getElementCount(), 2u);
    exercise.ensureElements();
    EXPECT_EQ(exercise.getElementCount(), 5u);

    const auto source = twoTaskExercise();
    const auto clone = source->clone();
    EXPECT_TRUE(static_cast<const IPartialWrittenMethodExercise&>(*clone) == static_cast<const IPartialWrittenMethodExercise&>(*source));
    // Writing to the clone's task and to its nested terms shows that neither is shared with the
    // source.
    clone->getSingleExerciseElement(0)->setLeftValue(1);
    clone->actualConfig()->graphBasedExerciseConfig()->setNumberSpace(50);
    EXPECT_EQ(source->getSingleExerciseElement(0)->getLeftValue(), 340);
    EXPECT_EQ(source->actualConfig()->graphBasedExerciseConfig()->numberSpace(), 1000);
}

TEST(PartialWrittenMethodExerciseTests, HostileDocumentsGiveClearErrorsWithoutCountDrivenAllocation)
{
    const Json documents = readGolden("hostile-documents.json");
    const PartialWrittenMethodDrillforge generator;
    // Measures the thread's processor time, so waiting for the machine does not count against the
    // limit at the end.
    const ThreadCpuTimer cpu;
    // Even a malformed document has to give an object; the errors are expected later, when the
    // object is used.
    const auto read = [&](const char* name) {
        const auto exercise = readThroughFactory<PartialWrittenMethodExercise>(documents.at(name));
        EXPECT_NE(exercise, nullptr) << name;
        return exercise;
    };

    // The foreign cell is noticed only when it is read as a number. An empty message would mean
    // that nothing was thrown.
    const auto foreignCell = read("foreignCell");
    EXPECT_NE(thrownMessage<BaseException>([&] { foreignCell->getSingleExerciseElement(0)->getRightValue(); }), "");
    EXPECT_NE(thrownMessage<BaseException>([&] { foreignCell->clone(); }), "");
    EXPECT_FALSE(generator.validate(*foreignCell));

    // Plain access answers a cell of another class with a null pointer, whereas clone() and
    // computeValues() throw.
    const auto foreignTask = read("foreignTask");
    EXPECT_EQ(foreignTask->getSingleExerciseElement(0), nullptr);
    EXPECT_NE(thrownMessage<BaseException>([&] { foreignTask->clone(); }), "");
    EXPECT_FALSE(generator.validate(*foreignTask));
    EXPECT_NE(thrownMessage<BaseException>([&] { generator.computeValues(*foreignTask); }), "");

    // A missing cell is an index error, std::out_of_range, unlike the BaseException for a cell of
    // the wrong type. The left operand remains readable.
    const auto singleCell = read("singleCell");
    const auto lone = singleCell->getSingleExerciseElement(0);
    EXPECT_EQ(lone->getLeftValue(), 40);
    EXPECT_THROW(lone->getRightValue(), std::out_of_range);
    EXPECT_FALSE(generator.validate(*singleCell));

    // One task is stored beside a count above the limit. clone() goes by the one task and works;
    // ensureElements() goes by the count and throws before the list changes.
    const auto huge = read("hugeCount");
    EXPECT_FALSE(generator.validateConfiguration(*huge->actualConfig()));
    EXPECT_EQ(huge->clone()->getElementCount(), 1u);
    EXPECT_NE(thrownMessage<BaseException>([&] { huge->ensureElements(); }), "");
    EXPECT_EQ(huge->getElementCount(), 1u);
    EXPECT_FALSE(generator.validate(*huge));
    // Its own configuration gives an unchanged clone; any change regenerates and fails clearly.
    EXPECT_EQ(generator.generateAdjustedExercise(*huge->actualConfig(), *huge)->getElementCount(), 1u);
    Config changed(*huge->actualConfig());
    changed.setVariantCountForZapt(2);
    EXPECT_EQ(generator.generateAdjustedExercise(changed, *huge), nullptr);

    // Without nested terms the checks refuse and generate() gives an exercise without tasks, but
    // copying and comparing still work, as two missing objects are equal.
    const auto nullTerms = read("nullTerms");
    EXPECT_EQ(nullTerms->actualConfig()->graphBasedExerciseConfig(), nullptr);
    EXPECT_FALSE(generator.validateConfiguration(*nullTerms->actualConfig()));
    EXPECT_EQ(generator.generate(*nullTerms->actualConfig())->getElementCount(), 0u);
    Config changedTerms(*nullTerms->actualConfig());
    changedTerms.setExerciseCount(3);
    EXPECT_EQ(generator.generateAdjustedExercise(changedTerms, *nullTerms), nullptr);
    const Config copy(*nullTerms->actualConfig());
    EXPECT_TRUE(copy == *nullTerms->actualConfig());

    const auto withoutConf = read("withoutConf");
    EXPECT_EQ(withoutConf->actualConfig(), nullptr);
    EXPECT_FALSE(generator.validate(*withoutConf));
    EXPECT_NE(thrownMessage<BaseException>([&] { withoutConf->ensureElements(); }), "");
    EXPECT_NE(thrownMessage<BaseException>([&] { withoutConf->clone(); }), "");
    // Adjusting uses the configuration passed in, so an exercise that has none of its own can
    // still be regenerated.
    EXPECT_NE(generator.generateAdjustedExercise(Config(), *withoutConf), nullptr);

    // Cells without a value are unknown, values beyond the range or miscounted tasks are wrong.
    for (const char* name : {"cellWithoutValue", "allCellsEmpty", "valueBeyondTheRange", "fewerTasksThanTheCount"}) {
        SCOPED_TRACE(name);
        const auto hostile = read(name);
        // Starts as true, so that a throw is recognized by its message alone. Either a
        // BaseException or a false result is accepted; a silent true is the failure.
        bool valid = true;
        const std::string error = thrownMessage<BaseException>([&] { valid = generator.validate(*hostile); });
        EXPECT_TRUE(!error.empty() || !valid);
    }
    // A loop or allocation driven by the stored huge count would go far beyond this limit.
    EXPECT_LT(cpu.milliseconds(), 500.0);
}

} // namespace
} // namespace JXV::exercise::test
