// TenTwentyFrameExercise, the frame's cells with its configuration under "config".
#pragma once

#include <Drillforge/AbstractExercise.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/TenTwentyFrame/ITenTwentyFrameExercise.h>

#include <Exercise/OperandSign.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace JXV::exercise {

// The frame's cells in the flat list of the exercise base (see ITenTwentyFrameExercise), with the
// configuration under "config". Writes no "$(type)".
class JXV_DRILLFORGE_EXPORT TenTwentyFrameExercise
    : public AbstractExercise<ITenTwentyFrameExercise, TenTwentyFrameExerciseConfig, ConfigKey::Config>
{
public:
    // The most points a frame is laid out with: far above the twenty of a real frame, low enough
    // that a stored count never drives a large allocation.
    static constexpr std::int64_t kMaxPoints = 1000;
    static constexpr std::size_t kTaskCells = 4;

    // For the serialization factory: no configuration and no cells until they are read.
    TenTwentyFrameExercise();
    // Keeps the configuration itself; no cells until initialize or setExerciseResult.
    explicit TenTwentyFrameExercise(std::shared_ptr<TenTwentyFrameExerciseConfig> config);
    ~TenTwentyFrameExercise() override;

    using AbstractExercise::actualConfig;

    std::shared_ptr<ITenTwentyFrameExercise> clone() const override;
    DataStructures::SingleExerciseResult exerciseResult() const override;
    void setExerciseResult(DataStructures::SingleExerciseResult result) override;
    const PointDataElement* pointDataElement(std::size_t index) const override;
    PointDataElement* pointDataElement(std::size_t index) override;
    void setPointDataVisibility(ItemVisibility visibility) override;

    bool operator==(const ITenTwentyFrameExercise& other) const override;
    bool operator!=(const ITenTwentyFrameExercise& other) const override { return !(*this == other); }
    using AbstractExercise::operator==;
    using AbstractExercise::operator!=;

    // Throws BaseException naming "numberOfPoints" above kMaxPoints; 0 or less gives the task cells only.
    void initialize() override;

private:
    const TenTwentyFrameExerciseConfig& checkedConfig() const;
    // The cell at index as the layout's kind; another kind throws BaseException naming the index.
    template <class Cell>
    Cell& typedCell(std::size_t index) const;
    PointDataElement& pointCell(std::size_t index) const;
};

} // namespace JXV::exercise
