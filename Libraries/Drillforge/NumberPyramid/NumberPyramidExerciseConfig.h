// NumberPyramidExerciseConfig, the teacher's settings for a number pyramid.
#pragma once

#include <Drillforge/AbstractExerciseConfig.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/ExerciseCreationMode.h>
#include <Drillforge/impl/LevelCountLimits.h>
#include <Drillforge/NumberPyramid/AllowedValueInNumberSpace.h>

#include <Serialization/PropertyCopy.h>
#include <Serialization/DefaultSerializationFactory.h>
#include <Serialization/SerializationProperty.h>

#include <Core/Signals/CollectingSetSignal.h>
#include <Core/Signals/Signal.h>

#include <cstdint>
#include <memory>
#include <set>

namespace JXV::exercise {

// The teacher's settings for a number pyramid: how it is filled, its levels, which cells are shown,
// its number space and which values that number space admits. The setters keep the five consistent
// and report every change, with the changes it caused, once as a set on changedSignal(); a changed
// level count is also sent on numLevelsChangedSignal(), before the set. Reading stores the values as
// they stand: no constraint, no report.
class JXV_DRILLFORGE_EXPORT NumberPyramidExerciseConfig
    : public virtual IExerciseConfig
    , public serialization::PropertyCopy<NumberPyramidExerciseConfig, AbstractExerciseConfig>
{
public:
    enum class ChangedProperty : std::int32_t
    {
        AllowedValuesInNS = 0,
        CreationMode = 1,
        NumLevels = 2,
        NumberSpace = 3,
        VisibilityScheme = 4
    };
    using ChangedProperties = std::set<ChangedProperty>;

    // Stored as its integer.
    enum class VisibilityScheme : std::int32_t
    {
        BaseRow = 0,
        ScatteredMinimal = 1,
        ScatteredWithTop = 2,
        ScatteredWithTopAndExtra = 3,
        FixedPattern = 4
    };

    static constexpr int kMinLevels = 2;
    static constexpr int kMaxAutomaticLevels = 6;
    static constexpr int kMaxLevels = 30;
    static constexpr int kMinNumberSpace = 5;

    // "Manual", 5 levels, scheme 1, number space 20, AnyValues.
    NumberPyramidExerciseConfig();
    // The copy has its own, unconnected signals.
    NumberPyramidExerciseConfig(const NumberPyramidExerciseConfig& other);
    // Values only: signals and listeners stay, nothing is reported.
    NumberPyramidExerciseConfig& operator=(const NumberPyramidExerciseConfig& other);
    ~NumberPyramidExerciseConfig() override;

    ExerciseCreationMode creationMode() const { return m_creationMode; }
    int numLevels() const { return m_numLevels; }
    VisibilityScheme visibilityScheme() const { return m_visibilityScheme; }
    int numberSpace() const { return m_numberSpace; }
    AllowedValueInNumberSpace allowedValuesInNS() const { return m_allowedValuesInNS; }

    // "SemiAutomatic" is refused.
    void setCreationMode(ExerciseCreationMode mode);
    // Clamped to 2 ... 30 (6 in "Automatic", where a scheme that no longer fits gives way to 0).
    void setNumLevels(int count);
    // In "Automatic" the level count gives way to the scheme.
    void setVisibilityScheme(VisibilityScheme scheme);
    // At least 5; a restriction the number space no longer reaches is dropped.
    void setNumberSpace(int numberSpace);
    // A restriction raises the number space to its minimum.
    void setAllowedValuesInNS(AllowedValueInNumberSpace allowed);

    // Store as given and record the change in changes; no change set is reported.
    void internalSetLevelCount(int count, ChangedProperties& changes);
    void internalSetVisibilityScheme(VisibilityScheme scheme, ChangedProperties& changes);
    void internalSetNumberSpace(int numberSpace, ChangedProperties& changes);
    void internalSetAllowedValuesInNS(AllowedValueInNumberSpace allowed, ChangedProperties& changes);

    bool checkVisibilityVsLevelCountConstraint() const;
    bool checkAllowedValuesVsNumberSpaceConstraint() const;
    // 2 levels become 3, more than 4 become 4.
    void adaptLevelCountToConstraint(ChangedProperties& changes);

    // The number space an allowed-values setting requires: 1000 for multiples of 10 up to 10000000
    // for multiples of 100000, none (0) for AnyValues, 100 for a value outside the table.
    static std::int64_t minimumNumberSpace(AllowedValueInNumberSpace allowed);

    Signals::CollectingSetSignal<ChangedProperty>& changedSignal() const { return *m_changedSignal; }
    Signals::Signal<int>& numLevelsChangedSignal() const { return *m_numLevelsChangedSignal; }

private:
    static constexpr LevelCountLimits<int> kLevelLimits{kMinLevels, kMaxAutomaticLevels, kMaxLevels};

    bool isAutomatic() const { return m_creationMode == ExerciseCreationMode::Automatic; }
    bool schemeNeedsOtherLevels() const;
    bool numberSpaceBelowAllowedMinimum() const;
    void report(const ChangedProperties& changes);

    template <class T>
    using Field = serialization::SerializationProperty<T, serialization::FieldAccess<T>>;

    std::shared_ptr<Signals::CollectingSetSignal<ChangedProperty>> m_changedSignal;
    std::shared_ptr<Signals::Signal<int>> m_numLevelsChangedSignal;
    ExerciseCreationMode m_creationMode = ExerciseCreationMode::Manual;
    Field<ExerciseCreationMode> m_propYcreationMode{this, "creationMode",
                                                    serialization::FieldAccess<ExerciseCreationMode>(m_creationMode)};
    int m_numLevels = 5;
    Field<int> m_propYnumLevels{this, "numLevels", serialization::FieldAccess<int>(m_numLevels)};
    VisibilityScheme m_visibilityScheme = VisibilityScheme::ScatteredMinimal;
    Field<VisibilityScheme> m_propYvisibilityScheme{this, "visibilityScheme",
                                                    serialization::FieldAccess<VisibilityScheme>(m_visibilityScheme)};
    int m_numberSpace = 20;
    Field<int> m_propYnumberSpace{this, "numberSpace", serialization::FieldAccess<int>(m_numberSpace)};
    AllowedValueInNumberSpace m_allowedValuesInNS = AllowedValueInNumberSpace::AnyValues;
    Field<AllowedValueInNumberSpace> m_propYallowedValuesInNS{
        this, "allowedValuesInNS", serialization::FieldAccess<AllowedValueInNumberSpace>(m_allowedValuesInNS)};
};

// Adds the configuration's factory (type text "NumberPyramidExerciseConfig", also found by the
// class's run-time type name) while the library loads.
class JXV_DRILLFORGE_EXPORT NumberPyramidExerciseConfigSerializationFactoryRegistrator
    : public serialization::SerializationFactoryRegistrator<NumberPyramidExerciseConfig>
{
public:
    NumberPyramidExerciseConfigSerializationFactoryRegistrator();
};

} // namespace JXV::exercise
