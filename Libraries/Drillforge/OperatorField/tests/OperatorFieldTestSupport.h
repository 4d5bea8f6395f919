#pragma once

// Hand-made operator fields for the tests of the exercise and its generator.

#include "../../tests/TestSupport.h"

#include <Drillforge/OperatorField/OperatorFieldExercise.h>


#include <array>
#include <memory>
#include <optional>

namespace JXV::exercise::test {

using DataStructures::NumberValueVisPair;
using DataStructures::OperandValue;
using DataStructures::OpValueVisPair;
using Config = OperatorFieldExerciseConfig;
using Operation = ArithmeticOperation;

constexpr ItemVisibility kGiven = ItemVisibility::Always;
constexpr ItemVisibility kHidden = ItemVisibility::ResultOnly;

inline OperandValue op(int signedValue)
{
    OperandValue value;
    value.setBySignedValue(signedValue);
    return value;
}

inline std::shared_ptr<Config> makeConfig(int numberSpace = 20, Operation operation = Operation::AdditionAndSubtraction,
                                          bool center = false)
{
    auto config = std::make_shared<Config>();
    config->setNumberSpace(numberSpace);
    config->setArithmeticOperation(operation);
    config->setCenterOperandEnabled(center);
    return config;
}

// A ring of four numbers, each operand the signed step to the next; the centre N2 - N0 when the
// configuration has one. Every cell given.
inline std::shared_ptr<OperatorFieldExercise> makeField(const std::array<int, 4>& numbers,
                                                        std::shared_ptr<Config> config = makeConfig())
{
    auto field = std::make_shared<OperatorFieldExercise>(std::move(config));
    field->initializeZeros();
    for (std::size_t i = 0; i < 4; ++i) {
        field->setNumberValue(i, numbers[i]);
        field->setOperandValue(i, op(numbers[(i + 1) % 4] - numbers[i]));
    }
    if (field->actualConfig()->centerOperandEnabled())
        field->setCenterOperandValue(op(numbers[2] - numbers[0]));
    return field;
}

using generator::test::savedJson;

} // namespace JXV::exercise::test
