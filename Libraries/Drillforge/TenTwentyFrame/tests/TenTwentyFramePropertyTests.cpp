/*
 * Generates frames over a grid of settings and checks those with cells against rules worked out
 * independently here. The task is read back through exerciseResult; its arithmetic and limits are
 * tested first, and the same numbers then predict the colour, cross and visibilities of each
 * point. Counters follow the outcomes through the loops, so the totals at the end expose frames
 * that came back empty unexpectedly. The inner assertions are fatal: the first broken rule ends
 * the test.
 */
#include "FrameTestSupport.h"

#include <array>
#include <cstdint>
#include <string>

namespace JXV::exercise::test {
namespace {

using generator::TenTwentyFrameDrillforge;
using generator::test::SeededEngine;

// Every setting the teacher can combine, seeded: each exercise with cells shows its task exactly.
TEST(TenTwentyFramePropertyTests, GeneratedFramesKeepEveryRule)
{
    const TenTwentyFrameDrillforge generator;
    const SeededEngine engine(2026);
    const std::array<int, 4> spaces{2, 3, 10, 20};
    const std::array<int, 2> frames{10, 20};
    // Multiplication is expected to come out as an addition, as the sign check below requires.
    const std::array<ArithmeticOperation, 3> operations{ArithmeticOperation::Addition, ArithmeticOperation::Subtraction,
                                                        ArithmeticOperation::Multiplication};
    // The value 5 is held to the same expectations as 0: points shown with the result and the
    // whole task to be found.
    const std::array<int, 5> schemes{0, 1, 2, 3, 5};
    const std::array<int, 3> styles{0, 1, 2};
    // The lists give 4 * 2 * 3 * 2 * 5 * 3 = 720 settings, and 14 repeats make 10080 frames. With
    // 13 it would be 9360, below the minimum checked at the end.
    constexpr int kRepeats = 14;
    int generated = 0;
    int withCells = 0;
    int hidden = 0;
    for (const int space : spaces)
        for (const int points : frames)
            for (const ArithmeticOperation operation : operations)
                for (const bool overrun : {true, false})
                    for (const int scheme : schemes)
                        for (const int style : styles) {
                            Config config;
                            config.setNumberSpace(space);
                            config.setNumberOfPoints(points);
                            config.setArithmeticOperation(operation);
                            config.setDecadidOverrunAllowed(overrun);
                            config.setVisibilityScheme(static_cast<Scheme>(scheme));
                            config.setPointColorStyle(static_cast<Style>(style));
                            config.setFirstCustomColorName("#FF010101");
                            // Makes both custom colours equal for one number space. Subtractions
                            // must still work there, because they paint their points in a single
                            // colour.
                            config.setSecondCustomColorName(style == 2 && space == 20 ? "#FF010101" : "#FF020202");
                            for (int repeat = 0; repeat < kRepeats; ++repeat) {
                                ++generated;
                                const auto frame = generator.generate(config);
                                if (space == 2) {
                                    EXPECT_EQ(frame->getElementCount(), 0u);
                                    continue;
                                }
                                // Two equal colours would hide an addition's two parts: no frame.
                                if (style == 2 && space == 20 && operation != ArithmeticOperation::Subtraction) {
                                    EXPECT_EQ(frame->getElementCount(), 0u);
                                    ++hidden;
                                    continue;
                                }
                                // An unexpected empty frame is not accepted here: it is left out
                                // of withCells, and the sum at the end then fails.
                                if (frame->getElementCount() == 0)
                                    continue;
                                ++withCells;
                                const std::string where = std::to_string(space) + "/" + std::to_string(points) + "/" +
                                                          std::to_string(static_cast<int>(operation)) + "/" +
                                                          std::to_string(overrun) + "/" + std::to_string(scheme) +
                                                          "/" + std::to_string(style);
                                ASSERT_EQ(frame->getElementCount(), static_cast<std::size_t>(4 + points)) << where;
                                const Task task = frame->exerciseResult();
                                const std::int64_t a = task.firstValue.value;
                                const std::int64_t b = task.operand.value.absoluteValue;
                                const std::int64_t c = task.result.value;
                                const bool add = task.operand.value.sign == OperandSign::Add;
                                // Both the number space and the points on the frame limit the
                                // task: a space of 20 on 10 points allows numbers up to 10.
                                const std::int64_t largest = std::min(space, points);
                                ASSERT_EQ(add, operation != ArithmeticOperation::Subtraction) << where;
                                ASSERT_GE(b, 1) << where;
                                ASSERT_EQ(c, add ? a + b : a - b) << where;
                                ASSERT_TRUE(c >= 0 && c <= largest) << where;
                                // Additions start at no more than four fifths of the limit, cut
                                // down: 8 for 10, and 2 for 3. Subtractions start at no less than
                                // one fifth, rounded up: 2 for 10, and 1 for 3.
                                if (add) {
                                    ASSERT_TRUE(a >= 1 && a <= static_cast<std::int64_t>(0.8 * largest)) << where << " a " << a;
                                } else {
                                    ASSERT_TRUE(a >= (largest + 4) / 5 && a <= largest) << where << " a " << a;
                                }
                                // Without overrun a sum may reach the next ten but not pass it:
                                // from 7 up to 10, from 12 up to 20.
                                if (!overrun && add) {
                                    ASSERT_LE(c, a / 10 * 10 + 10) << where;
                                }
                                // A difference may not fall below the ten of its first value: from
                                // 14 down to 10 at the lowest.
                                if (!overrun && !add) {
                                    ASSERT_GE(c, a / 10 * 10) << where;
                                }

                                const std::string first = generator.firstColorName(*frame);
                                const std::string second = generator.secondColorName(*frame);
                                const std::string pointColour = !add && style == 1 ? second : first;
                                // The number of painted points. For 4 + 3 it is 7, four in the
                                // first colour and three in the second; for 6 - 2 it is 6, with
                                // points 4 and 5 crossed out.
                                const std::int64_t n = std::max(a, c);
                                const auto cellPoints = pointsOf(*frame);
                                for (std::int64_t i = 0; i < points; ++i) {
                                    const PointData& point = cellPoints[static_cast<std::size_t>(i)];
                                    const std::string colour = i < a ? pointColour : i < n ? second : "#FFFFFFFF";
                                    ASSERT_EQ(point.colorName, colour) << where << " point " << i;
                                    ASSERT_EQ(point.crossedOut, !add && i >= c && i < a) << where << " point " << i;
                                    ItemVisibility colourShown = ItemVisibility::Never;
                                    ItemVisibility crossShown = ItemVisibility::Never;
                                    if (i < n) {
                                        colourShown = crossShown = ItemVisibility::ResultOnly;
                                        // In scheme 3 the points of the first value stay visible,
                                        // while those added by an addition appear with the result.
                                        if (scheme == 1 || (scheme == 3 && i < a))
                                            colourShown = crossShown = ItemVisibility::Always;
                                        // Has to follow the assignment above, which shows both
                                        // parts. For 6 - 2 the crosses on points 4 and 5 would
                                        // give the operand away, so they wait for the result.
                                        if (scheme == 3 && i >= c && i < a)
                                            crossShown = ItemVisibility::ResultOnly;
                                    }
                                    ASSERT_EQ(point.colorVisibility, colourShown) << where << " point " << i;
                                    ASSERT_EQ(point.crossVisibility, crossShown) << where << " point " << i;
                                }
                                ASSERT_EQ(task.firstValue.visibility, scheme == 2 || scheme == 3 ? kShown : kToFind);
                                ASSERT_EQ(task.operand.visibility, scheme == 2 ? kShown : kToFind);
                                ASSERT_EQ(task.result.visibility, scheme == 3 ? kShown : kToFind);
                                ASSERT_TRUE(generator.validate(*frame)) << where;
                            }
                        }
    EXPECT_GE(generated, 10000);
    // Only the number space of 2 gives no task at all, besides the hidden additions.
    EXPECT_GT(hidden, 0);
    // One of the four number spaces is 2, so three quarters of the frames, 7560 of 10080, must
    // either have cells or be a hidden addition.
    EXPECT_EQ(withCells + hidden, generated / 4 * 3);
}

} // namespace
} // namespace JXV::exercise::test
