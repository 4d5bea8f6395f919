/*
 * Draws settings for operator fields, four numbers in a ring joined by operands, and checks that
 * each hidden number and operand follows from the shown ones. fieldAmbiguity translates a field
 * into numbers, operand cells and steps, then leaves the deduction to OperandStepSolver, whose
 * empty result means one answer throughout. The probe bundles these functions into rules and
 * shares one generator between the checks of settings and of finished fields.
 */
#include "KindProbe.h"
#include "OperandSteps.h"

#include <Drillforge/OperatorField/OperatorFieldDrillforge.h>

namespace JXV::generator::test::everykind {

using exercise::ArithmeticOperation;
using exercise::OperatorFieldExerciseConfig;

namespace operatorfieldprobe {

using exercise::ItemVisibility;
using Scheme = OperatorFieldExerciseConfig::VisibilityScheme;
using In1000 = OperatorFieldExerciseConfig::AllowedValueInNS1000;
using In1000000 = OperatorFieldExerciseConfig::AllowedValueInNS1000000;

int drawSpace(std::mt19937& settings)
{
    constexpr int spaces[] = {-20, 0, 5, 10, 19, 20, 50, 100, 999, 1000, 5000, 999999, 1000000, 5000000};
    // One draw in four is free, from 1 to 2000; the rest pick from the list. 13 is the index of
    // its last entry and has to follow its length.
    return drawBetween(settings, 0, 3) == 0 ? drawBetween(settings, 1, 2000) : spaces[drawBetween(settings, 0, 13)];
}

ArithmeticOperation drawOperation(std::mt19937& settings)
{
    return drawBetween(settings, 0, 15) == 0 ? ArithmeticOperation::Wildcard
                                         : static_cast<ArithmeticOperation>(drawBetween(settings, 0, 6));
}

// Every field, a stored scheme or multiples rule outside its table now and then.
OperatorFieldExerciseConfig drawField(std::mt19937& settings)
{
    OperatorFieldExerciseConfig config;
    config.setNumberSpace(drawSpace(settings));
    config.setArithmeticOperation(drawOperation(settings));
    // The range 0 to 20 has 21 values, so the odd scheme comes about once in 21 draws. Both
    // multiples rules below use the same odds.
    config.setVisibilityScheme(static_cast<Scheme>(drawBetween(settings, 0, 20) == 0 ? 7 : drawBetween(settings, 0, 3)));
    config.setCenterOperandEnabled(drawBetween(settings, 0, 2) == 0);
    config.setAllowedValuesInNS1000(static_cast<In1000>(drawBetween(settings, 0, 20) == 0 ? 5 : drawBetween(settings, 0, 2)));
    config.setAllowedValuesInNS1000000(static_cast<In1000000>(drawBetween(settings, 0, 20) == 0 ? 4 : drawBetween(settings, 0, 1)));
    drawVariantCount(config, settings);
    return config;
}

void changeField(OperatorFieldExerciseConfig& config, std::mt19937& settings)
{
    switch (drawBetween(settings, 0, 4)) {
    case 0: config.setNumberSpace(drawSpace(settings)); break;
    case 1: config.setVisibilityScheme(static_cast<Scheme>(drawBetween(settings, 0, 3))); break;
    case 2: config.setArithmeticOperation(drawOperation(settings)); break;
    // Switching this on gives fieldAmbiguity a fifth operand and two more steps.
    case 3: config.setCenterOperandEnabled(!config.centerOperandEnabled()); break;
    default:
        config.setAllowedValuesInNS1000(static_cast<In1000>(drawBetween(settings, 0, 2)));
        config.setNumberSpace(drawSpace(settings));
        break;
    }
    // Comes on top of the change above, about one time in six.
    if (drawBetween(settings, 0, 5) == 0)
        drawVariantCount(config, settings);
}

// The field as a pupil works it out: the ring's steps, and the centre operand across both diagonals.
std::string fieldAmbiguity(const exercise::IOperatorFieldExercise& field)
{
    const OperatorFieldExerciseConfig& config = *field.actualConfig();
    std::vector<std::optional<std::int64_t>> numbers;
    std::vector<std::int64_t> actual;
    // Both lists need the same order and length, because the solver compares them by index. actual
    // keeps hidden numbers too, while numbers leaves them empty.
    for (std::size_t i = 0; i < 4; ++i) {
        const auto number = field.number(i);
        actual.push_back(number.value);
        numbers.push_back(number.visibility == ItemVisibility::Always ? std::optional<std::int64_t>(number.value) : std::nullopt);
    }
    std::vector<OperandCell> operands;
    for (std::size_t i = 0; i < 4; ++i)
        operands.push_back(operandCellOf(field.operand(i)));
    // Each step reads from, operand, to. The last one closes the ring, so a hidden number can be
    // reached from either neighbour: 4 with + 3 gives 7, and 7 gives back 4.
    std::vector<OperandStep> steps{{0, 0, 1}, {1, 1, 2}, {2, 2, 3}, {3, 3, 0}};
    if (config.centerOperandEnabled()) {
        operands.push_back(operandCellOf(field.centerOperand()));
        // Index 4 is the centre operand, pushed after the four of the ring. Both diagonals share
        // it, so one can solve the other: 2 to 6 gives + 4 under addition, and then number 1 = 5
        // gives number 3 = 9.
        steps.push_back({0, 4, 2});
        steps.push_back({1, 4, 3});
    }
    return OperandStepSolver(numbers, operands, steps, config.arithmeticOperation()).ambiguity(actual);
}

} // namespace operatorfieldprobe

KindProbe operatorFieldProbe()
{
    return kindProbe<OperatorFieldExerciseConfig, exercise::IOperatorFieldExercise>(
        "OperatorField", [](drillforge::DrillforgeManager& manager) {
            auto rules = plainRules<OperatorFieldDrillforge, OperatorFieldExerciseConfig>(manager);
            // Captured by value in the two lambdas below, which keeps the generator alive as long
            // as the rules hold them.
            const std::shared_ptr<const OperatorFieldDrillforge> generator = manager.generator<OperatorFieldDrillforge>();
            rules.draw = operatorfieldprobe::drawField;
            rules.change = operatorfieldprobe::changeField;
            // The generator makes a configuration valid before it builds the field (an operation
            // the number space or centre operand cannot take becomes addition and subtraction):
            // what it still refuses then must make nothing.
            rules.accepts = [generator](const OperatorFieldExerciseConfig& config) {
                // The repair needs a copy, as the drawn settings are const and must stay as drawn.
                OperatorFieldExerciseConfig valid = config;
                generator->ensureValidConfiguration(valid);
                return generator->validateConfiguration(valid);
            };
            rules.validate = [generator](const exercise::IOperatorFieldExercise& field) {
                // The field's own configuration is checked as it stands, with no repair first.
                return generator->validate(field) && generator->validateConfiguration(*field.actualConfig());
            };
            rules.ambiguity = operatorfieldprobe::fieldAmbiguity;
            rules.fillsWhatItAccepts = true;
            return rules;
        });
}

} // namespace JXV::generator::test::everykind
