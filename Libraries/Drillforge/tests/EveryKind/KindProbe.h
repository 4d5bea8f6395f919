#pragma once

// Seeded rounds over one exercise kind, made through the generator manager: a configuration drawn
// from the kind's whole settings space (refused values too), generated twice with one seed, then
// adjusted to a teacher's change. Every exercise reported as made must pass the kind's own check,
// show a cell to find and give each such cell one answer; a refused configuration makes none, and
// where a kind is held to it, an accepted one makes one, if not from this seed then from one of a
// few others.

#include "../TestSupport.h"
#include "ProbeDraws.h"

#include <Drillforge/DrillforgeManager.h>
#include <Drillforge/GraphBased/GraphBasedGeneratorComponent.h>
#include <Drillforge/IExercise.h>
#include <Drillforge/IExerciseConfig.h>

#include <Core/impl/ObjectRegistry.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace JXV::generator::test::everykind {

// A configuration pinned beside the drawn ones: a fault once found. Files lie under the generator
// library's folder.
struct PinnedRound
{
    std::uint32_t seed = 0;
    std::string configFile;
    // The configuration the exercise is adjusted to; "" adjusts to a drawn change.
    std::string changedFile;
    // A stored exercise (as a document holds it) that the round checks and adjusts instead of a made
    // one; its configuration replaces configFile's.
    std::string storedFile = {};
    // The kind serves this configuration, so generate must make an exercise: a fault that a failed
    // generation would hide stays found.
    bool mustMake = false;
};

// How a kind is made and checked. Config must be copyable.
template <class Config, class Made>
struct KindRules
{
    // A configuration from the kind's whole settings space.
    std::function<Config(std::mt19937&)> draw;
    // A teacher's change before the exercise is adjusted; none skips the adjusted round.
    std::function<void(Config&, std::mt19937&)> change;
    std::function<bool(const Config&)> accepts;
    // Whether a change is accepted where the kind's adjustment settles some settings itself (from
    // the exercise it adjusts); none: accepts.
    std::function<bool(const Config&, const Made&)> acceptsChange;
    // Where the kind promises an exercise for every configuration it accepts (a refusal is how the
    // caller learns why nothing comes): true for the configurations that must make one.
    std::function<bool(const Config&)> mustMake;
    // Makes an exercise with the shared engine as it stands (generate, or createAnew).
    std::function<std::shared_ptr<Made>(const Config&)> make;
    std::function<std::shared_ptr<Made>(const Config&, const Made&)> adjust;
    // Reads a stored exercise from a file under the generator library's folder and copies its
    // configuration into the second argument; only for rounds pinned to a stored exercise.
    std::function<std::shared_ptr<Made>(const std::string&, Config&)> readStored;
    std::function<bool(const Made&)> validate;
    // Why some cell to find has no or several answers; "" when each has one. None: the kind's shape
    // leaves one answer to each.
    std::function<std::string(const Made&)> ambiguity;
    // Which rule of the kind's generation the exercise breaks though its validate does not look
    // (a teacher's formula, say); "" when it keeps them. None: validate covers every rule.
    std::function<std::string(const Made&)> brokenRule;
    bool mayShowNoCellToFind = false;
    // validateConfiguration refuses what generation never fills: an accepted configuration that
    // makes no exercise from its seed nor from a few further ones is a failure. Kinds not yet held
    // to it leave it off.
    bool fillsWhatItAccepts = false;
};

// The generator manager in a registry, as the host sets it up, with the term generator's clock
// stopped: it stops drawing once its clock says 30 ms have passed, and a replay of a seed needs
// that clock to stand still. A fixture's base of its own.
template <class Base>
class ManagerFixture : public Base
{
protected:
    void SetUp() override
    {
        GraphBasedGeneratorComponent::setDefaultClock(GraphBasedGeneratorComponent::stoppedClock());
        m_registry = std::make_shared<ObjectRegistry>();
        m_manager = std::make_shared<drillforge::DrillforgeManager>(m_registry);
        m_registry->addRegisteredObject(drillforge::DrillforgeManager::ID, m_manager);
    }

    void TearDown() override { GraphBasedGeneratorComponent::setDefaultClock({}); }

    std::shared_ptr<ObjectRegistry> m_registry;
    std::shared_ptr<drillforge::DrillforgeManager> m_manager;
};

// One row of the table.
struct KindProbe
{
    std::string name;
    std::vector<PinnedRound> pinned;
    // The failures of one round, each naming the seed and the configuration; pinned is null for a
    // drawn round.
    std::function<std::vector<std::string>(drillforge::DrillforgeManager&, std::uint32_t seed, const PinnedRound* pinned)>
        run;
};

// The count of variants a teacher asks for, now and then (0 included); else none is set.
inline void drawVariantCount(exercise::IExerciseConfig& config, std::mt19937& settings)
{
    if (drawBetween(settings, 0, 3) == 0)
        config.setVariantCountForZapt(static_cast<std::uint64_t>(drawBetween(settings, 0, 8)));
    else
        config.resetVariantCountForZapt();
}

