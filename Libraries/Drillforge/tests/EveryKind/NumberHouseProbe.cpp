#include "BoundKindProbe.h"
#include "ProbeDraws.h"

#include <Drillforge/NumberHouse/NumberHouseDrillforge.h>
#include <Drillforge/NumberHouse/NumberHouseExercise.h>

#include <set>

namespace JXV::generator::test::everykind {

using exercise::ExerciseCreationMode;
using exercise::INumberHouseExercise;
using exercise::NumberHouseExerciseConfig;

namespace {

using HouseScheme = NumberHouseExerciseConfig::VisibilityScheme;
using HouseChanged = NumberHouseExerciseConfig::ChangedProperty;

// Mostly the number spaces of a class, now and then a large or a refused one.
int houseNumberSpace(std::mt19937& settings)
{
    switch (drawBetween(settings, 0, 5)) {
    case 0: return drawBetween(settings, -10, 12);
    case 1: return drawBetween(settings, 900, 2000);
    default: return drawBetween(settings, 5, 120);
    }
}

// A teacher's settings through the setters, in a random order against the mode; now and then
// values as a document may hold them, past the setters' limits.
NumberHouseExerciseConfig drawHouse(std::mt19937& settings)
{
    NumberHouseExerciseConfig config;
    const int mode = drawBetween(settings, 0, 9);
    const auto creationMode = mode < 4 ? ExerciseCreationMode::Manual : ExerciseCreationMode::Automatic;
    if (drawChance(settings, 15)) {
        const char* modes[] = {"Manual", "SemiAutomatic", "Automatic"};
        const serialization::Json stored{{"creationMode", modes[drawBetween(settings, 0, 2)]},
                                         {"hasRandomNumLevels", drawChance(settings, 30)},
                                         {"numLevels", drawBetween(settings, 0, 34)},
                                         {"numberSpace", houseNumberSpace(settings)},
                                         {"visibilityScheme", drawBetween(settings, -1, 7)}};
        config.fromJson(serialization::JsonPointer(), stored, nullptr);
        return config;
    }
    const bool modeFirst = drawChance(settings, 50);
    if (modeFirst)
        config.setCreationMode(creationMode);
    config.setNumberSpace(houseNumberSpace(settings));
    config.setLevelCount(static_cast<std::size_t>(drawBetween(settings, 0, 31)), drawChance(settings, 30));
    config.setVisibilityScheme(static_cast<HouseScheme>(drawBetween(settings, 0, 5)));
    if (!modeFirst)
        config.setCreationMode(creationMode);
    return config;
}

// One or two settings a teacher changes.
void changeHouse(NumberHouseExerciseConfig& config, std::mt19937& settings)
{
    const int changes = drawBetween(settings, 1, 2);
    for (int i = 0; i < changes; ++i) {
        switch (drawBetween(settings, 0, 4)) {
        case 0: config.setNumberSpace(houseNumberSpace(settings)); break;
        case 1: config.setNumLevels(static_cast<std::size_t>(drawBetween(settings, 1, 14))); break;
        case 2: config.setHasRandomNumLevels(!config.hasRandomNumLevels()); break;
        case 3: config.setCreationMode(switchedMode(config.creationMode())); break;
        default: config.setVisibilityScheme(static_cast<HouseScheme>(drawBetween(settings, 0, 5))); break;
        }
    }
}

NumberHouseExerciseConfig::ChangedProperties houseChanges(const NumberHouseExerciseConfig& before,
                                                          const NumberHouseExerciseConfig& after)
{
    NumberHouseExerciseConfig::ChangedProperties changes;
    if (before.creationMode() != after.creationMode())
        changes.insert(HouseChanged::CreationMode);
    if (before.numLevels() != after.numLevels())
        changes.insert(HouseChanged::LevelCount);
    if (before.numberSpace() != after.numberSpace())
        changes.insert(HouseChanged::NumberSpace);
    if (before.hasRandomNumLevels() != after.hasRandomNumLevels())
        changes.insert(HouseChanged::RandomizeLevelCount);
    if (before.visibilityScheme() != after.visibilityScheme())
        changes.insert(HouseChanged::Visibility);
    return changes;
}

// The house lays out 1 to 30 levels (a count its exercise draws anew when it creates itself) and
// fills them within a number space from 0 by a scheme of the table.
bool houseAccepts(const NumberHouseExerciseConfig& config)
{
    const bool drawsLevels = config.hasRandomNumLevels() && config.creationMode() != ExerciseCreationMode::Manual;
    const auto scheme = static_cast<int>(config.visibilityScheme());
    return (drawsLevels || (config.numLevels() >= 1 && config.numLevels() <= NumberHouseExerciseConfig::kMaxLevels)) &&
           config.numberSpace() >= 0 && scheme >= 0 && scheme <= static_cast<int>(HouseScheme::RoofAndRandomSidesHidden);
}

bool shownCell(const exercise::Element<int>* cell)
{
    return cell && cell->isFixedValue();
}

// Which cells the scheme shows: the roof, and per level the left and the right cell.
bool houseShowsItsScheme(const INumberHouseExercise& house)
{
    const auto config = house.actualConfig();
    const std::size_t levels = config->numLevels();
    const auto scheme = static_cast<int>(config->visibilityScheme());
    if (scheme < 0 || scheme > static_cast<int>(HouseScheme::RoofAndRandomSidesHidden))
        return true;
    const bool roofHidden = scheme >= static_cast<int>(HouseScheme::RoofAndRightsHidden);
    if (shownCell(house.roofElement()) == roofHidden)
        return false;
    std::size_t complete = 0;
    for (std::size_t level = 0; level < levels; ++level) {
        const bool left = shownCell(house.leftElement(level));
        const bool right = shownCell(house.rightElement(level));
        if (left && right) {
            ++complete;
            continue;
        }
        if (!left && !right)
            return false;
        const int sideScheme = scheme % 3;
        if ((sideScheme == 0 && !left) || (sideScheme == 1 && left))
            return false;
    }
    return complete == (roofHidden ? 1u : 0u);
}

// The rules of a filled house: each level adds up to the roof, the left numbers differ, every
// number lies from 0 to the roof, the roof within its bounds, only tens from number space 1000, and
// the cells shown as the scheme says.
bool houseKeepsItsRules(const NumberHouseDrillforge& generator, const INumberHouseExercise& house)
{
    const auto config = house.actualConfig();
    const std::size_t levels = config->numLevels();
    if (house.getElementCount() != 2 * levels + 1)
        return false;
    const int roof = house.roofElement()->value();
    const auto least = static_cast<std::int64_t>(generator.getMinPossibleRoof(house));
    const std::int64_t most = generator.getMaxPossibleRoof(house);
    if (roof < std::min(least, most) || roof > std::max(least, most))
        return false;
    const bool tens = config->numberSpace() >= 1000;
    std::set<int> lefts;
    for (std::size_t level = 0; level < levels; ++level) {
        const int left = house.leftElement(level)->value();
        const int right = house.rightElement(level)->value();
        if (left + right != roof || left < 0 || right < 0 || !lefts.insert(left).second)
            return false;
        if (tens && (left % 10 != 0 || right % 10 != 0))
            return false;
    }
    return (!tens || roof % 10 == 0) && houseShowsItsScheme(house);
}

// A pupil knows the roof when it is shown or a level is complete; then each level may hide one side.
std::string houseAmbiguity(const INumberHouseExercise& house)
{
    const std::size_t levels = house.actualConfig()->numLevels();
    bool roofKnown = shownCell(house.roofElement());
    for (std::size_t level = 0; level < levels; ++level) {
        const bool left = shownCell(house.leftElement(level));
        const bool right = shownCell(house.rightElement(level));
        if (!left && !right)
            return "level " + std::to_string(level) + " hides both numbers";
        roofKnown = roofKnown || (left && right);
    }
    return roofKnown ? "" : "the roof follows from no level";
}

} // namespace

KindProbe numberHouseProbe()
{
    return kindProbe<NumberHouseExerciseConfig, INumberHouseExercise>(
        "NumberHouse", [](drillforge::DrillforgeManager& manager) {
            const std::shared_ptr<const INumberHouseDrillforge> generator = manager.generator<NumberHouseDrillforge>();
            KindRules<NumberHouseExerciseConfig, INumberHouseExercise> rules;
            rules.draw = drawHouse;
            rules.change = changeHouse;
            rules.accepts = houseAccepts;
            rules.make = [generator](const NumberHouseExerciseConfig& config) {
                return madeBound<exercise::NumberHouseExercise, INumberHouseExercise>(generator, config);
            };
            rules.adjust = [generator](const NumberHouseExerciseConfig& config, const INumberHouseExercise& made) {
                return adjustedBound(generator, config, made, houseChanges);
            };
            rules.validate = [generator](const INumberHouseExercise& house) {
                return houseKeepsItsRules(dynamic_cast<const NumberHouseDrillforge&>(*generator), house);
            };
            rules.ambiguity = houseAmbiguity;
            rules.fillsWhatItAccepts = true;
            return rules;
        });
}

} // namespace JXV::generator::test::everykind
