/*
 * Renders content types, text lists, item paths and connection end points as text. The end point
 * overloads put the node's persistent ID first and throw when it has none.
 */
#include <Kinetra/impl/Utils.h>

#include <Kinetra/KinetraException.h>

namespace JXV::Kinetra::Utils {

namespace {

std::string persistentIdText(const INode& node)
{
    const std::optional<UniString> persistentID = node.persistentID();
    // Exported end points name nodes by persistent ID only; a node without one cannot be named.
    if (!persistentID)
        KINETRA_THROW("Node of type '" + node.type() + "' has no persistent ID");
    return persistentID->toUtf8StdString();
}

} // namespace

std::string to_string(ContentType contentType)
{
    switch (contentType) {
    case ContentType::Image:
        return "image";
    case ContentType::Video:
        return "video";
    case ContentType::Website:
        return "website";
    }
    // Reached only by a value outside the enumerators above.
    KINETRA_THROW("Unknown content type");
}

std::string to_string(const std::vector<std::string>& texts)
{
    std::string joined;
    for (const auto& text : texts) {
        // Tests the text so far, not the index: "", "a", "b" give "a:b", while "a", "", "b" give
        // "a::b".
        if (!joined.empty())
            joined += ':';
        joined += text;
    }
    return joined;
}

std::string to_string(const ItemPath& path)
{
    std::string text;
    for (const std::size_t index : path) {
        // A number never renders empty, so only the first goes without a separator: 0, 12, 3 give
        // "0:12:3".
        if (!text.empty())
            text += ':';
        text += std::to_string(index);
    }
    return text;
}

std::string to_string(const INode& node, const std::string& slotName)
{
    return persistentIdText(node) + ":" + slotName;
}

std::string to_string(const INode& node, const SlotPath& slotPath)
{
    return persistentIdText(node) + ":" + to_string(slotPath);
}

} // namespace JXV::Kinetra::Utils