// Cells the pupil fills in, counting the cells of tasks made of cells.
std::size_t cellsToFind(const exercise::IExercise& exercise);

// The saved text of an object, which holds every value and what is shown.
std::string savedText(const serialization::ISerializationObject& object);

// The text of a file under the generator library's folder.
std::string libraryFileText(const std::string& file);

// A configuration read from a file under the generator library's folder.
void readConfig(serialization::ISerializationObject& config, const std::string& file);
// Stored values as a document holds them, past what the setters let through; keys json lacks keep
// their value.
void readConfigJson(serialization::ISerializationObject& config, const serialization::Json& json);

// A stored exercise of class Exercise read from a file under the generator library's folder, as a
// document reads it, with its configuration copied into config (a KindRules::readStored).
template <class Exercise, class Made, class Config>
std::shared_ptr<Made> readStoredExercise(const std::string& file, Config& config)
{
    const auto exercise = readThroughFactory<Exercise>(serialization::parseJson(libraryFileText(file)));
    if (!exercise || !exercise->actualConfig())
        throw std::runtime_error("no exercise with a configuration in " + file);
    config = *exercise->actualConfig();
    return exercise;
}

// Collects what broke in one round.
class RoundReport
{
public:
    RoundReport(std::string kind, std::uint32_t seed) : m_kind(std::move(kind)), m_seed(seed) {}

    void setConfig(const serialization::ISerializationObject& config) { m_config = savedText(config); }
    void setChanged(const serialization::ISerializationObject& config) { m_changed = savedText(config); }
    void fail(const std::string& what);
    std::vector<std::string> take() { return std::move(m_failures); }

private:
    std::string m_kind;
    std::uint32_t m_seed;
    std::string m_config;
    std::string m_changed;
    std::vector<std::string> m_failures;
};

template <class Made>
bool isMade(const std::shared_ptr<Made>& exercise)
{
    return exercise && exercise->getElementCount() != 0;
}

template <class Config, class Made>
void checkMade(const KindRules<Config, Made>& rules, const Made& exercise, const std::string& how, RoundReport& report)
{
    if (!rules.validate(exercise))
        report.fail(how + " made an exercise its kind's validate rejects: " + savedText(exercise));
    if (!rules.mayShowNoCellToFind && cellsToFind(exercise) == 0)
        report.fail(how + " made an exercise without a cell to find: " + savedText(exercise));
    if (rules.brokenRule) {
        if (const std::string why = rules.brokenRule(exercise); !why.empty())
            report.fail(how + " made an exercise that breaks a rule of its kind (" + why + "): " + savedText(exercise));
    }
    if (rules.ambiguity) {
        if (const std::string why = rules.ambiguity(exercise); !why.empty())
            report.fail(how + " made an exercise whose cells to find do not each have one answer (" + why +
                        "): " + savedText(exercise));
    }
}

// Runs make (or adjust) twice from one seed: both must agree.
template <class Made>
std::shared_ptr<Made> madeTwice(std::uint32_t seed, const std::function<std::shared_ptr<Made>()>& make,
                                const std::string& how, RoundReport& report)
{
    std::shared_ptr<Made> first;
    std::shared_ptr<Made> second;
    {
        SeededEngine engine(seed);
        first = make();
    }
    {
        SeededEngine engine(seed);
        second = make();
    }
    if (isMade(first) != isMade(second) || (isMade(first) && savedText(*first) != savedText(*second)))
        report.fail(how + " made another exercise from the same seed and configuration");
    return first;
}

// A pinned configuration starts from the kind's defaults, so that keys its file lacks keep them.
template <class Config, class Made>
Config freshConfig(const KindRules<Config, Made>& rules, std::mt19937& settings)
{
    if constexpr (std::is_default_constructible_v<Config>)
        return Config();
    else
        return rules.draw(settings);
}

// Seeds tried after a failed generation before an accepted configuration counts as one that
// generation never fills: a kind that draws may miss now and then.
constexpr std::uint32_t kFurtherSeeds = 4;

template <class Config, class Made>
bool madeFromAFurtherSeed(const KindRules<Config, Made>& rules, const Config& config, std::uint32_t seed)
{
    for (std::uint32_t further = 1; further <= kFurtherSeeds; ++further) {
        SeededEngine engine(seed + further * 100003u);
        if (isMade(rules.make(config)))
            return true;
    }
    return false;
}

