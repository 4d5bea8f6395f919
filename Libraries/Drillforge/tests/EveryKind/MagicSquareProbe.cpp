/*
 * Tests magic squares made from drawn configurations, some with edges no square is built with.
 * drawSquare and changeSquare take their choices from the round's one engine, so reordering their
 * draws changes which configuration a seed gives. magicSquareProbe hands both to the shared rounds
 * together with the checks, among them squareAmbiguity, which compares the square's numbers with
 * those a pupil works out.
 */
#include "KindProbe.h"

#include "../../MagicSquare/tests/MagicSquareTestSupport.h"

namespace JXV::generator::test::everykind {

namespace magicsquareprobe {

int squareSpace(std::mt19937& settings)
{
    constexpr int spaces[] = {-9, 0, 9, 14, 15, 44, 45, 100, 999, 1000, 5000, 100000};
    // One draw in four is a space from 1 to 2000, the others come from the list; the upper index
    // 11 must stay in step with its 12 entries.
    return drawBetween(settings, 0, 3) == 0 ? drawBetween(settings, 1, 2000) : spaces[drawBetween(settings, 0, 11)];
}

// Mostly 3 or 5; now and then an edge no square is built with.
int squareEdge(std::mt19937& settings)
{
    constexpr int odd[] = {-1, 0, 1, 2, 4, 6, 7};
    return drawBetween(settings, 0, 5) == 0 ? odd[drawBetween(settings, 0, 6)] : drawBetween(settings, 0, 1) == 0 ? 3 : 5;
}

MagicSquareExerciseConfig drawSquare(std::mt19937& settings)
{
    MagicSquareExerciseConfig config;
    config.setRandomEdgeLength(drawBetween(settings, 0, 2) == 0);
    // The edge is drawn even when the random flag is on, so the flag also meets edges such as -1.
    config.setEdgeLength(squareEdge(settings));
    config.setNumberSpace(squareSpace(settings));
    // About one draw in 21 stores 3, which is neither of the two values drawn otherwise.
    config.setAllowedValuesInNS1000(static_cast<Allowed>(drawBetween(settings, 0, 20) == 0 ? 3 : drawBetween(settings, 0, 1)));
    drawVariantCount(config, settings);
    return config;
}

void changeSquare(MagicSquareExerciseConfig& config, std::mt19937& settings)
{
    switch (drawBetween(settings, 0, 3)) {
    case 0: config.setNumberSpace(squareSpace(settings)); break;
    case 1: config.setAllowedValuesInNS1000(static_cast<Allowed>(drawBetween(settings, 0, 1))); break;
    case 2: config.setEdgeLength(squareEdge(settings)); break;
    default: config.setRandomEdgeLength(!config.randomEdgeLength()); break;
    }
    if (drawBetween(settings, 0, 5) == 0)
        drawVariantCount(config, settings);
}

std::string squareAmbiguity(const IMagicSquareExercise& square)
{
    int n = 0;
    // The edge is the smallest n whose square reaches the cell count: 9 cells stop the loop at 3,
    // 25 cells at 5.
    while (static_cast<std::size_t>(n * n) < square.getElementCount())
        ++n;
    const std::vector<int> numbers = numbersOf(square);
    const auto solved = solvedByPupil(square, n);
    for (std::size_t i = 0; i < solved.size(); ++i) {
        if (!solved[i])
            return "cell " + std::to_string(i) + " does not follow line by line";
        if (*solved[i] != numbers[i])
            return "cell " + std::to_string(i) + " works out as " + std::to_string(*solved[i]);
    }
    return "";
}

} // namespace magicsquareprobe

KindProbe magicSquareProbe()
{
    return kindProbe<MagicSquareExerciseConfig, IMagicSquareExercise>(
        "MagicSquare", [](drillforge::DrillforgeManager& manager) {
            auto rules = plainRules<MagicSquareDrillforge, MagicSquareExerciseConfig>(manager);
            const std::shared_ptr<const MagicSquareDrillforge> generator = manager.generator<MagicSquareDrillforge>();
            rules.draw = magicsquareprobe::drawSquare;
            rules.change = magicsquareprobe::changeSquare;
            // The generator picks the edge length itself when asked to, and shortens one the number
            // space cannot hold: what it still refuses then must make nothing.
            rules.accepts = [generator](const MagicSquareExerciseConfig& config) {
                // The corrections go into a copy, because the round passes the same configuration
                // on to make.
                MagicSquareExerciseConfig valid = config;
                if (valid.randomEdgeLength())
                    valid.setEdgeLength(generator->GetMinEdgeLength());
                generator->EnsureValidEdgeLength(valid);
                return generator->validateConfiguration(valid);
            };
            // Replaces the check from plainRules: the configuration the square carries must be
            // accepted too, uncorrected, and it is dereferenced, so it must not be null.
            rules.validate = [generator](const IMagicSquareExercise& square) {
                return generator->validate(square) && generator->validateConfiguration(*square.actualConfig());
            };
            rules.ambiguity = magicsquareprobe::squareAmbiguity;
            rules.fillsWhatItAccepts = true;
            return rules;
        });
}

} // namespace JXV::generator::test::everykind
