// The layout positions of a number-operations set and the ways to walk them.
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/NumberOperations/NumberOperationsExerciseConfig.h>

#include <cstdint>
#include <memory>

namespace JXV::generator::NumberOperationsDataStructures {

using Config = exercise::NumberOperationsExerciseConfig;

// One layout position of a number-operations set.
struct JXV_DRILLFORGE_EXPORT ExerciseIndex
{
    // column x blocks x rows + block x rows + row, with the configuration's counts.
    std::uint64_t toLinearIndex(std::shared_ptr<const Config> config) const;
    bool hasNextRow(std::shared_ptr<const Config> config) const;
    bool hasNextBlock(std::shared_ptr<const Config> config) const;
    bool operator==(const ExerciseIndex& other) const = default;

    std::uint64_t column = 0;
    std::uint64_t block = 0;
    std::uint64_t row = 0;
};

// Walks the positions of a configuration, which it does not own: once the configuration is gone
// there is no further position.
class JXV_DRILLFORGE_EXPORT ExerciseIterator
{
public:
    enum class IterationMode : std::int32_t
    {
        Rows = 0,    // every position
        Blocks = 1,  // row 0 of every block
        Columns = 2  // block 0, row 0 of every column; every larger value walks the same
    };

    ExerciseIterator(std::shared_ptr<const Config> config, IterationMode mode);

    // Null once the configuration has gone.
    std::shared_ptr<const Config> config() const { return m_config.lock(); }
    IterationMode mode() const { return m_mode; }
    bool hasNext() const;
    // The current position, then one step on; (0, 0, 0) without moving when there is none.
    ExerciseIndex next();

private:
    ExerciseIndex m_current;
    std::weak_ptr<const Config> m_config;
    IterationMode m_mode;
};

} // namespace JXV::generator::NumberOperationsDataStructures
