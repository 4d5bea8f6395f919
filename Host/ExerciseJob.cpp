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

#include <Hostwork/IDorvaneApplication.h>

#include <QFile>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <ostream>
#include <stdexcept>

namespace JXV::Host {

using serialization::Json;
using serialization::JsonPointer;

const ExerciseKind* ExerciseKinds::find(const std::string& name) const
{
    for (const ExerciseKind& kind : m_kinds)
        if (kind.name == name)
            return &kind;
    return nullptr;
}

namespace {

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
        if (value.is_primitive() && !value.is_string())
            return value;
    } catch (const BaseException&) {
    }
    return text;
}

// The settings the command line gives for the kind, in the order they are applied.
std::vector<Json> configurationLayers(const ExerciseKind& kind, const CommandLine& commandLine)
{
    std::vector<Json> layers;
    if (commandLine.has("-config"))
        layers.push_back(configurationFile(commandLine.value("-config")));
    Json options = Json::object();
    for (const auto& [option, key] : kind.options) {
        if (!commandLine.has(option))
            continue;
        const std::optional<std::string> value = commandLine.value(option);
        if (!value)
            throw BadInput(option + " needs a value");
        if (const auto allowed = kind.values.find(option);
            allowed != kind.values.end() &&
            std::find(allowed->second.begin(), allowed->second.end(), *value) == allowed->second.end()) {
            std::string list;
            for (const std::string& name : allowed->second)
                list += (list.empty() ? "" : ", ") + name;
            throw BadInput("The option " + option + " of " + kind.name + " takes " + list + ", not '" + *value + "'");
        }
        options[key] = optionValue(*value);
    }
    if (!options.empty())
        layers.push_back(std::move(options));
    return layers;
}

// The settings the command line gave, each key once with the value applied last: "key": value, or
// the key alone for a list or an object.
std::string givenSettings(const std::vector<Json>& layers)
{
    Json given = Json::object();
    for (const Json& layer : layers)
        for (const auto& [key, value] : layer.items())
            given[key] = value;
    std::string text;
    for (const auto& [key, value] : given.items()) {
        text += (text.empty() ? "" : ", ") + Json(key).dump();
        if (value.is_primitive())
            text += ": " + value.dump();
    }
    return text;
}

std::string unusableSettingsText(const UnusableSettings& unusable, const std::string& kindName,
                                 const std::vector<Json>& layers)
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
    if (const auto* task = dynamic_cast<const exercise::ISingleNumberComparisonExercise*>(cell.get()))
        return comparisonText(*task);
    if (const auto* task = dynamic_cast<const exercise::IExercise*>(cell.get()))
        return "[" + exerciseText(*task) + "]"; // a task of its own cells
    if (cell->isSolution())
        return "?";
    const Json json = cell->toJson(JsonPointer(), nullptr);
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
    const auto objectManager = std::make_shared<serialization::SerializationObjectManager>();
    Json json = exercise.toJson(JsonPointer(), objectManager);
    objectManager->fillInReferences(json);
    out << json.dump(2) << '\n';
    if (kind.validate)
        out << "validate: " << (kind.validate(manager, exercise) ? "true" : "false") << '\n';
}

} // namespace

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

CommandLine commandLineOf(const Hostwork::IDorvaneApplication& application)
{
    return {[&application](const std::string& name) { return application.hasCommandLineParam(name); },
            [&application](const std::string& name) { return application.commandLineParamValueAsString(name); }};
}

int runExerciseJob(const std::shared_ptr<IObjectRegistry>& registry, const ExerciseKinds& kinds,
                   const CommandLine& commandLine, std::ostream& out, std::ostream& err)
{
    const std::optional<std::string> name = commandLine.value("-exercise");
    if (!name || name->empty() || name->front() == '-') {
        listKinds(kinds, out);
        return 0;
    }
    try {
        const ExerciseKind* kind = kinds.find(*name);
        if (!kind)
            throw BadInput("Unknown exercise kind '" + *name + "' (-exercise alone lists the kinds)");
        if (commandLine.has("-seed"))
            generator::MathUtils::DefaultRandomEngineProvider::instance().engine().seed(seedFrom(commandLine.value("-seed")));
        const std::vector<Json> layers = configurationLayers(*kind, commandLine);
        const auto readers = factoryManager(registry);
        const Configure configure = [&](exercise::IExerciseConfig& config) {
            for (const Json& layer : layers) {
                try {
                    serialization::DeSerializer deserializer(readers, layer);
                    config.fromJson(JsonPointer(), deserializer.root(), &deserializer);
                } catch (const std::exception& e) {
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
        if (!exercise || exercise->getElementCount() == 0) {
            err << "No " << kind->name << " exercise could be generated from this configuration\n";
            return 1;
        }
        printExercise(*kind, *manager, *exercise, out);
        return 0;
    } catch (const BadInput& e) {
        err << e.what() << '\n';
        return 2;
    }
}

} // namespace JXV::Host
