/*
 * Draws random arithmetic table settings, changes them and judges them, and bundles these
 * functions with the table generator's rules into a KindProbe. The random choices come from the
 * engine passed in, so a seed gives the same settings again, while adding, removing or reordering
 * a draw shifts what later draws return. Ordinary values dominate, with a small share of odd ones
 * mixed in so that refusals are met as well. drawTable also supplies the table settings for
 * AcceptedSettingsFillTests.
 */
#include "KindProbe.h"

#include "../../ArithmeticTable/tests/ArithmeticTableTestSupport.h"

namespace JXV::generator::test::everykind {

using exercise::ArithmeticTableExerciseConfig;

namespace arithmetictableprobe {

using Factor = ArithmeticTableExerciseConfig::MultiplicationFactor;
using RowOrder = ArithmeticTableExerciseConfig::RowOrder;

// Both bounds of drawBetween are included, so odds of 12 means one value out of 1 to 12. Each call
// uses up engine output, even when the answer is false.
bool oneIn(std::mt19937& settings, int odds)
{
    return drawBetween(settings, 1, odds) == 1;
}

// The four table operations mostly; now and then one a table cannot be built for.
ArithmeticOperation drawOperation(std::mt19937& settings)
{
    constexpr ArithmeticOperation usable[4] = {ArithmeticOperation::Addition, ArithmeticOperation::Subtraction,
                                               ArithmeticOperation::Multiplication, ArithmeticOperation::Division};
    constexpr ArithmeticOperation other[4] = {ArithmeticOperation::AdditionAndSubtraction,
                                              ArithmeticOperation::MultiplicationAndDivision,
                                              ArithmeticOperation::AddSubMulDiv, ArithmeticOperation::Wildcard};
    return oneIn(settings, 12) ? other[drawBetween(settings, 0, 3)] : usable[drawBetween(settings, 0, 3)];
}

// One draw in 25 leaves the usual 1 to 7, split evenly between an empty axis and one value more
// than kMaxValuesPerAxis. Each of the two therefore comes up about once in 50 draws.
std::uint64_t drawCount(std::mt19937& settings)
{
    if (oneIn(settings, 25))
        return oneIn(settings, 2) ? 0 : ArithmeticTableExercise::kMaxValuesPerAxis + 1;
    return static_cast<std::uint64_t>(drawBetween(settings, 1, 7));
}

int drawNumberSpace(std::mt19937& settings)
{
    // Three draws in four pick from this list, the rest take any value from 5 to 1200. The index
    // bound 13 below belongs to these 14 entries and has to change with them.
    constexpr int spaces[] = {-5, 0, 4, 5, 12, 15, 20, 50, 100, 150, 500, 1000, 1500, 2000};
    return oneIn(settings, 4) ? drawBetween(settings, 5, 1200) : spaces[drawBetween(settings, 0, 13)];
}

// Mostly wildcards within the number space's digits; sometimes a fixed leading digit, a 0 where a
// carry is asked for, more digits than the space holds, or a text that is no formula.
std::string drawFormula(std::mt19937& settings, int numberSpace)
{
    // Two draws in three give no formula text. Asking for one on both axes each time would leave
    // few settings that can be filled.
    if (!oneIn(settings, 3))
        return "";
    if (oneIn(settings, 15))
        return oneIn(settings, 2) ? "abc" : "xxxxx";
    // Raising the space to at least 1 keeps a minus sign out of the count: "-5" would otherwise
    // pass for two digits. A space of 150 allows one to three digits. The "xxxxx" above is longer
    // than the four digits of 2000, the largest space drawn.
    const int digits = std::max(1, static_cast<int>(std::to_string(std::max(numberSpace, 1)).size()));
    const int length = drawBetween(settings, 1, digits);
    std::string formula;
    // Seven rolls in ten give a wildcard. A fixed digit in front starts at 1, so there is no
    // leading zero, while later places may hold 0.
    for (int i = 0; i < length; ++i)
        formula += drawBetween(settings, 0, 9) < 7 ? 'x' : static_cast<char>('0' + drawBetween(settings, i == 0 ? 1 : 0, 9));
    return formula;
}

// Random, with or without a carry per digit; a stored status outside the table now and then.
DecadicOverrunStatus drawOverrun(std::mt19937& settings)
{
    // The odds apply per digit. drawTable asks for three digits, so roughly one table in ten
    // carries such a status.
    if (oneIn(settings, 30))
        return static_cast<DecadicOverrunStatus>(7);
    return static_cast<DecadicOverrunStatus>(drawBetween(settings, 0, 2));
}

// Indices a stored table may hold: the generator works them out anew.
std::vector<std::uint32_t> drawMissing(std::mt19937& settings)
{
    // Three draws in four leave the list empty. Otherwise it gets one to three indices, which may
    // repeat or lie beyond the table's cells.
    std::vector<std::uint32_t> missing;
    if (oneIn(settings, 4))
        for (int i = drawBetween(settings, 1, 3); i > 0; --i)
            missing.push_back(static_cast<std::uint32_t>(drawBetween(settings, 0, 60)));
    return missing;
}

ArithmeticTableExerciseConfig drawTable(std::mt19937& settings)
{
    ArithmeticTableExerciseConfig config;
    config.setArithmeticOperation(drawOperation(settings));
    config.setNumValuesX(drawCount(settings));
    config.setNumValuesY(drawCount(settings));
    // Has to come before the formulas, which read the number space back to choose their length.
    config.setNumberSpace(drawNumberSpace(settings));
    for (int position = 0; position < 3; ++position)
        config.setOverrunStatusForDigit(position, drawOverrun(settings));
    config.setLimitingFormulaX(drawFormula(settings, config.numberSpace()));
    config.setLimitingFormulaY(drawFormula(settings, config.numberSpace()));
    // 50 is far more than the seven values an ordinary draw puts on an axis, so it asks to hide
    // more than there are.
    config.setNumHiddenValuesX(static_cast<std::uint64_t>(oneIn(settings, 20) ? 50 : drawBetween(settings, 0, 3)));
    config.setNumHiddenValuesY(static_cast<std::uint64_t>(oneIn(settings, 20) ? 50 : drawBetween(settings, 0, 3)));
    // 1 to 2047 covers each non-empty choice of the eleven lowest bits. One draw in 15 gives zero
    // or a negative number instead.
    config.setTimesTableRowFlags(oneIn(settings, 15) ? drawBetween(settings, -3, 0) : drawBetween(settings, 1, 2047));
    config.setTimesTableRowOrder(static_cast<RowOrder>(drawBetween(settings, 0, 1)));
    config.setFirstMultiplicationFactor(static_cast<Factor>(drawBetween(settings, 0, 3)));
    config.setMissingResultIndices(drawMissing(settings));
    drawVariantCount(config, settings);
    return config;
}

// A teacher's change: the values' settings, the hidden counts, both, or the table's size.
void changeTable(ArithmeticTableExerciseConfig& config, std::mt19937& settings)
{
    // The six outcomes are equally likely, and 5 falls through to default.
    switch (drawBetween(settings, 0, 5)) {
    case 0:
        // The formulas stay as they were, so after a change from 1000 to 12 they may have more
        // digits than the new space.
        config.setNumberSpace(drawNumberSpace(settings));
        break;
    case 1: {
        const int position = drawBetween(settings, 0, 2);
        config.setOverrunStatusForDigit(position, drawOverrun(settings));
        // Only the X formula is drawn again, to fit the current number space. The Y formula keeps
        // its text.
        config.setLimitingFormulaX(drawFormula(settings, config.numberSpace()));
        break;
    }
    case 2:
        config.setNumHiddenValuesX(static_cast<std::uint64_t>(drawBetween(settings, 0, 3)));
        config.setNumHiddenValuesY(static_cast<std::uint64_t>(drawBetween(settings, 0, 3)));
        break;
    case 3:
        config.setTimesTableRowFlags(drawBetween(settings, 1, 2047));
        config.setFirstMultiplicationFactor(static_cast<Factor>(drawBetween(settings, 0, 3)));
        config.setNumHiddenValuesY(static_cast<std::uint64_t>(drawBetween(settings, 0, 3)));
        break;
    case 4:
        config.setArithmeticOperation(drawOperation(settings));
        break;
    default:
        config.setNumValuesX(drawCount(settings));
        break;
    }
    // Comes on top of the change above, in one call out of six.
    if (drawBetween(settings, 0, 5) == 0)
        drawVariantCount(config, settings);
}

// The generator's own judgement of a teacher's settings: a carry the number space cannot reach is
// dropped before the conflicts are looked for.
bool tableAccepted(const ArithmeticTableDrillforge& generator, const ArithmeticTableExerciseConfig& config)
{
    // Works on a copy because the caller's settings must stay as drawn. The first check below
    // still gets the original, only the second gets the adjusted copy.
    ArithmeticTableExerciseConfig reachable = config;
    // Indexed by digit position: a carry out of the ones passes 10, out of the tens 100, out of
    // the hundreds 1000.
    constexpr int levels[3] = {10, 100, 1000};
    // Positions are settled from the ones upwards on the same copy, so a higher one is judged with
    // the lower ones already loosened. Only a demanded carry is turned into Random; the other
    // statuses stay.
    for (int position = 0; position < 3; ++position)
        if (reachable.overrunStatusForDigit(position) == DecadicOverrunStatus::OnlyWithOverrun &&
            !ArithmeticTableDrillforge::isOverrunPossible(reachable, levels[position]))
            reachable.setOverrunStatusForDigit(position, DecadicOverrunStatus::Random);
    return generator.validateConfiguration(config) && generator.validateExerciseConfig(reachable, nullptr);
}

} // namespace arithmetictableprobe

KindProbe arithmeticTableProbe()
{
    return kindProbe<ArithmeticTableExerciseConfig, exercise::IArithmeticTableExercise>(
        "ArithmeticTable", [](drillforge::DrillforgeManager& manager) {
            auto rules = plainRules<ArithmeticTableDrillforge, ArithmeticTableExerciseConfig>(manager);
            // The accepts lambda captures this pointer by value, so the generator lives at least
            // as long as the rules that use it.
            const std::shared_ptr<const ArithmeticTableDrillforge> generator = manager.generator<ArithmeticTableDrillforge>();
            rules.draw = arithmetictableprobe::drawTable;
            rules.change = arithmetictableprobe::changeTable;
            rules.accepts = [generator](const ArithmeticTableExerciseConfig& config) {
                return arithmetictableprobe::tableAccepted(*generator, config);
            };
            rules.fillsWhatItAccepts = true;
            // An empty text means there is nothing to object to; anything else is the complaint
            // itself.
            rules.ambiguity = [](const exercise::IArithmeticTableExercise& table) -> std::string {
                return pupilCanSolve(table) ? "" : "a hidden number does not follow from the shown ones";
            };
            return rules;
        },
        {
            // A hundreds borrow without a thousands borrow below 1150: minuends such as 615.
            {17, "ArithmeticTable/tests/data/subtraction-hundreds-borrow-in-1150.json", "", "", true},
            // X formulas without a value in the number space.
            {154, "ArithmeticTable/tests/data/subtraction-x-formula-beyond-1000.json", ""},
            {288, "ArithmeticTable/tests/data/subtraction-x-formula-beyond-12.json", ""},
        });
}

} // namespace JXV::generator::test::everykind
