/*
 * Counts the cells left to solve, turns objects into text, loads configurations from JSON and
 * words the failures of a round. The text from savedText serves both to compare two exercises made
 * from one seed and to show configurations in failure messages. readConfig goes through
 * libraryFileText, so a file that cannot be opened throws, which runRound reports as a failure of
 * that round.
 */
#include "KindProbe.h"

#include <Exercise/IElement.h>

namespace JXV::generator::test::everykind {

std::size_t cellsToFind(const exercise::IExercise& exercise)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < exercise.getElementCount(); ++i) {
        const auto cell = exercise.element(i);
        // A nested exercise adds the cells inside it and is not asked isSolution itself; a null
        // cell fails both tests and is skipped.
        if (const auto* task = dynamic_cast<const exercise::IExercise*>(cell.get()))
            count += cellsToFind(*task);
        else if (cell && cell->isSolution())
            ++count;
    }
    return count;
}

std::string savedText(const serialization::ISerializationObject& object)
{
    const auto objects = std::make_shared<serialization::SerializationObjectManager>();
    serialization::Json json = object.toJson(serialization::JsonPointer(), objects);
    objects->fillInReferences(json);
    return json.dump();
}

std::string libraryFileText(const std::string& file)
{
    std::ifstream stream(std::string(VELMORA_DRILLFORGE_DIR) + "/" + file);
    if (!stream)
        throw std::runtime_error("no file " + file);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

void readConfig(serialization::ISerializationObject& config, const std::string& file)
{
    readConfigJson(config, serialization::parseJson(libraryFileText(file)));
}

void readConfigJson(serialization::ISerializationObject& config, const serialization::Json& json)
{
    serialization::DeSerializer deserializer(std::make_shared<serialization::SerializationFactoryManager>(nullptr), json);
    config.fromJson(serialization::JsonPointer(), json, &deserializer);
}

void RoundReport::fail(const std::string& what)
{
    // The message takes the configuration as stored at this moment, so setConfig has to run before
    // the first failure.
    std::string text = m_kind + ", seed " + std::to_string(m_seed) + ": " + what + "\n  configuration: " + m_config;
    if (!m_changed.empty())
        text += "\n  adjusted to: " + m_changed;
    m_failures.push_back(std::move(text));
}

} // namespace JXV::generator::test::everykind
