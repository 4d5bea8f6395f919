/*
 * Checks the three data classes behind written-calculation drills: the configuration, a single
 * task holding integer cells, and the exercise holding a list of tasks. Instances are built
 * through the support helpers, saved to JSON and read back through the factories, then compared
 * with golden documents. Most tests turn on one shared state: an exercise and its tasks point at
 * the same configuration object, so changing its counts takes effect at the next initialize or
 * ensureElements call. The last test feeds malformed documents to the readers and the generator,
 * which must answer with false, null, an empty exercise or a BaseException.
 */
#include "WrittenMethodsTestSupport.h"

#include <Exercise/Element.h>

#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace JXV::exercise::test {
namespace {

// Both texts are compared whole with the thrown message, so rewording an error in the classes
// means changing it here too.
constexpr const char* kIndex = "Number index out of range";
constexpr const char* kCount = "Wrong number of values";

// Must stay in step with exercise-two-tasks.json, because its saved form is compared with that
// document as text. The clone test also relies on the maximum of 1000, the first value 500 and the
// flag set here.
std::shared_ptr<WrittenMethodsExercise> twoTaskExercise()
{
    auto config = makeConfig(Operation::Subtraction, 1000, 2, 3);
    config->setAllowOverruns(false);
    config->setFirstValueFormula("xx0");
    config->setVariantCountForZapt(3);
    auto exercise = makeExercise(config, {{500, 120, 30}, {870, 410, 250}});
    exercise->setFormulaNotPossibleFollowingValues(true);
    return exercise;
}

TEST(WrittenMethodsExerciseTests, GoldenDocumentsReadBackThroughTheFactories)
{
    const Json config = readGolden("default-config.json");
    // Comparing dumps makes key order and number formatting count, which a comparison of parsed
    // values might let pass.
    EXPECT_EQ(savedJson(Config()).dump(), config.dump());
    const auto readConfig = readThroughFactory<Config>(config);
    ASSERT_NE(readConfig, nullptr);
    EXPECT_TRUE(*readConfig == Config());

    const Json exercise = readGolden("exercise-two-tasks.json");
    const auto made = twoTaskExercise();
    EXPECT_EQ(savedJson(*made).dump(), exercise.dump());
    const auto read = readThroughFactory<WrittenMethodsExercise>(exercise);
    ASSERT_NE(read, nullptr);
    // The qualified call compares the two objects as property containers, bypassing whatever
    // comparison the exercise class itself puts in front.
    EXPECT_TRUE(read->AbstractSerializationPropContainer::operator==(*made));
    EXPECT_EQ(savedJson(*read).dump(), exercise.dump());
    // One configuration object for the exercise and all of its tasks.
    for (std::size_t i = 0; i < read->getElementCount(); ++i)
        EXPECT_EQ(read->getSingleExerciseElement(i)->actualConfig(), read->actualConfig()) << i;
    EXPECT_EQ(read->getSingleExerciseElement(1)->inputValues(), (std::vector<int>{870, 410, 250}));

    const Json lone = readGolden("task-without-cells.json");
    // A task built without a configuration has to survive the round trip as such: no cells and a
    // null configuration, not a default one filled in by the reader.
    EXPECT_EQ(savedJson(SingleWrittenMethodsExercise()).dump(), lone.dump());
    const auto task = readThroughFactory<SingleWrittenMethodsExercise>(lone);
    ASSERT_NE(task, nullptr);
    EXPECT_TRUE(task->isExerciseEmpty());
    EXPECT_EQ(task->actualConfig(), nullptr);
}

TEST(WrittenMethodsExerciseTests, FactoriesAnswerToTheirTypeTextsAndClassNames)
{
    // Each class must be found under its plain name and under the text of typeid. The latter
    // differs between compilers, so it is taken at run time instead of being written out.
    generator::test::expectFactoriesAnswer({
        {&typeid(Config), "WrittenMethodsExerciseConfig"},
        {&typeid(Config), typeid(Config).name()},
        {&typeid(WrittenMethodsExercise), "WrittenMethodsExercise"},
        {&typeid(WrittenMethodsExercise), typeid(WrittenMethodsExercise).name()},
        {&typeid(SingleWrittenMethodsExercise), "SingleWrittenMethodsExercise"},
        {&typeid(SingleWrittenMethodsExercise), typeid(SingleWrittenMethodsExercise).name()},
    });
}

TEST(WrittenMethodsExerciseTests, InputValueCountFollowsTheOperation)
{
    struct Case
    {
        Operation operation;
        std::size_t asked;
        std::size_t kept;
    };
    // Addition and subtraction keep 2 to 6 values, so 0 becomes 2 and 7 becomes 6. The other
    // operations listed hold exactly 2, whatever is asked.
    const std::vector<Case> cases = {
        {Operation::Addition, 0, 2},       {Operation::Addition, 1, 2},    {Operation::Addition, 2, 2},
        {Operation::Addition, 5, 5},       {Operation::Addition, 7, 6},    {Operation::Subtraction, 6, 6},
        {Operation::Subtraction, 3, 3},    {Operation::Division, 4, 2},    {Operation::Multiplication, 1, 2},
        {Operation::AddSubMulDiv, 5, 2},
        // Narrowed to 32 bits first: 2^32 + 5 is 5, 2^32 - 1 is -1.
        {Operation::Addition, (std::size_t(1) << 32) + 5, 5}, {Operation::Addition, 0xffffffffu, 2},
    };
    for (const auto& [operation, asked, kept] : cases) {
        Config config;
        config.setArithmeticOperation(operation);
        config.setNumInputValues(asked);
        EXPECT_EQ(config.numInputValues(), kept) << static_cast<int>(operation) << " " << asked;
    }

    // The count is reduced in storage when the operation changes, not just when it is read: 5
    // drops to 2 under multiplication, and going back to addition does not bring the 5 back.
    Config config;
    config.setNumInputValues(5);
    config.setArithmeticOperation(Operation::Multiplication);
    EXPECT_EQ(config.numInputValues(), 2u);
    config.setArithmeticOperation(Operation::Addition);
    EXPECT_EQ(config.numInputValues(), 2u);
}

TEST(WrittenMethodsExerciseTests, MinimumValueAndFormulaFlags)
{
    struct Case
    {
        int maxValue;
        int additive;
        int other;
    };
    // The minimum steps up just above 10, 100, 1000 and 100000. There is no step at 10000: 1001
    // and 100000 both give 100 for addition and subtraction and 1000 for the others, so a rule
    // based on the number of digits would fail here.
    const std::vector<Case> cases = {{-5, 1, 1},      {0, 1, 1},        {10, 1, 1},        {11, 10, 10},
                                     {100, 10, 10},   {101, 10, 100},   {1000, 10, 100},   {1001, 100, 1000},
                                     {100000, 100, 1000}, {100001, 1000, 10000}};
    for (const auto& [maxValue, additive, other] : cases) {
        // Addition shares its minimum with subtraction, and multiplication with division, so each
        // row is checked against four operations.
        for (const auto& [operation, expected] :
             {std::pair{Operation::Addition, additive}, std::pair{Operation::Subtraction, additive},
              std::pair{Operation::Multiplication, other}, std::pair{Operation::Division, other}}) {
            Config config;
            config.setArithmeticOperation(operation);
            config.setMaxValue(maxValue);
            EXPECT_EQ(config.minimumValue(), expected) << maxValue << " " << static_cast<int>(operation);
        }
    }

    struct FlagCase
    {
        const char* first;
        const char* following;
        // Bit 1 asks about the first formula and bit 2 about the following one. With 3, one
        // non-empty formula is enough: an empty first and "x5" following give true. With 0 nothing
        // is asked, so the answer is false even when both are filled.
        int flags;
        bool set;
    };
    const std::vector<FlagCase> flagCases = {
        {"", "x5", 3, true}, {"", "x5", 1, false}, {"", "x5", 2, true}, {"x5", "", 1, true},
        {"x5", "", 2, false}, {"x5", "x5", 0, false}, {"", "", 3, false},
    };
    for (const auto& [first, following, flags, set] : flagCases) {
        Config config;
        config.setFirstValueFormula(first);
        config.setFollowingValuesFormula(following);
        EXPECT_EQ(config.isFormulaSet(flags), set) << first << "|" << following << " " << flags;
    }
}

TEST(WrittenMethodsExerciseTests, CopiesCompareEqualUntilAnyValueChanges)
{
    // Each change must move its field away from the default, or the copy would still equal the
    // source and the check fail. A new configuration field needs a row here, otherwise nothing in
    // this test notices when comparison or copying leaves it out.
    const std::vector<std::pair<const char*, std::function<void(Config&)>>> changes = {
        {"operation", [](Config& c) { c.setArithmeticOperation(Operation::Division); }},
        {"maxValue", [](Config& c) { c.setMaxValue(101); }},
        {"numExercises", [](Config& c) { c.setNumExercises(2); }},
        {"numInputValues", [](Config& c) { c.setNumInputValues(3); }},
        {"remainder", [](Config& c) { c.setDivisionWithRemainder(true); }},
        {"overruns", [](Config& c) { c.setAllowOverruns(false); }},
        {"first formula", [](Config& c) { c.setFirstValueFormula("x5"); }},
        {"following formula", [](Config& c) { c.setFollowingValuesFormula("x5"); }},
        {"variant count", [](Config& c) { c.setVariantCountForZapt(3); }},
    };
    const Config source;
    for (const auto& [name, change] : changes) {
        Config copy(source);
        EXPECT_TRUE(copy == source) << name;
        change(copy);
        EXPECT_FALSE(copy == source) << name;
        Config assigned;
        assigned = copy;
        EXPECT_TRUE(assigned == copy) << name;
    }
}

TEST(WrittenMethodsExerciseTests, ReadingKeepsStoredValuesAsFound)
{
    // Reading bypasses the limits of the setters: a division set through them would hold 2 values,
    // yet the stored 9 comes back. Rejecting such settings is left to validation, so code that
    // receives a read configuration cannot assume the ranges hold.
    const auto config = readThroughFactory<Config>(
        Json{{"arithmeticOperation", "Division"}, {"numInputValues", 9}, {"maxValue", -4}, {"numExercises", 0}});
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->numInputValues(), 9u);
    EXPECT_EQ(config->maxValue(), -4);
    EXPECT_EQ(config->numExercises(), 0u);
}

