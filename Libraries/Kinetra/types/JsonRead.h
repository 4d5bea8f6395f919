// Checked reading of JSON values from outside (node entries, stored documents) and the writing of numbers.
#pragma once

#include <Kinetra/ISlot.h>
#include <Kinetra/KinetraExport.h>

#include <cmath>
#include <cstddef>
#include <string>

namespace JXV::Kinetra {

// Checked reading of JSON values that come from outside (node entries, stored documents): a value of
// the wrong JSON type fails with the JSON library's type error 302, a missing key or a short array
// with its out-of-range error, never with an unchecked access.

[[noreturn]] void throwJsonTypeError(const char* expected, const Json& value);

// A JSON boolean.
JXV_KINETRA_EXPORT bool readJsonBool(const Json& value);
// An integer, unsigned or floating-point JSON number; booleans are refused.
JXV_KINETRA_EXPORT double readJsonNumber(const Json& value);
// A JSON number within the 32-bit range (a float is cut toward zero) or a boolean (1 or 0). A number
// outside the range, a non-finite one included, fails with a KinetraException naming it.
JXV_KINETRA_EXPORT int readJsonInt(const Json& value);
// The same, naming the key or slot the number was read for in the error.
JXV_KINETRA_EXPORT int readJsonInt(const Json& value, const std::string& name);
// The value must be an array or an object ("type must be array", type error 302).
JXV_KINETRA_EXPORT const Json& requireJsonArray(const Json& value);
const Json& requireJsonObject(const Json& value);

// An array read by position, as the value types read theirs: a non-array fails with type error 305
// ("cannot use operator[] with a numeric argument with <kind>"), an array of fewer than `size`
// elements with out-of-range error 401 naming the first missing index. Further elements are ignored.
JXV_KINETRA_EXPORT const Json& readJsonArray(const Json& value, std::size_t size);
// The member under a key that must be there: a non-object fails with type error 305 ("cannot use
// operator[] with a string argument with <kind>"), a missing key with out-of-range error 403.
const Json& readJsonKey(const Json& object, const std::string& key);
// The member under an optional key, or null when the object lacks it; a non-object fails as above.
const Json* findJsonKey(const Json& object, const std::string& key);

// A number about to be written: NaN and the infinities would be written as null, which no reader
// takes back, so they fail with a KinetraException naming what was written.
[[noreturn]] JXV_KINETRA_EXPORT void failNonFiniteNumber(double value, const char* name);
inline Json writeJsonNumber(double value, const char* name)
{
    // Inline: placements and bounds write several numbers each, thousands at a time.
    if (!std::isfinite(value))
        failNonFiniteNumber(value, name);
    return Json(value);
}

} // namespace JXV::Kinetra
