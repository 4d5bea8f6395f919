// IGeoboardExercise, a geoboard task: its bands and the answers that follow from its type.
#pragma once

#include <Drillforge/Geoboard/GeoboardEnumerations.h>
#include <Drillforge/Geoboard/IGeoboardRubberBand.h>
#include <Drillforge/IExercise.h>

#include <Exercise/ItemVisibility.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace JXV::exercise {

class GeoboardExerciseConfig;

// A geoboard task: its bands (given ones and ones the pupil draws, each band's role telling which)
// and the answers that follow from its type. Every answer is computed from the configuration and the
// bands on each call.
class IGeoboardExercise : public virtual IExercise
{
public:
    using RubberBands = std::vector<std::shared_ptr<IGeoboardRubberBand>>;
    using AxisVisibilities = std::vector<std::pair<geoboard::MirrorAxis, ItemVisibility>>;

    ~IGeoboardExercise() override = default;

    // A copy with a copied configuration and cloned bands; throws BaseException without a
    // configuration.
    virtual std::shared_ptr<IGeoboardExercise> clone() const = 0;
    virtual std::shared_ptr<const GeoboardExerciseConfig> actualConfig() const = 0;
    virtual std::shared_ptr<GeoboardExerciseConfig> actualConfig() = 0;
    // The cell at index as a band; empty when it is no band (an index past the end throws).
    virtual std::shared_ptr<const IGeoboardRubberBand> actualElement(std::size_t index) const = 0;
    virtual std::shared_ptr<IGeoboardRubberBand> actualElement(std::size_t index) = 0;
    virtual std::uint64_t rubberBandCount() const = 0;
    // One entry per cell, empty where the cell is no band; the exercise's own bands.
    virtual std::vector<std::shared_ptr<const IGeoboardRubberBand>> rubberBands() const = 0;
    virtual RubberBands rubberBands() = 0;
    virtual void setRubberBands(const RubberBands& bands) = 0;
    // The mirror axes of the task: the given axis of a mirror task, or the symmetry axes to be found.
    // These three answers throw BaseException without a configuration.
    virtual AxisVisibilities axisVisibilities() const = 0;
    virtual std::optional<geoboard::RightAngleTypes> rightAnglesAsResult() const = 0;
    virtual ItemVisibility parallelsVisibility() const = 0;
    virtual bool operator==(const serialization::ISerializationObject& other) const = 0;
    virtual bool operator!=(const serialization::ISerializationObject& other) const = 0;
};

} // namespace JXV::exercise
