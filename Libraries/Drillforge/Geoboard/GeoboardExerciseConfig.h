// GeoboardExerciseConfig, the teacher's geoboard task: board size, task type, options and bands.
#pragma once

#include <Drillforge/AbstractExerciseConfig.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/Geoboard/GeoboardEnumerations.h>
#include <Drillforge/Geoboard/IGeoboardRubberBand.h>

#include <Serialization/SerializationProperty.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace JXV::exercise {

// The teacher's geoboard task: board size, task type, the options the type reads and the bands the
// task starts from. A plain value holder: setters store what they get, and the generator checks and
// repairs. Copies clone the bands (an empty entry stays empty).
class JXV_DRILLFORGE_EXPORT GeoboardExerciseConfig : public AbstractExerciseConfig
{
public:
    using RubberBands = std::vector<std::shared_ptr<IGeoboardRubberBand>>;

    GeoboardExerciseConfig();
    // A memberwise copy would share the band objects, so both copy operations have to be written
    // by hand. A field added to this class must therefore be taken over in both, or a copied
    // configuration keeps the initializer given below.
    GeoboardExerciseConfig(const GeoboardExerciseConfig& other);
    GeoboardExerciseConfig& operator=(const GeoboardExerciseConfig& other);
    ~GeoboardExerciseConfig() override;

    std::uint64_t boardWidth() const { return m_boardWidth; }
    void setBoardWidth(std::uint64_t width) { m_boardWidth = width; }
    std::uint64_t boardHeight() const { return m_boardHeight; }
    void setBoardHeight(std::uint64_t height) { m_boardHeight = height; }
    geoboard::ExerciseType exerciseType() const { return m_exerciseType; }
    void setExerciseType(geoboard::ExerciseType type) { m_exerciseType = type; }
    std::uint64_t numRotationImages() const { return m_numRotationImages; }
    // Even 0 is stored here; GeoboardDrillforge::ensureValidConfiguration repairs the count before
    // it looks at the mirror axis and the task type.
    void setNumRotationImages(std::uint64_t count) { m_numRotationImages = count; }
    geoboard::VisibilityScheme areaPerimVisibility() const { return m_areaPerimVisibility; }
    void setAreaPerimVisibility(geoboard::VisibilityScheme scheme) { m_areaPerimVisibility = scheme; }
    geoboard::VisibilityScheme coordinatesVisibility() const { return m_coordinatesVisibility; }
    void setCoordinatesVisibility(geoboard::VisibilityScheme scheme) { m_coordinatesVisibility = scheme; }
    geoboard::MirrorAxis mirrorAxis() const { return m_mirrorAxis; }
    // A diagonal is accepted on a board that is not square, and so is EndOfEnumeration; the axis
    // is judged only when the generator repairs the configuration.
    void setMirrorAxis(geoboard::MirrorAxis axis) { m_mirrorAxis = axis; }
    geoboard::RotationDirection rotationDir() const { return m_rotationDir; }
    void setRotationDir(geoboard::RotationDirection direction) { m_rotationDir = direction; }
    geoboard::RightAngleTypes anglesToShow() const { return m_anglesToShow; }
    void setAnglesToShow(geoboard::RightAngleTypes types) { m_anglesToShow = types; }
    // The same band objects, not copies.
    RubberBands rubberBands() const { return m_rubberBands; }
    // Stores the pointers, so the caller and the configuration share the bands afterwards: moving
    // a knot through either side changes both. Clone the bands first to keep them apart.
    void setRubberBands(const RubberBands& bands) { m_rubberBands = bands; }

    // Compares the current sizes on each call. Since width and height are set separately, going
    // from 5 by 5 to 6 by 6 passes through 6 by 5, where this is false.
    bool isSquareBoard() const { return m_boardWidth == m_boardHeight; }

private:
    // Ties a property directly to a member, so reading and writing it bypasses the getters and
    // setters above.
    template <class T>
    using Field = serialization::SerializationProperty<T, serialization::FieldAccess<T>>;

    // Members are initialized in declaration order, so each value stands before the property that
    // is handed it; keep the pairs in this order.
    std::uint64_t m_boardWidth = 5;
    Field<std::uint64_t> m_propYboardWidth{this, "boardWidth", serialization::FieldAccess<std::uint64_t>(m_boardWidth)};
    std::uint64_t m_boardHeight = 5;
    Field<std::uint64_t> m_propYboardHeight{this, "boardHeight",
                                            serialization::FieldAccess<std::uint64_t>(m_boardHeight)};
    geoboard::ExerciseType m_exerciseType = geoboard::ExerciseType::CompleteMirrorImage;
    Field<geoboard::ExerciseType> m_propYexerciseType{
        this, "exerciseType", serialization::FieldAccess<geoboard::ExerciseType>(m_exerciseType)};
    std::uint64_t m_numRotationImages = 1;
    Field<std::uint64_t> m_propYnumRotationImages{this, "numRotationImages",
                                                  serialization::FieldAccess<std::uint64_t>(m_numRotationImages)};
    geoboard::VisibilityScheme m_areaPerimVisibility = geoboard::VisibilityScheme::GeoboardVisible;
    Field<geoboard::VisibilityScheme> m_propYareaPerimVisibility{
        this, "areaPerimVisibility", serialization::FieldAccess<geoboard::VisibilityScheme>(m_areaPerimVisibility)};
    // Starts with the value given, unlike the area and perimeter setting. An unknown stored name
    // reads as the first row of the enum's table, GeoboardVisible, and not as this default.
    geoboard::VisibilityScheme m_coordinatesVisibility = geoboard::VisibilityScheme::ComputedValueVisible;
    Field<geoboard::VisibilityScheme> m_propYcoordinatesVisibility{
        this, "coordinatesVisibility", serialization::FieldAccess<geoboard::VisibilityScheme>(m_coordinatesVisibility)};
    // Movement is up and down, about the board's horizontal middle line. An unknown stored name
    // gives Horizontal instead.
    geoboard::MirrorAxis m_mirrorAxis = geoboard::MirrorAxis::Vertical;
    Field<geoboard::MirrorAxis> m_propYmirrorAxis{this, "mirrorAxis",
                                                  serialization::FieldAccess<geoboard::MirrorAxis>(m_mirrorAxis)};
    geoboard::RotationDirection m_rotationDir = geoboard::RotationDirection::Clockwise;
    Field<geoboard::RotationDirection> m_propYrotationDir{
        this, "rotationDir", serialization::FieldAccess<geoboard::RotationDirection>(m_rotationDir)};
    // Narrower than the table's fallback: an unknown stored name reads as AllRightAngles.
    geoboard::RightAngleTypes m_anglesToShow = geoboard::RightAngleTypes::InnerRightAnglesOnly;
    Field<geoboard::RightAngleTypes> m_propYanglesToShow{
        this, "anglesToShow", serialization::FieldAccess<geoboard::RightAngleTypes>(m_anglesToShow)};
    RubberBands m_rubberBands;
    // Reading hands out the shared band pointers and writing goes through setRubberBands,
    // replacing the whole list. Both lambdas capture this, so the property serves only the object
    // it was built in.
    serialization::SerializationProperty<RubberBands> m_propYrubberBands{
        this,
        "rubberBands",
        [this] { return m_rubberBands; },
        [this](const RubberBands& bands) { setRubberBands(bands); },
        0,
        serialization::EmptyList::AsArray};
};

} // namespace JXV::exercise
