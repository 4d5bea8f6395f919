/*
 * Checks the clock exercise and its configuration through their public calls: saving and reading,
 * setting a time, marking cells as solutions, cloning, and refusing wrong cells. Each test builds
 * its own clock, so no state passes between tests. The layout they rely on is six cells: 0 and 1
 * hold the hand angles, 2 and 3 the set hour and minute, 4 and 5 the same time with its other
 * hour. Setting a time fills the cells, and the hour then decides which pair counts as the first
 * label.
 */
#include "ClockTestSupport.h"

#include <Exercise/Element.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace JXV::exercise::test {
namespace {

using generator::test::readGolden;
using generator::test::readThroughFactory;
using generator::test::savedJson;
using generator::test::thrownMessage;
using serialization::Json;

// The cast gives null when the cell is not an integer cell, and callers dereference the result
// directly, so use it only for indices 2 to 5 of an intact clock. The pointer shares the clock's
// own cell, so changes through it reach the clock.
std::shared_ptr<Element<int>> intCell(TimeExercise& clock, std::size_t index)
{
    return std::dynamic_pointer_cast<Element<int>>(clock.element(index));
}

TEST(TimeConfigTests, DefaultsCopiesAndUnknownNumbers)
{
    const Config config;
    EXPECT_EQ(savedJson(config).dump(), readGolden("config-default.json").dump());
    const auto read = readThroughFactory<Config>(readGolden("config-default.json"));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(*read == config);

    // Each object is changed only after being copied, so the checks below show both that values
    // carry over (the 4 reaches second through copy) and that later changes do not travel back.
    Config copy(config);
    copy.setVariantCountForZapt(4);
    Config second(copy);
    second.setVisibilityScheme(Scheme::CompleteOtherLabel);
    EXPECT_EQ(config.visibilityScheme(), Scheme::DrawHands);
    EXPECT_EQ(second.effectiveVariantCountForZapt(), 4u);
    EXPECT_FALSE(second == copy);

    // Inconsistent or unknown numbers are stored and written back as read.
    const Json odd{{"variantCountForZapt", 3}, {"showTwoTimeLabels", false}, {"visibilityScheme", 3},
                   {"timeValueRestrictions", 7}};
    const auto kept = readThroughFactory<Config>(odd);
    EXPECT_EQ(static_cast<int>(kept->timeValueRestrictions()), 7);
    EXPECT_EQ(savedJson(*kept), odd);

    // The registered factory takes its id as well as the class's run-time name, and no other id.
    Json typed = odd;
    typed["$(type)"] = "TimeExerciseConfig";
    const auto byId = readThroughFactory<Config>(typed);
    ASSERT_NE(byId, nullptr);
    EXPECT_TRUE(*byId == *kept);
    typed["$(type)"] = "TimeExercise";
    // Starts null and is assigned only if the read returns, so the check holds whether the
    // mismatched id makes the read throw or yield null.
    std::shared_ptr<Config> other;
    thrownMessage([&] { other = readThroughFactory<Config>(typed); });
    EXPECT_EQ(other, nullptr);
}

TEST(TimeExerciseTests, SetTimeFillsTheSixCells)
{
    struct Case
    {
        TimeValue time;
        int otherHour;
        float hourAngle;
        float minuteAngle;
        std::size_t firstOffset;
        TimeValue first;
        TimeValue second;
    };
    // The hour hand is expected at (hour % 12) * 30 + minute * 6 / 12 degrees: 15:05 gives 3 * 30
    // + 2.5 = 92.5. The remainder keeps its sign, so hour -3 gives -90, and INT_MAX % 12 is 7. The
    // other hour is 12 less above 12, 12 more from 1 to 11, 0 for 12 and 12 for 0, while -3 stays
    // as it is.
    const std::vector<Case> cases{
        {{15, 5}, 3, 92.5f, 30.0f, 4, {3, 5}, {15, 5}},
        {{12, 0}, 0, 0.0f, 0.0f, 2, {12, 0}, {0, 0}},
        {{0, 15}, 12, 7.5f, 90.0f, 4, {12, 15}, {0, 15}},
        {{24, 0}, 12, 0.0f, 0.0f, 4, {12, 0}, {24, 0}},
        {{3, 30}, 15, 105.0f, 180.0f, 2, {3, 30}, {15, 30}},
        {{12, 40}, 0, 20.0f, 240.0f, 2, {12, 40}, {0, 40}},
        {{0, 40}, 12, 20.0f, 240.0f, 4, {12, 40}, {0, 40}},
        {{-3, 0}, -3, -90.0f, 0.0f, 2, {-3, 0}, {-3, 0}},
        {{INT_MAX, INT_MAX}, INT_MAX - 12, 7.0f * 30.0f + static_cast<float>(INT_MAX) * 6.0f / 12.0f,
         static_cast<float>(INT_MAX) * 6.0f, 4, {INT_MAX - 12, INT_MAX}, {INT_MAX, INT_MAX}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.time.hour) + ":" + std::to_string(c.time.minute));
        auto clock = clockOf();
        clock->setTime(c.time);
        EXPECT_EQ(clock->time(), c.time);
        EXPECT_EQ(intCell(*clock, 4)->value(), c.otherHour);
        EXPECT_EQ(intCell(*clock, 5)->value(), c.time.minute);
        EXPECT_FLOAT_EQ(clock->hourHandAngle(), c.hourAngle);
        EXPECT_FLOAT_EQ(clock->minuteHandAngle(), c.minuteAngle);
        EXPECT_EQ(clock->getFirstLabelOffset(), c.firstOffset);
        // The two labels share out the pairs starting at cells 2 and 4, so one offset settles the
        // other.
        EXPECT_EQ(clock->getSecondLabelOffset(), c.firstOffset == 2 ? 4u : 2u);
        EXPECT_EQ(clock->firstTimeLabel(), c.first);
        EXPECT_EQ(clock->secondTimeLabel(), c.second);
    }

