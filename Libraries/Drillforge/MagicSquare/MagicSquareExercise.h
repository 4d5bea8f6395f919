// MagicSquareExercise, the square's cells with its configuration under "config".
#pragma once

#include <Drillforge/AbstractExercise.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/MagicSquare/IMagicSquareExercise.h>

#include <cstddef>
#include <memory>

namespace JXV::exercise {

// The square's cells (all Element<int>) with its configuration under "config".
class JXV_DRILLFORGE_EXPORT MagicSquareExercise
    : public AbstractExercise<IMagicSquareExercise, MagicSquareExerciseConfig, ConfigKey::Config>
{
public:
    // No square is laid out beyond this edge length, whatever a document stores.
    static constexpr int kMaxCellsPerSide = 100;

    MagicSquareExercise();
    explicit MagicSquareExercise(std::shared_ptr<MagicSquareExerciseConfig> config);
    ~MagicSquareExercise() override;

    // A copy without configuration when this exercise has none; cells of another class are copied
    // as they are.
    std::shared_ptr<IMagicSquareExercise> clone() const override;
    const Element<int>* actualElement(std::size_t index) const override;
    Element<int>* actualElement(std::size_t index) override;
    // A cell of another class fails with "Number index invalid"; the cells before it are zeroed.
    void setAllElementsZero() override;
    // Without a configuration, or above kMaxCellsPerSide, fails with "Wrong number of values".
    void initializeZeros() override;
};

} // namespace JXV::exercise
