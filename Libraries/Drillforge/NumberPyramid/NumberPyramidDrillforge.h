// NumberPyramidDrillforge, the number pyramids' generator.
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/DrillforgeTraits.h>
#include <Drillforge/NumberPyramid/INumberPyramidDrillforge.h>
#include <Drillforge/RowCol.h>
#include <Drillforge/TypedDrillforgeX.h>

#include <cstddef>
#include <functional>
#include <list>

namespace JXV::generator {

// Fills number pyramids: a top within the number space spread over the base row by the base cells'
// binomial weights, so that every cell is the sum of the two below it; base rows with too many zeros
// or repeated numbers are drawn again (at most ten times); everything is scaled to the allowed-values
// step. Its visibility half shows cells by the scheme so that every hidden cell follows from the
// shown ones by the sum rule. Stateless: one instance serves every pyramid.
//
// Cells are addressed by row (0 the top) and column (0 ... row), kept row by row from the top. A
// configuration outside 2 to 30 levels, or one whose top in allowed steps would be below 1, leaves
// the cells as they are; so does visibility for cells that do not all hold a number (a text cell, or
// cells whose values were refused). The fixed pattern on more than 4 levels would show no cell: such a
// pyramid's cells are left without a number.
class JXV_DRILLFORGE_EXPORT NumberPyramidDrillforge : public INumberPyramidDrillforge,
                                                      public TypedDrillforgeX<exercise::INumberPyramidExercise>
{
public:
    using Exercise = exercise::INumberPyramidExercise;
    // Cells that are shown or follow from shown cells, in the order they became known.
    using KnownList = std::list<RowCol>;

    // A cell above the base with the two cells below it: top = left + right, so any two give the third.
    // Triple j has its top at cell index j.
    class JXV_DRILLFORGE_EXPORT CTriple
    {
    public:
        CTriple(int index, const Exercise& exercise);

        // The three cells from the index.
        void CalculateFieldIndices();
        int GetPyramidLevel() const { return m_top.row; }
        // Two of the three cells at random, in the order top, left, right.
        std::list<RowCol> GetTwoRandomFields() const;
        // The third cell when exactly two are known, else RowCol::Null.
        RowCol GetSolvableField(const KnownList& known) const;
        // The two other cells when exactly one is known (top, left, right order), else none.
        std::list<RowCol> GetOpenerFields(const KnownList& known) const;

        RowCol top() const { return m_top; }
        RowCol left() const { return m_left; }
        RowCol right() const { return m_right; }

    private:
        friend class NumberPyramidDrillforge;
        using IsKnown = std::function<bool(RowCol)>;

        RowCol solvableField(const IsKnown& isKnown) const;
        std::list<RowCol> openerFields(const IsKnown& isKnown) const;

        int m_index;
        RowCol m_top;
        RowCol m_left;
        RowCol m_right;
        const Exercise& m_exercise;
    };

    ~NumberPyramidDrillforge() override;

    void updateValues(Exercise& exercise) const override;
    void updateVisibility(Exercise& exercise) const override;

    void computeValues(Exercise& exercise) const;
    void computeVisibility(Exercise& exercise) const;

    // Cell addressing; each reads the level count from the configuration. A position outside the
    // pyramid maps to the top, an index outside it to (0, 0).
    static std::size_t RowColToIndex(RowCol cell, const Exercise& exercise);
    static RowCol IndexToRowCol(std::size_t index, const Exercise& exercise);
    static bool IsValidRowCol(RowCol cell, const Exercise& exercise);

    void SetRowColValue(int row, int col, int value, Exercise& exercise) const;
    int GetRowColValue(int row, int col, const Exercise& exercise) const;
    // Every row above the base from the sums of the row below.
    void CompleteValuesFromBase(Exercise& exercise) const;
    // At most one zero (n - 1 for number spaces up to 9) and, from number space 10, no number more
    // often than GetMaxIdenticalNumbers.
    bool ValidateBaseValues(const Exercise& exercise) const;
    int GetBaseLevel(const Exercise& exercise) const;
    int GetMaxIdenticalNumbers(const Exercise& exercise) const;

    // Every cell becomes a cell to find.
    void resetVisibility(Exercise& exercise) const;
    void markAsFixedField(RowCol cell, Exercise& exercise) const;
    int GetNumTriples(const Exercise& exercise) const;
    // Extends known by every cell that follows from it, then picks the next cell to show among the
    // cells that open a triple with its top in minRow or below: the one with the fewest shown
    // neighbours, the first of equals. (-1, -1) when there is none.
    RowCol GetNextOpenerField(KnownList& known, const Exercise& exercise, int minRow) const;
    int GetNumVisibleNeighbours(RowCol cell, const Exercise& exercise) const;
};

} // namespace JXV::generator

namespace JXV::drillforge {

// Handed out as its interface.
template <>
struct DrillforgeTraits<generator::NumberPyramidDrillforge>
    : DefaultDrillforgeTraits<generator::NumberPyramidDrillforge>
{
    using HandedOut = generator::INumberPyramidDrillforge;
};

} // namespace JXV::drillforge
