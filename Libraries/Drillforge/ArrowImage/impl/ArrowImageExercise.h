#pragma once

#include <Drillforge/AbstractExercise.h>
#include <Drillforge/ArrowImage/IArrowImageExercise.h>
#include <Drillforge/DrillforgeExport.h>

#include <cstdint>

namespace JXV::exercise {

// The arrow image's cells in the flat list of the exercise base (see IArrowImageExercise).
class JXV_DRILLFORGE_EXPORT ArrowImageExercise
    : public AbstractExercise<IArrowImageExercise, ArrowImageExerciseConfig, ConfigKey::Conf>
{
public:
    // For the serialization factory: no configuration until one is read.
    ArrowImageExercise();
    explicit ArrowImageExercise(std::shared_ptr<ArrowImageExerciseConfig> config);
    ~ArrowImageExercise() override;

    using AbstractExercise::actualConfig;

    std::shared_ptr<IArrowImageExercise> clone() const override;

    const Element<int>* numberElement(std::size_t index) const override;
    Element<int>* numberElement(std::size_t index) override;

    DataStructures::OpValueVisPair upperOperand(std::size_t index) const override;
    void setUpperOperand(std::size_t index, const DataStructures::OpValueVisPair& pair) override;
    void setUpperOperandValue(std::size_t index, const DataStructures::OperandValue& value) override;
    void setUpperOperandVisibility(std::size_t index, ItemVisibility visibility) override;
    DataStructures::OpValueVisPair lowerOperand(std::size_t index) const override;
    void setLowerOperandValue(std::size_t index, const DataStructures::OperandValue& value) override;
    void setLowerOperandVisibility(std::size_t index, ItemVisibility visibility) override;
    void setLowerOperand(std::size_t index, const DataStructures::OpValueVisPair& pair) override;

    bool operator==(const IArrowImageExercise& other) const override;
    bool operator!=(const IArrowImageExercise& other) const override { return !(*this == other); }
    using AbstractExercise::operator==;
    using AbstractExercise::operator!=;

    void initializeZeros() override;

    // The most numbers a layout is made for: far above what any operation allows, low enough that
    // a stored count never drives a large allocation.
    static constexpr int kMaxLayoutNumbers = 64;

private:
    using OperandCell = Element<DataStructures::OperandValue>;

    const ArrowImageExerciseConfig& checkedConfig() const;
    // The list position of an operand after the index (and, for a lower one, direction) checks.
    std::size_t upperPosition(std::size_t index) const;
    std::size_t lowerPosition(std::size_t index) const;
    const OperandCell& operandCell(std::size_t position) const;
    OperandCell& operandCell(std::size_t position);
    DataStructures::OpValueVisPair operandAt(std::size_t position) const;
    static void setVisibility(OperandCell& cell, ItemVisibility visibility);
};

} // namespace JXV::exercise
