// TenTwentyFrameExerciseConfig, the teacher's settings of a ten-and-twenty frame.
#pragma once

#include <Drillforge/AbstractExerciseConfig.h>
#include <Drillforge/DrillforgeExport.h>

#include <Exercise/ArithmeticOperation.h>

#include <Serialization/PropertyCopy.h>
#include <Serialization/SerializationProperty.h>

#include <cstdint>
#include <string>

namespace JXV::exercise {

// The teacher's settings of a ten-and-twenty frame: the frame's size, the number space, the
// operation, whether a task may cross a ten, what the pupil has to find and the point colours.
// The setters store what they are given; the generator decides what it can use.
// "decadidOverrunAllowed" is the stored key's spelling.
class JXV_DRILLFORGE_EXPORT TenTwentyFrameExerciseConfig
    : public serialization::PropertyCopy<TenTwentyFrameExerciseConfig, AbstractExerciseConfig>
{
public:
    // What is given and what is to be found. Stored as integers; any number round-trips, and every
    // number outside 1 to 3 hides everything.
    enum class VisibilityScheme : std::int32_t
    {
        FindEverything = 0,
        FindNumbers = 1,
        FindResultAndPoints = 2,
        FindOperandAndItsPoints = 3
    };

    // The two point colours: two fixed pairs, every other number the two custom names.
    enum class PointColorStyle : std::int32_t
    {
        BlueRed = 0,
        Grays = 1,
        Custom = 2
    };

    static constexpr const char* kBlueName = "#FF72A0C6";
    static constexpr const char* kRedName = "#FFE43C3C";
    static constexpr const char* kDarkGrayName = "#FF464646";
    static constexpr const char* kLightGrayName = "#FFAEADAC";

    TenTwentyFrameExerciseConfig();
    TenTwentyFrameExerciseConfig(const TenTwentyFrameExerciseConfig& other);
    TenTwentyFrameExerciseConfig& operator=(const TenTwentyFrameExerciseConfig& other);
    ~TenTwentyFrameExerciseConfig() override;

    int numberOfPoints() const { return m_numberOfPoints; }
    void setNumberOfPoints(int numberOfPoints) { m_numberOfPoints = numberOfPoints; }
    int numberSpace() const { return m_numberSpace; }
    void setNumberSpace(int numberSpace) { m_numberSpace = numberSpace; }
    ArithmeticOperation arithmeticOperation() const { return m_arithmeticOperation; }
    void setArithmeticOperation(ArithmeticOperation operation) { m_arithmeticOperation = operation; }
    bool decadidOverrunAllowed() const { return m_decadidOverrunAllowed; }
    void setDecadidOverrunAllowed(bool allowed) { m_decadidOverrunAllowed = allowed; }
    VisibilityScheme visibilityScheme() const { return m_visibilityScheme; }
    void setVisibilityScheme(VisibilityScheme scheme) { m_visibilityScheme = scheme; }
    PointColorStyle pointColorStyle() const { return m_pointColorStyle; }
    void setPointColorStyle(PointColorStyle style) { m_pointColorStyle = style; }
    const std::string& firstCustomColorName() const { return m_firstCustomColorName; }
    void setFirstCustomColorName(const std::string& name) { m_firstCustomColorName = name; }
    const std::string& secondCustomColorName() const { return m_secondCustomColorName; }
    void setSecondCustomColorName(const std::string& name) { m_secondCustomColorName = name; }

private:
    template <class T>
    using Property = serialization::SerializationProperty<T, serialization::FieldAccess<T>>;

    int m_numberOfPoints = 10;
    int m_numberSpace = 10;
    ArithmeticOperation m_arithmeticOperation = ArithmeticOperation::Addition;
    bool m_decadidOverrunAllowed = true;
    VisibilityScheme m_visibilityScheme = VisibilityScheme::FindNumbers;
    PointColorStyle m_pointColorStyle = PointColorStyle::Grays;
    std::string m_firstCustomColorName = kBlueName;
    std::string m_secondCustomColorName = kRedName;

    Property<int> m_numberOfPointsProperty{this, "numberOfPoints", serialization::FieldAccess<int>(m_numberOfPoints)};
    Property<int> m_numberSpaceProperty{this, "numberSpace", serialization::FieldAccess<int>(m_numberSpace)};
    Property<ArithmeticOperation> m_arithmeticOperationProperty{
        this, "arithmeticOperation", serialization::FieldAccess<ArithmeticOperation>(m_arithmeticOperation)};
    Property<bool> m_decadidOverrunAllowedProperty{this, "decadidOverrunAllowed",
                                                   serialization::FieldAccess<bool>(m_decadidOverrunAllowed)};
    Property<VisibilityScheme> m_visibilitySchemeProperty{
        this, "visibilityScheme", serialization::FieldAccess<VisibilityScheme>(m_visibilityScheme)};
    Property<PointColorStyle> m_pointColorStyleProperty{
        this, "pointColorStyle", serialization::FieldAccess<PointColorStyle>(m_pointColorStyle)};
    Property<std::string> m_firstCustomColorNameProperty{
        this, "firstCustomColorName", serialization::FieldAccess<std::string>(m_firstCustomColorName)};
    Property<std::string> m_secondCustomColorNameProperty{
        this, "secondCustomColorName", serialization::FieldAccess<std::string>(m_secondCustomColorName)};
};

} // namespace JXV::exercise
