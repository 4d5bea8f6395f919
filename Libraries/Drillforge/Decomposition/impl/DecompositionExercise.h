/*
 * Holds a decomposition exercise as six integer cells beside its configuration. A cell is reached
 * by named index or by plain number, and its mark tells whether the pupil has to find it. A newly
 * built exercise has no cells, so ensureElements must run before numbers are set.
 */
#pragma once

#include <Drillforge/AbstractExercise.h>
#include <Drillforge/Decomposition/IDecompositionExercise.h>
#include <Drillforge/DrillforgeExport.h>

#include <Exercise/Element.h>

namespace JXV::exercise {

class JXV_DRILLFORGE_EXPORT DecompositionExercise
    : public AbstractExercise<IDecompositionExercise, DecompositionExerciseConfig, ConfigKey::Conf>
{
public:
    static constexpr unsigned kCellCount = 6;

    // For the serialization factory: no configuration until one is read.
    DecompositionExercise();
    explicit DecompositionExercise(std::shared_ptr<DecompositionExerciseConfig> config);
    ~DecompositionExercise() override;

    using AbstractExercise::actualConfig;

    // Throws when there is no configuration; an exercise that has no cells yet clones to one
    // without cells.
    std::shared_ptr<IDecompositionExercise> clone() const override;

    int numberValue(DecExValueIndex index) const override;
    int numberValue(unsigned index) const override;
    bool isNumberSolution(DecExValueIndex index) const override;
    bool isNumberSolution(unsigned index) const override;
    void setNumberValue(DecExValueIndex index, int value) override;
    void setNumberValue(unsigned index, int value) override;
    void markNumberAsSolution(DecExValueIndex index, bool mark) override;
    void markNumberAsSolution(unsigned index, bool mark) override;

    bool operator==(const IDecompositionExercise& other) const override;
    bool operator!=(const IDecompositionExercise& other) const override { return !(*this == other); }
    using AbstractExercise::operator==;
    using AbstractExercise::operator!=;

    // New cells read 0 and are unmarked. Calling it again keeps the cells already there, so
    // pointers to them stay valid.
    void ensureElements() override;

private:
    const Element<int>& cell(unsigned index, const char* function) const;
    Element<int>& cell(unsigned index, const char* function);
};

} // namespace JXV::exercise
