/*
 * Free functions that build test inputs and expected cells for arrow images and turn objects into
 * JSON, with no state shared between calls.
 */
#pragma once

// Helpers of the arrow image tests: saving, cells in a known state, and a generated image's facts.

#include "TestSupport.h"

#include <Drillforge/ArrowImage/ArrowImageDrillforge.h>

#include <Serialization/SerializationObjectManager.h>

#include <memory>

namespace JXV::exercise::test {

using Config = ArrowImageExerciseConfig;
using Scheme = ArrowImageExerciseConfig::VisibilityScheme;
using DataStructures::OperandValue;
using DataStructures::OpValueVisPair;

inline serialization::Json save(const serialization::ISerializationObject& object)
{
    // One manager must serve both calls, toJson first, because fillInReferences completes the JSON
    // that toJson returned; a new one per save keeps saves independent.
    const auto objectManager = std::make_shared<serialization::SerializationObjectManager>();
    serialization::Json json = object.toJson(serialization::JsonPointer(), objectManager);
    objectManager->fillInReferences(json);
    return json;
}

inline std::shared_ptr<ArrowImageExercise> laidOut(int numValues, bool bothDirections)
{
    // Both settings are stored before the exercise receives the configuration and initializeZeros
    // runs, as that call takes no arguments of its own.
    auto config = std::make_shared<Config>();
    config->setNumValues(numValues);
    config->setBothDirections(bothDirections);
    auto exercise = std::make_shared<ArrowImageExercise>(config);
    exercise->initializeZeros();
    return exercise;
}

inline OpValueVisPair pairOf(const OperandValue& value, ItemVisibility visibility)
{
    OpValueVisPair pair;
    pair.value = value;
    pair.visibility = visibility;
    return pair;
}

inline OperandValue add(int value)
{
    // The sign is fixed whatever the value: add(-3) passes -3 with Add, not 3 with a subtraction
    // sign.
    return OperandValue(value, OperandSign::Add);
}

} // namespace JXV::exercise::test
