// IWordSearchPuzzleExercise, a word search: a grid of letter cells, row by row, with its seed and status.
#pragma once

#include <Drillforge/IExercise.h>
#include <Drillforge/WordSearchPuzzle/IWordSearchPuzzleCell.h>
#include <Drillforge/WordSearchPuzzle/WordSearchPuzzleExerciseConfig.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace JXV::exercise {

// A word search: a grid of letter cells, row by row (the cell of column x and row y at index
// y * width + x), with the seed of the last generation and its status.
class IWordSearchPuzzleExercise : public virtual IExercise
{
public:
    enum class ResultComputationStatus : std::int32_t
    {
        NotComputed = 0,
        ValidResult = 1,
        ComputationFailed = 2
    };

    ~IWordSearchPuzzleExercise() override = default;

    virtual std::shared_ptr<IWordSearchPuzzleExercise> clone() const = 0;
    virtual IWordSearchPuzzleExercise& operator=(const IWordSearchPuzzleExercise& other) = 0;
    virtual std::shared_ptr<const WordSearchPuzzleExerciseConfig> actualConfig() const = 0;
    virtual std::shared_ptr<WordSearchPuzzleExerciseConfig> actualConfig() = 0;
    // Past the end: std::out_of_range.
    virtual const IWordSearchPuzzleCell* cell(std::size_t index) const = 0;
    virtual IWordSearchPuzzleCell* cell(std::size_t index) = 0;
    virtual const std::vector<std::shared_ptr<const IWordSearchPuzzleCell>>& cells() const = 0;
    virtual std::vector<std::shared_ptr<IWordSearchPuzzleCell>>& cells() = 0;
    // Status NotComputed, then resetAllCells().
    virtual void clearResults() = 0;
    // Width x height new empty cells (none above 10,000).
    virtual void resetAllCells() = 0;
    virtual bool operator==(const IWordSearchPuzzleExercise& other) const = 0;
    virtual bool operator!=(const IWordSearchPuzzleExercise& other) const = 0;
    virtual bool highlightInitials() const = 0;
    virtual void setHighlightInitials(bool highlight) = 0;
    virtual std::string usedSeed() const = 0;
    virtual void setUsedSeed(const std::string& seed) = 0;
    virtual ResultComputationStatus resultComputationStatus() const = 0;
    virtual bool hasValidResult() const = 0;
    virtual void setResultComputationStatus(ResultComputationStatus status) = 0;
};

} // namespace JXV::exercise
