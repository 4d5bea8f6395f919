/*
 * Reads and checks what factories need from a node entry: the type text, its parts, the value type
 * and slot counts. The functions dealing with value types build on nodeTypeText, while
 * readNodeSlotCount judges a count and requireNodeSlotCount turns its refusal into an error naming
 * the key. Checks made here fail through throwFromFactory, but a wrong JSON kind fails with a type
 * error instead.
 */
#include <Kinetra/nodes/NodeFactoryHelpers.h>

#include <Kinetra/KinetraException.h>
#include <Kinetra/types/JsonRead.h>

#include <Lexica/UniString.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace JXV::Kinetra {

namespace {

// The line comes from the caller because __LINE__ written here would give the same number for
// every failure.
[[noreturn]] void throwFromFactory(int line, const std::string& message)
{
    throwAt<KinetraException>(__FILE__, std::to_string(line), "internalCreateNode", message);
}

} // namespace

std::string nodeTypeText(const Json& json)
{
    // An object without "type" fails inside at, with the JSON library's own exception.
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
    // The sizes must be compared first: std::equal takes its length from valueTypeParts and would
    // otherwise read past the end of a shorter parts. For "mux:vec2" and one expected part, 2
    // equals 1 + 1 and "vec2" is compared; plain "mux" stops at the size.
    const bool valid = parts.size() == valueTypeParts.size() + 1 &&
                       std::equal(valueTypeParts.begin(), valueTypeParts.end(), parts.begin() + 1);
    if (!valid)
        throwFromFactory(__LINE__, "Node type '" + nodeTypeText(json) + "' is not valid for type '" + kindId + "'.");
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
        // Compared while still unsigned, so the cast below only sees numbers up to the limit.
        if (number > MAX_NODE_SLOT_COUNT)
            return std::nullopt;
        count = static_cast<std::int64_t>(number);
        break;
    }
    case Json::value_t::number_float: {
        // Checked before the cut, so no out-of-range or NaN conversion happens.
        const double number = value.get<double>();
        // Written as a negated range because NaN fails both comparisons and is refused too. The
        // bounds are one wider than the limits since the cut comes later: -0.5 becomes 0 and
        // 4096.9 becomes 4096, but -1.0 and 4097.0 are refused.
        if (!(number > -1.0 && number < static_cast<double>(MAX_NODE_SLOT_COUNT) + 1.0))
            return std::nullopt;
        count = static_cast<std::int64_t>(std::trunc(number));
        break;
    }
    default:
        throwJsonTypeError("number", value);
    }
    // Matters for signed integers, which arrive here unchecked; the other branches have already
    // kept to the range.
    if (count < 0 || count > static_cast<std::int64_t>(MAX_NODE_SLOT_COUNT))
        return std::nullopt;
    return static_cast<std::size_t>(count);
}

std::size_t requireNodeSlotCount(const Json& json, const std::string& key)
{
    if (!json.is_object() || !json.contains(key))
        throwFromFactory(__LINE__, "Missing node property '" + key + "'.");
    // Every slot costs memory: a count beyond the limit, or a negative one, is refused.
    const std::optional<std::size_t> count = readNodeSlotCount(json.at(key));
    // Only numbers out of range end here; a string or null under the key has already failed with
    // the type error.
    if (!count)
        throwFromFactory(__LINE__, "Invalid node property '" + key + "'.");
    return *count;
}

void requireNodeType(const std::string& typeId, const std::string& kindId)
{
    if (typeId != kindId)
        throwFromFactory(__LINE__, "Node type '" + typeId + "' is not of expected type '" + kindId + "'.");
}

// The kind itself is not compared, so callers match it beforehand. With "mux" the cut starts at 4:
// "mux:vec2" gives "vec2", and "mux:" gives an empty text because a start equal to the length is
// allowed.
std::string valueTypeOf(const Json& entry, const std::string& kindId)
{
    // substr refuses a start past the end, which is what a bare kind id gives.
    return nodeTypeText(entry).substr(kindId.size() + 1);
}

void throwUnsupportedValueType(const std::string& valueType, const std::string& kindId)
{
    throwFromFactory(__LINE__, "Value type '" + valueType + "' is not supported for " + kindId + " node.");
}

} // namespace JXV::Kinetra
