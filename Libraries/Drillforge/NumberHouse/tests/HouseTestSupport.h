/*
 * Shared helpers for the number house tests: short type names, a builder for configurations and a
 * test for shown cells.
 */
#pragma once

#include "../../tests/FigureTestSupport.h"

#include <Drillforge/NumberHouse/NumberHouseDrillforge.h>
#include <Drillforge/NumberHouse/NumberHouseExercise.h>
#include <Drillforge/NumberHouse/NumberHouseExerciseConfig.h>

#include <memory>

namespace JXV::exercise::test {

using HouseConfig = NumberHouseExerciseConfig;
using HouseScheme = HouseConfig::VisibilityScheme;
using CountingHouseDrillforge =
    generator::test::CountingDrillforge<generator::NumberHouseDrillforge, INumberHouseExercise>;

// A configuration in the given mode with a fixed level count.
inline std::shared_ptr<HouseConfig> houseConfig(ExerciseCreationMode mode, std::size_t levels, int numberSpace,
                                                HouseScheme scheme = HouseScheme::RightsHidden)
{
    auto config = std::make_shared<HouseConfig>();
    config->setHasRandomNumLevels(false);
    config->setNumberSpace(numberSpace);
    config->setCreationMode(mode);
    config->setNumLevels(levels);
    // Set last, because in Automatic mode a scheme that needs two levels raises a level count of
    // one to two.
    config->setVisibilityScheme(scheme);
    return config;
}

// Whether the cell is shown to the pupil.
inline bool shown(const Element<int>* cell)
{
    // A null pointer counts as not shown, so results of typed access can be passed in unchecked.
    return cell && cell->isFixedValue();
}

} // namespace JXV::exercise::test
