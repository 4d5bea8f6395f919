// ITenTwentyFrameExercise, a ten-and-twenty frame: one task in four cells and one cell per point.
#pragma once

#include <Drillforge/IExercise.h>
#include <Drillforge/TenTwentyFrame/TenTwentyFrameDataStructures.h>
#include <Drillforge/TenTwentyFrame/TenTwentyFrameExerciseConfig.h>

#include <Exercise/ItemVisibility.h>
#include <Exercise/SingleExerciseResult.h>

#include <cstddef>
#include <memory>

namespace JXV::exercise {

// A ten-and-twenty frame: one task a ± b = c in four cells (first value, operand sign, operand,
// result) and one point cell per point of the frame after them (point i is cell i + 4). A task part
// is given (visibility 0) or to be found (4); the operand's two cells are marked together.
//
// Cells of another kind where the layout expects a task or point cell, and an exercise without
// configuration, make the typed operations throw BaseException (naming the cell's index).
class ITenTwentyFrameExercise : public virtual IExercise
{
public:
    ~ITenTwentyFrameExercise() override = default;

    // A copy with its own configuration and copies of all cells.
    virtual std::shared_ptr<ITenTwentyFrameExercise> clone() const = 0;
    virtual std::shared_ptr<const TenTwentyFrameExerciseConfig> actualConfig() const = 0;
    virtual std::shared_ptr<TenTwentyFrameExerciseConfig> actualConfig() = 0;

    // The task of cells 0 to 3; fewer cells throw "TenTwentyFrameExercise not initialized".
    virtual DataStructures::SingleExerciseResult exerciseResult() const = 0;
    // Writes the task into cells 0 to 3 (laying the cells out first when there are fewer); the
    // remainder and the marks are ignored, the points are not touched.
    virtual void setExerciseResult(DataStructures::SingleExerciseResult result) = 0;
    // The cell of point index, null when that cell is of another kind; out of range throws
    // std::out_of_range. The pointer lives as long as the cell list.
    virtual const PointDataElement* pointDataElement(std::size_t index) const = 0;
    virtual PointDataElement* pointDataElement(std::size_t index) = 0;
    // Gives every point both visibilities.
    virtual void setPointDataVisibility(ItemVisibility visibility) = 0;

    virtual bool operator==(const ITenTwentyFrameExercise& other) const = 0;
    virtual bool operator!=(const ITenTwentyFrameExercise& other) const = 0;

    // Lays out the cells anew: the task 0 + 0 = 0, all given, and "numberOfPoints" blank points.
    virtual void initialize() = 0;
};

} // namespace JXV::exercise
