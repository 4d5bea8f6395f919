/*
 * Builds written calculations with chosen operands, so that a test can check an exercise without a
 * random draw. makeConfig fills a config from a few defaults; makeExercise takes such a config,
 * fits its task count to the given rows and writes one row of operands into each task. The using
 * lines at the end bring the shared test helpers into this namespace.
 */
#pragma once

// Hand-made written calculations for the tests of the exercise and its generator.

#include "../../tests/FactoryTestSupport.h"
#include "../../tests/TestSupport.h"
#include "WrittenFormulaTestSupport.h"

#include <Drillforge/FormulaBasedNumber.h>
#include <Drillforge/WrittenMethods/WrittenMethodsDrillforge.h>
#include <Drillforge/WrittenMethods/impl/SingleWrittenMethodsExercise.h>
#include <Drillforge/WrittenMethods/impl/WrittenMethodsExercise.h>

#include <memory>
#include <vector>

namespace JXV::exercise::test {

using Config = WrittenMethodsExerciseConfig;
using Operation = ArithmeticOperation;
using generator::WrittenMethodsDrillforge;
using serialization::Json;

inline std::shared_ptr<Config> makeConfig(Operation operation = Operation::Addition, int maxValue = 100,
                                          std::size_t tasks = 1, std::size_t inputs = 2)
{
    auto config = std::make_shared<Config>();
    config->setArithmeticOperation(operation);
    config->setMaxValue(maxValue);
    config->setNumExercises(tasks);
    config->setNumInputValues(inputs);
    return config;
}

// An exercise on config whose tasks hold the given values.
inline std::shared_ptr<WrittenMethodsExercise> makeExercise(std::shared_ptr<Config> config,
                                                            const std::vector<std::vector<int>>& tasks)
{
    // The config is shared, so the caller's object changes too: two rows set two exercises,
    // whatever count makeConfig was given.
    config->setNumExercises(tasks.size());
    auto exercise = std::make_shared<WrittenMethodsExercise>(config);
    // Must run before the loop, which fetches the tasks by index.
    exercise->ensureElements();
    for (std::size_t i = 0; i < tasks.size(); ++i)
        exercise->getSingleExerciseElement(i)->setInputValues(tasks[i]);
    return exercise;
}

using generator::test::readGolden;
using generator::test::readSettings;
using generator::test::readThroughFactory;
using generator::test::savedJson;
using generator::test::madeFromSomeSeed;
using generator::test::SeededEngine;
using generator::test::thrownMessage;

} // namespace JXV::exercise::test