template <class Config, class Made>
void runRoundInto(const KindRules<Config, Made>& rules, std::uint32_t seed, const PinnedRound* pinned,
                  RoundReport& report)
{
    std::mt19937 settings(seed);
    Config config = pinned ? freshConfig(rules, settings) : rules.draw(settings);
    std::shared_ptr<Made> made;
    if (pinned && !pinned->storedFile.empty()) {
        // A document may hold an exercise that breaks every rule: its check only has to end.
        made = rules.readStored(pinned->storedFile, config);
        report.setConfig(config);
        rules.validate(*made);
    } else {
        if (pinned)
            readConfig(config, pinned->configFile);
        report.setConfig(config);
        const bool accepted = rules.accepts(config);
        made = madeTwice<Made>(seed, [&] { return rules.make(config); }, "generate", report);
        if (isMade(made) && !accepted)
            report.fail("generate made an exercise of a configuration validateConfiguration refuses");
        if (!isMade(made) && rules.mustMake && rules.mustMake(config))
            report.fail("generate made no exercise of a configuration validateConfiguration accepts");
        if (!isMade(made) && pinned && pinned->mustMake)
            report.fail("generate made no exercise of a configuration its kind serves");
        if (rules.fillsWhatItAccepts && !isMade(made) && accepted && !madeFromAFurtherSeed(rules, config, seed))
            report.fail("validateConfiguration accepts a configuration that generate never fills");
        if (!isMade(made))
            return;
        checkMade(rules, *made, "generate", report);
    }

    if (!rules.adjust || (!rules.change && !(pinned && !pinned->changedFile.empty())))
        return;
    Config changed = config;
    if (pinned && !pinned->changedFile.empty())
        readConfig(changed, pinned->changedFile);
    else
        rules.change(changed, settings);
    report.setChanged(changed);
    const auto adjusted = madeTwice<Made>(seed + 1, [&] { return rules.adjust(changed, *made); },
                                          "generateAdjustedExercise", report);
    const bool changeAccepted = rules.acceptsChange ? rules.acceptsChange(changed, *made) : rules.accepts(changed);
    if (isMade(adjusted) && !changeAccepted)
        report.fail("generateAdjustedExercise made an exercise of a configuration validateConfiguration refuses");
    if (!isMade(adjusted) && rules.mustMake && rules.mustMake(changed))
        report.fail("generateAdjustedExercise made no exercise of a configuration validateConfiguration accepts");
    if (isMade(adjusted))
        checkMade(rules, *adjusted, "generateAdjustedExercise", report);
}

// A throw out of a round is a failure of its own, not the end of the kind's rounds.
template <class Config, class Made>
std::vector<std::string> runRound(const KindRules<Config, Made>& rules, const std::string& kind, std::uint32_t seed,
                                  const PinnedRound* pinned)
{
    RoundReport report(kind, seed);
    try {
        runRoundInto(rules, seed, pinned, report);
    } catch (const std::exception& e) {
        report.fail(std::string("the round threw: ") + e.what());
    }
    return report.take();
}

// A row for a kind whose rules come from the manager's shared generator.
template <class Config, class Made>
KindProbe kindProbe(std::string name,
                    std::function<KindRules<Config, Made>(drillforge::DrillforgeManager&)> rulesFor,
                    std::vector<PinnedRound> pinned = {})
{
    KindProbe probe;
    probe.name = name;
    probe.pinned = std::move(pinned);
    probe.run = [name, rulesFor](drillforge::DrillforgeManager& manager, std::uint32_t seed, const PinnedRound* round) {
        return runRound(rulesFor(manager), name, seed, round);
    };
    return probe;
}

// The rules of a plain kind, whose generator makes an exercise from a configuration.
template <class Drillforge, class Config>
auto plainRules(drillforge::DrillforgeManager& manager)
{
    using Made = typename decltype(std::declval<const Drillforge&>().generate(std::declval<const Config&>()))::element_type;
    const std::shared_ptr<const Drillforge> generator = manager.generator<Drillforge>();
    KindRules<Config, Made> rules;
    rules.accepts = [generator](const Config& config) { return generator->validateConfiguration(config); };
    rules.make = [generator](const Config& config) { return generator->generate(config); };
    rules.adjust = [generator](const Config& config, const Made& exercise) {
        return generator->generateAdjustedExercise(config, exercise);
    };
    rules.validate = [generator](const Made& exercise) { return generator->validate(exercise); };
    return rules;
}

// For a generator that corrects a configuration before it generates (ensureValidConfiguration): a
// configuration counts as refused when validateConfiguration still refuses it once corrected.
template <class Drillforge, class Config>
std::function<bool(const Config&)> acceptsOnceCorrected(drillforge::DrillforgeManager& manager)
{
    const std::shared_ptr<const Drillforge> generator = manager.generator<Drillforge>();
    return [generator](const Config& config) {
        Config corrected = config;
        generator->ensureValidConfiguration(corrected);
        return generator->validateConfiguration(corrected);
    };
}

// Every kind's row, each from its own file.
KindProbe arithmeticTableProbe();
KindProbe verifiableNumberTableProbe();
KindProbe magicSquareProbe();
KindProbe operatorFieldProbe();
KindProbe arrowImageProbe();
KindProbe numberOperationsProbe();
KindProbe writtenMethodsProbe();
KindProbe partialWrittenMethodProbe();
KindProbe decompositionProbe();
KindProbe hundredNumberProbe();
KindProbe numberComparisonProbe();
KindProbe numberChainProbe();
KindProbe numberRayProbe();
KindProbe timeProbe();
KindProbe numberTriangleProbe();
KindProbe numberWheelProbe();
KindProbe geoboardProbe();
KindProbe tenTwentyFrameProbe();
KindProbe numberHouseProbe();
KindProbe numberPyramidProbe();
KindProbe wordSearchProbe();

} // namespace JXV::generator::test::everykind
