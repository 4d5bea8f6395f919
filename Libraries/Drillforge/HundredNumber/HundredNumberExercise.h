// HundredNumberExercise, the board's cells with its configuration under "config".
#pragma once

#include <Drillforge/AbstractExercise.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/HundredNumber/IHundredNumberExercise.h>

#include <Exercise/Element.h>

#include <cstddef>
#include <memory>

namespace JXV::exercise {

// The board's cells (all Element<int>) with its configuration under "config". A missing
// configuration or a cell of another class fails like an invalid position.
class JXV_DRILLFORGE_EXPORT HundredNumberExercise
    : public AbstractExercise<IHundredNumberExercise, HundredNumberExerciseConfig, ConfigKey::Config>
{
public:
    HundredNumberExercise();
    explicit HundredNumberExercise(std::shared_ptr<HundredNumberExerciseConfig> config);
    ~HundredNumberExercise() override;

    std::shared_ptr<IHundredNumberExercise> clone() const override;

    int numberValue(std::size_t position) const override;
    bool isSolution(std::size_t position) const override;
    void setNumberValue(std::size_t position, int value) override;
    void markNumberAsSolution(std::size_t position, bool solution) override;
    void markAllNumbersAsSolution(bool solution) override;
    void initializeZeros() override;

private:
    std::shared_ptr<Element<int>> cellAt(std::size_t position, int line, const char* function) const;
};

} // namespace JXV::exercise
