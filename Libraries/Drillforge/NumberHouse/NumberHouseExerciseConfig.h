// NumberHouseExerciseConfig, the teacher's settings for a number house.
#pragma once

#include <Drillforge/AbstractExerciseConfig.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/ExerciseCreationMode.h>
#include <Drillforge/impl/LevelCountLimits.h>

#include <Serialization/PropertyCopy.h>
#include <Serialization/DefaultSerializationFactory.h>
#include <Serialization/SerializationProperty.h>

#include <Core/Signals/CollectingSetSignal.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>

namespace JXV::exercise {

// The teacher's settings for a number house: how it is filled, how many levels it has (and whether
// that count is drawn anew each time), the number space (the largest roof) and which cells are to
// be found. In "Automatic" mode the setters keep the settings consistent with each other; every
// setter reports what it changed once, as a set, on changedSignal(). Reading stores the values as
// they stand: no clamp, no adaptation, no report.
class JXV_DRILLFORGE_EXPORT NumberHouseExerciseConfig
    : public virtual IExerciseConfig
    , public serialization::PropertyCopy<NumberHouseExerciseConfig, AbstractExerciseConfig>
{
public:
    enum class ChangedProperty : std::int32_t
    {
        CreationMode = 0,
        LevelCount = 1,
        NumberSpace = 2,
        RandomizeLevelCount = 3,
        Visibility = 4
    };
    using ChangedProperties = std::set<ChangedProperty>;

    // Stored as its integer; a value outside the table changes no cell.
    enum class VisibilityScheme : std::int32_t
    {
        RightsHidden = 0,
        LeftsHidden = 1,
        RandomSidesHidden = 2,
        RoofAndRightsHidden = 3,
        RoofAndLeftsHidden = 4,
        RoofAndRandomSidesHidden = 5
    };

    static constexpr std::size_t kMaxAutomaticLevels = 12;
    static constexpr std::size_t kMaxLevels = 30;
    static constexpr int kMinNumberSpace = 5;

    // "Manual", random level count, 3 levels, number space 20, scheme 0.
    NumberHouseExerciseConfig();
    // The copy has its own, unconnected signal.
    NumberHouseExerciseConfig(const NumberHouseExerciseConfig& other);
    // Values only: the signal and its connections stay, nothing is reported.
    NumberHouseExerciseConfig& operator=(const NumberHouseExerciseConfig& other);
    ~NumberHouseExerciseConfig() override;

    ExerciseCreationMode creationMode() const { return m_creationMode; }
    bool hasRandomNumLevels() const { return m_hasRandomNumLevels; }
    std::size_t numLevels() const { return m_numLevels; }
    int numberSpace() const { return m_numberSpace; }
    VisibilityScheme visibilityScheme() const { return m_visibilityScheme; }

    // "SemiAutomatic" is refused; see the class comment for the rest.
    void setCreationMode(ExerciseCreationMode mode);
    void setLevelCount(std::size_t count, bool random);
    void setNumLevels(std::size_t count) { setLevelCount(count, false); }
    // A count drawn from 3 to min(number space, 7), with the random flag set.
    void setRandomNumLevels();
    void setHasRandomNumLevels(bool random);
    void setNumberSpace(int numberSpace);
    // Not range-checked.
    void setVisibilityScheme(VisibilityScheme scheme);

    // Store as given and record the change in changes; no report.
    void internalSetLevelCount(std::size_t count, ChangedProperties& changes);
    void internalSetRandomizeLevelCount(bool random, ChangedProperties& changes);
    void internalSetNumberSpace(int numberSpace, ChangedProperties& changes);
    void internalSetVisibilityScheme(VisibilityScheme scheme, ChangedProperties& changes);

    // Whether the "Automatic" limits hold (always true in the other modes).
    bool checkLevelCountVsNumberSpaceConstraint() const;
    bool checkLevelCountVsVisibilityConstraint() const;
    // Clamps the level count into the current mode's bounds; no report.
    void adaptLevelCountToConstraints(ChangedProperties& changes);

    Signals::CollectingSetSignal<ChangedProperty>& changedSignal() const { return *m_changedSignal; }

private:
    static constexpr LevelCountLimits<std::size_t> kLevelLimits{1, kMaxAutomaticLevels, kMaxLevels};

    bool isAutomatic() const { return m_creationMode == ExerciseCreationMode::Automatic; }
    bool needsTwoLevels() const;
    // The level count against the number space, the number space sign-extended.
    bool levelsExceedNumberSpace() const;
    void report(const ChangedProperties& changes);

    template <class T>
    using Field = serialization::SerializationProperty<T, serialization::FieldAccess<T>>;

    std::shared_ptr<Signals::CollectingSetSignal<ChangedProperty>> m_changedSignal;
    ExerciseCreationMode m_creationMode = ExerciseCreationMode::Manual;
    Field<ExerciseCreationMode> m_propCreationMode{this, "creationMode",
                                                   serialization::FieldAccess<ExerciseCreationMode>(m_creationMode)};
    bool m_hasRandomNumLevels = true;
    Field<bool> m_propHasRandomNumLevels{this, "hasRandomNumLevels",
                                         serialization::FieldAccess<bool>(m_hasRandomNumLevels)};
    std::size_t m_numLevels = 3;
    Field<std::size_t> m_propNumLevels{this, "numLevels", serialization::FieldAccess<std::size_t>(m_numLevels)};
    int m_numberSpace = 20;
    Field<int> m_propNumberSpace{this, "numberSpace", serialization::FieldAccess<int>(m_numberSpace)};
    VisibilityScheme m_visibilityScheme = VisibilityScheme::RightsHidden;
    Field<VisibilityScheme> m_propVisibilityScheme{this, "visibilityScheme",
                                                   serialization::FieldAccess<VisibilityScheme>(m_visibilityScheme)};
};

// Adds the configuration's factory (type text "NumberHouseExerciseConfig", also found by the class's
// run-time type name) while the library loads.
class JXV_DRILLFORGE_EXPORT NumberHouseExerciseConfigSerializationFactoryRegistrator
    : public serialization::SerializationFactoryRegistrator<NumberHouseExerciseConfig>
{
public:
    NumberHouseExerciseConfigSerializationFactoryRegistrator();
};

} // namespace JXV::exercise
