#include <Kinetra/nodes/NodeFactoryHelpers.h>

#include <Kinetra/KinetraException.h>
#include <Kinetra/types/JsonRead.h>

#include <Lexica/UniString.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace JXV::Kinetra {

std::string nodeTypeText(const Json& json)
{
    const Json& type = requireJsonObject(json).at("type");
    if (!type.is_string())
        throwJsonTypeError("string", type);
    return type.get<std::string>();
}

std::vector<std::string> nodeTypeParts(const Json& json)
{
    const std::string text = nodeTypeText(json);
    std::vector<std::string> parts;
    for (const UniString& part : UniString(text.c_str(), text.size()).split(UniString(":")))
        parts.push_back(part.toUtf8StdString());
    return parts;
}

void requireValueTypeParts(const Json& json, const std::string& kindId,
                           const std::vector<std::string>& valueTypeParts)
{
    const std::vector<std::string> parts = nodeTypeParts(json);
    const bool valid = parts.size() == valueTypeParts.size() + 1 &&
                       std::equal(valueTypeParts.begin(), valueTypeParts.end(), parts.begin() + 1);
    if (!valid)
        throwAt<KinetraException>(__FILE__, std::to_string(__LINE__), "internalCreateNode",
                                  "Node type '" + nodeTypeText(json) + "' is not valid for type '" + kindId + "'.");
}

std::optional<std::size_t> readNodeSlotCount(const Json& value)
{
    std::int64_t count = 0;
    switch (value.type())
    {
    case Json::value_t::boolean:
        count = value.get<bool>() ? 1 : 0;
        break;
    case Json::value_t::number_integer:
        count = value.get<Json::number_integer_t>();
        break;
    case Json::value_t::number_unsigned: {
        const auto number = value.get<Json::number_unsigned_t>();
        if (number > MAX_NODE_SLOT_COUNT)
            return std::nullopt;
        count = static_cast<std::int64_t>(number);
        break;
    }
    case Json::value_t::number_float: {
        // Checked before the cut, so no out-of-range or NaN conversion happens.
        const double number = value.get<double>();
        if (!(number > -1.0 && number < static_cast<double>(MAX_NODE_SLOT_COUNT) + 1.0))
            return std::nullopt;
        count = static_cast<std::int64_t>(std::trunc(number));
        break;
    }
    default:
        throwJsonTypeError("number", value);
    }
    if (count < 0 || count > static_cast<std::int64_t>(MAX_NODE_SLOT_COUNT))
        return std::nullopt;
    return static_cast<std::size_t>(count);
}

std::size_t requireNodeSlotCount(const Json& json, const std::string& key)
{
    if (!json.is_object() || !json.contains(key))
        throwAt<KinetraException>(__FILE__, std::to_string(__LINE__), "internalCreateNode",
                                  "Missing node property '" + key + "'.");
    // Every slot costs memory: a count beyond the limit, or a negative one, is refused.
    const std::optional<std::size_t> count = readNodeSlotCount(json.at(key));
    if (!count)
        throwAt<KinetraException>(__FILE__, std::to_string(__LINE__), "internalCreateNode",
                                  "Invalid node property '" + key + "'.");
    return *count;
}

} // namespace JXV::Kinetra
