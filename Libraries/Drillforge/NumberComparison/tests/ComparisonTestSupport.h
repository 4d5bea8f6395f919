/*
 * Gives the comparison tests short ways to build configurations and tasks, to read an exercise
 * back as plain pairs and to turn an object into JSON.
 */
#pragma once

// Helpers of the number comparison tests.

#include "TestSupport.h"

#include <Drillforge/NumberComparison/NumberComparisonDrillforge.h>
#include <Drillforge/NumberComparison/impl/SingleNumberComparisonExercise.h>

#include <Serialization/SerializationObjectManager.h>

#include <memory>
#include <utility>
#include <vector>

namespace JXV::exercise::test {

using Config = NumberComparisonExerciseConfig;
using Task = SingleNumberComparisonExercise;

// The same object manager must serve both steps: toJson is given it while writing, and
// fillInReferences then completes the references in the finished JSON.
inline serialization::Json save(const serialization::ISerializationObject& object)
{
    const auto objectManager = std::make_shared<serialization::SerializationObjectManager>();
    serialization::Json json = object.toJson(serialization::JsonPointer(), objectManager);
    objectManager->fillInReferences(json);
    return json;
}

inline std::shared_ptr<ISingleNumberComparisonExercise> task(int left, int right)
{
    auto made = std::make_shared<Task>();
    made->setLeftValue(left);
    made->setRightValue(right);
    return made;
}

// By default zero and equal pairs are disallowed and neither side has a formula, so a test names
// only the settings it is about.
inline std::shared_ptr<Config> configOf(int numberSpace, std::uint64_t count, bool zero = false, bool equality = false,
                                        const std::string& left = "", const std::string& right = "")
{
    auto config = std::make_shared<Config>();
    config->setNumberSpace(numberSpace);
    config->setExerciseCount(count);
    config->setAllowZero(zero);
    config->setAllowEquality(equality);
    config->setLimitingFormulaLeft(left);
    config->setLimitingFormulaRight(right);
    return config;
}

// Each cell must be a comparison task, since the entries are dereferenced without a null check.
inline std::vector<std::pair<int, int>> pairsOf(const INumberComparisonExercise& exercise)
{
    std::vector<std::pair<int, int>> pairs;
    for (const auto& t : exercise.constComparisonElements())
        pairs.emplace_back(t->getLeftValue(), t->getRightValue());
    return pairs;
}

} // namespace JXV::exercise::test
