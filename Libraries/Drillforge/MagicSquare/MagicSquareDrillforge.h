// MagicSquareDrillforge, the magic squares' generator (edge length 3 or 5).
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/MagicSquare/MagicSquareExercise.h>
#include <Drillforge/RowCol.h>
#include <Drillforge/TypedDrillforge.h>

#include <memory>
#include <vector>

namespace JXV::generator {

// Magic squares of edge length 3 or 5: an arithmetic sequence placed by the Siamese method, turned
// and mirrored at random, then as many cells hidden as the square stays solvable line by line.
class JXV_DRILLFORGE_EXPORT MagicSquareDrillforge
    : public TypedDrillforge<exercise::MagicSquareExerciseConfig, exercise::MagicSquareExercise,
                             exercise::IMagicSquareExercise>
{
public:
    using Config = exercise::MagicSquareExerciseConfig;
    using Exercise = exercise::IMagicSquareExercise;

    std::shared_ptr<Exercise> generateAdjustedExercise(const Config& config, const Exercise& exercise) const override;
    // The edge length does not exceed the number space's largest.
    bool validateConfiguration(const Config& config) const override;
    // False when the value step refuses the square (before any cell is made) or no cell could be
    // hidden.
    bool execute(const std::shared_ptr<Exercise>& exercise) const override;
    bool validateValues(const Exercise& exercise) const override;
    // Whether a pupil can complete the square by filling lines with one hidden cell, starting from a
    // complete line. The exercise is left as it is.
    bool validateVisibility(const Exercise& exercise) const override;

    bool ComputeValues(Exercise& exercise) const;
    bool ComputeVisibility(Exercise& exercise) const;
    bool EnsureValidEdgeLength(Config& config) const;
    bool validateEdgeLength(const Config& config) const;
    std::vector<int> GetValidEdgeLengths(const Config& config) const;
    int GetMinEdgeLength() const;
    int GetMaxEdgeLength(const Config& config) const;
    int GetNumValues(const Exercise& exercise) const;
    int ColRow2Index(int column, int row, const Exercise& exercise) const;
    int ColRow2Index(const RowCol& cell, const Exercise& exercise) const;
    // Each listing empties its output first and returns the number of cells found.
    int GetAllVisibleCells(std::vector<RowCol>& cells, const Exercise& exercise) const;
    int GetInvisibleCellsInRow(int row, const Exercise& exercise, std::vector<RowCol>& cells) const;
    int GetInvisibleCellsInColumn(int column, const Exercise& exercise, std::vector<RowCol>& cells) const;
    // Diagonal 0 is the main diagonal (i, i), any other the anti-diagonal (i, n - 1 - i).
    int GetInvisibleCellsInDiagonal(int diagonal, const Exercise& exercise, std::vector<RowCol>& cells) const;
};

// The value step for one exercise: the Siamese square of an arithmetic sequence within the number
// space, turned and mirrored at random.
class JXV_DRILLFORGE_EXPORT MagicSquareSimpleCreator
{
public:
    explicit MagicSquareSimpleCreator(exercise::IMagicSquareExercise& exercise);
    virtual ~MagicSquareSimpleCreator();

    // False, touching no cell, when the configuration cannot hold a square; else whether the filled
    // square is valid.
    bool Execute();
    // An odd edge length of at least 3 and a number space that holds its smallest magic sum.
    bool ValidateConfiguration() const;
    // Whether an edge length and a number space hold a square, as ValidateConfiguration asks.
    static bool holdsSquare(int edgeLength, int numberSpace);
    void ComputeDynamicProperties();
    void FillValues();
    // A clockwise quarter turn.
    void RotateMagicSquare();
    // true reverses the order of the columns, false that of the rows.
    void MirrorMagicSquare(bool columns);
    bool ValidateResult() const;
    int GetStepSizeForMedian(int median) const;
    int GetStartValueForMedianAndStepSize(int median, int stepSize) const;
    int EnsureValidCoordinate(int coordinate) const;
    RowCol GetRotatedCellCoords(RowCol cell) const;

    int startValue() const { return m_startValue; }
    int stepSize() const { return m_stepSize; }

private:
    // Moves every number from (row, column) to where moved puts it.
    template <class Move>
    void rearrange(Move&& moved);
    exercise::Element<int>& cellAt(int row, int column) const;

    int m_edgeLength;
    int m_numberSpace;
    bool m_multiplesOfTen;
    int m_startValue = 0;
    int m_stepSize = 0;
    exercise::IMagicSquareExercise& m_exercise;
};

} // namespace JXV::generator