    // A new clock reads 0:00 everywhere, the other hour too.
    const auto fresh = clockOf();
    EXPECT_EQ(fresh->getElementCount(), 6u);
    // This differs from a clock set to hour 0, whose other hour becomes 12 and whose first label
    // then reads 12, as in the 0:15 row.
    EXPECT_EQ(fresh->firstTimeLabel(), (TimeValue{0, 0}));
    EXPECT_EQ(fresh->secondTimeLabel(), (TimeValue{0, 0}));
    EXPECT_FALSE(fresh->hasSolutions());
}

TEST(TimeExerciseTests, PairsAreMarkedWholeAndFollowTheHour)
{
    auto clock = clockOf();
    clock->setTime({15, 5});
    clock->markAsSolutionFirstLabel(true);
    // One character per cell, s for a solution. At 15:05 the first label is 3:05 in cells 4 and 5,
    // so the last two change.
    EXPECT_EQ(marksOf(*clock), "ggggss");
    EXPECT_TRUE(clock->isSolutionFirstLabel());
    EXPECT_FALSE(clock->isSolutionSecondLabel());
    EXPECT_FALSE(clock->isSolutionTime());

    // After 9:05 the first label is cells 2 and 3.
    clock->setTime({9, 5});
    // The marks stay on cells 4 and 5 while the hour changes which label those cells are, so the
    // same marks now belong to the second label.
    EXPECT_FALSE(clock->isSolutionFirstLabel());
    EXPECT_TRUE(clock->isSolutionSecondLabel());
    clock->markAsSolutionSecondLabel(false);
    clock->markAsSolutionFirstLabel(true);
    EXPECT_EQ(marksOf(*clock), "ggssgg");
    EXPECT_TRUE(clock->isSolutionTime());

    // Hands marked stay solutions through setTime and carry the new angles.
    clock->markAsSolutionWatchHands(true);
    clock->setTime({3, 30});
    EXPECT_TRUE(clock->isSolutionWatchHands());
    EXPECT_FLOAT_EQ(clock->hourHandAngle(), 105.0f);
    EXPECT_EQ(savedJson(*clock->element(0)), (Json{{"$(type)", "Element_float"}, {"correctValue", 105.0}}));
    clock->markAsSolutionWatchHands(false);
    // Unmarking keeps the angle: 30 minutes * 6 = 180 moves from the correct value back to the
    // default value.
    EXPECT_EQ(savedJson(*clock->element(1)), (Json{{"$(type)", "Element_float"}, {"defaultValue", 180.0}}));

    // One cell of a pair marked by hand is no valid state.
    clock->markAsSolutionTime(false);
    intCell(*clock, 2)->markAsSolution();
    // Must exist before the throwing call, or the warning logged on the way would not be captured.
    LogCapture log;
    EXPECT_EQ(thrownMessage<BaseException>([&] { clock->isSolutionTime(); }), "Invalid solution state");
    ASSERT_FALSE(log.warnings().empty());
    EXPECT_EQ(log.warnings().back(),
              "Time/impl/TimeExercise(243): [isPairSolution] Exception thrown! Invalid solution state");

    // A solution listed as incorrect cannot be made.
    auto listed = clockOf();
    listed->setTime({4, 0});
    // Loaded after setTime so that cell 2 shows 4 and also lists 4 as incorrect; marking it would
    // make 4 the correct value.
    listed->element(2)->fromJson(serialization::JsonPointer(),
                                 Json{{"$(type)", "Element_int"}, {"defaultValue", 4}, {"incorrectValues", Json::array({4})}}, nullptr);
    EXPECT_EQ(thrownMessage<BaseException>([&] { listed->markAsSolutionTime(true); }),
              "Cannot define correct value that is already defined as incorrect");
    // Both parts set make setTime fail where it reaches that cell.
    intCell(*listed, 3)->setCorrectValue(9);
    EXPECT_EQ(thrownMessage<BaseException>([&] { listed->setTime({5, 10}); }),
              "Assigned and correct value set. This method is only allowed to change value if one or zero are set.");
    // The hour was written before the minute cell failed and is not rolled back, so a throwing
    // setTime can leave a clock partly changed.
    EXPECT_EQ(intCell(*listed, 2)->value(), 5);
}

