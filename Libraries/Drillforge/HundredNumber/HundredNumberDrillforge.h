// HundredNumberDrillforge, the hundred-number boards' generator.
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/DrillforgeTraits.h>
#include <Drillforge/HundredNumber/HundredNumberExercise.h>
#include <Drillforge/RowCol.h>
#include <Drillforge/TypedDrillforge.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace JXV::generator {

// Hundred-number boards: positions laid out by a cell scheme or a picture, numbered start + 10 per row
// + 1 per column, all hidden but a few shown numbers chosen by the value scheme. The rotation counter
// in the configuration moves the chosen row, column or diagonal on at every generation.
class JXV_DRILLFORGE_EXPORT HundredNumberDrillforge
    : public TypedDrillforge<exercise::HundredNumberExerciseConfig, exercise::HundredNumberExercise,
                             exercise::IHundredNumberExercise>
{
public:
    using Config = exercise::HundredNumberExerciseConfig;
    using Exercise = exercise::IHundredNumberExercise;
    // First column, first row, last column, last row.
    using Diagonal = std::array<int, 4>;
    // One byte per position, row-major; 164 or less marks a position that carries a cell.
    using Pattern = std::vector<std::uint8_t>;

    // Boards are 2 to 10 positions wide and high.
    static constexpr int kMinSide = 2;
    static constexpr int kMaxSide = 10;

    std::shared_ptr<Exercise> generateAdjustedExercise(const Config& config, const Exercise& exercise) const override;
    bool validateConfiguration(const Config& config) const override;
    // False for sizes outside 2 to 10 (before any layout) and for a board that breaks its own rules,
    // a board showing no number among them.
    bool execute(const std::shared_ptr<Exercise>& exercise) const override;
    bool validateValues(const Exercise& exercise) const override;
    bool validateVisibility(const Exercise& exercise) const override;

    // Lowers the shown and cell counts to what the board allows; true when something changed.
    bool ensureValidConfiguration(Config& config) const;
    bool computeValues(Exercise& exercise) const;
    void computeCellVisibility(Exercise& exercise) const;
    void computeValueVisibility(Exercise& exercise) const;
    void computeFullVisibility(Exercise& exercise) const;
    std::vector<Diagonal> availableDiagonals(const Config& config) const;
    int rowColToIndex(RowCol cell, const Exercise& exercise) const;
    RowCol indexToRowCol(int index, const Exercise& exercise) const;

    // The most numbers the value scheme can show on the board the configuration's mapper lays out.
    static int maxNumVisibleValues(const Config& config);
    // The scheme's picture (the all-marking fallback for an unknown number) scaled to width x height.
    static Pattern cellVisibilityPattern(int scheme, int width, int height);
    // Whether the cell scheme lays out a board that can show a number and leave one to find.
    bool layoutLeavesABoard(const Config& config) const;
    // The positions the shown numbers are chosen from, as the value scheme and the counter pick them
    // (the counter is raised for every attempt); numberAt gives the number at a position.
    std::vector<std::size_t> valueCandidates(const Config& config, const std::vector<std::size_t>& mapped, int& counter,
                                             const std::function<int(std::size_t)>& numberAt) const;
};

} // namespace JXV::generator

namespace JXV::drillforge {

// One shared board generator per process, built with its default constructor.
template <>
struct DrillforgeTraits<generator::HundredNumberDrillforge> : DefaultDrillforgeTraits<generator::HundredNumberDrillforge>
{
};

} // namespace JXV::drillforge
