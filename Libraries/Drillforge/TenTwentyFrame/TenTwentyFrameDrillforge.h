// TenTwentyFrameDrillforge, the ten-and-twenty frames' generator.
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/TenTwentyFrame/ITenTwentyFrameExercise.h>
#include <Drillforge/TenTwentyFrame/TenTwentyFrameExercise.h>
#include <Drillforge/TenTwentyFrame/TenTwentyFrameExerciseConfig.h>
#include <Drillforge/TypedDrillforge.h>

#include <memory>
#include <string>

namespace JXV::generator {

// Fills ten-and-twenty frames: draws one addition or subtraction through the chain generator,
// paints and crosses out the points so that they show it, and marks what the pupil has to find.
// Holds no state. A task never needs more points than the frame has: the largest number drawn is
// the smaller of the number space and the number of points.
class JXV_DRILLFORGE_EXPORT TenTwentyFrameDrillforge
    : public TypedDrillforge<exercise::TenTwentyFrameExerciseConfig, exercise::TenTwentyFrameExercise,
                             exercise::ITenTwentyFrameExercise>
{
public:
    using Config = exercise::TenTwentyFrameExerciseConfig;
    using IKindExercise = exercise::ITenTwentyFrameExercise;

    // The share of the range the first number is drawn from.
    static constexpr float kFirstValueShare = 0.8f;
    // The smallest largest number of a task: the chain generator needs a range of three.
    static constexpr int kSmallestLargestNumber = 3;

    // An exercise for the new configuration: the same task when only the colours or the scheme
    // changed, a new one when the operation, the number space, the overrun rule or the number of
    // points did; empty when the current exercise cannot be read. A kept task whose frame breaks
    // the rules (colours that hide it) is drawn anew.
    std::shared_ptr<IKindExercise> generateAdjustedExercise(const Config& config,
                                                            const IKindExercise& exercise) const override;
    // True exactly when a frame can be made: Addition or Subtraction, at least
    // kSmallestLargestNumber as the smaller of the number space and the points, no more points than
    // the exercise lays out, and colours that show the task (not blank; an addition's two differ).
    bool validateConfiguration(const Config& config) const override;
    // Replaces an unsupported operation of the exercise's own configuration by Addition; false when
    // no task was drawn or the frame fails its own checks.
    bool execute(const std::shared_ptr<IKindExercise>& exercise) const override;
    // The cells are the four task cells and one per configured point.
    bool validateValues(const IKindExercise& exercise) const override;
    // The operation is supported, the points show the task in two colours or with crosses (a used
    // point is never blank) and the scheme's visibilities hold.
    bool validateVisibility(const IKindExercise& exercise) const override;

    // True when it replaced an unsupported operation by Addition.
    bool ensureValidArithmeticOperation(Config& config) const;
    // Lays the exercise out anew and draws its task; false when no task was found.
    bool ComputeValues(IKindExercise& exercise) const;
    // Colours the points of the first number and of an addition's operand, crosses out a
    // subtraction's operand.
    void ApplyResultToPointData(IKindExercise& exercise) const;
    // The visibilities of the task and of every point, by the configuration's scheme.
    void ComputeVisibility(IKindExercise& exercise) const;
    // The larger of the task's first number and result.
    int GetNumUsedPoints(const IKindExercise& exercise) const;
    std::string firstColorName(const IKindExercise& exercise) const;
    std::string secondColorName(const IKindExercise& exercise) const;

private:
    // Addition or Subtraction: what generation does not replace by Addition.
    static bool supportsOperation(const Config& config);
    static std::string firstColorOf(const Config& config);
    static std::string secondColorOf(const Config& config);
};

} // namespace JXV::generator
