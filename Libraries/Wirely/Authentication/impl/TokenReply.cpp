#include "TokenReply.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace JXV::network {

namespace {

// A token reply is a few hundred bytes: anything far larger is refused before it is parsed.
constexpr qsizetype MaxTokenReplyBytes = 64 * 1024;
// The reply is one flat object; copies and comparisons of deeply nested JSON recurse.
constexpr int MaxTokenReplyDepth = 16;

using Json = nlohmann::json;

Json parseReply(const QByteArray& body)
{
    if (body.size() > MaxTokenReplyBytes)
        throw TokenReplyError("reply larger than " + std::to_string(MaxTokenReplyBytes) + " bytes");
    const auto limitDepth = [](int depth, Json::parse_event_t, Json&) {
        if (depth > MaxTokenReplyDepth)
            throw TokenReplyError("reply nested deeper than " + std::to_string(MaxTokenReplyDepth) + " levels");
        return true;
    };
    const char* begin = body.constData();
    try {
        return Json::parse(begin, begin + body.size(), limitDepth, true, false);
    } catch (const Json::parse_error& error) {
        throw TokenReplyError("JSON error " + std::to_string(error.id) + " at byte " + std::to_string(error.byte));
    } catch (const Json::exception& error) {
        // A number too large for a double, for one; the library's own text would quote the reply.
        throw TokenReplyError("JSON error " + std::to_string(error.id));
    }
}

const Json& member(const Json& reply, const char* name)
{
    if (!reply.is_object())
        throw TokenReplyError(std::string("reply is not an object, so it has no '") + name + "'");
    const auto found = reply.find(name);
    if (found == reply.end())
        throw TokenReplyError(std::string("'") + name + "' is missing");
    return *found;
}

const std::string& stringMember(const Json& reply, const char* name)
{
    const Json& value = member(reply, name);
    if (!value.is_string())
        throw TokenReplyError(std::string("'") + name + "' is not a string");
    return value.get_ref<const std::string&>();
}

// The token goes into a header line: only visible ASCII, so no line break or blank can slip in.
std::string tokenMember(const Json& reply, const char* name)
{
    const std::string& value = stringMember(reply, name);
    const bool visible = std::all_of(value.begin(), value.end(), [](char c) { return c >= 0x21 && c <= 0x7E; });
    if (!visible)
        throw TokenReplyError(std::string("'") + name + "' holds characters a token cannot hold");
    return value;
}

std::string tokenTypeMember(const Json& reply, const char* name)
{
    const std::string& value = stringMember(reply, name);
    const bool alphanumeric = std::all_of(value.begin(), value.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
    if (!alphanumeric)
        throw TokenReplyError(std::string("'") + name + "' holds characters a token type cannot hold");
    return value;
}

// Numbers and booleans convert, a fraction is cut to its whole part; what does not fit 32 bits is refused.
int lifetimeMember(const Json& reply, const char* name)
{
    const Json& value = member(reply, name);
    constexpr auto lowest = std::numeric_limits<int>::min();
    constexpr auto highest = std::numeric_limits<int>::max();
    const auto outOfRange = [name] { return TokenReplyError(std::string("'") + name + "' is out of range"); };
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(highest))
            throw outOfRange();
        return static_cast<int>(value.get<std::uint64_t>());
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < lowest || number > highest)
            throw outOfRange();
        return static_cast<int>(number);
    }
    if (value.is_number_float()) {
        const double number = std::trunc(value.get<double>());
        if (!std::isfinite(number) || number < lowest || number > highest)
            throw outOfRange();
        return static_cast<int>(number);
    }
    throw TokenReplyError(std::string("'") + name + "' is not a number");
}

} // namespace

int readTokenReply(const QByteArray& body, const TokenReplyTarget& target)
{
    const Json reply = parseReply(body);
    target.accessToken = tokenMember(reply, "access_token");
    target.tokenType = tokenTypeMember(reply, "token_type");
    target.refreshToken = tokenMember(reply, "refresh_token");
    return lifetimeMember(reply, "expires_in");
}

} // namespace JXV::network