TEST(WrittenMethodsExerciseTests, TaskInitializeKeepsOrReplacesItsCells)
{
    auto config = makeConfig(Operation::Addition, 100, 1, 3);
    SingleWrittenMethodsExercise task(config);
    // Index 1 is within the configured 3, but the cell does not exist before initialize, so the
    // failure is std::out_of_range. Index 3 further down exceeds the configured count and gives
    // BaseException with the index text instead.
    EXPECT_EQ(thrownMessage<std::out_of_range>([&] { task.inputValue(1); }), "vector");
    task.initialize();
    EXPECT_EQ(task.inputValues(), (std::vector<int>{0, 0, 0}));
    EXPECT_FALSE(task.isSolution());
    // While the number of cells matches the configuration, initialize keeps the values, so calling
    // it again is harmless to input.
    task.setInputValues({4, 5, 6});
    task.initialize();
    EXPECT_EQ(task.inputValues(), (std::vector<int>{4, 5, 6}));
    // The task sees this change through the shared configuration. Going from 3 to 4 replaces the
    // cells altogether: 4, 5, 6 are lost rather than extended by a zero.
    config->setNumInputValues(4);
    task.initialize();
    EXPECT_EQ(task.inputValues(), (std::vector<int>{0, 0, 0, 0}));

    config->setNumInputValues(3);
    task.initialize();
    EXPECT_EQ(thrownMessage<BaseException>([&] { task.setInputValues({1, 2}); }), kCount);
    EXPECT_EQ(thrownMessage<BaseException>([&] { task.setInputValues({1, 2, 3, 4}); }), kCount);
    // A list of the wrong length is refused before anything is written, so no partial input such
    // as 1, 2, 0 remains.
    EXPECT_EQ(task.inputValues(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(thrownMessage<BaseException>([&] { task.inputValue(3); }), kIndex);
    EXPECT_EQ(thrownMessage<BaseException>([&] { task.setInputValue(3, 1); }), kIndex);

    // A count of 0 reads as stored.
    auto none = std::make_shared<Config>();
    // The setter would raise 0 to 2, so the zero is placed in the JSON and read back.
    Json zero = savedJson(*none);
    zero["numInputValues"] = 0;
    SingleWrittenMethodsExercise empty(readThroughFactory<Config>(zero));
    empty.initialize();
    EXPECT_TRUE(empty.isExerciseEmpty());
    EXPECT_TRUE(empty.inputValues().empty());
    empty.setInputValues({});
}

TEST(WrittenMethodsExerciseTests, TaskClonesCopyCellsAndShareOnlyTheGivenConfiguration)
{
    auto config = makeConfig();
    SingleWrittenMethodsExercise task(config);
    task.initialize();
    task.setInputValues({12, 30});

    auto other = makeConfig(Operation::Subtraction);
    // The clone holds the very configuration passed in, while its cells are its own: writing 99
    // into the clone leaves 12 in the source.
    const auto clone = task.clone(other);
    EXPECT_EQ(clone->actualConfig(), other);
    clone->setInputValue(0, 99);
    EXPECT_EQ(task.inputValue(0), 12);

    // cloneElement is given no configuration, so it makes an equal but separate one. Changing the
    // settings of the source afterwards does not reach this clone.
    const auto element = std::dynamic_pointer_cast<SingleWrittenMethodsExercise>(task.cloneElement());
    ASSERT_NE(element, nullptr);
    EXPECT_NE(element->actualConfig(), config);
    EXPECT_TRUE(*element->actualConfig() == *config);

    // Without a configuration there is nothing to copy, and cloning must carry the null over while
    // still copying the cell.
    SingleWrittenMethodsExercise lone;
    lone.setElements({std::make_shared<Element<int>>(7)});
    const auto loneClone = std::dynamic_pointer_cast<SingleWrittenMethodsExercise>(lone.cloneElement());
    EXPECT_EQ(loneClone->actualConfig(), nullptr);
    EXPECT_TRUE(loneClone->equalsValue(lone));

    // Assignment takes the values and keeps the configuration.
    SingleWrittenMethodsExercise target(other);
    target = task;
    EXPECT_EQ(target.actualConfig(), other);
    EXPECT_EQ(target.element(0)->equalsValue(*task.element(0)), true);
    // Assigning a plain integer cell through the interface must not disturb the task: its two
    // cells stay.
    IElement& asCell = target;
    asCell = Element<int>(5);
    EXPECT_EQ(target.getElementCount(), 2u);
}

TEST(WrittenMethodsExerciseTests, TasksCompareAsCellsCellByCell)
{
    auto config = makeConfig(Operation::Addition, 100, 1, 3);
    // The lambda captures the configuration by reference, so the number of values passed must
    // match the count set at the time of the call. initialize has to run first to create the cells
    // that setInputValues fills.
    const auto make = [&](std::vector<int> values) {
        auto task = std::make_shared<SingleWrittenMethodsExercise>(config);
        task->initialize();
        task->setInputValues(values);
        return task;
    };
    const auto a = make({1, 2, 3});
    const IElement& cellA = *a;
    EXPECT_TRUE(static_cast<const IElement&>(cellA) == static_cast<const IElement&>(*make({1, 2, 3})));
    EXPECT_FALSE(static_cast<const IElement&>(cellA) == static_cast<const IElement&>(*make({1, 2, 4})));
    EXPECT_FALSE(cellA == Element<int>(1));
    // This lowers the count for the first task as well, but that task still has its three cells.
    // Comparing 1, 2, 3 with 1, 2 must therefore fail on length, although the first two cells
    // agree.
    config->setNumInputValues(2);
    const auto shorter = make({1, 2});
    EXPECT_FALSE(static_cast<const IElement&>(cellA) == static_cast<const IElement&>(*shorter));
    EXPECT_FALSE(cellA.equalsValue(*shorter));
    // One marked cell out of two is enough for the whole task to count as a solution.
    std::dynamic_pointer_cast<Element<int>>(shorter->element(0))->markAsSolution();
    EXPECT_TRUE(shorter->isSolution());
    // The result tells whether anything was changed, so the second call, with nothing left to
    // reset, returns false.
    EXPECT_TRUE(shorter->reset());
    EXPECT_FALSE(shorter->reset());
}

TEST(WrittenMethodsExerciseTests, EnsureElementsKeepsOrDropsTasks)
{
    auto config = makeConfig(Operation::Addition, 100, 3, 2);
    WrittenMethodsExercise exercise(config);
    EXPECT_EQ(exercise.getElementCount(), 0u);
    exercise.ensureElements();
    ASSERT_EQ(exercise.getElementCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(exercise.getSingleExerciseElement(i)->actualConfig(), config);
        EXPECT_EQ(exercise.getSingleExerciseElement(i)->getElementCount(), 2u);
    }
    exercise.getSingleExerciseElement(1)->setInputValues({40, 2});
    exercise.ensureElements();
    EXPECT_EQ(exercise.getSingleExerciseElement(1)->inputValues(), (std::vector<int>{40, 2}));
    // Remembered to compare identity later: when the number of tasks changes from 3 to 4, even the
    // tasks at existing positions are replaced, and the entered 40 and 2 are gone.
    const auto kept = exercise.getSingleExerciseElement(0);

    config->setNumExercises(4);
    exercise.ensureElements();
    ASSERT_EQ(exercise.getElementCount(), 4u);
    EXPECT_NE(exercise.getSingleExerciseElement(0), kept);
    EXPECT_EQ(exercise.getSingleExerciseElement(1)->inputValues(), (std::vector<int>{0, 0}));

    // An empty list differs from the configured 4 like any other wrong count, so ensureElements
    // builds the tasks anew.
    exercise.setExerciseElements({});
    EXPECT_EQ(exercise.getElementCount(), 0u);
    exercise.ensureElements();
    EXPECT_EQ(exercise.getElementCount(), 4u);
    EXPECT_THROW(exercise.getSingleExerciseElement(4), std::out_of_range);

    // A cell of another kind is no task.
    exercise.setElements({std::make_shared<Element<int>>(1), std::make_shared<Element<int>>(2),
                          std::make_shared<Element<int>>(3), std::make_shared<Element<int>>(4)});
    EXPECT_EQ(exercise.getSingleExerciseElement(0), nullptr);
    // Four cells match the configured 4, so the list is not rebuilt as it is after a count change,
    // and the cells that are no tasks cause an error instead.
    EXPECT_NE(thrownMessage<BaseException>([&] { exercise.ensureElements(); }), "");
}

TEST(WrittenMethodsExerciseTests, ClonesShareNothingWithTheirSource)
{
    const auto source = twoTaskExercise();
    source->setFormulaNotPossibleFirstValue(true);
    const auto clone = source->clone();
    EXPECT_TRUE(clone->formulaNotPossibleFirstValue());
    EXPECT_TRUE(clone->formulaNotPossibleFollowingValues());
    EXPECT_TRUE(static_cast<const IWrittenMethodsExercise&>(*clone) == static_cast<const IWrittenMethodsExercise&>(*source));
    // Cloning makes one new configuration and hands it to the cloned tasks, keeping the one-object
    // rule inside the clone while separating it from the source.
    EXPECT_NE(clone->actualConfig(), source->actualConfig());
    for (std::size_t i = 0; i < clone->getElementCount(); ++i)
        EXPECT_EQ(clone->getSingleExerciseElement(i)->actualConfig(), clone->actualConfig());
    clone->actualConfig()->setMaxValue(5000);
    clone->getSingleExerciseElement(0)->setInputValue(0, 1);
    EXPECT_EQ(source->actualConfig()->maxValue(), 1000);
    EXPECT_EQ(source->getSingleExerciseElement(0)->inputValue(0), 500);
}

TEST(WrittenMethodsExerciseTests, NewExerciseWritesItsKeysInOrder)
{
    const Json json = savedJson(WrittenMethodsExercise(makeConfig()));
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"elements", "conf", "formulaNotPossibleFirstValue",
                                              "formulaNotPossibleFollowingValues"}));
    // Before ensureElements runs, the task list is written as null, not as an empty array.
    EXPECT_TRUE(json["elements"].is_null());
}

