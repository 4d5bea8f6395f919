#pragma once

// The environment of the cell tests: cells read from short JSON, the failures cells report, and an
// exercise's list of cells read through the factory manager as a document reader reads it.

#include <Serialization/testing/ValueTestSupport.h>

#include <Exercise/Element.h>
#include <Exercise/IElement.h>

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/DeSerializer.h>
#include <Serialization/Json.h>
#include <Serialization/SerializationFactoryManager.h>
#include <Serialization/SerializationProperty.h>

#include <Core/BaseException.h>
#include <Core/LogCapture.h>

#include <memory>
#include <string>
#include <vector>

namespace JXV::exercise::test {

using serialization::Json;
using serialization::JsonPointer;
using worksheet::model::test::readGolden;
using worksheet::model::test::thrownMessage;

// The cells of an exercise, as the exercise kinds keep them.
class CellList : public serialization::AbstractSerializationPropContainer
{
public:
    std::vector<std::shared_ptr<IElement>> elements;

private:
    serialization::SerializationProperty<std::vector<std::shared_ptr<IElement>>> m_elements{
        this, "elements", [this] { return elements; },
        [this](const std::vector<std::shared_ptr<IElement>>& cells) { elements = cells; }};
};

// One manager over the registrators of the process, as the model library serves it.
inline std::shared_ptr<serialization::SerializationFactoryManager> factoryManager()
{
    static const auto manager = std::make_shared<serialization::SerializationFactoryManager>(nullptr);
    return manager;
}

// A document root read as the host reads one: one reading context per document.
inline void readDocument(serialization::ISerializationObject& top, const Json& json)
{
    serialization::DeSerializer deserializer(factoryManager(), json);
    top.fromJson(JsonPointer(), deserializer.root(), &deserializer);
}

// A cell read through the factory its "$(type)" selects.
inline std::shared_ptr<IElement> readCell(const Json& json)
{
    serialization::DeSerializer deserializer(factoryManager(), json);
    return deserializer.deserializeObject<IElement>(JsonPointer());
}

inline Json writeCell(const IElement& cell)
{
    Json json = cell.toJson(JsonPointer(), nullptr);
    // Streamed saving writes the same bytes.
    EXPECT_EQ(serialization::writeJsonText(cell), json.dump());
    return json;
}

// A cell of class Cell filled from its members' JSON, such as {"defaultValue": 3}.
template <class Cell>
Cell cellFrom(const std::string& members)
{
    Cell cell;
    cell.fromJson(JsonPointer(), serialization::parseJson(members), nullptr);
    return cell;
}

// The cell's members as compact JSON text, without "$(type)".
inline std::string membersOf(const IElement& cell)
{
    Json json = writeCell(cell);
    json.erase("$(type)");
    return json.dump();
}

// What a call reported when it failed: the exception and the warnings logged up to the throw.
struct Failure
{
    std::string message;
    std::string sourceFile;
    std::string function;
    std::vector<std::string> warnings;
};

template <class F>
Failure failureOf(F&& call)
{
    LogCapture log;
    Failure failure;
    try {
        call();
    } catch (const BaseException& error) {
        failure = {error.what(), error.sourceFile(), error.functionName(), log.warnings()};
    }
    return failure;
}

// The warning a cell logs before it throws.
inline std::string cellWarning(const std::string& function, const std::string& message)
{
    return "): [" + function + "] Exception thrown! " + message;
}

} // namespace JXV::exercise::test
