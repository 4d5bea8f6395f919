#pragma once

// Rounds of the figure kinds whose exercise keeps its generator (houses and pyramids): the exercise
// is built on a copy of the configuration with the manager's generator and fills itself, or is
// generated as the host does it; a teacher's change reaches it as the settings dialog sends it, one
// report of every changed property, and the exercise follows it.

#include "KindProbe.h"

#include <Drillforge/ExerciseCreationMode.h>

#include <Exercise/Element.h>

namespace JXV::generator::test::everykind {

// Whether the configured cells are laid out and each holds a number, shown or to find: what a
// generation leaves. Cells without one are what an exercise holds before its first generation, or
// after a generation that refused its configuration.
template <class Exercise>
bool holdsNumbers(const Exercise& exercise)
{
    if (exercise.getElementCount() == 0 || exercise.getElementCount() != exercise.elementCountBasedOnConfig())
        return false;
    for (std::size_t i = 0; i < exercise.getElementCount(); ++i) {
        const exercise::Element<int>* cell = exercise.numberElement(i);
        if (!cell || (!cell->isFixedValue() && !cell->isSolution()))
            return false;
    }
    return true;
}

// The teacher's switch between filling by hand and the exercise filling itself.
inline exercise::ExerciseCreationMode switchedMode(exercise::ExerciseCreationMode mode)
{
    return mode == exercise::ExerciseCreationMode::Automatic ? exercise::ExerciseCreationMode::Manual
                                                             : exercise::ExerciseCreationMode::Automatic;
}

// Made as the exercise's own creation does it: an "Automatic" exercise fills itself when it is
// built and again on createAnew; "SemiAutomatic" only on createAnew; a "Manual" one is generated
// by its generator, as the host does. Null when nothing was made.
template <class Exercise, class IKindExercise, class Config, class Generator>
std::shared_ptr<IKindExercise> madeBound(const std::shared_ptr<const Generator>& generator, const Config& config)
{
    auto exercise = std::make_shared<Exercise>(std::make_shared<Config>(config), generator);
    if (config.creationMode() == exercise::ExerciseCreationMode::Manual)
        generator->generate(*exercise);
    else
        exercise->createAnew();
    return holdsNumbers(*exercise) ? exercise : nullptr;
}

// A copy of the exercise takes the changed values and hears of every changed property at once; an
// exercise that does not follow its configuration by itself is then made again as madeBound makes it.
template <class IKindExercise, class Config, class Generator, class Changes>
std::shared_ptr<IKindExercise> adjustedBound(const std::shared_ptr<const Generator>& generator, const Config& changed,
                                             const IKindExercise& made, const Changes& changes)
{
    std::shared_ptr<IKindExercise> exercise = made.clone();
    const std::shared_ptr<Config> config = exercise->actualConfig();
    const auto reported = changes(*config, changed);
    *config = changed;
    config->changedSignal().emit(reported);
    if (changed.creationMode() == exercise::ExerciseCreationMode::Manual)
        generator->generate(*exercise);
    else if (changed.creationMode() == exercise::ExerciseCreationMode::SemiAutomatic)
        exercise->createAnew();
    return holdsNumbers(*exercise) ? exercise : nullptr;
}

} // namespace JXV::generator::test::everykind
