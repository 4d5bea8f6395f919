// VerifiableNumberTableExercise, the table's cells with its configuration.
#pragma once

#include <Drillforge/AbstractExercise.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/VerifiableNumberTable/IVerifiableNumberTableExercise.h>
#include <Drillforge/VerifiableNumberTable/VerifiableNumberTableExerciseConfig.h>

#include <memory>

namespace JXV::exercise {

class JXV_DRILLFORGE_EXPORT VerifiableNumberTableExercise
    : public AbstractExercise<IVerifiableNumberTableExercise, VerifiableNumberTableExerciseConfig, ConfigKey::Conf>
{
public:
    using Base = AbstractExercise<IVerifiableNumberTableExercise, VerifiableNumberTableExerciseConfig, ConfigKey::Conf>;

    static constexpr std::size_t kCellCount = 14;

    // For the serialization factory: no configuration and no cells until read.
    VerifiableNumberTableExercise();
    // Keeps the configuration itself, shared; no cells.
    explicit VerifiableNumberTableExercise(std::shared_ptr<VerifiableNumberTableExerciseConfig> config);
    ~VerifiableNumberTableExercise() override;

    std::shared_ptr<IVerifiableNumberTableExercise> clone() const override;
    using Base::actualConfig;
    const Element<int>* actualElement(std::size_t index) const override;
    Element<int>* actualElement(std::size_t index) override;
    void setAllElementsZero() override;
    void initializeZeros() override;
};

} // namespace JXV::exercise
