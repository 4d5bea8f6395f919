#pragma once

// Helpers of the clock time tests.

#include "TestSupport.h"

#include <Drillforge/Time/TimeDrillforge.h>

#include <Exercise/Element.h>

#include <memory>
#include <string>

namespace JXV::exercise::test {

using Config = TimeExerciseConfig;
using Scheme = TimeExerciseConfig::VisibilityScheme;
using Restriction = TimeExerciseConfig::TimeValueRestriction;

inline std::shared_ptr<TimeExercise> clockOf(int scheme = 0, bool twoLabels = false, int restriction = 0)
{
    auto config = std::make_shared<Config>();
    config->setVisibilityScheme(static_cast<Scheme>(scheme));
    config->setShowTwoTimeLabels(twoLabels);
    config->setTimeValueRestrictions(static_cast<Restriction>(restriction));
    return std::make_shared<TimeExercise>(config);
}

// The solution marks of the cells as text: "s" a solution, "g" otherwise.
inline std::string marksOf(const IExercise& exercise)
{
    std::string marks;
    for (std::size_t i = 0; i < exercise.getElementCount(); ++i)
        marks += exercise.element(i)->isSolution() ? 's' : 'g';
    return marks;
}

} // namespace JXV::exercise::test
