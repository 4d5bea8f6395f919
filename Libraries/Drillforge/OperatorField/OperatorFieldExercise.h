// OperatorFieldExercise, the operator field exercise and its cell layouts.
#pragma once

#include <Drillforge/AbstractExercise.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/OperatorField/IOperatorFieldExercise.h>
#include <Drillforge/OperatorField/OperatorFieldExerciseConfig.h>

#include <memory>

namespace JXV::exercise {

// The operator field's cells. Operand layout (every operation but AddSubMulDiv): numbers at 0 ... 3,
// operand cells at 4 ... 7, the centre operand at 8. Layout with separate signs (AddSubMulDiv): numbers
// at 0 ... 3, then per operand a sign cell (4, 6, 8, 10) and an int cell with its absolute value
// (5, 7, 9, 11); that layout has no centre operand. A cell of another type than its layout asks for,
// or a missing configuration, throws BaseException.
class JXV_DRILLFORGE_EXPORT OperatorFieldExercise
    : public AbstractExercise<IOperatorFieldExercise, OperatorFieldExerciseConfig, ConfigKey::Conf>
{
public:
    using Base = AbstractExercise<IOperatorFieldExercise, OperatorFieldExerciseConfig, ConfigKey::Conf>;

    // For the serialization factory: no configuration and no cells until read.
    OperatorFieldExercise();
    // Keeps the configuration itself, shared; no cells.
    explicit OperatorFieldExercise(std::shared_ptr<OperatorFieldExerciseConfig> config);
    ~OperatorFieldExercise() override;

    std::shared_ptr<IOperatorFieldExercise> clone() const override;
    using Base::actualConfig;

    DataStructures::NumberValueVisPair number(std::size_t index) const override;
    void setNumber(std::size_t index, const DataStructures::NumberValueVisPair& pair) override;
    void setNumberValue(std::size_t index, int value) override;
    void setNumberVisibility(std::size_t index, ItemVisibility visibility) override;

    DataStructures::OpValueVisPair operand(std::size_t index) const override;
    void setOperand(std::size_t index, const DataStructures::OpValueVisPair& pair) override;
    void setOperandValue(std::size_t index, const DataStructures::OperandValue& value) override;
    void setOperandVisibility(std::size_t index, ItemVisibility visibility) override;

    DataStructures::OpValueVisPair centerOperand() const override;
    void setCenterOperand(const DataStructures::OpValueVisPair& pair) override;
    void setCenterOperandValue(const DataStructures::OperandValue& value) override;
    void setCenterOperandVisibility(ItemVisibility visibility) override;

    void initializeZeros() override;

private:
    const OperatorFieldExerciseConfig& checkedConfig() const;
    bool hasSignLayout() const;
    // The centre's cell index, after checking that this field has a centre operand in the operand layout.
    std::size_t checkedCenterIndex() const;
};

} // namespace JXV::exercise
