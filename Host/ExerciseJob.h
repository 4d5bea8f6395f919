// The host's -exercise job: one exercise of a kind through the generator manager, as text and as JSON.
#pragma once

// The host's -exercise job: builds one exercise of a kind through the generator manager and prints
// it as plain text (a "?" where the pupil fills in) and as JSON.

#include <Host/CommandLine.h>

#include <Drillforge/DrillforgeManager.h>
#include <Drillforge/IExercise.h>
#include <Drillforge/IExerciseConfig.h>

#include <Exercise/IElement.h>

#include <Serialization/EnumNameTable.h>
#include <Serialization/Json.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace JXV {
class IObjectRegistry;
}

namespace JXV::Host {

// Fills a configuration before generation: from the configuration file, then from the kind's options.
using Configure = std::function<void(exercise::IExerciseConfig&)>;

// How a kind draws its exercise as text; kinds without one print their cells in a row.
using Figure = std::function<std::string(const exercise::IExercise&)>;

// A kind the host can build: its name on the command line, how it builds an exercise through the
// generator manager, options of its own (each naming the configuration key it sets) and its figure.
struct ExerciseKind
{
    std::string name;
    std::function<std::shared_ptr<exercise::IExercise>(drillforge::DrillforgeManager&, const Configure&)> build;
    std::vector<std::pair<std::string, std::string>> options;
    Figure figure;
    // Prints what the plain text of the cells does not show (a kind's own answers); may be empty.
    std::function<void(const exercise::IExercise&, std::ostream&)> describe;
    // The kind generator's verdict on an exercise, printed after it; may be empty.
    std::function<bool(drillforge::DrillforgeManager&, const exercise::IExercise&)> validate;
    // The values of the options whose values are a fixed set (an enumeration's stored names or
    // numbers): the configuration would take any other as its default, so the job refuses it.
    std::map<std::string, std::vector<std::string>> values;
    // The ranges of the whole-number options whose settings the kind limits (first to last): a value
    // outside is refused naming the range.
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> ranges;
};

// The names an enumeration is stored under.
template <serialization::NamedEnum E>
std::vector<std::string> storedNames()
{
    std::vector<std::string> names;
    for (const auto& [value, name] : serialization::enumNameTable<E>().rows())
        names.push_back(name);
    return names;
}

// The numbers an enumeration stored as a number takes: first to last.
inline std::vector<std::string> storedNumbers(int first, int last)
{
    std::vector<std::string> numbers;
    for (int number = first; number <= last; ++number)
        numbers.push_back(std::to_string(number));
    return numbers;
}

// The kind with the values its options take.
inline ExerciseKind taking(ExerciseKind kind, std::map<std::string, std::vector<std::string>> values)
{
    kind.values = std::move(values);
    return kind;
}

// The kind with the ranges of its whole-number options.
inline ExerciseKind ranging(ExerciseKind kind, std::map<std::string, std::pair<std::int64_t, std::int64_t>> ranges)
{
    kind.ranges = std::move(ranges);
    return kind;
}

// Thrown by a kind's build when the settings cannot be used: the kind refuses them, or copying them
// or making the exercise on them threw. The job reports it as bad input, naming the settings given.
class UnusableSettings : public std::runtime_error
{
public:
    static UnusableSettings refused() { return UnusableSettings(true, "refused"); }
    static UnusableSettings thrown(const std::exception& cause) { return UnusableSettings(false, cause.what()); }

    // False when a throw is the cause (what()).
    bool isRefusal() const { return m_refused; }

private:
    UnusableSettings(bool refused, const std::string& text) : std::runtime_error(text), m_refused(refused) {}

