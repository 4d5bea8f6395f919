/*
 * Builds arithmetic tasks by hand, wraps them in exercises and reads their results back, for tests
 * that need known numbers. A test describes each line with task(), passes the list to setOf()
 * together with a configuration, often one from configWith(), and gets the stored results back
 * through resultsOf() by element index. The helpers do no arithmetic of their own.
 */
#pragma once

// Hand-made tasks, sets and configurations for the number-operations tests.

#include "../../tests/TestSupport.h"
#include "NumberOperationsAnswerTestSupport.h"

#include <Drillforge/NumberOperations/NumberOperationsDrillforge.h>
#include <Drillforge/NumberOperations/NumberOperationsExercise.h>
#include <Drillforge/NumberOperations/impl/SingleNumberOperationsExercise.h>

#include <Exercise/Element.h>

#include <memory>
#include <optional>
#include <vector>

namespace JXV::exercise::test {

using Config = NumberOperationsExerciseConfig;
using Flags = Config::ArithmeticOperationFlags;
using Advantage = Config::ComputationalAdvantage;
using Scheme = Config::VisibilityScheme;
using Task = DataStructures::SingleExerciseResult;
using generator::NumberOperationsDrillforge;
using generator::test::readGolden;
using generator::test::readThroughFactory;
using generator::test::savedJson;
using generator::test::madeFromSomeSeed;
using generator::test::SeededEngine;
using generator::test::thrownMessage;

constexpr ItemVisibility kGiven = ItemVisibility::Always;
constexpr ItemVisibility kToFind = ItemVisibility::ResultOnlyWithUnderscore;

// The cast checks nothing: the bits reach the configuration just as the test wrote them,
// combinations included.
inline Flags flags(int bits)
{
    return static_cast<Flags>(bits);
}

// a op b = c, every number given unless said otherwise.
inline Task task(int a, OperandSign sign, int b, int c, std::optional<int> remainder = std::nullopt)
{
    Task result;
    result.firstValue.value = a;
    result.operand.value = DataStructures::OperandValue(b, sign);
    // Stored as passed, not worked out from a, sign and b, so a c that does not match stays in the
    // task.
    result.result.value = c;
    // Asks whether a remainder was passed, not whether it is nonzero: 0 is stored as a given
    // remainder, while nullopt leaves the field as it was constructed.
    if (remainder)
        result.remainder = DataStructures::NumberValueVisPair{*remainder, kGiven};
    return result;
}

inline std::shared_ptr<SingleNumberOperationsExercise> singleTask(const Task& values)
{
    auto single = std::make_shared<SingleNumberOperationsExercise>();
    single->setExerciseResult(values);
    return single;
}

// A set on config holding the given tasks.
inline std::shared_ptr<NumberOperationsExercise> setOf(std::shared_ptr<Config> config, const std::vector<Task>& tasks)
{
    auto exercise = std::make_shared<NumberOperationsExercise>(std::move(config));
    std::vector<std::shared_ptr<IElement>> cells;
    for (const Task& values : tasks)
        cells.push_back(singleTask(values));
    // The cells keep the order of tasks, so tasks[i] is the element a test finds at index i.
    exercise->setElements(cells);
    return exercise;
}

inline std::shared_ptr<Config> configWith(int bits, Advantage advantage = Advantage::NoAdvantage,
                                          Scheme scheme = Scheme::ResultMissing, bool remainder = false)
{
    auto config = std::make_shared<Config>();
    config->setArithmeticOperations(flags(bits));
    config->setComputationalAdvantage(advantage);
    config->setDivWithRemainder(remainder);
    config->setVisibilityScheme(scheme);
    return config;
}

// Every element must be a single exercise, because the pointer is dereferenced unchecked. The
// results are copied into the vector.
inline std::vector<Task> resultsOf(const INumberOperationsExercise& exercise)
{
    std::vector<Task> results;
    for (std::size_t i = 0; i < exercise.getElementCount(); ++i)
        results.push_back(exercise.getSingleExerciseElement(i)->exerciseResult());
    return results;
}

} // namespace JXV::exercise::test
