#include "KindProbe.h"

#include <Drillforge/NumberChain/NumberChainDrillforge.h>

#include <Exercise/Element.h>

namespace JXV::generator::test::everykind {

using exercise::INumberChainExercise;
using exercise::NumberChainExerciseConfig;

namespace {

constexpr int kChainSpaces[] = {5, 9, 10, 20, 50, 99, 100, 250, 999, 1000, 1005, 5000, 20000, 1000000};

NumberChainExerciseConfig drawChain(std::mt19937& settings)
{
    NumberChainExerciseConfig config;
    config.setArithmOperation(static_cast<exercise::ArithmeticOperation>(drawBetween(settings, 0, 4)));
    config.setVisibilityScheme(static_cast<NumberChainExerciseConfig::VisibilityScheme>(drawBetween(settings, 0, 6)));
    config.setAllowedValuesInNS1000(static_cast<NumberChainExerciseConfig::AllowedValueInNS1000>(drawBetween(settings, 0, 2)));
    config.setRandomRingCount(settings() % 3 == 0);
    // The setters clamp; a document holds what it holds, refused values among them.
    const bool stored = settings() % 8 == 0;
    const int space = stored ? drawBetween(settings, -5, 4) : kChainSpaces[settings() % std::size(kChainSpaces)];
    const int step = settings() % 8 == 0 ? drawBetween(settings, -2, 0)
                     : settings() % 2 == 0 ? drawBetween(settings, 1, 12)
                                           : drawBetween(settings, 1, 5000);
    const int rings = settings() % 8 == 0 ? drawBetween(settings, -1, 12) : drawBetween(settings, 5, 10);
    readConfigJson(config, serialization::Json{{"numberSpace", space}, {"stepSize", step}, {"ringCount", rings}});
    return config;
}

void changeChain(NumberChainExerciseConfig& config, std::mt19937& settings)
{
    switch (settings() % 4) {
    case 0:
        config.setStepSize(drawBetween(settings, 1, 20));
        break;
    case 1:
        config.setVisibilityScheme(static_cast<NumberChainExerciseConfig::VisibilityScheme>(drawBetween(settings, 0, 5)));
        break;
    case 2:
        config.setNumberSpace(kChainSpaces[settings() % std::size(kChainSpaces)]);
        break;
    default:
        config.setRingCount(drawBetween(settings, 5, 10));
        config.setRandomRingCount(false);
        break;
    }
}

// The ring at k of the chain through two given rings (i, vi) and (j, vj), j > i, as a pupil works
// it out without the step: the difference or the factor per ring is whatever carries vi to vj.
std::optional<std::int64_t> ringThrough(bool multiplicative, std::size_t i, std::int64_t vi, std::size_t j,
                                        std::int64_t vj, std::size_t k)
{
    const auto gap = static_cast<std::int64_t>(j - i);
    if (!multiplicative) {
        if ((vj - vi) % gap != 0)
            return std::nullopt;
        return vi + (static_cast<std::int64_t>(k) - static_cast<std::int64_t>(i)) * ((vj - vi) / gap);
    }
    if (vi == 0 || vj == 0)
        return vi == 0 && vj == 0 ? std::optional<std::int64_t>(0) : std::nullopt;
    // The one positive whole factor f with vi * f^gap = vj.
    for (std::int64_t f = 1; f <= vj / vi + 1; ++f) {
        std::int64_t reached = vi;
        for (std::int64_t s = 0; s < gap && reached <= vj; ++s)
            reached *= f;
        if (reached == vj) {
            std::int64_t ring = vi;
            if (k >= i) {
                for (std::size_t s = i; s < k && ring <= (std::int64_t{1} << 40); ++s)
                    ring *= f;
                return ring;
            }
            for (std::size_t s = k; s < i; ++s) {
                if (ring % f != 0)
                    return std::nullopt;
                ring /= f;
            }
            return ring;
        }
        if (reached > vj)
            break;
    }
    return std::nullopt;
}

// The two given rings closest together fix the chain; every ring must be the one they give.
std::string chainAmbiguity(const INumberChainExercise& chain)
{
    const std::size_t n = chain.getElementCount();
    std::vector<std::size_t> given;
    for (std::size_t k = 0; k < n; ++k)
        if (!chain.actualElement(k)->isSolution())
            given.push_back(k);
    if (given.size() < 2)
        return "fewer than two rings given";
    std::size_t first = 0;
    for (std::size_t g = 1; g + 1 < given.size(); ++g)
        if (given[g + 1] - given[g] < given[first + 1] - given[first])
            first = g;
    const std::size_t i = given[first];
    const std::size_t j = given[first + 1];
    const bool multiplicative = chain.actualConfig()->isMultiplicative();
    for (std::size_t k = 0; k < n; ++k) {
        const auto ring = ringThrough(multiplicative, i, chain.actualElement(i)->value(), j,
                                      chain.actualElement(j)->value(), k);
        if (!ring || *ring != chain.actualElement(k)->value())
            return "ring " + std::to_string(k) + " does not follow from the given rings";
    }
    return "";
}

} // namespace

KindProbe numberChainProbe()
{
    return kindProbe<NumberChainExerciseConfig, INumberChainExercise>(
        "NumberChain", [](drillforge::DrillforgeManager& manager) {
            const auto generator = manager.generator<NumberChainDrillforge>();
            auto rules = plainRules<NumberChainDrillforge, NumberChainExerciseConfig>(manager);
            rules.draw = drawChain;
            rules.change = changeChain;
            // Generation draws a random ring count and repairs the step and ring count first, as its
            // checks say; what that leaves refused must make no chain.
            rules.accepts = [generator](const NumberChainExerciseConfig& config) {
                const auto repaired = std::make_shared<NumberChainExerciseConfig>(config);
                if (repaired->randomRingCount())
                    repaired->setRingCount(NumberChainExerciseConfig::kMinRingCount);
                generator->ensureValidProperties(repaired);
                return generator->validateConfiguration(*repaired);
            };
            rules.ambiguity = chainAmbiguity;
            rules.fillsWhatItAccepts = true;
            return rules;
        });
}

} // namespace JXV::generator::test::everykind
