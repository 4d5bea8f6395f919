/*
 * Holds the steps the item behaviours share, from locking the item to handing a finished graph to
 * the builder. A behaviour locks its item, takes the id text from it, escapes free text and then
 * calls addTemplateGraph.
 */
#include <Kinetra/behaviors/ItemBehaviorSupport.h>

#include <Kinetra/KinetraException.h>
#include <Kinetra/behaviors/AbstractBehavior.h>
#include <Kinetra/graphCreation/IGraphBuilder.h>
#include <Kinetra/impl/Utils.h>
#include <Kinetra/scene/IItem.h>

#include <cstdio>

namespace JXV::Kinetra::BehaviorSupport {

std::shared_ptr<IItem> lockedItem(const std::weak_ptr<IItem>& item)
{
    std::shared_ptr<IItem> locked = item.lock();
    if (!locked)
        KINETRA_THROW("The item of the behavior no longer exists");
    return locked;
}

void attachToItem(const std::shared_ptr<IItem>& item, const std::shared_ptr<IBehavior>& behavior)
{
    if (!item)
        KINETRA_THROW("A behavior needs an item to attach to");
    item->addBehavior(behavior);
}

std::string itemIdText(const IItem& item)
{
    return Utils::to_string(item.path());
}

std::string escapedJsonStringContent(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char character : text) {
        // As a signed char, a UTF-8 byte from 0x80 up would be negative and wrongly count as a
        // control character.
        const auto byte = static_cast<unsigned char>(character);
        if (character == '"' || character == '\\') {
            escaped += '\\';
            escaped += character;
        } else if (byte < 0x20 || character == '$') {
            char unicodeEscape[7];
            std::snprintf(unicodeEscape, sizeof unicodeEscape, "\\u%04x", byte);
            escaped += unicodeEscape;
        } else {
            escaped += character;
        }
    }
    return escaped;
}

void addTemplateGraph(const AbstractBehavior& behavior, const std::shared_ptr<IGraphBuilder>& builder,
                      std::string& templateText, const std::vector<std::string>& values, bool replicate)
{
    if (!builder)
        KINETRA_THROW("No graph builder to add the behavior graph to");
    // Filling comes before parsing, so a value can stand for a bare number or literal as well as
    // text inside quotes. The caller's string is changed.
    behavior.applyValuesForVariables(templateText, values);
    // Malformed text throws, and comments in the JSON are not accepted.
    Json graph = Json::parse(templateText, nullptr, true, false);
    if (replicate) {
        behavior.createInstancesOfNodes(graph);
        behavior.createInstancesOfConnections(graph);
    }
    builder->addGraph(graph);
}

} // namespace JXV::Kinetra::BehaviorSupport
