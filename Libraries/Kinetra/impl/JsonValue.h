#pragma once

#include <Kinetra/types/JsonRead.h>

#include <optional>

namespace JXV::Kinetra {

// How a slot default or a property value of type T is read from and written to node JSON. Value
// types bring their own to_json and from_json; the scalars are read strictly here, since the JSON
// library would take a boolean for a number and cut an out-of-range float.
template <class T>
struct JsonValue
{
    static T read(const Json& json) { return json.get<T>(); }
    static Json write(const T& value) { return Json(value); }
};

template <>
struct JsonValue<bool>
{
    static bool read(const Json& json) { return readJsonBool(json); }
    static Json write(bool value) { return Json(value); }
};

template <>
struct JsonValue<int>
{
    static int read(const Json& json) { return readJsonInt(json); }
    static Json write(int value) { return Json(value); }
};

template <>
struct JsonValue<double>
{
    static double read(const Json& json) { return readJsonNumber(json); }
    static Json write(double value) { return writeJsonNumber(value, "number"); }
};

// Reading always sets the value: a null is refused like any other wrong type.
template <class T>
struct JsonValue<std::optional<T>>
{
    static std::optional<T> read(const Json& json) { return JsonValue<T>::read(json); }
    static Json write(const std::optional<T>& value) { return value ? JsonValue<T>::write(*value) : Json(nullptr); }
};

} // namespace JXV::Kinetra
