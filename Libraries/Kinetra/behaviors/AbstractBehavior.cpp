#include <Kinetra/behaviors/AbstractBehavior.h>

#include <Kinetra/KinetraException.h>
#include <Kinetra/impl/NodeFactoryUtils.h>
#include <Kinetra/types/JsonRead.h>

#include <Core/FileSystem/IPath.h>

#include <cmath>

namespace JXV::Kinetra {

std::shared_ptr<const FileSystem::IPath> AbstractBehavior::s_behaviorFolder;

namespace {

const std::string kInstancesKey = "$(instances)";
const std::string kInstanceToken = "$(instance)";
const std::string kInstanceAsNumberToken = "\"$(instanceAsNumber)\"";

// Replaces every occurrence of token, left to right, resuming after each inserted value, so a value
// holding the token is not replaced again.
void replaceAll(std::string& text, const std::string& token, const std::string& value)
{
    for (auto at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
}

[[noreturn]] void throwInvalidInstanceCount(const Json& count)
{
    KINETRA_THROW("Invalid count for '" + kInstancesKey + "': " +
                  count.dump(-1, ' ', false, Json::error_handler_t::replace) + " (allowed: 0 to " +
                  std::to_string(AbstractBehavior::MAX_INSTANCES) + ")");
}

// The number of copies a marker asks for: a number truncated toward zero, or a boolean as 1 or 0.
// Counts below 0 or above the maximum are refused instead of being copied without bound.
std::int64_t instanceCount(const Json& count)
{
    switch (count.type())
    {
    case Json::value_t::boolean:
        return count.get<bool>() ? 1 : 0;
    case Json::value_t::number_integer: {
        const auto number = count.get<Json::number_integer_t>();
        if (number < 0 || number > AbstractBehavior::MAX_INSTANCES)
            throwInvalidInstanceCount(count);
        return number;
    }
    case Json::value_t::number_unsigned: {
        const auto number = count.get<Json::number_unsigned_t>();
        if (number > static_cast<Json::number_unsigned_t>(AbstractBehavior::MAX_INSTANCES))
            throwInvalidInstanceCount(count);
        return static_cast<std::int64_t>(number);
    }
    case Json::value_t::number_float: {
        const double number = std::trunc(count.get<double>());
        if (!(number >= 0 && number <= static_cast<double>(AbstractBehavior::MAX_INSTANCES)))
            throwInvalidInstanceCount(count);
        return static_cast<std::int64_t>(number);
    }
    default:
        throwJsonTypeError("number", count);
    }
}

// The copies of one marked entry, parsed from its text with the instance placeholders replaced.
std::vector<Json> instancesOf(const Json& marked)
{
    const std::int64_t count = instanceCount(marked.at(kInstancesKey));
    // Writing and copying recurse once per level; template entries are flat.
    if (nestsDeeperThan(marked, MAX_NODE_JSON_TEXT_DEPTH))
        KINETRA_THROW("Entry marked with '" + kInstancesKey + "' is nested more than " +
                      std::to_string(MAX_NODE_JSON_TEXT_DEPTH) + " levels deep");
    Json element = marked;
    element.erase(kInstancesKey);
    // Invalid UTF-8 is an error here: the copies are parsed back from this text.
    const std::string text = element.dump(-1, ' ', false, Json::error_handler_t::strict);
    std::vector<Json> copies;
    copies.reserve(static_cast<std::size_t>(count));
    for (std::int64_t index = 0; index < count; ++index) {
        std::string copy = text;
        const std::string number = std::to_string(index);
        replaceAll(copy, kInstanceToken, number);
        replaceAll(copy, kInstanceAsNumberToken, number);
        copies.push_back(Json::parse(copy, nullptr, true, false));
    }
    return copies;
}

bool isMarked(const Json& element)
{
    return element.is_object() && element.contains(kInstancesKey);
}

void createInstancesOf(Json& graph, const char* member)
{
    if (!graph.is_object())
        return;
    const auto entries = graph.find(member);
    if (entries == graph.end())
        return;
    // Every copy is made before anything moves, so a failure leaves the graph as it was.
    std::vector<std::vector<Json>> copies;
    for (const Json& element : *entries)
        if (isMarked(element))
            copies.push_back(instancesOf(element));
    // Iterating a non-array yields an object's member values, a scalar once and nothing for null.
    Json expanded = Json::array();
    auto nextCopies = copies.begin();
    for (Json& element : *entries) {
        if (!isMarked(element)) {
            expanded.push_back(std::move(element));
            continue;
        }
        for (Json& copy : *nextCopies++)
            expanded.push_back(std::move(copy));
    }
    *entries = std::move(expanded);
}

} // namespace

std::string AbstractBehavior::behaviorId() const
{
    return {};
}

void AbstractBehavior::setBehaviorTemplateFileFolder(const std::shared_ptr<const FileSystem::IPath>& folder)
{
    s_behaviorFolder = folder;
}

std::shared_ptr<const FileSystem::IPath> AbstractBehavior::behaviorTemplateFileFolder()
{
    if (!s_behaviorFolder)
        KINETRA_THROW("Trying to access not initialized behavior folder");
    return s_behaviorFolder;
}

void AbstractBehavior::applyValuesForVariables(std::string& text, const std::vector<std::string>& values) const
{
    for (std::size_t index = 0; index < values.size(); ++index)
        replaceAll(text, "$(" + std::to_string(index) + ")", values[index]);
}

void AbstractBehavior::createInstancesOfNodes(Json& graph) const
{
    createInstancesOf(graph, "nodes");
}

void AbstractBehavior::createInstancesOfConnections(Json& graph) const
{
    createInstancesOf(graph, "connections");
}

std::string AbstractBehavior::readBehaviorTemplate(const QString& fileName)
{
    const std::shared_ptr<const FileSystem::IPath> folder = behaviorTemplateFileFolder();
    const std::shared_ptr<FileSystem::IPath> file = folder->child(fileName);
    const std::shared_ptr<QByteArray> bytes = file ? file->readAll(0, QString()) : nullptr;
    // No bytes would only fail later as a parse error that names no file.
    if (!bytes || bytes->isEmpty())
        KINETRA_THROW("Unable to read behavior template '" + fileName.toStdString() + "'");
    return std::string(bytes->constData(), static_cast<std::size_t>(bytes->size()));
}

} // namespace JXV::Kinetra
