// TimeExerciseConfig, the teacher's settings of a clock time.
#pragma once

#include <Drillforge/AbstractExerciseConfig.h>
#include <Drillforge/DrillforgeExport.h>

#include <Serialization/PropertyCopy.h>
#include <Serialization/SerializationProperty.h>

#include <cstdint>

namespace JXV::exercise {

// The teacher's settings of a clock time: one or two time labels beside the clock face, which parts
// the pupil has to find and which minutes may be drawn. The setters store what they are given; the
// generator corrects a scheme that needs two labels when only one is shown.
class JXV_DRILLFORGE_EXPORT TimeExerciseConfig
    : public serialization::PropertyCopy<TimeExerciseConfig, AbstractExerciseConfig>
{
public:
    // Which parts are to be found. Stored as integers; any number round-trips, and a number
    // outside the table marks nothing.
    enum class VisibilityScheme : std::int32_t
    {
        DrawHands = 0,
        ReadClock = 1,
        DrawHandsFromLabels = 2,
        CompleteOtherLabel = 3
    };

    // The minutes the generator may draw. Stored as integers; a number outside the table draws
    // minute 0 and accepts every minute.
    enum class TimeValueRestriction : std::int32_t
    {
        AnyMinute = 0,
        FullHours = 1,
        HalfHours = 2,
        QuarterHours = 3,
        FiveMinutes = 4
    };

    TimeExerciseConfig();
    TimeExerciseConfig(const TimeExerciseConfig& other);
    TimeExerciseConfig& operator=(const TimeExerciseConfig& other);
    ~TimeExerciseConfig() override;

    bool showTwoTimeLabels() const { return m_showTwoTimeLabels; }
    void setShowTwoTimeLabels(bool show) { m_showTwoTimeLabels = show; }
    VisibilityScheme visibilityScheme() const { return m_visibilityScheme; }
    void setVisibilityScheme(VisibilityScheme scheme) { m_visibilityScheme = scheme; }
    TimeValueRestriction timeValueRestrictions() const { return m_timeValueRestrictions; }
    void setTimeValueRestrictions(TimeValueRestriction restriction) { m_timeValueRestrictions = restriction; }

private:
    template <class T>
    using Property = serialization::SerializationProperty<T, serialization::FieldAccess<T>>;

    bool m_showTwoTimeLabels = false;
    VisibilityScheme m_visibilityScheme = VisibilityScheme::DrawHands;
    TimeValueRestriction m_timeValueRestrictions = TimeValueRestriction::AnyMinute;

    Property<bool> m_showTwoTimeLabelsProperty{this, "showTwoTimeLabels",
                                               serialization::FieldAccess<bool>(m_showTwoTimeLabels)};
    Property<VisibilityScheme> m_visibilitySchemeProperty{
        this, "visibilityScheme", serialization::FieldAccess<VisibilityScheme>(m_visibilityScheme)};
    Property<TimeValueRestriction> m_timeValueRestrictionsProperty{
        this, "timeValueRestrictions", serialization::FieldAccess<TimeValueRestriction>(m_timeValueRestrictions)};
};

} // namespace JXV::exercise
