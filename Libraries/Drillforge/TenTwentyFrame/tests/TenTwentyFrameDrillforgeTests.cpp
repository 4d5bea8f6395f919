/*
 * Exercises the generator of ten-and-twenty frame exercises from configuration to finished frame.
 * Random generation runs repeatedly under a fixed seed and is held against rules true of every
 * permitted task, while the scheme and validation tests paint a frame from a hand-written task and
 * compare exact points. A refused configuration shows as an exercise without cells, which is why
 * tests assert the element count before they read a task. The last tests start from an existing
 * exercise or a stored document, change one thing, and check what the generator keeps, rebuilds or
 * refuses.
 */
#include "FrameTestSupport.h"
#include "HostileDocuments.h"

#include <Core/testing/CpuTime.h>

#include <climits>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace JXV::exercise::test {
namespace {

using generator::TenTwentyFrameDrillforge;
using generator::test::readGolden;
using generator::test::readThroughFactory;
using generator::test::SeededEngine;
using generator::test::thrownMessage;
using generator::test::checkHostileDocuments;
using serialization::Json;

const char* const kBlank = "#FFFFFFFF";

// Scheme, colour style and overrun rule stay at their defaults, so a test sets those itself where
// they matter.
Config configOf(int space, int points, ArithmeticOperation operation = ArithmeticOperation::Addition)
{
    Config config;
    config.setNumberSpace(space);
    config.setNumberOfPoints(points);
    config.setArithmeticOperation(operation);
    return config;
}

TEST(TenTwentyFrameDrillforgeTests, DefaultAdditionsAndSubtractionsAreShownByThePoints)
{
    struct Case
    {
        ArithmeticOperation operation;
        Style style;
        const char* firstColour;
        const char* secondColour;
    };
    const std::vector<Case> cases{
        {ArithmeticOperation::Addition, Style::Grays, "#FF464646", "#FFAEADAC"},
        {ArithmeticOperation::Addition, Style::BlueRed, "#FF72A0C6", "#FFE43C3C"},
        // A subtraction in grays paints its points in the lighter colour.
        {ArithmeticOperation::Subtraction, Style::Grays, "#FFAEADAC", ""},
        {ArithmeticOperation::Subtraction, Style::BlueRed, "#FF72A0C6", ""},
    };
    const TenTwentyFrameDrillforge generator;
    // The generator is never handed this object, so it has to stay a named local that lives
    // through all the runs.
    const SeededEngine engine(7);
    for (const Case& c : cases) {
        Config config;
        config.setArithmeticOperation(c.operation);
        config.setPointColorStyle(c.style);
        for (int run = 0; run < 200; ++run) {
            SCOPED_TRACE(run);
            const auto frame = generator.generate(config);
            // Four task cells and the ten points of a default configuration. The assertion also
            // guards the fixed loop over ten points below.
            ASSERT_EQ(frame->getElementCount(), 14u);
            const Task task = frame->exerciseResult();
            const int a = task.firstValue.value;
            const int c2 = task.result.value;
            // In both branches the result differs from the first number, so no task adds or takes
            // away nothing. A subtraction may end at 0, which crosses out all its used points.
            if (c.operation == ArithmeticOperation::Addition) {
                EXPECT_TRUE(a >= 1 && a <= 8 && a < c2 && c2 <= 10) << a << " " << c2;
            } else {
                EXPECT_TRUE(a >= 2 && a <= 10 && c2 < a && c2 >= 0) << a << " " << c2;
            }
            // The larger of first number and result is the number of used points: 4 + 3 = 7 uses
            // seven, 6 - 2 = 4 uses six.
            EXPECT_EQ(generator.GetNumUsedPoints(*frame), std::max(a, c2));
            const std::vector<PointData> points = pointsOf(*frame);
            for (int i = 0; i < 10; ++i) {
                const PointData& point = points[static_cast<std::size_t>(i)];
                const bool used = i < std::max(a, c2);
                // For 4 + 3 = 7, points 0 to 3 have the first colour, 4 to 6 the second and 7 to 9
                // are blank. In a subtraction the used points are exactly the first number, so the
                // second colour of its table rows is never looked up.
                const std::string colour = i < a ? c.firstColour : used ? c.secondColour : kBlank;
                EXPECT_EQ(point.colorName, colour) << i;
                // The points taken away are the last ones of the first number: 6 - 2 = 4 crosses
                // out points 4 and 5.
                EXPECT_EQ(point.crossedOut, c.operation == ArithmeticOperation::Subtraction && i >= c2 && i < a) << i;
                // The cross visibility follows the colour visibility even where nothing is crossed
                // out. Unused points are hidden in both respects.
                EXPECT_EQ(point.colorVisibility, used ? kShown : ItemVisibility::Never) << i;
                EXPECT_EQ(point.crossVisibility, used ? kShown : ItemVisibility::Never) << i;
            }
            // With the points shown, the whole task is left to find, the same picture that
            // SchemesDecideWhatIsShown expects of scheme 1.
            EXPECT_EQ(task.firstValue.visibility, kToFind);
            EXPECT_EQ(task.operand.visibility, kToFind);
            EXPECT_EQ(task.result.visibility, kToFind);
            EXPECT_TRUE(generator.validate(*frame));
        }
    }
}

TEST(TenTwentyFrameDrillforgeTests, WithoutOverrunsNoTaskCrossesATen)
{
    const TenTwentyFrameDrillforge generator;
    const SeededEngine engine(11);
    for (const ArithmeticOperation operation : {ArithmeticOperation::Addition, ArithmeticOperation::Subtraction}) {
        // Twenty points are needed as well as a number space of 20, because the smaller of the two
        // bounds the numbers. With ten points no task could reach the second ten.
        Config config = configOf(20, 20, operation);
        config.setDecadidOverrunAllowed(false);
        for (int run = 0; run < 400; ++run) {
            const auto frame = generator.generate(config);
            ASSERT_EQ(frame->getElementCount(), 24u);
            const Task task = frame->exerciseResult();
            const int a = task.firstValue.value;
            const int c = task.result.value;
            // The integer division rounds the first number down to its ten. From 7 a sum may go up
            // to 10 and from 13 up to 20, so landing exactly on the next ten still counts as no
            // overrun. A subtraction from 13 may go down to 10 but not below.
            if (operation == ArithmeticOperation::Addition)
                EXPECT_LE(c, a / 10 * 10 + 10) << a << " + ... = " << c;
            else
                EXPECT_GE(c, a / 10 * 10) << a << " - ... = " << c;
            EXPECT_TRUE(generator.validate(*frame));
        }
    }
}

TEST(TenTwentyFrameDrillforgeTests, UnsupportedOperationsBecomeAddition)
{
    const TenTwentyFrameDrillforge generator;
    // The operations are plain numbers, so that values such as 999 and -1, which a stored document
    // could contain, can be tried as well. Only 0 and 1 are supported.
    const std::vector<std::pair<int, bool>> operations{{0, true}, {1, true}, {2, false}, {3, false}, {6, false},
                                                       {999, false}, {-1, false}};
    for (const auto& [number, supported] : operations) {
        SCOPED_TRACE(number);
        Config config;
        config.setArithmeticOperation(static_cast<ArithmeticOperation>(number));
        EXPECT_EQ(generator.validateConfiguration(config), supported);
        // The repair works on a copy, which leaves the configuration just validated as it was.
        Config repaired(config);
        // The return value tells whether something was changed, so it is the opposite of
        // supported: false for 0 and 1, true for the others, which all become 0.
        EXPECT_EQ(generator.ensureValidArithmeticOperation(repaired), !supported);
        EXPECT_EQ(static_cast<int>(repaired.arithmeticOperation()), supported ? number : 0);
    }

    Config multiplication;
    multiplication.setArithmeticOperation(ArithmeticOperation::Multiplication);
    // Although validateConfiguration refuses this operation, generate repairs it and still makes a
    // full frame. The repair happens in the exercise's configuration, and the caller's object
    // keeps its multiplication, as the last of these checks shows.
    const auto frame = generator.generate(multiplication);
    ASSERT_EQ(frame->getElementCount(), 14u);
    EXPECT_EQ(frame->exerciseResult().operand.value.sign, OperandSign::Add);
    EXPECT_EQ(frame->actualConfig()->arithmeticOperation(), ArithmeticOperation::Addition);
    EXPECT_EQ(multiplication.arithmeticOperation(), ArithmeticOperation::Multiplication);

    // execute repairs the exercise's own configuration.
    auto own = frameOf(10, ArithmeticOperation::Division);
    EXPECT_TRUE(generator.execute(own));
    EXPECT_EQ(own->actualConfig()->arithmeticOperation(), ArithmeticOperation::Addition);
}

// Colours that hide the task make no frame: two equal ones for an addition (whose two parts they
// tell apart), or the blank colour of the unused points on a used one. Generating and adjusting the
// colours of a frame fail alike.
TEST(TenTwentyFrameDrillforgeTests, ColoursThatHideTheTaskMakeNoFrame)
{
    const TenTwentyFrameDrillforge generator;
    const auto addition = ArithmeticOperation::Addition;
    const auto subtraction = ArithmeticOperation::Subtraction;
    // A subtraction paints with the first colour only, so a second colour that is equal or blank
    // does not matter there. A blank first colour hides the first number in either operation, and
    // a blank second one hides the addend.
    const struct
    {
        ArithmeticOperation operation;
        const char* first;
        const char* second;
        bool made;
    } cases[] = {
        {addition, "#FF112233", "#FF112233", false},   {subtraction, "#FF112233", "#FF112233", true},
        {addition, "#FFFFFFFF", "#FF112233", false},   {addition, "#FF112233", "#FFFFFFFF", false},
        {subtraction, "#FFFFFFFF", "#FF112233", false}, {subtraction, "#FF112233", "#FFFFFFFF", true},
        {addition, "#FF112233", "#FF445566", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " " + c.second + (c.operation == addition ? " +" : " -"));
        Config config = configOf(10, 10, c.operation);
        // A new engine with the same seed for each case makes the outcome of one row independent
        // of the rows before it.
        const SeededEngine engine(3);
        // This exercise is made before the custom colours are set, so every row has a sound
        // starting point for the adjustment, including the rows whose colours are refused.
        const auto old = generator.generate(config);
        ASSERT_EQ(old->getElementCount(), 14u);
        config.setPointColorStyle(Style::Custom);
        config.setFirstCustomColorName(c.first);
        config.setSecondCustomColorName(c.second);
        EXPECT_EQ(generator.validateConfiguration(config), c.made) << "refused before generation, not after";
        const auto frame = generator.generate(config);
        EXPECT_EQ(frame->getElementCount(), c.made ? 14u : 0u);
        // An exercise without cells is not valid either, so the expectation is the same for both
        // kinds of row.
        EXPECT_EQ(generator.validate(*frame), c.made);
        const auto adjusted = generator.generateAdjustedExercise(config, *old);
        // Refused colours give an exercise without cells, not null. Null is the answer for a
        // current exercise that cannot be read, as AdjustedExercisesKeepWhatTheChangeAllows
        // checks.
        ASSERT_NE(adjusted, nullptr);
        EXPECT_EQ(adjusted->getElementCount(), c.made ? 14u : 0u);
        if (c.made) {
            // A change of colours keeps the task, so the old result must reappear under the new
            // paint.
            EXPECT_EQ(adjusted->exerciseResult().result.value, old->exerciseResult().result.value);
            EXPECT_TRUE(generator.validate(*adjusted));
        }
    }
}

// A task needs numbers up to at least 3 (the smaller of the number space and the points), and the
// frame at most the points the exercise lays out: what no frame can be made of is refused.
TEST(TenTwentyFrameDrillforgeTests, NumberSpacesAndFramesWithoutATaskAreRefused)
{
    const TenTwentyFrameDrillforge generator;
    // The smaller number decides: 3 in ten points and 10 in three points are both made, while a 2
    // on either side is refused. The last two rows stand on both sides of the largest frame: 1000
    // points are accepted and 1001 are not, although the number space of 20 would fit into either.
    const struct
    {
        int space;
        int points;
        bool made;
    } cases[] = {{2, 10, false}, {3, 10, true},    {10, 2, false},    {10, 3, true},
                 {-1, 10, false}, {10, -4, false}, {20, 1000, true}, {20, 1001, false}};
    for (const auto& c : cases) {
        for (const auto operation : {ArithmeticOperation::Addition, ArithmeticOperation::Subtraction}) {
            SCOPED_TRACE(std::to_string(c.space) + " in " + std::to_string(c.points) + " points, " +
                         std::to_string(static_cast<int>(operation)));
            const Config config = configOf(c.space, c.points, operation);
            EXPECT_EQ(generator.validateConfiguration(config), c.made);
            const SeededEngine engine(5);
            // Generation must agree with validateConfiguration, so that a caller can rely on the
            // check beforehand and gets no empty exercise after a yes.
            EXPECT_EQ(generator.generate(config)->getElementCount() != 0, c.made);
        }
    }
}

// Points 0 to 9 of a frame of ten as (colour visibility, cross visibility) codes: A Always, R
// ResultOnly, N Never.
std::string visibilityCodes(const ITenTwentyFrameExercise& frame)
{
    // Any other visibility becomes a question mark, so it shows up as a mismatch in the compared
    // string.
    const auto code = [](ItemVisibility v) {
        return v == ItemVisibility::Always ? 'A' : v == ItemVisibility::ResultOnly ? 'R' : v == ItemVisibility::Never ? 'N' : '?';
    };
    std::string codes;
    for (const PointData& point : pointsOf(frame)) {
        codes += code(point.colorVisibility);
        codes += code(point.crossVisibility);
        codes += ' ';
    }
    // Removes the space after the last point. The string must not be empty here, so the frame
    // needs at least one point; the frames in this test have ten.
    codes.pop_back();
    return codes;
}

TEST(TenTwentyFrameDrillforgeTests, SchemesDecideWhatIsShown)
{
    struct Case
    {
        Task task;
        ArithmeticOperation operation;
        // A plain number rather than the enumeration, so that values like -1 can stand in the
        // table beside the regular schemes.
        int scheme;
        ItemVisibility first, operand, result;
        const char* points;
    };
    // 6 - 2 = 4 uses points 0 to 5 and crosses out 4 and 5. 4 + 3 = 7 uses points 0 to 6, of which
    // 4 to 6 are the addend.
    const Task minus = taskOf(6, OperandSign::Subtract, 2, 4);
    const Task plus = taskOf(4, OperandSign::Add, 3, 7);
    const auto sub = ArithmeticOperation::Subtraction;
    const auto add = ArithmeticOperation::Addition;
    // Scheme 3 asks for the operand and hides what would give it away: in 6 - 2 points 4 and 5
    // keep their colour but show the cross only in the result (AR), and in 4 + 3 the added points
    // 4 to 6 are held back altogether (RR). Scheme 1 shows the points and asks for the numbers,
    // scheme 2 asks for the result and holds back the points. The values 0, 5 and -1 hold back
    // both. Unused points are NN under each of them.
    const std::vector<Case> cases{
        {minus, sub, 3, kShown, kToFind, kShown, "AA AA AA AA AR AR NN NN NN NN"},
        {plus, add, 3, kShown, kToFind, kShown, "AA AA AA AA RR RR RR NN NN NN"},
        {plus, add, 1, kToFind, kToFind, kToFind, "AA AA AA AA AA AA AA NN NN NN"},
        {minus, sub, 2, kShown, kShown, kToFind, "RR RR RR RR RR RR NN NN NN NN"},
        {plus, add, 0, kToFind, kToFind, kToFind, "RR RR RR RR RR RR RR NN NN NN"},
        {minus, sub, 5, kToFind, kToFind, kToFind, "RR RR RR RR RR RR NN NN NN NN"},
        {plus, add, -1, kToFind, kToFind, kToFind, "RR RR RR RR RR RR RR NN NN NN"},
    };
    const TenTwentyFrameDrillforge generator;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scheme) + " " + std::to_string(c.task.firstValue.value));
        // The task comes in with all its parts shown, so a part found hidden afterwards was hidden
        // by the scheme.
        const auto frame = paintedFrame(generator, c.task, c.operation, static_cast<Scheme>(c.scheme));
        const Task task = frame->exerciseResult();
        EXPECT_EQ(task.firstValue.visibility, c.first);
        EXPECT_EQ(task.operand.visibility, c.operand);
        EXPECT_EQ(task.result.visibility, c.result);
        EXPECT_EQ(visibilityCodes(*frame), c.points);
        // Validation has to accept what ComputeVisibility produced, also for the scheme numbers 5
        // and -1.
        EXPECT_TRUE(generator.validate(*frame));
    }
}

