/*
 * Assembles the number house factory from a shared template by naming the item, exercise,
 * configuration and generator types.
 */
#pragma once

#include <Tessel/AbstractExerciseItemFactory.h>
#include <Tessel/INumberHouseItem.h>
#include <Tessel/impl/NumberHouseItem.h>

#include <Drillforge/NumberHouse/NumberHouseDrillforge.h>
#include <Drillforge/NumberHouse/NumberHouseExercise.h>
#include <Drillforge/NumberHouse/NumberHouseExerciseConfig.h>

namespace JXV::worksheet::model {

// Maps the generator interface to its concrete class. The specialisation has to be declared before
// anything instantiates the template for this interface, so keep it above the alias.
template <>
struct ExerciseItemDrillforge<generator::INumberHouseDrillforge>
{
    using Class = generator::NumberHouseDrillforge;
};

// Makes "NUMBERHOUSE_ITEM" nodes and reads "NumberHouseItem" objects.
using NumberHouseItemFactory =
    AbstractExerciseItemFactory<INumberHouseItem, NumberHouseItem, exercise::NumberHouseExercise,
                                exercise::NumberHouseExerciseConfig, generator::INumberHouseDrillforge>;

} // namespace JXV::worksheet::model
