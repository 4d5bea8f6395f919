/*
 * Builds number chain exercises from literal ring values and mark strings and reads both back, so
 * a test can state a chain and its expected outcome as plain vectors and strings.
 */
#pragma once

// Helpers of the number chain tests: chains with known rings and their marks.

#include "TestSupport.h"

#include <Drillforge/NumberChain/NumberChainDrillforge.h>

#include <memory>
#include <string>
#include <vector>

namespace JXV::exercise::test {

using Config = NumberChainExerciseConfig;
using Scheme = NumberChainExerciseConfig::VisibilityScheme;
using Allowed = NumberChainExerciseConfig::AllowedValueInNS1000;
using generator::NumberChainDrillforge;
using generator::test::savedJson;

// A chain of config holding values; pattern marks each ring 'g' (given) or '?' (to find).
inline std::shared_ptr<NumberChainExercise> chainOf(const Config& config, const std::vector<int>& values,
                                                    const std::string& pattern)
{
    // The exercise gets its own copy of config, so a test may change or reuse its Config
    // afterwards without touching this chain.
    auto exercise = std::make_shared<NumberChainExercise>(std::make_shared<Config>(config));
    std::vector<std::shared_ptr<IElement>> rings;
    for (std::size_t i = 0; i < values.size(); ++i) {
        auto ring = std::make_shared<Element<int>>(values[i]);
        // A pattern shorter than values leaves the remaining rings unmarked: {3, 5, 8} with "g?"
        // marks only the 5. Surplus characters are ignored.
        if (i < pattern.size() && pattern[i] == '?')
            ring->markAsSolution();
        rings.push_back(ring);
    }
    exercise->setElements(rings);
    return exercise;
}

// Gives one character per ring, so the result is as long as the chain even where chainOf got a
// shorter pattern.
inline std::string patternOf(const INumberChainExercise& exercise)
{
    std::string pattern;
    for (std::size_t i = 0; i < exercise.getElementCount(); ++i)
        pattern += exercise.actualElement(i)->isSolution() ? '?' : 'g';
    return pattern;
}

inline std::vector<int> valuesOf(const INumberChainExercise& exercise)
{
    std::vector<int> values;
    for (std::size_t i = 0; i < exercise.getElementCount(); ++i)
        values.push_back(exercise.actualElement(i)->value());
    return values;
}

inline Config chainConfig(int numberSpace, ArithmeticOperation operation, int stepSize, int ringCount,
                          Scheme scheme = Scheme::Random, Allowed allowed = Allowed::AllDiv10Only)
{
    Config config;
    config.setNumberSpace(numberSpace);
    config.setArithmOperation(operation);
    config.setStepSize(stepSize);
    // A ringCount of 0 asks for a random count; setRingCount is then skipped and the config keeps
    // its default.
    config.setRandomRingCount(ringCount == 0);
    if (ringCount != 0)
        config.setRingCount(ringCount);
    config.setVisibilityScheme(scheme);
    config.setAllowedValuesInNS1000(allowed);
    return config;
}

} // namespace JXV::exercise::test
