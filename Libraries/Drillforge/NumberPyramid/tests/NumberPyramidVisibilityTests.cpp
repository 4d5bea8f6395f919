/*
 * Checks which cells of a generated pyramid are shown and how the generator arrives at that
 * choice. A Fixture generates a pyramid for a level count and a scheme, shownCells reads the
 * choice back, and solvableBySumRule confirms that the hidden cells follow from it. Random choices
 * are covered by repeating a case over many seeds, with the engine set up before the fixture
 * because generation runs in its constructor. Further tests call the single steps directly:
 * resetting, examining a triple, and picking the next cell to open from a list of known ones.
 */
#include "PyramidTestSupport.h"

#include <Core/testing/CpuTime.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <set>
#include <vector>

namespace JXV::exercise::test {
namespace visibility {

using generator::test::SeededEngine;
using generator::test::sharedEngine;
using KnownList = NumberPyramidDrillforge::KnownList;
using Mode = ExerciseCreationMode;

struct Fixture
{
    Fixture(int levels, PyramidScheme scheme)
        : config(pyramidConfig(Mode::Manual, levels, 100, scheme)), pyramid(config, generator)
    {
        // The configuration is in Manual mode, in which the pyramid does not fill itself, so this
        // call is the one run that sets values and shown cells.
        generator->generate(pyramid);
    }