TEST(WrittenMethodsExerciseTests, HostileDocumentsGiveClearErrorsWithoutCountDrivenAllocation)
{
    const Json documents = readGolden("hostile-documents.json");
    const WrittenMethodsDrillforge generator;
    // Started after the golden document is loaded, so the limit at the end covers the reads,
    // clones and generator calls but not opening the file.
    const ThreadCpuTimer cpu;
    // Reading itself must succeed for these documents; the trouble shows only on use. EXPECT is
    // needed because a fatal ASSERT cannot return from a lambda that yields a value.
    const auto read = [&](const char* name) {
        const auto exercise = readThroughFactory<WrittenMethodsExercise>(documents.at(name));
        EXPECT_NE(exercise, nullptr) << name;
        return exercise;
    };

    // A foreign cell inside a task blocks reading its integers but not cloning. A foreign entry in
    // the task list, tested next, stops cloning and ensureElements as well.
    const auto foreignCell = read("foreignCell");
    EXPECT_FALSE(generator.validate(*foreignCell));
    EXPECT_NE(thrownMessage<BaseException>([&] { foreignCell->getSingleExerciseElement(0)->inputValues(); }), "");
    EXPECT_NE(foreignCell->clone(), nullptr);

    const auto foreignTask = read("foreignTask");
    EXPECT_FALSE(generator.validate(*foreignTask));
    EXPECT_NE(thrownMessage<BaseException>([&] { foreignTask->clone(); }), "");
    EXPECT_NE(thrownMessage<BaseException>([&] { foreignTask->ensureElements(); }), "");

    // Each of these calls needs the configured count, so a null configuration has to surface as a
    // BaseException rather than be dereferenced.
    const auto withoutConf = read("taskWithoutConf");
    const auto task = withoutConf->getSingleExerciseElement(0);
    EXPECT_EQ(task->actualConfig(), nullptr);
    EXPECT_NE(thrownMessage<BaseException>([&] { task->inputValues(); }), "");
    EXPECT_NE(thrownMessage<BaseException>([&] { task->initialize(); }), "");
    EXPECT_NE(thrownMessage<BaseException>([&] { task->setInputValues({1, 2}); }), "");
    EXPECT_FALSE(generator.validate(*withoutConf));

    const auto nine = read("nineInputValues");
    EXPECT_EQ(nine->actualConfig()->numInputValues(), 9u);
    EXPECT_FALSE(generator.validateConfiguration(*nine->actualConfig()));
    EXPECT_NE(thrownMessage<BaseException>([&] { nine->getSingleExerciseElement(0)->inputValues(); }), "");
    EXPECT_NE(thrownMessage<BaseException>([&] { nine->getSingleExerciseElement(0)->initialize(); }), "");
    EXPECT_FALSE(generator.validate(*nine));
    // Refused settings make no exercise; once repaired they do.
    EXPECT_EQ(generator.generateAdjustedExercise(*nine->actualConfig(), *nine), nullptr);
    // ensureValidConfiguration changes its argument in place, so it works on a copy and the
    // settings read from the document keep their 9.
    WrittenMethodsExerciseConfig repaired(*nine->actualConfig());
    EXPECT_TRUE(generator.ensureValidConfiguration(repaired));
    const auto adjusted = generator.generateAdjustedExercise(repaired, *nine);
    ASSERT_NE(adjusted, nullptr);
    EXPECT_TRUE(generator.validate(*adjusted));

    // The refusal takes a different form in each call: ensureElements throws, generate returns an
    // exercise without tasks, and generateAdjustedExercise returns null. Callers have to handle
    // all three.
    const auto huge = read("hugeCount");
    EXPECT_FALSE(generator.validateConfiguration(*huge->actualConfig()));
    EXPECT_NE(thrownMessage<BaseException>([&] { huge->ensureElements(); }), "");
    EXPECT_EQ(huge->clone()->getElementCount(), 0u);
    EXPECT_EQ(generator.generate(*huge->actualConfig())->getElementCount(), 0u);
    EXPECT_EQ(generator.generateAdjustedExercise(*huge->actualConfig(), *huge), nullptr);
    EXPECT_FALSE(generator.validate(*huge));

    const auto longFormula = read("longFormula");
    EXPECT_FALSE(generator.validateConfiguration(*longFormula->actualConfig()));
    const auto fromLong = generator.generate(*longFormula->actualConfig());
    // Generation may give up on these settings or succeed, but any tasks it returns must pass
    // validation.
    EXPECT_TRUE(fromLong->getElementCount() == 0 || generator.validate(*fromLong));

    // Cells without a value are unknown, contradictory or miscounted tasks are wrong: false or an error.
    for (const char* name : {"cellWithoutValue", "allCellsEmpty", "negativeDifference", "fewerTasksThanTheCount", "shortTask"}) {
        SCOPED_TRACE(name);
        const auto hostile = read(name);
        // Starts as true so that the check fails in just one case: validate returns true without
        // throwing. If it throws, this value stays true and the error text decides.
        bool valid = true;
        const std::string error = thrownMessage<BaseException>([&] { valid = generator.validate(*hostile); });
        EXPECT_TRUE(!error.empty() || !valid);
    }

    // A formula that is no string is the reader's clear error.
    EXPECT_NE(thrownMessage<BaseException>(
                  [&] { readThroughFactory<WrittenMethodsExercise>(documents.at("numberFormula")); }),
              "");
    EXPECT_LT(cpu.milliseconds(), 400.0);
}

} // namespace
} // namespace JXV::exercise::test
