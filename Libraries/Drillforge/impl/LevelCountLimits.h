#pragma once

#include <Drillforge/ExerciseCreationMode.h>

#include <algorithm>
#include <set>

namespace JXV::exercise {

// The level counts a figure's configuration takes from its setters (a number house, a number
// pyramid): at least the least, at most the mode's most, "Automatic" allowing fewer than the others.
template <class Count>
struct LevelCountLimits
{
    Count least;
    Count mostAutomatic;
    Count most;

    Count mostFor(bool automatic) const { return automatic ? mostAutomatic : most; }
    // A count asked for through the level setter.
    Count clamped(Count count, bool automatic) const
    {
        return count < least ? least : std::min(count, mostFor(automatic));
    }
    // A stored count when the mode changes: only lowered, to the new mode's most.
    Count cappedFor(Count count, bool automatic) const { return std::min(count, mostFor(automatic)); }
};

// Whether setCreationMode takes the mode: another than the current one, and never "SemiAutomatic",
// which these figures do not offer.
inline bool takesCreationMode(ExerciseCreationMode current, ExerciseCreationMode mode)
{
    return mode != ExerciseCreationMode::SemiAutomatic && mode != current;
}

// Stores the value and records the property as changed, unless the field holds it already; whether
// it changed.
template <class T, class Property>
bool storeChange(T& field, const T& value, std::set<Property>& changes, Property property)
{
    if (field == value)
        return false;
    field = value;
    changes.insert(property);
    return true;
}

} // namespace JXV::exercise