TEST(TenTwentyFrameDrillforgeTests, ValidationFindsEachBrokenRule)
{
    const TenTwentyFrameDrillforge generator;
    using Change = std::function<void(TenTwentyFrameExercise&)>;
    // Gives write access to the stored point, past setValue. The explicit reference in the return
    // type matters: with a deduced type the lambda would return a copy and the changes would be
    // lost.
    const auto point = [](TenTwentyFrameExercise& f, std::size_t i) -> PointData& {
        return f.pointDataElement(i)->elementAccess();
    };
    struct Case
    {
        const char* what;
        int scheme;
        bool subtraction;
        Change change;
    };
    // Each row breaks one rule in a frame that was valid. The point numbers follow from the two
    // tasks: in 4 + 3 points 0 to 3 are the first number, 4 to 6 the addend and 7 to 9 unused; in
    // 6 - 2 points 0 to 3 are kept, 4 and 5 taken away and 6 to 9 unused. Rows that call
    // setExerciseResult write the same numbers again, so only the visibilities differ. Shrinking
    // to 12 cells leaves eight points, enough for the seven used ones, so only the configured
    // count of ten is missed.
    const std::vector<Case> cases{
        {"unsupported operation", 1, false,
         [](TenTwentyFrameExercise& f) { f.actualConfig()->setArithmeticOperation(ArithmeticOperation::Wildcard); }},
        {"an unused point coloured", 1, false, [&](TenTwentyFrameExercise& f) { point(f, 8).colorName = "#FF000000"; }},
        {"an unused point crossed", 1, true, [&](TenTwentyFrameExercise& f) { point(f, 9).crossedOut = true; }},
        {"addend in the first colour", 1, false,
         [&](TenTwentyFrameExercise& f) { point(f, 5).colorName = point(f, 0).colorName; }},
        {"first number in two colours", 1, false, [&](TenTwentyFrameExercise& f) { point(f, 1).colorName = "#FF000000"; }},
        {"a cross in an addition", 1, false, [&](TenTwentyFrameExercise& f) { point(f, 2).crossedOut = true; }},
        {"a subtraction's point recoloured", 1, true, [&](TenTwentyFrameExercise& f) { point(f, 5).colorName = kBlank; }},
        {"a kept point crossed", 1, true, [&](TenTwentyFrameExercise& f) { point(f, 0).crossedOut = true; }},
        {"a taken point not crossed", 1, true, [&](TenTwentyFrameExercise& f) { point(f, 4).crossedOut = false; }},
        {"an unused point shown", 2, false,
         [&](TenTwentyFrameExercise& f) { point(f, 9).crossVisibility = ItemVisibility::ResultOnly; }},
        {"scheme 1 with a hidden point", 1, false,
         [&](TenTwentyFrameExercise& f) { point(f, 0).colorVisibility = ItemVisibility::ResultOnly; }},
        {"scheme 1 with a shown number", 1, false,
         [](TenTwentyFrameExercise& f) { f.setExerciseResult(taskOf(4, OperandSign::Add, 3, 7, kShown, kToFind, kToFind)); }},
        {"scheme 2 with a shown point", 2, false,
         [&](TenTwentyFrameExercise& f) { point(f, 6).colorVisibility = kShown; }},
        {"scheme 2 with the result shown", 2, true,
         [](TenTwentyFrameExercise& f) { f.setExerciseResult(taskOf(6, OperandSign::Subtract, 2, 4)); }},
        {"scheme 3 with an added point shown", 3, false,
         [&](TenTwentyFrameExercise& f) { point(f, 4).colorVisibility = kShown; }},
        {"scheme 3 with a cross shown", 3, true,
         [&](TenTwentyFrameExercise& f) { point(f, 5).crossVisibility = kShown; }},
        {"scheme 3 with a first point hidden", 3, true,
         [&](TenTwentyFrameExercise& f) { point(f, 0).colorVisibility = ItemVisibility::ResultOnly; }},
        {"a point cell replaced", 1, false,
         [](TenTwentyFrameExercise& f) {
             // The list holds the same cells as the exercise, so only the replaced entry changes.
             auto cells = std::vector<std::shared_ptr<IElement>>();
             for (std::size_t i = 0; i < f.getElementCount(); ++i)
                 cells.push_back(f.element(i));
             // Cell 6 is point 2. The row keeps its 14 cells, so validation has to notice the type
             // of the cell and cannot rely on the count.
             cells[6] = std::make_shared<Element<int>>(1);
             f.setElements(cells);
         }},
        {"fewer points than configured", 1, false, [](TenTwentyFrameExercise& f) { f.shrinkToElementSize(12); }},
        {"no cells", 1, false, [](TenTwentyFrameExercise& f) { f.clearAndReserveElements(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The subtraction flag picks both the task and the configured operation, which have to
        // match for the frame to start out valid.
        const Task task = c.subtraction ? taskOf(6, OperandSign::Subtract, 2, 4) : taskOf(4, OperandSign::Add, 3, 7);
        const auto frame = paintedFrame(generator, task,
                                        c.subtraction ? ArithmeticOperation::Subtraction : ArithmeticOperation::Addition,
                                        static_cast<Scheme>(c.scheme));
        // Without this the expectation after the change would prove nothing, since a frame that
        // was invalid from the start would satisfy it too.
        ASSERT_TRUE(generator.validate(*frame));
        c.change(*frame);
        EXPECT_FALSE(generator.validate(*frame));
    }
}

TEST(TenTwentyFrameDrillforgeTests, TheFrameBoundsTheNumbersDrawn)
{
    const TenTwentyFrameDrillforge generator;
    const SeededEngine engine(5);
    // A number space above the frame's size stays within the frame: no random failures.
    for (const ArithmeticOperation operation : {ArithmeticOperation::Addition, ArithmeticOperation::Subtraction}) {
        // The number space asks for 20 but the frame has ten points, so a task such as 9 + 5 = 14
        // could not be laid out. Repeating the run shows that such numbers are not drawn at all,
        // rather than drawn and then refused.
        const Config config = configOf(20, 10, operation);
        for (int run = 0; run < 300; ++run) {
            const auto frame = generator.generate(config);
            ASSERT_EQ(frame->getElementCount(), 14u);
            EXPECT_LE(generator.GetNumUsedPoints(*frame), 10);
            EXPECT_TRUE(generator.validate(*frame));
        }
    }

    // Two values need a range wider than two.
    for (const Config& tooSmall : {configOf(2, 10), configOf(10, 2), configOf(10, 0), configOf(10, -5)}) {
        // The two entry points report the same refusal differently: generate returns an exercise
        // without cells, execute returns false.
        const auto frame = generator.generate(tooSmall);
        EXPECT_EQ(frame->getElementCount(), 0u);
        auto own = std::make_shared<TenTwentyFrameExercise>(std::make_shared<Config>(tooSmall));
        EXPECT_FALSE(generator.execute(own));
    }

    // Collects the distinct tasks as first number, operand and result, so repeated draws are
    // checked only once.
    std::set<std::tuple<int, int, int>> tasks;
    for (int run = 0; run < 200; ++run) {
        const auto frame = generator.generate(configOf(3, 10));
        ASSERT_EQ(frame->getElementCount(), 14u);
        const Task task = frame->exerciseResult();
        tasks.insert({task.firstValue.value, task.operand.value.absoluteValue, task.result.value});
    }
    // With numbers up to 3 and both parts at least 1, these are the only sums: 1 + 1 = 2, 1 + 2 =
    // 3 and 2 + 1 = 3. The loop checks that nothing else was drawn; it does not ask for all three
    // to turn up.
    const std::set<std::tuple<int, int, int>> possible{{1, 1, 2}, {1, 2, 3}, {2, 1, 3}};
    for (const auto& task : tasks)
        EXPECT_TRUE(possible.count(task)) << std::get<0>(task) << " + " << std::get<1>(task);
}

TEST(TenTwentyFrameDrillforgeTests, AdjustedExercisesKeepWhatTheChangeAllows)
{
    const TenTwentyFrameDrillforge generator;
    const SeededEngine engine(21);
    Config base = configOf(10, 10, ArithmeticOperation::Addition);
    // Set explicitly so that the row that asks for 5 is a real difference from the base.
    base.setVariantCountForZapt(3);
    const auto current = generator.generate(base);
    ASSERT_EQ(current->getElementCount(), 14u);
    const Task task = current->exerciseResult();

    // What the adjustment may keep depends on which setting changed. Settings that affect only the
    // look keep the numbers, while settings that decide which numbers are permitted, or how many
    // points there are, need a new draw.
    enum class Outcome
    {
        Unchanged,  // an equal clone under the old configuration
        SameTask,   // the task kept, the new configuration taken
        NewTask     // a regenerated exercise under the new configuration
    };
    struct Case
    {
        const char* what;
        std::function<void(Config&)> change;
        Outcome outcome;
    };
    // The unsupported operation counts as no change, because it is repaired to addition, which the
    // base already has. The variant count is a change that leaves the exercise alone.
    const std::vector<Case> cases{
        {"nothing", [](Config&) {}, Outcome::Unchanged},
        {"only the variant count", [](Config& c) { c.setVariantCountForZapt(5); }, Outcome::Unchanged},
        {"an unsupported operation, repaired to the same", [](Config& c) {
             c.setArithmeticOperation(ArithmeticOperation::Multiplication);
         },
         Outcome::Unchanged},
        {"the scheme", [](Config& c) { c.setVisibilityScheme(Scheme::FindOperandAndItsPoints); }, Outcome::SameTask},
        {"the style", [](Config& c) { c.setPointColorStyle(Style::BlueRed); }, Outcome::SameTask},
        {"a custom colour under the custom style", [](Config& c) {
             c.setPointColorStyle(Style::Custom);
             c.setFirstCustomColorName("#FF010203");
         },
         Outcome::SameTask},
        {"the operation", [](Config& c) { c.setArithmeticOperation(ArithmeticOperation::Subtraction); }, Outcome::NewTask},
        {"the number space", [](Config& c) { c.setNumberSpace(20); }, Outcome::NewTask},
        {"the overrun rule", [](Config& c) { c.setDecadidOverrunAllowed(false); }, Outcome::NewTask},
        {"the number of points", [](Config& c) { c.setNumberOfPoints(20); }, Outcome::NewTask},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts again from the base, so changes do not add up across the table.
        Config wanted(base);
        c.change(wanted);
        // The current exercise is only a source. Its saved form is compared before and after the
        // call, which also catches a change made through cells or a configuration shared with the
        // result.
        const Json before = generator::test::savedJson(*current);
        const auto adjusted = generator.generateAdjustedExercise(wanted, *current);
        ASSERT_NE(adjusted, nullptr);
        EXPECT_EQ(generator::test::savedJson(*current), before);
        // The expected configuration is the wanted one after the repair, since the generator
        // repairs the operation before it stores the configuration.
        Config repaired(wanted);
        generator.ensureValidArithmeticOperation(repaired);
        switch (c.outcome) {
        case Outcome::Unchanged:
            EXPECT_TRUE(adjusted->isEqual(*current));
            // Compared with the base and not with the wanted configuration: asking for 5 variants
            // still returns the exercise with its old count of 3.
            EXPECT_TRUE(*adjusted->actualConfig() == base);
            break;
        case Outcome::SameTask:
            // Only the values are compared, because a new scheme may change which parts are shown.
            // Validation below covers the visibilities.
            EXPECT_TRUE(adjusted->exerciseResult().equalsValues(task));
            EXPECT_TRUE(*adjusted->actualConfig() == repaired);
            EXPECT_TRUE(generator.validate(*adjusted));
            break;
        // The new task is not required to differ from the old one, since a random draw may come up
        // with the same numbers.
        case Outcome::NewTask:
            EXPECT_TRUE(*adjusted->actualConfig() == repaired);
            // Four task cells plus the points of the new configuration, so the row that asks for
            // 20 points must give 24 cells.
            ASSERT_EQ(adjusted->getElementCount(), static_cast<std::size_t>(4 + repaired.numberOfPoints()));
            EXPECT_TRUE(generator.validate(*adjusted));
            break;
        }
    }

    // The colours of a kept task are painted anew.
    Config blue(base);
    blue.setPointColorStyle(Style::BlueRed);
    const auto repainted = generator.generateAdjustedExercise(blue, *current);
    // Point 0 serves for any drawn task, because the first number of an addition is at least 1 and
    // so covers it.
    EXPECT_EQ(pointsOf(*repainted)[0].colorName, Config::kBlueName);

    // An exercise that cannot be read gives no exercise.
    TenTwentyFrameExercise bare;
    // A default-constructed exercise has no task to compare or keep, and the answer is null rather
    // than an exercise without cells.
    EXPECT_EQ(generator.generateAdjustedExercise(base, bare), nullptr);
    auto broken = current->clone();
    // Two cells leave the first number and the sign but no operand or result. The clone is
    // shortened so that the current exercise stays whole.
    broken->shrinkToElementSize(2);
    Config scheme(base);
    // Asks for a change that would keep the task, so the generator depends on reading it from the
    // shortened exercise.
    scheme.setVisibilityScheme(Scheme::FindEverything);
    EXPECT_EQ(generator.generateAdjustedExercise(scheme, *broken), nullptr);
}

// Documents from outside: a read error names the key; what reads fails validation or generates
// cleanly; nothing is sized by a stored count.
TEST(TenTwentyFrameDrillforgeTests, HostileDocumentsFailCleanly)
{
    // The rows alter a saved exercise of four task cells and ten points, elements 0 to 13, one
    // change each, so a failure can be put down to that change.
    const Json good = readGolden("exercise-6-minus-2-scheme-3.json");
    const TenTwentyFrameDrillforge generator;
    struct Case
    {
        const char* what;
        std::function<void(Json&)> change;
        const char* key; // the key a read error names, or "" when reading succeeds
        // False unless a row says otherwise, since most altered documents can be read but must not
        // validate.
        bool valid = false;
    };
    // Swapped, missing or null cells still read, because the list of elements accepts them; the
    // fault surfaces in validation. A value that does not fit its field, such as 1e300 or a text
    // for a number, fails while reading and names its key. Two rows stay valid: a huge number
    // space is bounded by the ten points anyway, and scheme 99 is no reason for refusal. A result
    // of 9 or a removed last point contradicts the rest of the document and fails.
    const std::vector<Case> cases{
        {"a huge frame", [](Json& j) { j["config"]["numberOfPoints"] = INT_MAX; }, ""},
        {"a negative frame", [](Json& j) { j["config"]["numberOfPoints"] = -100; }, ""},
        {"a frame of 1e300", [](Json& j) { j["config"]["numberOfPoints"] = 1e300; }, "numberOfPoints"},
        {"a text number space", [](Json& j) { j["config"]["numberSpace"] = "ten"; }, "numberSpace"},
        {"a huge number space", [](Json& j) { j["config"]["numberSpace"] = INT_MAX; }, "", true},
        {"a point cell first", [](Json& j) { std::swap(j["elements"][0], j["elements"][4]); }, ""},
        {"a number cell as sign", [](Json& j) { std::swap(j["elements"][1], j["elements"][2]); }, ""},
        {"a null cell", [](Json& j) { j["elements"][7] = nullptr; }, ""},
        {"a text point", [](Json& j) { j["elements"][5]["defaultValue"] = "red"; }, "defaultValue"},
        {"a huge first value", [](Json& j) { j["elements"][0]["defaultValue"] = INT_MAX; }, ""},
        {"a first value without a number", [](Json& j) { j["elements"][0] = Json{{"$(type)", "Element_int"}}; }, ""},
        {"every cell empty",
         [](Json& j) {
             // Keeps just the type tag, so the cells are created with the right types but without
             // any stored content.
             for (Json& cell : j["elements"])
                 cell = Json{{"$(type)", cell["$(type)"]}};
         },
         ""},
        {"a result against its task", [](Json& j) { j["elements"][3]["defaultValue"] = 9; }, ""},
        {"a negative result", [](Json& j) { j["elements"][3]["defaultValue"] = INT_MIN; }, ""},
        {"one point short", [](Json& j) { j["elements"].erase(std::size_t(13)); }, ""},
        {"no configuration", [](Json& j) { j.erase("config"); }, ""},
        {"scheme 99", [](Json& j) { j["config"]["visibilityScheme"] = 99; }, "", true},
        {"no cells", [](Json& j) { j["elements"] = nullptr; }, ""},
    };
    checkHostileDocuments<TenTwentyFrameExercise>(good, cases, 200.0, [&](const Case& row, TenTwentyFrameExercise& read) {
        EXPECT_EQ(generator.validate(read), row.valid);
        // Asks for 20 numbers in 20 points with the other settings at their defaults, so the
        // adjustment runs against each altered exercise with a configuration that is sound in
        // itself.
        Config wanted;
        wanted.setNumberSpace(20);
        wanted.setNumberOfPoints(20);
        const auto adjusted = generator.generateAdjustedExercise(wanted, read);
        // Null is allowed for an exercise that cannot be read. Anything else must be without cells
        // or fully valid, so a half-built frame counts as a failure.
        if (adjusted) {
            EXPECT_TRUE(adjusted->getElementCount() == 0 || generator.validate(*adjusted));
        }
        // The row without a configuration leaves this null, and there is then nothing to
        // regenerate from.
        if (read.actualConfig()) {
            // Here the stored configuration itself is used, so the huge and the negative frame
            // sizes reach the generator and must end in an exercise without cells.
            const auto regenerated = generator.regenerate(*read.actualConfig(), read);
            EXPECT_TRUE(regenerated->getElementCount() == 0 || generator.validate(*regenerated));
        }
    });
}

} // namespace
} // namespace JXV::exercise::test
