#pragma once

#include <Kinetra/ISlot.h>

#include <string>

namespace JXV::Kinetra {

// Checked reading of JSON values that come from outside (node entries, stored documents): a value of
// the wrong JSON type fails with the JSON library's type error 302, a missing key or a short array
// with its out-of-range error, never with an unchecked access.

[[noreturn]] void throwJsonTypeError(const char* expected, const Json& value);

// A JSON boolean.
bool readJsonBool(const Json& value);
// An integer, unsigned or floating-point JSON number; booleans are refused.
double readJsonNumber(const Json& value);
// A JSON number within the 32-bit range (a float is cut toward zero) or a boolean (1 or 0). A number
// outside the range, a non-finite one included, fails with a KinetraException naming it.
int readJsonInt(const Json& value);
// The value must be an array or an object.
const Json& requireJsonArray(const Json& value);
const Json& requireJsonObject(const Json& value);

} // namespace JXV::Kinetra
