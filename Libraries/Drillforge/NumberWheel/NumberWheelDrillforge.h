// NumberWheelDrillforge, the number wheels' generator.
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/NumberWheel/INumberWheelExercise.h>
#include <Drillforge/NumberWheel/NumberWheelExercise.h>
#include <Drillforge/NumberWheel/NumberWheelExerciseConfig.h>
#include <Drillforge/TypedDrillforge.h>

#include <Exercise/ValueResultSet.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace JXV::generator {

// Fills a number wheel: one centre for every segment, each segment a chain of ring numbers that
// relates to the centre by the operation, segments that avoid repeating their neighbours, and
// hidden numbers that leave the wheel solvable. Stateless.
class JXV_DRILLFORGE_EXPORT NumberWheelDrillforge
    : public TypedDrillforge<exercise::NumberWheelExerciseConfig, exercise::NumberWheelExercise,
                             exercise::INumberWheelExercise>
{
public:
    using Config = exercise::NumberWheelExerciseConfig;
    using Exercise = exercise::INumberWheelExercise;
    using RingValues = std::vector<int>;

    // Chains drawn per segment before the best one is taken.
    static constexpr int kDrawsPerSegment = 25;
    // The most segments a wheel may have (a drawn count stays at 15 or below).
    static constexpr int kMaxSegments = 64;
    static constexpr int kMinRings = 2;

    // Adapts the old wheel to newConfig, redrawing only what the change touches; falls back to a
    // regenerated wheel when a redraw fails or the copy breaks the wheel's rules, gives a wheel
    // without cells for a refused configuration and an empty pointer when anything throws.
    std::shared_ptr<Exercise> generateAdjustedExercise(const Config& newConfig, const Exercise& old) const override;
    // kMinRings <= numRings <= the maximum, and a segment count of 1 ... kMaxSegments unless drawn.
    bool validateConfiguration(const Config& config) const override;
    // Shapes, fills and hides; true when the configuration is accepted, the values were drawn and
    // the wheel can be solved.
    bool execute(const std::shared_ptr<Exercise>& exercise) const override;
    // Every segment relates to the centre (hidden cells with their solutions).
    bool validateValues(const Exercise& exercise) const override;
    bool validateVisibility(const Exercise& exercise) const override;

    // Every number and operand is a multiple of it.
    static int step(const Config& config);
    // 3 when the number space holds at most 20 steps, else 4.
    static int maximumRingCount(const Config& config);
    // The upper end of a drawn segment count.
    static int largestRandomSegmentCount(const Config& config);
    // A segment's numbers from a chain that starts at the centre: the operands' absolute values in
    // order, then the chain's last value (ring 0 first).
    static RingValues ringValuesFromChain(const exercise::DataStructures::ValueResultSet& chain);
    // How much candidate repeats the segments accepted before segment index of count: a neighbour
    // (also the first one for the last segment) weighs 8, read backwards 4; any earlier one 2,
    // backwards 1. The first segment is never penalised.
    static int repetitionPenalty(const RingValues& candidate, int index, int count,
                                 const std::vector<RingValues>& accepted);

    // All segments or nothing; false when a segment finds no chain or the shape is out of range.
    bool computeValues(Exercise& exercise) const;
    // Hides by the scheme; returns whether the wheel can be solved.
    bool computeVisibility(Exercise& exercise) const;
    void resetVisibility(Exercise& exercise) const;
    void markCompleteRingAsResult(int ring, Exercise& exercise) const;
    void markRandomRingInAllSegmentsAsResult(Exercise& exercise) const;
    // The centre shown, every segment missing at most one number and exactly one segment complete.
    bool isVisibilityResolvable(const Exercise& exercise) const;
    // Lowers numRings to the maximum when above it (a negative count counts as above); true when changed.
    bool ensureValidNumRings(Config& config) const;
    bool ensureValidConfiguration(Config& config) const;
    std::size_t getSegmentNumberStartIdx(int segment, const Exercise& exercise) const;
    std::size_t getNumberIdx(int segment, int ring, const Exercise& exercise) const;
};

} // namespace JXV::generator