    bool m_refused;
};

// Generates through a plain kind's generator. The generator copies the settings and makes the
// exercise on the copy before it generates, and a throw of the generation itself counts as a failed
// run: a throw that comes out is the settings' fault. The kind's validateConfiguration is asked only
// when no exercise came out, so a kind that repairs its settings while it generates still does.
template <class Generator, class Config>
std::shared_ptr<exercise::IExercise> generateChecked(const Generator& generator, const Config& config)
{
    std::shared_ptr<exercise::IExercise> exercise;
    try {
        exercise = generator.generate(config);
    } catch (const std::exception& e) {
        throw UnusableSettings::thrown(e);
    }
    if (exercise && exercise->getElementCount() == 0) {
        bool accepted = false;
        try {
            accepted = generator.validateConfiguration(config);
        } catch (const std::exception&) {
        }
        if (!accepted)
            throw UnusableSettings::refused();
    }
    return exercise;
}

// The check of a kind whose generator makes its exercises from a Config.
template <class Drillforge, class Config>
std::function<bool(drillforge::DrillforgeManager&, const exercise::IExercise&)> typedValidation()
{
    return [](drillforge::DrillforgeManager& manager, const exercise::IExercise& exercise) {
        using Made = typename decltype(std::declval<const Drillforge&>().generate(std::declval<const Config&>()))::element_type;
        const auto generator = manager.generator<Drillforge>();
        const auto* typed = dynamic_cast<const Made*>(&exercise);
        return generator && typed && generator->validate(*typed);
    };
}

// A kind whose generator makes a new exercise from a default configuration (the plain kinds).
template <class Drillforge, class Config>
ExerciseKind plainExerciseKind(std::string name, std::vector<std::pair<std::string, std::string>> options = {})
{
    ExerciseKind kind;
    kind.name = std::move(name);
    kind.options = std::move(options);
    kind.validate = typedValidation<Drillforge, Config>();
    kind.build = [](drillforge::DrillforgeManager& manager, const Configure& configure) {
        Config config;
        configure(config);
        const auto generator = manager.generator<Drillforge>();
        return generator ? generateChecked(*generator, config) : nullptr;
    };
    return kind;
}

// A kind whose exercise keeps its generator (the generator-bound kinds): the exercise is made on the
// configuration with the manager's shared generator, then generated whatever its creation mode.
template <class Drillforge, class Exercise, class Config>
ExerciseKind boundExerciseKind(std::string name, std::vector<std::pair<std::string, std::string>> options = {},
                               Figure figure = {})
{
    ExerciseKind kind;
    kind.name = std::move(name);
    kind.options = std::move(options);
    kind.figure = std::move(figure);
    kind.build = [](drillforge::DrillforgeManager& manager, const Configure& configure) {
        auto config = std::make_shared<Config>();
        configure(*config);
        const auto generator = manager.generator<Drillforge>();
        if (!generator)
            return std::shared_ptr<exercise::IExercise>();
        auto exercise = std::make_shared<Exercise>(config, generator);
        generator->generate(*exercise);
        // The exercise lays out no cells for a count its kind does not accept.
        if (exercise->getElementCount() == 0 && exercise->elementCountBasedOnConfig() != 0)
            throw UnusableSettings::refused();
        return std::shared_ptr<exercise::IExercise>(exercise);
    };
    return kind;
}

// The kinds in the order they are listed.
class ExerciseKinds
{
public:
    void add(ExerciseKind kind) { m_kinds.push_back(std::move(kind)); }
    const ExerciseKind* find(const std::string& name) const;
    const std::vector<ExerciseKind>& all() const { return m_kinds; }

private:
    std::vector<ExerciseKind> m_kinds;
};

// The kinds this host knows: each kind joins with one line in ExerciseKinds.cpp.
const ExerciseKinds& hostExerciseKinds();

// -exercise alone lists the kinds; -exercise <Kind> [-seed S] [-config FILE] [kind options] builds
// one. Returns the exit status: 0 done, 1 no exercise could be generated from usable settings, 2 bad
// input (one error line on err): the command line, or settings that cannot be read, that the kind
// refuses or that throw before generation.
int runExerciseJob(const std::shared_ptr<IObjectRegistry>& registry, const ExerciseKinds& kinds,
                   const CommandLine& commandLine, std::ostream& out, std::ostream& err);

// The plain text of an exercise: its cells in order, separated by blanks; a solution cell is "?", an
// empty one "_".
std::string exerciseText(const exercise::IExercise& exercise);
// One cell as exerciseText shows it.
std::string exerciseCellText(const std::shared_ptr<const exercise::IElement>& cell);

} // namespace JXV::Host
