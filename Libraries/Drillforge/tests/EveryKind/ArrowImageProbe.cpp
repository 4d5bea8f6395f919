/*
 * Supplies the arrow image rules for the rounds run on each exercise kind: random settings, a
 * random change to them, a verdict on whether they should be accepted, and a search for cells a
 * pupil cannot settle. The probe at the end hands these functions to kindProbe, with plainRules
 * providing whatever is not replaced. Randomness comes from the passed engine alone, so a seed
 * repeats its configuration as long as the order of the draws stays the same. Some draws
 * deliberately leave the usual ranges, so that refusals are exercised as well as generation.
 */
#include "KindProbe.h"
#include "OperandSteps.h"

#include <Drillforge/ArrowImage/ArrowImageDrillforge.h>

namespace JXV::generator::test::everykind {

using exercise::ArithmeticOperation;
using exercise::ArrowImageExerciseConfig;

namespace arrowimageprobe {

using Scheme = ArrowImageExerciseConfig::VisibilityScheme;
using In1000 = ArrowImageExerciseConfig::AllowedValueInNS1000;
using In1000000 = ArrowImageExerciseConfig::AllowedValueInNS1000000;

// Three draws in four pick from the table, which crowds around powers of ten and includes zero and
// a negative space; the fourth takes something from 1 to 1500.
int arrowSpace(std::mt19937& settings)
{
    constexpr int spaces[] = {-5, 0, 5, 9, 10, 19, 20, 99, 100, 999, 1000, 5000, 999999, 1000000, 2000000};
    // Both bounds of drawBetween count, so 14 is the last of the fifteen entries. A space added to
    // the table is reached only when this bound grows with it.
    return drawBetween(settings, 0, 3) == 0 ? drawBetween(settings, 1, 1500) : spaces[drawBetween(settings, 0, 14)];
}

ArithmeticOperation arrowOperation(std::mt19937& settings)
{
    return drawBetween(settings, 0, 15) == 0 ? ArithmeticOperation::AddSubMulDiv
                                        : static_cast<ArithmeticOperation>(drawBetween(settings, 0, 5));
}

// Mostly a count the image can hold; sometimes none, one, or more than any layout.
int arrowCount(std::mt19937& settings)
{
    // One draw in thirteen leaves the range 2 to 8; half of those give -2 to 1, the other half 70.
    return drawBetween(settings, 0, 12) == 0 ? drawBetween(settings, 0, 1) == 0 ? drawBetween(settings, -2, 1) : 70 : drawBetween(settings, 2, 8);
}

ArrowImageExerciseConfig drawArrows(std::mt19937& settings)
{
    ArrowImageExerciseConfig config;
    config.setNumberSpace(arrowSpace(settings));
    config.setArithmeticOperation(arrowOperation(settings));
    // About one scheme in twenty-one is 9, outside the 0 to 5 drawn otherwise; the 6 for the
    // values in 1000 below works the same way against 0 to 2.
    config.setVisibilityScheme(static_cast<Scheme>(drawBetween(settings, 0, 20) == 0 ? 9 : drawBetween(settings, 0, 5)));
    config.setBothDirections(drawBetween(settings, 0, 2) == 0);
    config.setRandomNumValues(drawBetween(settings, 0, 1) == 0);
    config.setNumValues(arrowCount(settings));
    config.setAllowedValuesInNS1000(static_cast<In1000>(drawBetween(settings, 0, 20) == 0 ? 6 : drawBetween(settings, 0, 2)));
    config.setAllowedValuesInNS1000000(static_cast<In1000000>(drawBetween(settings, 0, 1)));
    drawVariantCount(config, settings);
    return config;
}

// Changes one setting, and in one call out of six the variant count too. A redrawn value can equal
// the old one, so a change may leave the configuration as it was.
void changeArrows(ArrowImageExerciseConfig& config, std::mt19937& settings)
{
    switch (drawBetween(settings, 0, 5)) {
    case 0: config.setNumberSpace(arrowSpace(settings)); break;
    case 1: config.setVisibilityScheme(static_cast<Scheme>(drawBetween(settings, 0, 5))); break;
    case 2: config.setArithmeticOperation(arrowOperation(settings)); break;
    case 3: config.setBothDirections(!config.bothDirections()); break;
    case 4:
        // With the random count left on, the count set next would not be one the teacher chose.
        config.setRandomNumValues(false);
        config.setNumValues(arrowCount(settings));
        break;
    default: config.setAllowedValuesInNS1000(static_cast<In1000>(drawBetween(settings, 0, 2))); break;
    }
    if (drawBetween(settings, 0, 5) == 0)
        drawVariantCount(config, settings);
}

// The arrows forward, and with both directions the arrows back, as steps a pupil works along.
std::string arrowAmbiguity(const exercise::IArrowImageExercise& image)
{
    const ArrowImageExerciseConfig& config = *image.actualConfig();
    const auto n = static_cast<std::size_t>(config.numValues());
    std::vector<std::optional<std::int64_t>> numbers;
    std::vector<std::int64_t> actual;
    for (std::size_t i = 0; i < n; ++i) {
        const exercise::Element<int>* cell = image.numberElement(i);
        actual.push_back(cell->value());
        // Cells to find enter the solver as unknowns, while actual keeps every value for the final
        // comparison.
        numbers.push_back(cell->isFixedValue() ? std::optional<std::int64_t>(cell->value()) : std::nullopt);
    }
    std::vector<OperandCell> operands;
    std::vector<OperandStep> steps;
    // Writing i + 1 < n instead of i < n - 1 keeps the loop empty for n = 0, where the unsigned
    // subtraction would wrap.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        operands.push_back(operandCellOf(image.upperOperand(i)));
        // A step names the number it starts from, its operand and the number it reaches, all as
        // indexes into the lists built here.
        steps.push_back({i, i, i + 1});
    }
    if (config.bothDirections()) {
        for (std::size_t i = 0; i + 1 < n; ++i) {
            operands.push_back(operandCellOf(image.lowerOperand(i), true));
            // Lower operands follow the n - 1 upper ones in the same list, hence the offset. With
            // n = 4 the upper ones are 0 to 2, and the lower arrow for i = 0 is step {1, 3, 0}:
            // from number 1 over operand 3 back to number 0.
            steps.push_back({i + 1, n - 1 + i, i});
        }
    }
    return OperandStepSolver(numbers, operands, steps, config.arithmeticOperation()).ambiguity(actual);
}

// The adjustment mends a copy of the change as the kind does: the operation when the number space
// changed, the count when the values change.
bool arrowChangeAccepted(const ArrowImageDrillforge& generator, const ArrowImageExerciseConfig& changed,
                         const exercise::IArrowImageExercise& before)
{
    const ArrowImageExerciseConfig& old = *before.actualConfig();
    ArrowImageExerciseConfig mended = changed;
    const bool numberSpaceChanged = changed.numberSpace() != old.numberSpace();
    if (numberSpaceChanged)
        generator.ensureValidArithmeticOperation(mended);
    // Runs after the operation is mended, so the count is fitted to the operation that will be
    // used. A new count alone is not in this list: 70 set while the random count was already off
    // goes unmended to acceptsOnceCounted.
    if (numberSpaceChanged || changed.arithmeticOperation() != old.arithmeticOperation() ||
        changed.allowedValuesInNS1000() != old.allowedValuesInNS1000() ||
        changed.allowedValuesInNS1000000() != old.allowedValuesInNS1000000() ||
        changed.randomNumValues() != old.randomNumValues())
        generator.ensureValidNumValues(mended);
    return generator.acceptsOnceCounted(mended);
}

} // namespace arrowimageprobe

