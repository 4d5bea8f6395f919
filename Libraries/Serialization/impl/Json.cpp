#include <Serialization/Json.h>
#include <Serialization/JsonValue.h>

#include <Core/BaseException.h>

#include <sstream>
#include <vector>

namespace JXV::serialization {

namespace {

using nlohmann::detail::out_of_range;
using nlohmann::detail::type_error;

std::string numberText(const Json& value)
{
    if (!value.is_number_float())
        return value.dump();
    std::ostringstream text;
    text.precision(17);
    text << value.get<double>();
    return text.str();
}

// Checks nesting depth and object member counts in one pass over the text, before the parser builds
// anything. For valid JSON the counts are exact; invalid JSON is rejected by the parser afterwards.
void checkJsonLimits(std::string_view text, const JsonLimits& limits)
{
    if (text.size() > limits.maxBytes)
        JXV_THROW(BaseException, "JSON text of " + std::to_string(text.size()) + " bytes exceeds the limit of " +
                                     std::to_string(limits.maxBytes) + " bytes");
    struct Level
    {
        bool isObject;
        std::size_t members;
    };
    std::vector<Level> levels;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '{':
        case '[':
            if (static_cast<int>(levels.size()) >= limits.maxDepth)
                JXV_THROW(BaseException, "JSON nesting exceeds the limit of " + std::to_string(limits.maxDepth) +
                                             " levels at byte " + std::to_string(i));
            levels.push_back({c == '{', 0});
            break;
        case '}':
        case ']':
            if (!levels.empty())
                levels.pop_back();
            break;
        case ':':
            if (!levels.empty() && levels.back().isObject && ++levels.back().members > limits.maxObjectMembers)
                JXV_THROW(BaseException, "JSON object with more than " + std::to_string(limits.maxObjectMembers) +
                                             " members at byte " + std::to_string(i));
            break;
        default:
            break;
        }
    }
}

} // namespace

Json parseJson(std::string_view text, const JsonLimits& limits)
{
    checkJsonLimits(text, limits);
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& error) {
        JXV_THROW(BaseException, std::string("Invalid JSON: ") + error.what());
    }
}

void throwTypeError(const Json& value, std::string_view expected)
{
    throw type_error::create(302, "type must be " + std::string(expected) + ", but is " + value.type_name(), &value);
}

void throwNotAnObject(const Json& value)
{
    throw type_error::create(305, std::string("cannot use operator[] with a string argument with ") + value.type_name(),
                             &value);
}

void throwOutOfRange(const Json& value, std::string_view targetType)
{
    throw out_of_range::create(406, "number " + numberText(value) + " is out of range for " + std::string(targetType),
                               &value);
}

namespace detail {

void throwNotFinite(double value, const JsonPath& path)
{
    std::ostringstream text;
    text << value;
    JXV_THROW(BaseException, "Cannot write the non-finite number " + text.str() + " at '" + path.text() + "'");
}

} // namespace detail

} // namespace JXV::serialization
