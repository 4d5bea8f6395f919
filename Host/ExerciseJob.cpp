/*
 * Runs the -exercise job: it looks up the kind, turns the configuration file and the kind's
 * options into layers of settings, and has the kind build an exercise, which is printed as text
 * and as JSON. The settings reach the kind through a callback that checks each layer against the
 * JSON of the configuration it is handed before applying it. Wrong input is raised as BadInput
 * from the helpers and turned into a message and an exit code in runExerciseJob. Cell texts and
 * exercise texts call each other, so that tasks nested in a task are written out too.
 */
#include <Host/ExerciseJob.h>
#include <Host/InputFile.h>

#include <Drillforge/MathUtils.h>
#include <Drillforge/NumberComparison/ISingleNumberComparisonExercise.h>

#include <Exercise/IElement.h>

#include <Serialization/DeSerializer.h>
#include <Serialization/ISerializationFactoryManager.h>
#include <Serialization/SerializationFactoryManager.h>
#include <Serialization/SerializationObjectManager.h>

#include <Core/BaseException.h>
#include <Core/IObjectRegistry.h>
#include <Core/MessageLine.h>

#include <QFile>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <map>
#include <ostream>
#include <stdexcept>

namespace JXV::Host {

using serialization::Json;
using serialization::JsonPointer;

// The result points into m_kinds, so it must not outlive the ExerciseKinds object. Of two kinds
// with the same name the first one is found; an unknown name gives null.
const ExerciseKind* ExerciseKinds::find(const std::string& name) const
{
    for (const ExerciseKind& kind : m_kinds)
        if (kind.name == name)
            return &kind;
    return nullptr;
}

namespace {

// Each kind gets one line with its options and the setting key behind each, such as "[-max
// maximum]" for an option -max that sets the key maximum.
void listKinds(const ExerciseKinds& kinds, std::ostream& out)
{
    out << "Exercise kinds:";
    if (kinds.all().empty())
        out << " none yet";
    out << '\n';
    for (const ExerciseKind& kind : kinds.all()) {
        out << "  " << kind.name;
        for (const auto& [option, key] : kind.options)
            out << "  [" << option << " " << key << "]";
        out << '\n';
    }
}

std::uint32_t seedFrom(const std::optional<std::string>& text)
{
    std::uint32_t seed = 0;
    if (text && !text->empty()) {
        const char* end = text->data() + text->size();
        // The whole text has to be consumed: "12x" stops at the x, "-1" and " 5" do not start with
        // a digit, and 4294967296 overflows. All of these, like a missing or empty text, end in
        // the throw below.
        const auto [stop, error] = std::from_chars(text->data(), end, seed);
        if (error == std::errc() && stop == end)
            return seed;
    }
    throw BadInput("-seed needs a whole number from 0 to 4294967295");
}

Json configurationFile(const std::optional<std::string>& fileName)
{
    if (!fileName)
        throw BadInput("-config needs the name of a JSON file");
    QFile file(QString::fromStdString(*fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw BadInput("The configuration file '" + *fileName + "' could not be opened");
    // The bytes stay in a local of their own because parseJson is given only a view of them.
    const QByteArray bytes = file.readAll();
    try {
        Json json = serialization::parseJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        if (!json.is_object())
            throw BadInput("The configuration file '" + *fileName + "' holds no JSON object");
        return json;
    } catch (const BaseException& e) {
        throw BadInput("The configuration file '" + *fileName + "' is no valid JSON: " + readFailureCause(e));
    }
}

// An option's text as JSON: a number, true, false or null as such, anything else as a string.
Json optionValue(const std::string& text)
{
    try {
        Json value = serialization::parseJson(text);
        // Only plain values are taken from the parser: "5" becomes the number 5 and "true" a
        // boolean. Text that parses as a list, an object or a quoted string is passed on as typed,
        // quotes and brackets included, just like text that does not parse.
        if (value.is_primitive() && !value.is_string())
            return value;
    } catch (const BaseException&) {
    }
    return text;
}

// Settings from one place of the command line: the configuration file, or the kind's own options.
struct SettingsLayer
{
    // Keyed by the names of the configuration's settings, not by the option names; the options map
    // below uses the same keys, which lets a message name the option that was typed.
    Json settings = Json::object();
    // The configuration file's name; empty for the options.
    std::string file;
    // The option that gave each key, and its text.
    std::map<std::string, std::pair<std::string, std::string>> options;
};

std::string listed(const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : ", ") + name;
    return list;
}

// A whole number from the text, or nothing.
std::optional<std::int64_t> wholeNumber(const std::string& text)
{
    std::int64_t number = 0;
    const char* end = text.data() + text.size();
    // A leading minus is accepted, a leading plus is not. "7.5" stops at the point and so counts
    // as no whole number.
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return number;
}

// The value of one of the kind's options, refused when it is none of the option's values or outside
// its range.
Json checkedOptionValue(const ExerciseKind& kind, const std::string& option, const std::string& value)
{
    // The text is compared as typed, before it is turned into JSON. An option without a list of
    // values skips this check.
    if (const auto allowed = kind.values.find(option);
        allowed != kind.values.end() && std::find(allowed->second.begin(), allowed->second.end(), value) == allowed->second.end())
        throw BadInput("The option " + option + " of " + kind.name + " takes " + listed(allowed->second) + ", not '" +
                       value + "'");
    // Both ends of the range are allowed: with 1 to 10, "10" passes while "11" and "ten" are
    // refused with the same message.
    if (const auto range = kind.ranges.find(option); range != kind.ranges.end()) {
        const auto number = wholeNumber(value);
        if (!number || *number < range->second.first || *number > range->second.second)
            throw BadInput("The option " + option + " of " + kind.name + " takes a whole number from " +
                           std::to_string(range->second.first) + " to " + std::to_string(range->second.second) +
                           ", not '" + value + "'");
    }
    return optionValue(value);
}

// The settings the command line gives for the kind, in the order they are applied.
std::vector<SettingsLayer> configurationLayers(const ExerciseKind& kind, const CommandLine& commandLine)
{
    std::vector<SettingsLayer> layers;
    // The file's layer goes in before the options' layer, and layers are applied in this order, so
    // an option wins over the same setting in the file.
    if (commandLine.has("-config")) {
        const std::optional<std::string> file = commandLine.value("-config");
        // The braces are evaluated from left to right: configurationFile has already thrown for a
        // missing name when *file is read.
        layers.push_back({configurationFile(file), *file, {}});
    }
    SettingsLayer options;
    for (const auto& [option, key] : kind.options) {
        // An option that was not given adds no key, which leaves the file's value or the default
        // in force.
        if (!commandLine.has(option))
            continue;
        const std::optional<std::string> value = commandLine.value(option);
        if (!value)
            throw BadInput(option + " needs a value");
        options.settings[key] = checkedOptionValue(kind, option, *value);
        options.options[key] = {option, *value};
    }
    if (!options.settings.empty())
        layers.push_back(std::move(options));
    return layers;
}

// What a setting stored like this takes, in words, for a value that does not fit.
std::string takenType(const Json& stored, const Json& value)
{
    if (stored.is_boolean())
        return "true or false";
    // Unsigned has to be tested before integer, since is_number_integer is true for unsigned
    // values as well.
    if (stored.is_number_unsigned())
        return "a whole number from 0";
    // A whole number gets here only because it is too large or too small, so the message names the
    // limits; for 2.5 or a text it just asks for a whole number.
    if (stored.is_number_integer())
        return value.is_number_integer() ? "a whole number from -2147483648 to 2147483647" : "a whole number";
    if (stored.is_number_float())
        return "a number";
    return {};
}

bool isOfStoredType(const Json& value, const Json& stored)
{
    if (stored.is_boolean())
        return value.is_boolean();
    // The parser stores 5 as unsigned and -5 as signed, so this test refuses negative numbers.
    if (stored.is_number_unsigned())
        return value.is_number_unsigned();
    // Unsigned values are compared as unsigned: read as a signed 64-bit number,
    // 18446744073709551615 would turn into -1 and pass. 3000000000 is refused here because it is
    // above 2147483647.
    if (stored.is_number_integer())
        return value.is_number_unsigned() ? value.get<std::uint64_t>() <= std::uint64_t(INT32_MAX)
                                          : value.is_number_integer() && value.get<std::int64_t>() >= INT32_MIN &&
                                                value.get<std::int64_t>() <= INT32_MAX;
    if (stored.is_number_float())
        return value.is_number();
    // Texts, lists, objects and null are not judged here; whether such a value fits is left to the
    // configuration's fromJson.
    return true;
}

// What the file is, as far as its JSON tells.
std::string jsonKind(const Json& json)
{
    // The text equals DocumentTree::FORMAT, and the two must change together for a worksheet to be
    // recognised. The argument has to be an object, which configurationFile makes sure of.
    if (const auto format = json.find("format"); format != json.end() && *format == "VelmoraDocumentTree")
        return "a worksheet";
    if (const auto type = json.find("$(type)"); type != json.end() && type->is_string())
        return "a stored " + type->get<std::string>();
    return "JSON of another kind";
}

// The layer's settings for a configuration (its settings stored as defaults), refused when they do
// not fit: for the kind's own configuration, a configuration file that sets none of them; for each,
// a value of another type than the setting's. An option's text stands for a text setting as it is.
Json fittedSettings(const SettingsLayer& layer, const std::string& kindName, const Json& defaults, bool kindsOwn)
{
    const bool setsAny = std::any_of(layer.settings.items().begin(), layer.settings.items().end(),
                                     [&defaults](const auto& item) { return defaults.contains(item.key()); });
    // An empty object passes and changes nothing. A file with at least one known setting passes as
    // well, whatever other keys it holds.
    if (kindsOwn && !layer.file.empty() && !layer.settings.empty() && !setsAny)
        throw BadInput("The configuration file '" + layer.file + "' is " + jsonKind(layer.settings) + ", not a " +
                       kindName + " configuration: it holds none of its settings");
    // A copy is changed, since the same layer is fitted again for each further configuration of
    // the kind.
    Json fitted = layer.settings;
    for (auto item = fitted.begin(); item != fitted.end(); ++item) {
        const std::string& key = item.key();
        Json& value = item.value();
        const auto stored = defaults.find(key);
        // A key the defaults do not have is kept without a check and goes on to fromJson.
        if (stored == defaults.end())
            continue;
        const auto option = layer.options.find(key);
        // Undoes optionValue for text settings: "12" had become the number 12 and would fail the
        // type test below, so the typed text is put back.
        if (stored->is_string() && option != layer.options.end())
            value = option->second.second;
        if (isOfStoredType(value, *stored))
            continue;
        const std::string taken = takenType(*stored, value);
        if (option != layer.options.end())
            throw BadInput("The option " + option->second.first + " of " + kindName + " takes " + taken + ", not '" +
                           option->second.second + "'");
        throw BadInput("The configuration file '" + layer.file + "' does not fit '" + kindName + "': \"" + key +
                       "\" takes " + taken + ", not " + value.dump());
    }
    return fitted;
}

// The settings the command line gave, each key once with the value applied last: "key": value, or
// the key alone for a list or an object.
std::string givenSettings(const std::vector<SettingsLayer>& layers)
{
    Json given = Json::object();
    // Later layers overwrite earlier ones: a file with "max": 20 and an option that sets max to 50
    // are reported as "max": 50.
    for (const SettingsLayer& layer : layers)
        for (const auto& [key, value] : layer.settings.items())
            given[key] = value;
    std::string text;
    for (const auto& [key, value] : given.items()) {
        text += (text.empty() ? "" : ", ") + Json(key).dump();
        if (value.is_primitive())
            text += ": " + value.dump();
    }
    return text;
}

// A refusal is worded without the exception's own text; otherwise that text is appended as the
// reason. With no settings given, the message speaks of the defaults instead.
std::string unusableSettingsText(const UnusableSettings& unusable, const std::string& kindName,
                                 const std::vector<SettingsLayer>& layers)
{
    const std::string given = givenSettings(layers);
    const std::string settings = given.empty() ? "its default settings" : "the settings " + given;
    return "The configuration does not fit '" + kindName + "': " +
           (unusable.isRefusal() ? "the kind refuses " + settings
                                 : settings + " cannot be used: " + unusable.what());
}

std::shared_ptr<const serialization::ISerializationFactoryManager> factoryManager(
    const std::shared_ptr<IObjectRegistry>& registry)
{
    // A manager served by the registry is preferred, and one is created over the same registry
    // only when there is none.
    if (auto served = registry->getObjectIfAvailable<serialization::ISerializationFactoryManager>(
            serialization::ISerializationFactoryManager::ID))
        return served;
    return std::make_shared<serialization::SerializationFactoryManager>(registry);
}

// A comparison task: "3 ? 25" when the relation is to be found, "45 > ?" when a number is.
std::string comparisonText(const exercise::ISingleNumberComparisonExercise& task)
{
    std::string relation;
    try {
        // The operator's value is the index into the string, so 0 has to mean less, 1 equal and 2
        // greater. Reordering those values would print wrong relations without any error.
        relation = task.isOperatorSolution() ? "?" : std::string(1, "<=>"[task.getOperator()]);
    } catch (const std::exception&) {
        return "_"; // a task read without its two numbers
    }
    return "[" + exerciseCellText(task.element(0)) + " " + relation + " " + exerciseCellText(task.element(1)) + "]";
}

} // namespace

// A given cell shows its value, a solution cell "?", an empty (or missing) one "_".
std::string exerciseCellText(const std::shared_ptr<const exercise::IElement>& cell)
{
    if (!cell)
        return "_";
    // Tested ahead of the general exercise, because exerciseText puts just a space between cells
    // and the relation would be lost.
    if (const auto* task = dynamic_cast<const exercise::ISingleNumberComparisonExercise*>(cell.get()))
        return comparisonText(*task);
    if (const auto* task = dynamic_cast<const exercise::IExercise*>(cell.get()))
        return "[" + exerciseText(*task) + "]"; // a task of its own cells
    // Has to come before the value is read, or the text would give the answer away.
    if (cell->isSolution())
        return "?";
    const Json json = cell->toJson(JsonPointer(), nullptr);
    // An element whose JSON is no object is treated like one without a "defaultValue": both end up
    // as "_".
    const auto value = json.is_object() ? json.find("defaultValue") : json.end();
    if (value == json.end())
        return "_";
    return value->is_string() ? value->get<std::string>() : value->dump();
}

namespace {

void printExercise(const ExerciseKind& kind, drillforge::DrillforgeManager& manager, const exercise::IExercise& exercise,
                   std::ostream& out)
{
    out << (kind.figure ? kind.figure(exercise) : exerciseText(exercise)) << '\n';
    if (kind.describe)
        kind.describe(exercise, out);
    // One object manager serves both steps: toJson works with it while the tree is written, then
    // fillInReferences completes the finished JSON, which therefore must not be printed earlier.
    const auto objectManager = std::make_shared<serialization::SerializationObjectManager>();
    Json json = exercise.toJson(JsonPointer(), objectManager);
    objectManager->fillInReferences(json);
    out << json.dump(2) << '\n';
    if (kind.validate)
        out << "validate: " << (kind.validate(manager, exercise) ? "true" : "false") << '\n';
}

} // namespace

// Cells are separated by single spaces, so a 3, a solution cell and an empty cell read "3 ? _". A
// nested task comes back from exerciseCellText in brackets of its own.
std::string exerciseText(const exercise::IExercise& exercise)
{
    std::string text;
    for (std::size_t i = 0; i < exercise.getElementCount(); ++i) {
        if (i > 0)
            text += ' ';
        text += exerciseCellText(exercise.element(i));
    }
    return text;
}

// Returns 0 for a printed exercise or the list of kinds, 1 when nothing could be generated and 2
// for wrong input. Exceptions that are not turned into BadInput are passed on to the caller.
int runExerciseJob(const std::shared_ptr<IObjectRegistry>& registry, const ExerciseKinds& kinds,
                   const CommandLine& commandLine, std::ostream& out, std::ostream& err)
{
    const std::optional<std::string> name = commandLine.value("-exercise");
    // A name that starts with a minus is taken for the next option, so "-exercise -seed 5" lists
    // the kinds.
    if (!name || name->empty() || name->front() == '-') {
        listKinds(kinds, out);
        return 0;
    }
    try {
        const ExerciseKind* kind = kinds.find(*name);
        if (!kind)
            throw BadInput("Unknown exercise kind '" + *name + "' (-exercise alone lists the kinds)");
        // The engine is shared, so it has to be seeded before the kind builds anything. Without
        // -seed it keeps the state it has.
        if (commandLine.has("-seed"))
            generator::MathUtils::DefaultRandomEngineProvider::instance().engine().seed(seedFrom(commandLine.value("-seed")));
        const std::vector<SettingsLayer> layers = configurationLayers(*kind, commandLine);
        const auto readers = factoryManager(registry);
        // A kind configures its own configuration first, then what it keeps beside it.
        bool kindsOwn = true;
        // The callback refers to locals of this block and may be called only while build runs, not
        // kept for later. It can be called for several configurations in turn.
        const Configure configure = [&](exercise::IExerciseConfig& config) {
            // Taken before any layer is applied, as the stored defaults tell which settings exist
            // and of what type they are.
            const Json defaults = config.toJson(JsonPointer(), std::make_shared<serialization::SerializationObjectManager>());
            std::vector<Json> fitted;
            // All layers are fitted before the first is applied, so a value refused here leaves
            // the configuration unchanged.
            for (const SettingsLayer& layer : layers)
                fitted.push_back(fittedSettings(layer, kind->name, defaults, kindsOwn));
            // From the second configuration on, a file that sets none of its settings is no longer
            // refused, because it may be meant for the first one alone.
            kindsOwn = false;
            for (const Json& settings : fitted) {
                try {
                    serialization::DeSerializer deserializer(readers, settings);
                    config.fromJson(JsonPointer(), deserializer.root(), &deserializer);
                } catch (const std::exception& e) {
                    // Whatever the configuration throws while reading becomes BadInput, so it ends
                    // in a message and exit code 2.
                    throw BadInput(std::string("The configuration does not fit '") + kind->name + "': " + e.what());
                }
            }
        };
        const auto manager = registry->getObject<drillforge::DrillforgeManager>(drillforge::DrillforgeManager::ID);
        std::shared_ptr<exercise::IExercise> exercise;
        try {
            exercise = kind->build(*manager, configure);
        } catch (const UnusableSettings& unusable) {
            throw BadInput(unusableSettingsText(unusable, kind->name, layers));
        }
        // Checked before printing, since printExercise takes a reference and needs an exercise.
        // The input itself was accepted, hence 1 and not 2.
        if (!exercise || exercise->getElementCount() == 0) {
            MessageLine(err) << "No " << kind->name << " exercise could be generated from this configuration";
            return 1;
        }
        printExercise(*kind, *manager, *exercise, out);
        return 0;
    } catch (const BadInput& e) {
        MessageLine(err) << e.what();
        return 2;
    }
}

} // namespace JXV::Host
