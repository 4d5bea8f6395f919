/*
 * Holds a number house's settings and keeps them consistent while the mode is "Automatic". A
 * public setter gathers its own change and those that follow from it in one set and reports the
 * set at the end, so listeners see only the finished state. Which setting gives way depends on the
 * setter: a chosen level count pushes the number space or the scheme aside, while a new mode,
 * number space or scheme adapts the level count. Assignment bypasses all this and takes the values
 * as they are.
 */
#include <Drillforge/NumberHouse/NumberHouseExerciseConfig.h>

#include <Drillforge/MathUtils.h>

#include <algorithm>

namespace JXV::exercise {

namespace {

using Scheme = NumberHouseExerciseConfig::VisibilityScheme;

constexpr std::size_t kLeastRandomLevels = 3;
constexpr std::uint64_t kMostRandomLevels = 7;

// The number space as the level count is compared with it: sign-extended, so a negative one counts
// as larger than any count.
std::uint64_t asCount(int numberSpace)
{
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(numberSpace));
}

} // namespace

NumberHouseExerciseConfig::NumberHouseExerciseConfig()
    : m_changedSignal(std::make_shared<Signals::CollectingSetSignal<ChangedProperty>>())
{
    m_changedSignal->setOwnerType(typeid(NumberHouseExerciseConfig));
}

// Delegating to the default constructor first gives the copy its own signal and property fields
// tied to this object; only then are the values taken over.
NumberHouseExerciseConfig::NumberHouseExerciseConfig(const NumberHouseExerciseConfig& other) : NumberHouseExerciseConfig()
{
    *this = other;
}

NumberHouseExerciseConfig& NumberHouseExerciseConfig::operator=(const NumberHouseExerciseConfig& other)
{
    return assignProperties(other);
}

NumberHouseExerciseConfig::~NumberHouseExerciseConfig() = default;

bool NumberHouseExerciseConfig::needsTwoLevels() const
{
    return m_visibilityScheme == Scheme::RandomSidesHidden || m_visibilityScheme == Scheme::RoofAndRandomSidesHidden;
}

bool NumberHouseExerciseConfig::levelsExceedNumberSpace() const
{
    return m_numLevels > asCount(m_numberSpace);
}

void NumberHouseExerciseConfig::report(const ChangedProperties& changes)
{
    // An empty set stays silent. The exercise depends on this: drawing the level count it already
    // has ends its chain of nested calls.
    if (!changes.empty())
        m_changedSignal->emit(changes);
}

void NumberHouseExerciseConfig::setCreationMode(ExerciseCreationMode mode)
{
    if (!takesCreationMode(m_creationMode, mode))
        return;
    ChangedProperties changes{ChangedProperty::CreationMode};
    // The mode is stored before the limits are applied, because isAutomatic() reads it and the new
    // mode's limits must count.
    m_creationMode = mode;
    internalSetLevelCount(kLevelLimits.cappedFor(m_numLevels, isAutomatic()), changes);
    // One level with a scheme of random sides becomes two levels here.
    if (isAutomatic() && (levelsExceedNumberSpace() || (needsTwoLevels() && m_numLevels < 2)))
        adaptLevelCountToConstraints(changes);
    report(changes);
}

void NumberHouseExerciseConfig::setLevelCount(std::size_t count, bool random)
{
    ChangedProperties changes;
    // In "Automatic" mode with number space 5, a count of 8 raises the number space to 8. A count
    // of 1 under a random-sides scheme keeps the single level and switches the scheme to
    // RightsHidden.
    internalSetLevelCount(kLevelLimits.clamped(count, isAutomatic()), changes);
    internalSetRandomizeLevelCount(random, changes);
    if (isAutomatic()) {
        // The number space is raised to the level count, not the count lowered.
        if (levelsExceedNumberSpace())
            internalSetNumberSpace(static_cast<int>(m_numLevels), changes);
        if (needsTwoLevels() && m_numLevels < 2)
            internalSetVisibilityScheme(Scheme::RightsHidden, changes);
    }
    report(changes);
}

