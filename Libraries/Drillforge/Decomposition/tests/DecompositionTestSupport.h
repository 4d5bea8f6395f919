#pragma once

// Helpers of the decomposition tests: saving, and exercises with known cells.

#include "TestSupport.h"

#include <Drillforge/Decomposition/DecompositionDrillforge.h>

#include <array>
#include <memory>

namespace JXV::exercise::test {

using Config = DecompositionExerciseConfig;
using Scheme = DecompositionExerciseConfig::VisibilityScheme;
using Index = generator::DecompositionExerciseDataStructures::DecExValueIndex;
using generator::DecompositionDrillforge;
using generator::test::savedJson;

// F, R, I, S, P, Q
using Cells = std::array<int, 6>;

// An exercise of config holding the six numbers, marked by the configuration's scheme.
inline std::shared_ptr<DecompositionExercise> withCells(const Config& config, const Cells& cells)
{
    auto exercise = std::make_shared<DecompositionExercise>(std::make_shared<Config>(config));
    exercise->ensureElements();
    for (unsigned i = 0; i < cells.size(); ++i)
        exercise->setNumberValue(i, cells[i]);
    DecompositionDrillforge().computeVisibility(*exercise);
    return exercise;
}

inline Cells cellsOf(const IDecompositionExercise& exercise)
{
    Cells cells{};
    for (unsigned i = 0; i < cells.size(); ++i)
        cells[i] = exercise.numberValue(i);
    return cells;
}

inline Config configWith(ArithmeticOperation operation, int numberSpace, DecadicOverrunLevel level,
                         Scheme scheme = Scheme::BothOperands)
{
    Config config;
    if (operation != ArithmeticOperation::Addition) {
        // What a front end does for a new operation: the first constructor step again.
        config.setArithmeticOperation(operation);
        config.genCompAdditionConfig()->setActive(false);
        config.genCompSubtractionConfig()->setActive(true);
    }
    config.activeGenCompConfig()->setNumberSpace(numberSpace);
    config.setOverrunLevel(level);
    for (const auto each : {DecadicOverrunLevel::Ten, DecadicOverrunLevel::Hundred, DecadicOverrunLevel::Thousand})
        config.updateOverrunState(each);
    config.setVisibilityScheme(scheme);
    return config;
}

} // namespace JXV::exercise::test
