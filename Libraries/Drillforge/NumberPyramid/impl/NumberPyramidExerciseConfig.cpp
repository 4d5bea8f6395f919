/*
 * Holds the settings of a number pyramid and keeps them consistent with each other. A setter
 * stores its value, repairs what now conflicts and collects the changed properties in one set,
 * which report() emits at the end, while the level count has a second signal that fires at each
 * store. Two rules are kept: in Automatic mode some schemes exclude some level counts, and a
 * restriction to multiples needs a minimum number space. The value just set wins, and the other
 * side of the rule gives way. Reading from a document bypasses the setters and so may store values
 * that break both rules.
 */
#include <Drillforge/NumberPyramid/NumberPyramidExerciseConfig.h>

#include <algorithm>

namespace JXV::exercise {

namespace {

using Scheme = NumberPyramidExerciseConfig::VisibilityScheme;

} // namespace

NumberPyramidExerciseConfig::NumberPyramidExerciseConfig()
    : m_changedSignal(std::make_shared<Signals::CollectingSetSignal<ChangedProperty>>()),
      m_numLevelsChangedSignal(std::make_shared<Signals::Signal<int>>())
{
    m_changedSignal->setOwnerType(typeid(NumberPyramidExerciseConfig));
    m_numLevelsChangedSignal->setOwnerType(typeid(NumberPyramidExerciseConfig));
}

// Delegating to the default constructor gives the copy signals of its own, so listeners of the
// source hear nothing from it.
NumberPyramidExerciseConfig::NumberPyramidExerciseConfig(const NumberPyramidExerciseConfig& other) : NumberPyramidExerciseConfig()
{
    *this = other;
}

NumberPyramidExerciseConfig& NumberPyramidExerciseConfig::operator=(const NumberPyramidExerciseConfig& other)
{
    // Assignment emits nothing on changedSignal(), even where values differ.
    return assignProperties(other);
}

NumberPyramidExerciseConfig::~NumberPyramidExerciseConfig() = default;

// Gives the smallest number space a restriction may go with, a hundred times its step: multiples
// of 10 need 1000, multiples of 100 need 10000.
std::int64_t NumberPyramidExerciseConfig::minimumNumberSpace(AllowedValueInNumberSpace allowed)
{
    switch (allowed) {
    case AllowedValueInNumberSpace::AnyValues:
        return 0;
    case AllowedValueInNumberSpace::AllDiv10Only:
        return 1000;
    case AllowedValueInNumberSpace::AllDiv100Only:
        return 10000;
    case AllowedValueInNumberSpace::AllDiv1000Only:
        return 100000;
    case AllowedValueInNumberSpace::AllDiv10000Only:
        return 1000000;
    case AllowedValueInNumberSpace::AllDiv100000Only:
        return 10000000;
    }
    // Reached only by a value outside the enumerators, such as 9 made by a cast.
    return 100;
}

bool NumberPyramidExerciseConfig::schemeNeedsOtherLevels() const
{
    // Of the counts from 2 up, FixedPattern goes with 3 and 4 only. The mode is not tested here,
    // so callers add isAutomatic(); a Manual pyramid may keep such a pair.
    return (m_visibilityScheme == Scheme::ScatteredWithTopAndExtra && m_numLevels == 2) ||
           (m_visibilityScheme == Scheme::FixedPattern && (m_numLevels == 2 || m_numLevels > 4));
}

bool NumberPyramidExerciseConfig::numberSpaceBelowAllowedMinimum() const
{
    // AnyValues never conflicts, even with a negative stored number space, so falling back to it
    // always settles the rule.
    return m_allowedValuesInNS != AllowedValueInNumberSpace::AnyValues &&
           m_numberSpace < minimumNumberSpace(m_allowedValuesInNS);
}

void NumberPyramidExerciseConfig::report(const ChangedProperties& changes)
{
    // A setter that is given the stored value ends here without an emission.
    if (!changes.empty())
        m_changedSignal->emit(changes);
}

void NumberPyramidExerciseConfig::setCreationMode(ExerciseCreationMode mode)
{
    if (!takesCreationMode(m_creationMode, mode))
        return;
    ChangedProperties changes{ChangedProperty::CreationMode};
    m_creationMode = mode;
    // The new mode must be stored first, since it decides the upper limit. 10 levels with
    // FixedPattern are capped to 6 and then adapted to 4, which emits the level count twice but
    // the changed set once.
    internalSetLevelCount(kLevelLimits.cappedFor(m_numLevels, isAutomatic()), changes);
    if (isAutomatic() && schemeNeedsOtherLevels())
        adaptLevelCountToConstraint(changes);
    // Matters after reading a document: a stored 20 with AllDiv1000Only falls back to AnyValues
    // here.
    if (numberSpaceBelowAllowedMinimum())
        internalSetAllowedValuesInNS(AllowedValueInNumberSpace::AnyValues, changes);
    report(changes);
}

void NumberPyramidExerciseConfig::setNumLevels(int count)
{
    ChangedProperties changes;
    // The upper limit depends on the mode: 31 becomes 30 in Manual mode, and 7 becomes 6 in
    // Automatic mode. 1 becomes 2.
    internalSetLevelCount(kLevelLimits.clamped(count, isAutomatic()), changes);
    // Here the scheme gives way.
    if (isAutomatic() && schemeNeedsOtherLevels())
        internalSetVisibilityScheme(Scheme::BaseRow, changes);
    report(changes);
}

void NumberPyramidExerciseConfig::setVisibilityScheme(VisibilityScheme scheme)
{
    ChangedProperties changes;
    internalSetVisibilityScheme(scheme, changes);
    // The level count gives way here, the reverse of setNumLevels().
    if (isAutomatic() && schemeNeedsOtherLevels())
        adaptLevelCountToConstraint(changes);
    report(changes);
}

void NumberPyramidExerciseConfig::setNumberSpace(int numberSpace)
{
    ChangedProperties changes;
    internalSetNumberSpace(std::max(numberSpace, kMinNumberSpace), changes);
    if (numberSpaceBelowAllowedMinimum())
        internalSetAllowedValuesInNS(AllowedValueInNumberSpace::AnyValues, changes);
    report(changes);
}

void NumberPyramidExerciseConfig::setAllowedValuesInNS(AllowedValueInNumberSpace allowed)
{
    ChangedProperties changes;
    internalSetAllowedValuesInNS(allowed, changes);
    // The restriction wins here, so the number space rises: AllDiv100Only lifts 20 to 10000. The
    // largest minimum, 10000000, fits an int.
    if (numberSpaceBelowAllowedMinimum())
        internalSetNumberSpace(static_cast<int>(minimumNumberSpace(allowed)), changes);
    report(changes);
}

void NumberPyramidExerciseConfig::internalSetLevelCount(int count, ChangedProperties& changes)
{
    // Fires at once, before the setter has finished its repairs, so a listener may see a passing
    // count or a scheme that is yet to change.
    if (storeChange(m_numLevels, count, changes, ChangedProperty::NumLevels))
        m_numLevelsChangedSignal->emit(count);
}

void NumberPyramidExerciseConfig::internalSetVisibilityScheme(VisibilityScheme scheme, ChangedProperties& changes)
{
    storeChange(m_visibilityScheme, scheme, changes, ChangedProperty::VisibilityScheme);
}

void NumberPyramidExerciseConfig::internalSetNumberSpace(int numberSpace, ChangedProperties& changes)
{
    storeChange(m_numberSpace, numberSpace, changes, ChangedProperty::NumberSpace);
}

void NumberPyramidExerciseConfig::internalSetAllowedValuesInNS(AllowedValueInNumberSpace allowed,
                                                               ChangedProperties& changes)
{
    storeChange(m_allowedValuesInNS, allowed, changes, ChangedProperty::AllowedValuesInNS);
}

bool NumberPyramidExerciseConfig::checkVisibilityVsLevelCountConstraint() const
{
    return !(isAutomatic() && schemeNeedsOtherLevels());
}

bool NumberPyramidExerciseConfig::checkAllowedValuesVsNumberSpaceConstraint() const
{
    return !numberSpaceBelowAllowedMinimum();
}

// Looks at the count alone, so call it only when schemeNeedsOtherLevels() holds; otherwise it
// would cut 6 levels to 4 under any scheme.
void NumberPyramidExerciseConfig::adaptLevelCountToConstraint(ChangedProperties& changes)
{
    if (m_numLevels == 2)
        internalSetLevelCount(3, changes);
    else if (m_numLevels > 4)
        internalSetLevelCount(4, changes);
}

NumberPyramidExerciseConfigSerializationFactoryRegistrator::NumberPyramidExerciseConfigSerializationFactoryRegistrator()
    : SerializationFactoryRegistrator<NumberPyramidExerciseConfig>("NumberPyramidExerciseConfig")
{
}

namespace {
// Constructing this constant during static initialisation is what registers the factory.
const NumberPyramidExerciseConfigSerializationFactoryRegistrator numberPyramidExerciseConfigSerializationFactoryRegistrator;
}

} // namespace JXV::exercise