    // Members are built in the order of declaration. The generator and the configuration have to
    // stay ahead of the pyramid, whose constructor takes both.
    std::shared_ptr<NumberPyramidDrillforge> generator = std::make_shared<NumberPyramidDrillforge>();
    std::shared_ptr<PyramidConfig> config;
    NumberPyramidExercise pyramid;
};

bool contains(const std::vector<RowCol>& cells, RowCol cell)
{
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

TEST(NumberPyramidVisibilityTests, TwoLevelsLeaveOneCellToFind)
{
    for (const auto scheme : {PyramidScheme::BaseRow, PyramidScheme::ScatteredMinimal, PyramidScheme::ScatteredWithTop,
                              PyramidScheme::ScatteredWithTopAndExtra, PyramidScheme::FixedPattern}) {
        SCOPED_TRACE(static_cast<int>(scheme));
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            const SeededEngine engine(seed);
            const Fixture fixture(2, scheme);
            const auto shown = shownCells(fixture.pyramid);
            // Two levels form a single triple of three cells, so any two shown cells determine the
            // third by a sum or a difference.
            ASSERT_EQ(shown.size(), 2u);
            if (scheme == PyramidScheme::BaseRow) {
                EXPECT_EQ(shown, (std::vector<RowCol>{{1, 0}, {1, 1}}));
            }
            if (scheme == PyramidScheme::ScatteredWithTop) {
                EXPECT_TRUE(contains(shown, {0, 0}));
            }
            EXPECT_TRUE(solvableBySumRule(fixture.pyramid));
        }
    }
}

TEST(NumberPyramidVisibilityTests, SchemesShowTheirCellsInTheirRows)
{
    struct Row
    {
        int levels;
        PyramidScheme scheme;
        std::size_t shown;
        bool topShown;
        // A lower bound that need not be reached. Rows count from 0 at the top, so 2 in a
        // six-level pyramid means that no cell of row 1 is shown.
        int lowestOtherRow; // rows of the shown cells other than the top
    };
    // A base row of n numbers fixes the whole pyramid, hence n shown cells for the minimal
    // schemes. Showing the top adds one and the extra cell another: 6, 7 and 8 for six levels. The
    // fixed pattern shows nothing at five levels.
    const std::vector<Row> rows = {
        {5, PyramidScheme::BaseRow, 5, false, 4},
        {3, PyramidScheme::ScatteredMinimal, 3, false, 1},
        {6, PyramidScheme::ScatteredMinimal, 6, false, 2},
        {6, PyramidScheme::ScatteredWithTop, 7, true, 2},
        {6, PyramidScheme::ScatteredWithTopAndExtra, 8, true, 2},
        {4, PyramidScheme::ScatteredWithTopAndExtra, 6, true, 1},
        {4, PyramidScheme::FixedPattern, 4, false, 1},
        {5, PyramidScheme::FixedPattern, 0, false, 0},
        {5, static_cast<PyramidScheme>(7), 5, false, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.levels) + " levels, scheme " + std::to_string(static_cast<int>(row.scheme)));
        for (std::uint32_t seed = 1; seed <= 25; ++seed) {
            const SeededEngine engine(seed);
            const Fixture fixture(row.levels, row.scheme);
            const auto shown = shownCells(fixture.pyramid);
            ASSERT_EQ(shown.size(), row.shown);
            EXPECT_EQ(contains(shown, {0, 0}), row.topShown);
            for (const RowCol cell : shown)
                if (cell != RowCol{0, 0}) {
                    EXPECT_GE(cell.row, row.lowestOtherRow);
                }
            // The fixed pattern needs more than the sum rule of single triples.
            if (row.scheme != PyramidScheme::FixedPattern) {
                EXPECT_TRUE(solvableBySumRule(fixture.pyramid));
            }
        }
    }
    // Top and both base corners are shown, and no triple has two known cells. The middle base cell
    // m still follows from top = left + 2 * m + right: with top 12 and corners 3 and 5, m is 2.
    const Fixture three(3, PyramidScheme::FixedPattern);
    EXPECT_EQ(shownCells(three.pyramid), (std::vector<RowCol>{{0, 0}, {2, 0}, {2, 2}}));
}

TEST(NumberPyramidVisibilityTests, ShownCellsLoseTheirSolutionAndComeBackOnTheNextRun)
{
    Fixture fixture(4, PyramidScheme::ScatteredMinimal);
    // An independent copy, so it still holds the original numbers after the visibility of the
    // fixture's pyramid is reset and computed again.
    const auto values = fixture.pyramid.clone();
    for (std::size_t i = 0; i < fixture.pyramid.getElementCount(); ++i) {
        const Element<int>* cell = fixture.pyramid.numberElement(i);
        EXPECT_TRUE(cell->isFixedValue() || cell->isSolution());
    }
    fixture.generator->resetVisibility(fixture.pyramid);
    EXPECT_TRUE(shownCells(fixture.pyramid).empty());
    EXPECT_TRUE(fixture.pyramid.hasEqualValues(*values));
    fixture.generator->computeVisibility(fixture.pyramid);
    EXPECT_TRUE(fixture.pyramid.hasEqualValues(*values));
    // No seed is set, so the second run may pick other cells than the first. Only their number is
    // certain: four for four levels.
    EXPECT_EQ(shownCells(fixture.pyramid).size(), 4u);
}

TEST(NumberPyramidVisibilityTests, TriplesSolveAndOpenByWhatIsKnown)
{
    const Fixture fixture(4, PyramidScheme::BaseRow);
    // Cells are numbered row by row, and row 2 starts at index 3, so index 4 is (2, 1). The two
    // cells below it, (3, 1) and (3, 2), complete the triple.
    const NumberPyramidDrillforge::CTriple triple(4, fixture.pyramid);
    EXPECT_EQ(triple.top(), (RowCol{2, 1}));
    EXPECT_EQ(triple.left(), (RowCol{3, 1}));
    EXPECT_EQ(triple.right(), (RowCol{3, 2}));
    EXPECT_EQ(triple.GetPyramidLevel(), 2);

    struct Row
    {
        KnownList known;
        RowCol solvable;
        std::list<RowCol> openers;
    };
    // Exactly two known cells make the third solvable, and exactly one makes the other two
    // openers. None or all three give neither. Known cells outside the triple, such as (0, 0), do
    // not count.
    const std::vector<Row> rows = {
        {{}, RowCol::Null, {}},
        {{{2, 1}}, RowCol::Null, {{3, 1}, {3, 2}}},
        {{{3, 2}, {0, 0}}, RowCol::Null, {{2, 1}, {3, 1}}},
        {{{3, 1}, {3, 2}}, {2, 1}, {}},
        {{{2, 1}, {3, 2}}, {3, 1}, {}},
        {{{2, 1}, {3, 1}, {3, 2}}, RowCol::Null, {}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(triple.GetSolvableField(row.known), row.solvable);
        EXPECT_EQ(triple.GetOpenerFields(row.known), row.openers);
    }
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        const SeededEngine engine(seed);
        const auto two = triple.GetTwoRandomFields();
        ASSERT_EQ(two.size(), 2u);
        const std::vector<RowCol> order = {triple.top(), triple.left(), triple.right()};
        const auto first = std::find(order.begin(), order.end(), two.front());
        const auto second = std::find(order.begin(), order.end(), two.back());
        // The two fields must come in the order top, left, right. The strict comparison also rules
        // out the same field twice.
        EXPECT_LT(first, second);
    }
}

TEST(NumberPyramidVisibilityTests, TheNextOpenerPrefersFewShownNeighboursAndTheFirstOfEquals)
{
    Fixture fixture(4, PyramidScheme::BaseRow);
    // Generation has already shown the base row. Clearing it makes the neighbour counts below
    // start from zero.
    fixture.generator->resetVisibility(fixture.pyramid);

    // Known: one cell of the triple at (1, 0); its two others open, (1, 0) first.
    KnownList known = {{2, 0}};
    EXPECT_EQ(fixture.generator->GetNextOpenerField(known, fixture.pyramid, 1), (RowCol{1, 0}));
    EXPECT_EQ(known, (KnownList{{2, 0}}));

    // A shown neighbour of (1, 0) lets the next candidate win.
    fixture.generator->markAsFixedField({0, 0}, fixture.pyramid);
    EXPECT_EQ(fixture.generator->GetNumVisibleNeighbours({1, 0}, fixture.pyramid), 1);
    EXPECT_EQ(fixture.generator->GetNumVisibleNeighbours({3, 3}, fixture.pyramid), 0);
    // Which candidate wins is left open. It only has to differ from (1, 0) and have no shown
    // neighbour.
    const RowCol next = fixture.generator->GetNextOpenerField(known, fixture.pyramid, 1);
    EXPECT_NE(next, (RowCol{1, 0}));
    EXPECT_EQ(fixture.generator->GetNumVisibleNeighbours(next, fixture.pyramid), 0);

    // Two known cells of a triple make the third known, and so on upwards.
    KnownList pair = {{3, 0}, {3, 1}};
    // Called for its effect on the list: the solved cell (2, 0) is appended. It stops there,
    // because (1, 0) would also need (2, 1).
    fixture.generator->GetNextOpenerField(pair, fixture.pyramid, 1);
    EXPECT_EQ(pair, (KnownList{{3, 0}, {3, 1}, {2, 0}}));

    // Everything known: nothing to open, the list stays.
    KnownList all;
    for (std::size_t i = 0; i < fixture.pyramid.getElementCount(); ++i)
        all.push_back(NumberPyramidDrillforge::IndexToRowCol(i, fixture.pyramid));
    const KnownList before = all;
    // The pair (-1, -1) lies outside every pyramid and stands for no cell to open.
    EXPECT_EQ(fixture.generator->GetNextOpenerField(all, fixture.pyramid, 1), (RowCol{-1, -1}));
    EXPECT_EQ(all, before);
}

TEST(NumberPyramidVisibilityTests, ThirtyLevelsAreShownQuickly)
{
    const ThreadCpuTimer cpu;
    for (const auto scheme : {PyramidScheme::ScatteredMinimal, PyramidScheme::ScatteredWithTopAndExtra}) {
        const SeededEngine engine(12);
        const Fixture fixture(30, scheme);
        // Thirty levels have 30 * 31 / 2 = 465 cells. The minimal scheme shows one per level, the
        // other adds the top and one extra, 32 in all.
        EXPECT_EQ(shownCells(fixture.pyramid).size(), scheme == PyramidScheme::ScatteredMinimal ? 30u : 32u);
        EXPECT_TRUE(solvableBySumRule(fixture.pyramid));
    }
    EXPECT_LT(cpu.milliseconds(), 2000.0);
}

} // namespace visibility
} // namespace JXV::exercise::test