void NumberHouseExerciseConfig::setRandomNumLevels()
{
    // Number space 20 gives a draw from 3 to 7, and 5 gives 3 to 5. Below 3 the two bounds change
    // places, so 2 gives 2 to 3; the min and max keep them in order. A negative space counts as
    // huge and gives 3 to 7.
    const std::uint64_t upper = std::min(asCount(m_numberSpace), kMostRandomLevels);
    const std::uint64_t count = generator::MathUtils::randomValue(std::min<std::uint64_t>(upper, kLeastRandomLevels),
                                                                  std::max<std::uint64_t>(upper, kLeastRandomLevels));
    setLevelCount(static_cast<std::size_t>(count), true);
}

void NumberHouseExerciseConfig::setHasRandomNumLevels(bool random)
{
    // No limit depends on this flag, so nothing else has to be adapted.
    ChangedProperties changes;
    internalSetRandomizeLevelCount(random, changes);
    report(changes);
}

void NumberHouseExerciseConfig::setNumberSpace(int numberSpace)
{
    ChangedProperties changes;
    // The minimum holds in every mode, so 2 is stored as 5. Only "Automatic" then lowers the level
    // count: 12 levels with number space 8 become 8.
    internalSetNumberSpace(std::max(numberSpace, kMinNumberSpace), changes);
    if (isAutomatic() && levelsExceedNumberSpace())
        adaptLevelCountToConstraints(changes);
    report(changes);
}

void NumberHouseExerciseConfig::setVisibilityScheme(VisibilityScheme scheme)
{
    ChangedProperties changes;
    internalSetVisibilityScheme(scheme, changes);
    // The scheme wins over the level count here, the reverse of setLevelCount.
    if (isAutomatic() && needsTwoLevels() && m_numLevels < 2)
        adaptLevelCountToConstraints(changes);
    report(changes);
}

void NumberHouseExerciseConfig::internalSetLevelCount(std::size_t count, ChangedProperties& changes)
{
    storeChange(m_numLevels, count, changes, ChangedProperty::LevelCount);
}

void NumberHouseExerciseConfig::internalSetRandomizeLevelCount(bool random, ChangedProperties& changes)
{
    storeChange(m_hasRandomNumLevels, random, changes, ChangedProperty::RandomizeLevelCount);
}

void NumberHouseExerciseConfig::internalSetNumberSpace(int numberSpace, ChangedProperties& changes)
{
    storeChange(m_numberSpace, numberSpace, changes, ChangedProperty::NumberSpace);
}

void NumberHouseExerciseConfig::internalSetVisibilityScheme(VisibilityScheme scheme, ChangedProperties& changes)
{
    storeChange(m_visibilityScheme, scheme, changes, ChangedProperty::Visibility);
}

// This and the next check test the same conditions as the setters. They can fail after reading,
// which adapts nothing.
bool NumberHouseExerciseConfig::checkLevelCountVsNumberSpaceConstraint() const
{
    return !isAutomatic() || !levelsExceedNumberSpace();
}

bool NumberHouseExerciseConfig::checkLevelCountVsVisibilityConstraint() const
{
    return !(isAutomatic() && needsTwoLevels() && m_numLevels < 2);
}

// The upper bound is applied last, so it wins if the two cross. With 12 levels and number space 8
// the result is 8; with one level, a random-sides scheme and number space 20 it is 2.
void NumberHouseExerciseConfig::adaptLevelCountToConstraints(ChangedProperties& changes)
{
    std::size_t lower = 1;
    std::size_t upper = kMaxLevels;
    if (isAutomatic()) {
        lower = needsTwoLevels() ? 2 : 1;
        // The cast cannot meet a negative number: a negative number space counts as larger than
        // any level count, so levelsExceedNumberSpace() is false for it.
        upper = levelsExceedNumberSpace() ? static_cast<std::size_t>(m_numberSpace) : kMaxAutomaticLevels;
    }
    internalSetLevelCount(std::min(upper, std::max(lower, m_numLevels)), changes);
}

NumberHouseExerciseConfigSerializationFactoryRegistrator::NumberHouseExerciseConfigSerializationFactoryRegistrator()
    : SerializationFactoryRegistrator<NumberHouseExerciseConfig>("NumberHouseExerciseConfig")
{
}

namespace {
// Nothing refers to this object; constructing it is what registers the factory, so it must stay
// even though it looks unused.
const NumberHouseExerciseConfigSerializationFactoryRegistrator numberHouseExerciseConfigSerializationFactoryRegistrator;
}

} // namespace JXV::exercise
