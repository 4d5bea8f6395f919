// GeoboardExercise, the geoboard exercise: its bands as cells and its configuration.
#pragma once

#include <Drillforge/AbstractExercise.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/Geoboard/GeoboardExerciseConfig.h>
#include <Drillforge/Geoboard/IGeoboardExercise.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace JXV::exercise {

// The geoboard exercise: its bands as cells ("elements") and its configuration ("conf"). Empty
// entries (and cells that are no band) are skipped by every question about shapes.
class JXV_DRILLFORGE_EXPORT GeoboardExercise
    : public AbstractExercise<IGeoboardExercise, GeoboardExerciseConfig, ConfigKey::Conf>
{
    using Base = AbstractExercise<IGeoboardExercise, GeoboardExerciseConfig, ConfigKey::Conf>;

public:
    using ConstBands = std::vector<std::shared_ptr<const IGeoboardRubberBand>>;

    GeoboardExercise();
    explicit GeoboardExercise(std::shared_ptr<GeoboardExerciseConfig> config);
    ~GeoboardExercise() override;

    std::shared_ptr<IGeoboardExercise> clone() const override;
    using Base::actualConfig;
    std::shared_ptr<const IGeoboardRubberBand> actualElement(std::size_t index) const override;
    std::shared_ptr<IGeoboardRubberBand> actualElement(std::size_t index) override;
    std::uint64_t rubberBandCount() const override;
    ConstBands rubberBands() const override;
    RubberBands rubberBands() override;
    void setRubberBands(const RubberBands& bands) override;
    AxisVisibilities axisVisibilities() const override;
    std::optional<geoboard::RightAngleTypes> rightAnglesAsResult() const override;
    ItemVisibility parallelsVisibility() const override;
    // The cells' visibilities, then the three answers.
    bool hasEqualVisibility(const IExercise& other) const override;
    bool operator==(const serialization::ISerializationObject& other) const override;
    bool operator!=(const serialization::ISerializationObject& other) const override;

    // Shapes of band lists; empty entries are left out.
    // The same closed polygon: equal knot counts (at least one), one list a cyclic shift of the other
    // read forwards or backwards.
    static bool haveSameShape(const IGeoboardRubberBand& a, const IGeoboardRubberBand& b);
    // Equal as collections of shapes, in any order.
    static bool haveSameShapes(const ConstBands& a, const ConstBands& b);
    // Clones of the bands mirrored about axis.
    static ConstBands mirroredBands(const ConstBands& bands, geoboard::MirrorAxis axis, std::uint64_t width,
                                    std::uint64_t height);
    // The axes about which the bands map onto themselves: "Horizontal" and "Vertical", and on a
    // square board the diagonals, in that order.
    static std::vector<geoboard::MirrorAxis> symmetryAxes(const ConstBands& bands, std::uint64_t width,
                                                          std::uint64_t height);
    // The set bands of a list.
    static ConstBands setBands(const ConstBands& bands);

private:
    // The configuration; throws BaseException when there is none.
    const GeoboardExerciseConfig& requireConfig() const;
};

} // namespace JXV::exercise