KindProbe arrowImageProbe()
{
    return kindProbe<ArrowImageExerciseConfig, exercise::IArrowImageExercise>(
        "ArrowImage", [](drillforge::DrillforgeManager& manager) {
            auto rules = plainRules<ArrowImageDrillforge, ArrowImageExerciseConfig>(manager);
            rules.draw = arrowimageprobe::drawArrows;
            rules.change = arrowimageprobe::changeArrows;
            // The lambdas below each hold a share of this pointer, so the generator lives as long
            // as the rules do.
            const std::shared_ptr<const ArrowImageDrillforge> generator = manager.generator<ArrowImageDrillforge>();
            // A count the generator draws itself is no count the teacher set.
            rules.accepts = [generator](const ArrowImageExerciseConfig& config) {
                return generator->acceptsOnceCounted(config);
            };
            rules.acceptsChange = [generator](const ArrowImageExerciseConfig& changed,
                                              const exercise::IArrowImageExercise& before) {
                return arrowimageprobe::arrowChangeAccepted(*generator, changed, before);
            };
            rules.validate = [generator](const exercise::IArrowImageExercise& image) {
                return generator->validate(image) && generator->validateConfiguration(*image.actualConfig());
            };
            rules.ambiguity = arrowimageprobe::arrowAmbiguity;
            rules.fillsWhatItAccepts = true;
            return rules;
        });
}

} // namespace JXV::generator::test::everykind
