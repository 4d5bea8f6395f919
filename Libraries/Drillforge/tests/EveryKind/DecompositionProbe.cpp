/*
 * Draws and changes decomposition settings and checks that the six cells of a finished exercise
 * can be worked out from the shown ones. Addition and subtraction have separate configurations,
 * and number space, zero values and required overrun go to whichever is active, so the operation
 * has to be chosen before them. Acceptance is left to plainRules; only drawing, changing and the
 * ambiguity check are replaced. Two pinned configurations are added to the probe with seeds of
 * their own.
 */
#include "KindProbe.h"

#include "../../Decomposition/tests/DecompositionAnswerTestSupport.h"

#include <Drillforge/Decomposition/DecompositionDrillforge.h>

#include <array>

namespace JXV::generator::test::everykind {

using exercise::DecompositionExerciseConfig;

namespace decomposition {

using Config = DecompositionExerciseConfig;
using exercise::ArithmeticOperation;
using exercise::DecadicOverrunLevel;

// Neighbours such as 100 and 101 lie on either side of a level: 100 does not reach the hundreds,
// 101 does.
int drawNumberSpace(std::mt19937& settings)
{
    static constexpr std::array<int, 12> kSpaces = {-1, 5, 11, 12, 20, 50, 100, 101, 150, 1000, 1500, 100000};
    return drawOneOf(settings, kSpaces);
}

DecadicOverrunLevel drawLevel(std::mt19937& settings)
{
    static constexpr std::array<DecadicOverrunLevel, 3> kLevels = {DecadicOverrunLevel::Ten, DecadicOverrunLevel::Hundred,
                                                                   DecadicOverrunLevel::Thousand};
    return drawOneOf(settings, kLevels);
}

// What a front end does for a new level: every level's overrun state follows it.
void setLevel(Config& config, DecadicOverrunLevel level)
{
    config.setOverrunLevel(level);
    for (const auto each : {DecadicOverrunLevel::Ten, DecadicOverrunLevel::Hundred, DecadicOverrunLevel::Thousand})
        config.updateOverrunState(each);
}

// What a front end does for a new operation, which now and then leaves the other configuration
// active as a stored document may.
void setOperation(Config& config, ArithmeticOperation operation, std::mt19937& settings)
{
    config.setArithmeticOperation(operation);
    if (drawChance(settings, 90)) {
        // Anything but Addition activates the subtraction configuration, including the value 3
        // that drawConfig sometimes passes. When this block runs, exactly one of the two ends up
        // active.
        const bool addition = operation == ArithmeticOperation::Addition;
        config.genCompAdditionConfig()->setActive(addition);
        config.genCompSubtractionConfig()->setActive(!addition);
    }
}

Config drawConfig(std::mt19937& settings)
{
    Config config;
    const int operation = drawChance(settings, 5) ? 3 : drawBetween(settings, 0, 1);
    setOperation(config, static_cast<ArithmeticOperation>(operation), settings);
    config.setExtendedMode(drawChance(settings, 40));
    config.activeGenCompConfig()->setNumberSpace(drawNumberSpace(settings));
    config.activeGenCompConfig()->setZeroValuesAllowed(drawChance(settings, 15));
    if (drawChance(settings, 15))
        config.activeGenCompConfig()->setOverrunRequired(!config.activeGenCompConfig()->isOverrunRequired());
    // Mostly a level the number space reaches, which needs no repair.
    DecadicOverrunLevel level = drawLevel(settings);
    // Steps the level down until the number space exceeds it, relying on the levels having the
    // values 10, 100 and 1000. For a space of 50, Thousand becomes Hundred and then Ten, where the
    // loop ends because there is no lower level. The chance is drawn before each step, so a level
    // that is too high sometimes stays and the repair gets work too.
    while (drawChance(settings, 80) && static_cast<int>(level) > 10 &&
           config.activeGenCompConfig()->numberSpace() <= static_cast<int>(level))
        level = static_cast<DecadicOverrunLevel>(static_cast<int>(level) / 10);
    setLevel(config, level);
    // The wider range adds -1, 0 and 9 around the schemes 1 to 8, though it can still land on an
    // ordinary one.
    config.setVisibilityScheme(static_cast<Config::VisibilityScheme>(drawChance(settings, 6) ? drawBetween(settings, -1, 9)
                                                                                          : drawBetween(settings, 1, 8)));
    return config;
}

// Makes one kind of change per call. Unlike drawConfig it does not fit the level to the number
// space, so a smaller space or a higher level can leave the two at odds.
void changeConfig(Config& config, std::mt19937& settings)
{
    switch (drawBetween(settings, 0, 4)) {
    case 0:
        config.setVisibilityScheme(static_cast<Config::VisibilityScheme>(drawBetween(settings, 1, 8)));
        break;
    case 1:
        config.activeGenCompConfig()->setNumberSpace(drawNumberSpace(settings));
        break;
    case 2:
        setLevel(config, drawLevel(settings));
        break;
    case 3:
        config.setExtendedMode(!config.extendedMode());
        break;
    default:
        // The other configuration may become active here with the values it already holds, since
        // setOperation carries none over.
        setOperation(config, static_cast<ArithmeticOperation>(drawBetween(settings, 0, 1)), settings);
        break;
    }
}

// Looks only at which cells are shown, not at their numbers, and returns an empty text when every
// hidden cell can be derived.
std::string ambiguity(const exercise::IDecompositionExercise& exercise)
{
    // Comes first because the loop below reads cells 0 to 5 whatever the exercise holds.
    if (exercise.getElementCount() != 6)
        return "not six cells";
    std::array<bool, 6> shown{};
    for (unsigned i = 0; i < shown.size(); ++i)
        shown[i] = !exercise.isNumberSolution(i);
    const std::string open = exercise::test::underivableCell(shown);
    return open.empty() ? "" : open + " follows from no shown cell";
}

} // namespace decomposition

KindProbe decompositionProbe()
{
    return kindProbe<DecompositionExerciseConfig, exercise::IDecompositionExercise>(
        "Decomposition", [](drillforge::DrillforgeManager& manager) {
            auto rules = plainRules<DecompositionDrillforge, DecompositionExerciseConfig>(manager);
            rules.draw = decomposition::drawConfig;
            rules.change = decomposition::changeConfig;
            rules.ambiguity = decomposition::ambiguity;
            rules.fillsWhatItAccepts = true;
            return rules;
        },
        // Subtraction at the hundreds of 101, where hardly a drawn term has a first operand above 100.
        {{214, "Decomposition/tests/data/config-subtraction-hundreds-in-101.json", "", "", true},
         {48, "Decomposition/tests/data/config-subtraction-hundreds-in-101-extended.json", "", "", true}});
}

} // namespace JXV::generator::test::everykind
