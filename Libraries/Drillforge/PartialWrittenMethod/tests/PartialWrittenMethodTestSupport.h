/*
 * Builds the fixtures of these tests in two steps: a shared configuration with a fixed operation
 * and number space, then an exercise on it whose tasks are filled by hand instead of generated.
 * Both steps work on the same configuration object, so changes made while building the exercise
 * are seen by whoever still holds it. The using declarations at the end bring the shared factory
 * helpers into this namespace.
 */
#pragma once

// Hand-made partial written methods for the tests of the exercise and its generator.

#include "../../tests/FactoryTestSupport.h"
#include "../../tests/TestSupport.h"

#include <Drillforge/PartialWrittenMethod/PartialWrittenMethodDrillforge.h>
#include <Drillforge/PartialWrittenMethod/impl/PartialWrittenMethodExercise.h>
#include <Drillforge/PartialWrittenMethod/impl/SinglePartialWrittenMethodExercise.h>

#include <memory>
#include <utility>
#include <vector>

namespace JXV::exercise::test {

using Config = PartialWrittenMethodExerciseConfig;
using Operation = ArithmeticOperation;
using Task = SinglePartialWrittenMethodExercise;
using generator::PartialWrittenMethodDrillforge;
using serialization::Json;

// A configuration of the operation (active in the nested terms too) and number space.
inline std::shared_ptr<Config> makeConfig(Operation operation = Operation::Addition, int numberSpace = 100,
                                          std::uint64_t tasks = 1)
{
    auto config = std::make_shared<Config>();
    config->setArithmeticOperation(operation);
    config->graphBasedExerciseConfig()->setArithmeticOperation(operation);
    config->graphBasedExerciseConfig()->setNumberSpace(numberSpace);
    config->graphBasedExerciseConfig()->setZeroValuesAllowed(false);
    config->graphBasedExerciseConfig()->setMinimumValueOfNode(1, 11);
    config->setExerciseCount(tasks);
    return config;
}

// An exercise on config whose tasks hold the given pairs.
inline std::shared_ptr<PartialWrittenMethodExercise> makeExercise(std::shared_ptr<Config> config,
                                                                  const std::vector<std::pair<int, int>>& pairs)
{
    // Replaces the count given to makeConfig, also for the caller's pointer, and comes before the
    // exercise is built on config so that there is one task per pair. An empty list sets 0 and
    // skips the loop.
    config->setExerciseCount(pairs.size());
    auto exercise = std::make_shared<PartialWrittenMethodExercise>(config);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        // Only the two operands are set here; {47, 8} gives a task with left value 47 and right
        // value 8.
        exercise->getSingleExerciseElement(i)->setLeftValue(pairs[i].first);
        exercise->getSingleExerciseElement(i)->setRightValue(pairs[i].second);
    }
    return exercise;
}

using generator::test::readGolden;
using generator::test::readThroughFactory;
using generator::test::savedJson;
using generator::test::SeededEngine;
using generator::test::thrownMessage;

} // namespace JXV::exercise::test
