#include "KindProbe.h"

#include <Drillforge/HundredNumber/HundredNumberDrillforge.h>
#include <Drillforge/HundredNumber/HundredNumberExercise.h>

namespace JXV::generator::test::everykind {

using exercise::HundredNumberExercise;
using exercise::HundredNumberExerciseConfig;
using exercise::IHundredNumberExercise;

namespace {

// Plain and picture cell schemes, and one number outside the table (every position).
constexpr int kCellSchemes[] = {0, 1, 1, 1, 100, 101, 103, 107, 200, 204, 206, 302, 401, 403, 405, 150};

HundredNumberExerciseConfig drawBoard(std::mt19937& settings)
{
    HundredNumberExerciseConfig config;
    // Mostly 2 to 10 a side; now and then a side the generator refuses.
    const auto side = [&settings] { return settings() % 10 == 0 ? drawBetween(settings, -1, 12) : drawBetween(settings, 2, 10); };
    config.setGridWidth(side());
    config.setGridHeight(side());
    config.setStartValue(settings() % 8 == 0 ? drawBetween(settings, -400, 400) : drawBetween(settings, -30, 150));
    config.setNumVisibleCells(drawBetween(settings, -2, 110));
    config.setNumVisibleValues(settings() % 10 == 0 ? drawBetween(settings, -2, 0) : drawBetween(settings, 1, 100));
    config.setCellVisScheme(static_cast<HundredNumberExerciseConfig::CellVisibilityScheme>(
        kCellSchemes[settings() % std::size(kCellSchemes)]));
    // 6 and 7 lie outside the value schemes.
    const int valueScheme = settings() % 10 == 0 ? drawBetween(settings, 6, 7) : drawBetween(settings, 0, 5);
    config.setValueVisScheme(static_cast<HundredNumberExerciseConfig::ValueVisibilityScheme>(valueScheme));
    config.setNextRowColCounter(settings() % 10 == 0 ? static_cast<int>(settings()) : drawBetween(settings, -20, 40));
    return config;
}

void changeBoard(HundredNumberExerciseConfig& config, std::mt19937& settings)
{
    switch (settings() % 4) {
    case 0:
        config.setStartValue(config.startValue() + drawBetween(settings, -25, 25));
        break;
    case 1:
        config.setValueVisScheme(static_cast<HundredNumberExerciseConfig::ValueVisibilityScheme>(drawBetween(settings, 0, 5)));
        break;
    case 2:
        config.setNumVisibleValues(drawBetween(settings, 1, 40));
        break;
    default:
        config.setNumVisibleCells(drawBetween(settings, 1, 99));
        break;
    }
}

// Every number of the board follows from one shown number, the rows counting in tens and the
// columns in ones; so a board is solvable exactly when it shows a number and its shown numbers fit
// one such board.
std::string boardAmbiguity(const IHundredNumberExercise& board)
{
    const HundredNumberExerciseConfig& config = *board.actualConfig();
    const int w = config.gridWidth();
    const std::vector<int>& mapper = config.indexMapper();
    std::optional<std::int64_t> start;
    for (std::size_t p = 0; p < mapper.size(); ++p) {
        if (mapper[p] == -1 || board.isSolution(p))
            continue;
        const std::int64_t shownStart =
            std::int64_t{board.numberValue(p)} - 10 * (static_cast<std::int64_t>(p) / w) - static_cast<std::int64_t>(p) % w;
        if (start && *start != shownStart)
            return "shown numbers of two different boards";
        start = shownStart;
    }
    return start ? "" : "no number shown";
}

} // namespace

KindProbe hundredNumberProbe()
{
    return kindProbe<HundredNumberExerciseConfig, IHundredNumberExercise>(
        "HundredNumber",
        [](drillforge::DrillforgeManager& manager) {
            const auto generator = manager.generator<HundredNumberDrillforge>();
            auto rules = plainRules<HundredNumberDrillforge, HundredNumberExerciseConfig>(manager);
            rules.draw = drawBoard;
            rules.change = changeBoard;
            // The value bound is read from the layout, which generation lays out anew and then lowers
            // the shown count to; what that leaves refused must make no board.
            rules.accepts = [generator](const HundredNumberExerciseConfig& config) {
                // Sides outside 2 to 10 are refused before any layout.
                HundredNumberExerciseConfig sizes = config;
                sizes.setNumVisibleValues(1);
                sizes.setValueVisScheme(HundredNumberExerciseConfig::ValueVisibilityScheme::OneRow);
                if (!generator->validateConfiguration(sizes))
                    return false;
                HundredNumberExercise scratch(std::make_shared<HundredNumberExerciseConfig>(config));
                generator->computeCellVisibility(scratch);
                return generator->validateConfiguration(*scratch.actualConfig());
            };
            rules.ambiguity = boardAmbiguity;
            rules.fillsWhatItAccepts = true;
            return rules;
        },
        {{1041, "HundredNumber/tests/data/odd-start-shift-before.json", "HundredNumber/tests/data/odd-start-shift-after.json"},
         {991, "HundredNumber/tests/data/parity-without-candidate-before.json",
          "HundredNumber/tests/data/parity-without-candidate-after.json"}});
}

} // namespace JXV::generator::test::everykind
