/*
 * Assembles the factory for number pyramid items by naming its interface, item, exercise,
 * configuration and generator types as arguments of a shared template.
 */
#pragma once

#include <Tessel/AbstractExerciseItemFactory.h>
#include <Tessel/INumberPyramidItem.h>
#include <Tessel/impl/NumberPyramidItem.h>

#include <Drillforge/NumberPyramid/NumberPyramidDrillforge.h>
#include <Drillforge/NumberPyramid/NumberPyramidExercise.h>
#include <Drillforge/NumberPyramid/NumberPyramidExerciseConfig.h>

namespace JXV::worksheet::model {

// Maps the generator interface to its concrete class. It must be visible before the factory
// template is instantiated with that interface, or the general template would be chosen.
template <>
struct ExerciseItemDrillforge<generator::INumberPyramidDrillforge>
{
    using Class = generator::NumberPyramidDrillforge;
};

// Makes "NUMBERPYRAMID_ITEM" nodes and reads "NumberPyramidItem" objects.
using NumberPyramidItemFactory =
    AbstractExerciseItemFactory<INumberPyramidItem, NumberPyramidItem, exercise::NumberPyramidExercise,
                                exercise::NumberPyramidExerciseConfig, generator::INumberPyramidDrillforge>;

} // namespace JXV::worksheet::model
