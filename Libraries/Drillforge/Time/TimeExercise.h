// TimeExercise, the clock's six cells with its configuration under "config".
#pragma once

#include <Drillforge/AbstractExercise.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/Time/ITimeExercise.h>

#include <cstddef>
#include <memory>

namespace JXV::exercise {

// The clock's six cells in the flat list of the exercise base (see ITimeExercise), with the
// configuration under "config". Writes no "$(type)".
class JXV_DRILLFORGE_EXPORT TimeExercise : public AbstractExercise<ITimeExercise, TimeExerciseConfig, ConfigKey::Config>
{
public:
    static constexpr std::size_t kCellCount = 6;

    // For the serialization factory: six fresh cells, no configuration until one is read.
    TimeExercise();
    // Keeps the configuration itself and lays out six fresh cells.
    explicit TimeExercise(std::shared_ptr<TimeExerciseConfig> config);
    ~TimeExercise() override;

    using AbstractExercise::actualConfig;

    // Six given cells: both angles 0.0, every number 0.
    void initialize();

    std::shared_ptr<ITimeExercise> clone() const override;
    TimeValue time() const override;
    TimeValue firstTimeLabel() const override;
    TimeValue secondTimeLabel() const override;
    void setTime(TimeValue time) override;
    float minuteHandAngle() const override;
    float hourHandAngle() const override;

    bool isSolutionTime() const override;
    bool isSolutionFirstLabel() const override;
    bool isSolutionSecondLabel() const override;
    bool isSolutionWatchHands() const override;
    void markAsSolutionTime(bool solution) override;
    void markAsSolutionFirstLabel(bool solution) override;
    void markAsSolutionSecondLabel(bool solution) override;
    void markAsSolutionWatchHands(bool solution) override;

    // The index of the hour cell of each label, 2 or 4; its minute is the next cell.
    std::size_t getFirstLabelOffset() const;
    std::size_t getSecondLabelOffset() const;

    bool operator==(const ITimeExercise& other) const override;
    bool operator!=(const ITimeExercise& other) const override { return !(*this == other); }
    using AbstractExercise::operator==;
    using AbstractExercise::operator!=;

    // The hour of the other reading of the same clock face.
    static int otherHour(int hour);
    static float hourHandAngleOf(TimeValue time);
    static float minuteHandAngleOf(TimeValue time);

private:
    template <class Cell>
    Cell& typedCell(std::size_t index) const;
    TimeValue pairAt(std::size_t index) const;
    bool isPairSolution(std::size_t index) const;
    void markPair(std::size_t index, bool solution);
};

} // namespace JXV::exercise
