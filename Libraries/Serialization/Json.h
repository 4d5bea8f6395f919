// The ordered JSON every persistent object is stored as, JSON pointers, and parseJson with its limits.
#pragma once

#include <Serialization/SerializationExport.h>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

class QString;

namespace JXV::serialization {

// Every persistent object is stored as ordered JSON: object keys keep the order they were written in.
using Json = nlohmann::ordered_json;
// A place in a document (RFC 6901); its text form escapes "~" as "~0" and "/" as "~1".
using JsonPointer = Json::json_pointer;

// parent / token, built with one copy of parent (the JSON library's operator/ copies it twice).
inline JsonPointer childPointer(const JsonPointer& parent, const std::string& token)
{
    JsonPointer child(parent);
    child.push_back(token);
    return child;
}

inline JsonPointer childPointer(const JsonPointer& parent, std::size_t index)
{
    return childPointer(parent, std::to_string(index));
}

// Limits for JSON that comes from outside (files, downloads, older versions).
struct JsonLimits
{
    std::size_t maxBytes = std::size_t(64) << 20;
    // Copying, comparing and dumping JSON recurse once per level.
    int maxDepth = 512;
    // Parsing ordered JSON is quadratic in the member count of one object.
    std::size_t maxObjectMembers = 20000;
};

// Parses outside input after checking it against the limits, in time linear in its length. Syntax
// errors, invalid UTF-8, a NUL byte and exceeded limits throw BaseException naming the problem.
JXV_SERIALIZATION_EXPORT Json parseJson(std::string_view text, const JsonLimits& limits = {});
// parseJson of a file's bytes; a file larger than the limit is refused before it is read.
JXV_SERIALIZATION_EXPORT Json readJsonFile(const QString& fileName, const JsonLimits& limits = {});

// The errors of JSON reading, in the JSON library's own wording, so that every reader reports a
// wrong type the same way ("type must be number, but is string").
[[noreturn]] JXV_SERIALIZATION_EXPORT void throwTypeError(const Json& value, std::string_view expected);
// "cannot use operator[] with a string argument with <type>": a property read from a non-object.
[[noreturn]] JXV_SERIALIZATION_EXPORT void throwNotAnObject(const Json& value);
[[noreturn]] JXV_SERIALIZATION_EXPORT void throwOutOfRange(const Json& value, std::string_view targetType);

} // namespace JXV::serialization
