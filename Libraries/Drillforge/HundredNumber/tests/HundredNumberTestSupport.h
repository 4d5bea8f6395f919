#pragma once

// Shared helpers of the hundred-number board tests.

#include "../../tests/TestSupport.h"

#include <Drillforge/HundredNumber/HundredNumberDrillforge.h>
#include <Drillforge/HundredNumber/HundredNumberExercise.h>

#include <memory>
#include <vector>

namespace JXV::generator::test {

using exercise::HundredNumberExercise;
using exercise::HundredNumberExerciseConfig;
using exercise::IHundredNumberExercise;
using CellScheme = HundredNumberExerciseConfig::CellVisibilityScheme;
using ValueScheme = HundredNumberExerciseConfig::ValueVisibilityScheme;

inline CellScheme cellScheme(int value)
{
    return static_cast<CellScheme>(value);
}

inline ValueScheme valueScheme(int value)
{
    return static_cast<ValueScheme>(value);
}

inline HundredNumberExerciseConfig boardConfig(int width, int height, int cells = 0, int values = 0, int start = 1)
{
    HundredNumberExerciseConfig config;
    config.setGridWidth(width);
    config.setGridHeight(height);
    config.setCellVisScheme(cellScheme(cells));
    config.setValueVisScheme(valueScheme(values));
    config.setStartValue(start);
    return config;
}

// The mapper that gives every position a cell.
inline std::vector<int> fullMapper(int positions)
{
    std::vector<int> mapper(static_cast<std::size_t>(positions));
    for (int p = 0; p < positions; ++p)
        mapper[static_cast<std::size_t>(p)] = p;
    return mapper;
}

// A board on its own copy of config, laid out and numbered by the generator, every number shown.
inline std::shared_ptr<HundredNumberExercise> numberedBoard(const HundredNumberExerciseConfig& config)
{
    auto board = std::make_shared<HundredNumberExercise>(std::make_shared<HundredNumberExerciseConfig>(config));
    HundredNumberDrillforge().computeCellVisibility(*board);
    return board;
}

// The mapped positions whose number is shown, ascending.
inline std::vector<std::size_t> shownPositions(const IHundredNumberExercise& board)
{
    std::vector<std::size_t> shown;
    const auto& mapper = board.actualConfig()->indexMapper();
    for (std::size_t p = 0; p < mapper.size(); ++p)
        if (mapper[p] != -1 && !board.isSolution(p))
            shown.push_back(p);
    return shown;
}

// The mapper drawn as rows of 'X' (a cell) and '.' (none), separated by blanks.
inline std::string layoutText(const HundredNumberExerciseConfig& config)
{
    std::string text;
    const auto& mapper = config.indexMapper();
    for (std::size_t p = 0; p < mapper.size(); ++p) {
        if (p > 0 && p % static_cast<std::size_t>(config.gridWidth()) == 0)
            text += ' ';
        text += mapper[p] == -1 ? '.' : 'X';
    }
    return text;
}

inline serialization::Json toJson(const serialization::ISerializationObject& object)
{
    return savedJson(object);
}

} // namespace JXV::generator::test