TEST(TimeExerciseTests, GoldenClockAndClones)
{
    const TimeExercise bare;
    EXPECT_EQ(bare.getElementCount(), 6u);
    EXPECT_EQ(bare.actualConfig(), nullptr);
    // A clock built without a configuration still has its cells, but cloning needs the
    // configuration and throws.
    EXPECT_NE(thrownMessage<BaseException>([&] { bare.clone(); }).find("has no configuration"), std::string::npos);

    auto clock = clockOf();
    clock->setTime({15, 5});
    const generator::TimeDrillforge generator;
    // Under the draw-hands scheme this step turns the hands into solutions, which the read clock
    // and the clone must both preserve.
    generator.computeVisibility(*clock);
    EXPECT_EQ(savedJson(*clock).dump(), readGolden("exercise-15-05-draw-hands.json").dump());
    const auto read = readThroughFactory<TimeExercise>(readGolden("exercise-15-05-draw-hands.json"));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(static_cast<const ITimeExercise&>(*read) == static_cast<const ITimeExercise&>(*clock));
    EXPECT_TRUE(read->isSolutionWatchHands());

    const auto clone = clock->clone();
    EXPECT_TRUE(static_cast<const ITimeExercise&>(*clone) == static_cast<const ITimeExercise&>(*clock));
    // Changes run in both directions, time and marks on the original and configuration on the
    // clone, to show that neither cells nor configuration are shared.
    clock->setTime({7, 45});
    clock->markAsSolutionWatchHands(false);
    clone->actualConfig()->setShowTwoTimeLabels(true);
    EXPECT_EQ(clone->time(), (TimeValue{15, 5}));
    EXPECT_TRUE(clone->isSolutionWatchHands());
    EXPECT_FALSE(clock->actualConfig()->showTwoTimeLabels());
}

// A cell of another kind at a layout position is refused, naming its index; a missing one is out of
// range.
TEST(TimeExerciseTests, CellsOfAnotherKindAreRefused)
{
    struct Case
    {
        std::size_t index;
        std::shared_ptr<IElement> cell;
    };
    // Covers an integer in a hand cell, an empty pointer, a float in an hour cell and an operand
    // sign in a minute cell.
    const std::vector<Case> cases{{0, std::make_shared<Element<int>>(0)},
                                  {1, nullptr},
                                  {2, std::make_shared<Element<float>>(0.0f)},
                                  {5, std::make_shared<Element<OperandSign>>(OperandSign::Add)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        auto clock = clockOf();
        std::vector<std::shared_ptr<IElement>> cells;
        for (std::size_t i = 0; i < 6; ++i)
            cells.push_back(clock->element(i));
        cells[c.index] = c.cell;
        clock->setElements(cells);
        // The trailing space ends the index, so a longer number starting with the same digit would
        // not match.
        const std::string named = "cell " + std::to_string(c.index) + " ";
        for (const auto& call : std::vector<std::function<void()>>{
                 [&] { clock->clone(); }, [&] { clock->setTime({1, 2}); },
                 [&] {
                     // Picks the marking call that touches the replaced cell. Cells 4 and 5 belong
                     // to either label depending on the hour, so the offset is asked for when the
                     // call runs.
                     if (c.index < 2)
                         clock->markAsSolutionWatchHands(true);
                     else if (c.index < 4)
                         clock->markAsSolutionTime(true);
                     else if (clock->getFirstLabelOffset() == 4)
                         clock->markAsSolutionFirstLabel(true);
                     else
                         clock->markAsSolutionSecondLabel(true);
                 }}) {
            const std::string error = thrownMessage<BaseException>(call);
            EXPECT_NE(error.find(named), std::string::npos) << error;
        }
    }
    auto five = clockOf();
    // Leaves cells 0 to 4, so reading the label and cloning both fail on the absent cell 5.
    five->shrinkToElementSize(5);
    EXPECT_THROW(five->firstTimeLabel(), std::out_of_range);
    EXPECT_THROW(five->clone(), std::out_of_range);
}

} // namespace
} // namespace JXV::exercise::test
