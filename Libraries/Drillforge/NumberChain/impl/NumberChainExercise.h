/*
 * Declares the concrete chain exercise, which joins the generic exercise base, with its cells and
 * configuration, to the typed number chain interface.
 */
#pragma once

#include <Drillforge/AbstractExercise.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/NumberChain/INumberChainExercise.h>

namespace JXV::exercise {

class JXV_DRILLFORGE_EXPORT NumberChainExercise
    : public AbstractExercise<INumberChainExercise, NumberChainExerciseConfig, ConfigKey::Conf>
{
public:
    // For the serialization factory: no configuration until one is read.
    NumberChainExercise();
    explicit NumberChainExercise(std::shared_ptr<NumberChainExerciseConfig> config);
    ~NumberChainExercise() override;

    using AbstractExercise::actualConfig;

    const Element<int>* actualElement(std::size_t index) const override;
    Element<int>* actualElement(std::size_t index) override;

    // This overload hides the comparison operators of the base class, which is why the using
    // declarations below bring them back.
    bool operator==(const INumberChainExercise& other) const override;
    bool operator!=(const INumberChainExercise& other) const override { return !(*this == other); }
    using AbstractExercise::operator==;
    using AbstractExercise::operator!=;

    std::shared_ptr<INumberChainExercise> clone() const override;
};

} // namespace JXV::exercise
