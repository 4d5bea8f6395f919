// JsonValue, how one C++ type is stored as JSON: its write, read and stream operations.
#pragma once

#include <Serialization/EnumNameTable.h>
#include <Serialization/ISerializationObject.h>
#include <Serialization/Json.h>
#include <Serialization/JsonPath.h>
#include <Serialization/SerializationExport.h>

#include <Core/BaseException.h>

#include <QByteArray>

#include <array>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace jxv_serialization_adl {

// A to_json that argument-dependent lookup finds for T (the JSON library's own generic conversions,
// which live in its detail namespace, do not count).
template <class T, class J>
concept HasJsonAdapter = requires(J& json, const T& value) { to_json(json, value); };

} // namespace jxv_serialization_adl

namespace JXV::serialization {

class DeSerializer;

using ObjectManagerPtr = std::shared_ptr<ISerializationObjectManager>;

// How one C++ type is stored as JSON. Every kind has three operations, shared by the properties
// and JsonSerializer:
//   write(out, value, path, objectManager): out (a null slot) receives the value's JSON;
//   read(in, value, path, deserializer):    value receives what in holds; wrong input throws;
//   equal(a, b):                             the kind's equality.
// The primary template serves value types with JSON adapters (to_json / from_json found by
// argument-dependent lookup, such as UniString and Color); equality is the type's own.
template <class T>
struct JsonValue
{
    static void write(Json& out, const T& value, const JsonPath&, const ObjectManagerPtr&) { out = value; }
    static void read(const Json& in, T& value, const JsonPath&, DeSerializer*) { value = in.template get<T>(); }
    // For types without a default constructor, whose adapter builds the value (UniSymbol).
    static T make(const Json& in, const JsonPath&, DeSerializer*) { return in.template get<T>(); }
    static bool equal(const T& a, const T& b) { return a == b; }
};

// Shared sub-objects: defined in JsonSerializer.h, which every user of them includes.
template <class T>
struct JsonValue<std::shared_ptr<T>>;

namespace detail {

// Property-wise equality of two serializable objects; objects that are no property containers
// compare unequal.
JXV_SERIALIZATION_EXPORT bool propertiesEqual(const ISerializationObject& a, const ISerializationObject& b);

template <class T>
bool objectsEqual(const T& a, const T& b)
{
    if constexpr (std::equality_comparable<T>)
        return static_cast<bool>(a == b);
    else
        return propertiesEqual(a, b);
}

// Walks a list value the way the JSON library iterates one: an array's elements, an object's member
// values, nothing for null, and any other single value as the only element.
template <class F>
void forEachElement(const Json& list, const JsonPath& path, F&& visit)
{
    switch (list.type()) {
    case Json::value_t::null:
        return;
    case Json::value_t::array: {
        std::size_t index = 0;
        for (const Json& element : list) {
            const JsonPath at(path, index++);
            visit(element, at);
        }
        return;
    }
    case Json::value_t::object:
        for (auto it = list.begin(); it != list.end(); ++it) {
            const JsonPath at(path, it.key());
            visit(it.value(), at);
        }
        return;
    default:
        visit(list, path);
    }
}

// The value json holds, read into a default value (or built by the adapter of a type that has no
// default constructor).
template <class T>
T readValue(const Json& in, const JsonPath& path, DeSerializer* deserializer)
{
    if constexpr (std::is_default_constructible_v<T>) {
        T value{};
        JsonValue<T>::read(in, value, path, deserializer);
        return value;
    } else {
        return JsonValue<T>::make(in, path, deserializer);
    }
}

template <class T>
std::string integerTypeName()
{
    return (std::is_signed_v<T> ? "int" : "uint") + std::to_string(sizeof(T) * 8);
}

// Booleans give 0 or 1, integers must fit (int alone keeps the low 32 bits, as stored documents
// expect), floating numbers are truncated toward zero when the result fits.
template <std::integral T>
T readInteger(const Json& in, bool acceptBoolean)
{
    switch (in.type()) {
    case Json::value_t::boolean:
        if (!acceptBoolean)
            break;
        return in.get_ref<const Json::boolean_t&>() ? T(1) : T(0);
    case Json::value_t::number_integer: {
        const auto number = in.get_ref<const Json::number_integer_t&>();
        if constexpr (std::is_same_v<T, int>)
            return static_cast<int>(static_cast<std::uint32_t>(number));
        if (std::in_range<T>(number))
            return static_cast<T>(number);
        throwOutOfRange(in, integerTypeName<T>());
    }
    case Json::value_t::number_unsigned: {
        const auto number = in.get_ref<const Json::number_unsigned_t&>();
        if constexpr (std::is_same_v<T, int>)
            return static_cast<int>(static_cast<std::uint32_t>(number));
        if (std::in_range<T>(number))
            return static_cast<T>(number);
        throwOutOfRange(in, integerTypeName<T>());
    }
    case Json::value_t::number_float: {
        const double number = in.get_ref<const Json::number_float_t&>();
        // Both bounds are exact powers of two as doubles.
        constexpr double lower = static_cast<double>(std::numeric_limits<T>::min());
        constexpr double upper = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
        if (std::isfinite(number)) {
            const double truncated = std::trunc(number);
            if (truncated >= lower && truncated < upper)
                return static_cast<T>(truncated);
        }
        throwOutOfRange(in, integerTypeName<T>());
    }
    default:
        break;
    }
    throwTypeError(in, "number");
}

template <std::floating_point T>
T readFloating(const Json& in, bool acceptBoolean)
{
    switch (in.type()) {
    case Json::value_t::boolean:
        if (!acceptBoolean)
            break;
        return in.get_ref<const Json::boolean_t&>() ? T(1) : T(0);
    case Json::value_t::number_integer:
        return static_cast<T>(in.get_ref<const Json::number_integer_t&>());
    case Json::value_t::number_unsigned:
        return static_cast<T>(in.get_ref<const Json::number_unsigned_t&>());
    case Json::value_t::number_float: {
        const double number = in.get_ref<const Json::number_float_t&>();
        if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(std::numeric_limits<T>::max()))
            throwOutOfRange(in, sizeof(T) == sizeof(float) ? "float" : "double");
        return static_cast<T>(number);
    }
    default:
        break;
    }
    throwTypeError(in, "number");
}

// The elements of a value stored as an array of at least size elements: a non-array fails with the
// JSON library's 305, a shorter array with its 401.
inline const Json::array_t& requireArray(const Json& json, std::size_t size)
{
    if (!json.is_array())
        throw nlohmann::detail::type_error::create(
            305, std::string("cannot use operator[] with a numeric argument with ") + json.type_name(), &json);
    if (json.size() < size)
        throw nlohmann::detail::out_of_range::create(
            401, "array index " + std::to_string(json.size()) + " is out of range", &json);
    return json.get_ref<const Json::array_t&>();
}

// A non-finite number would be written as null and make the whole document unreadable.
[[noreturn]] JXV_SERIALIZATION_EXPORT void throwNotFinite(double value, const JsonPath& path);

} // namespace detail

template <>
struct JsonValue<bool>
{
    static void write(Json& out, bool value, const JsonPath&, const ObjectManagerPtr&) { out = value; }
    static void read(const Json& in, bool& value, const JsonPath&, DeSerializer*)
    {
        if (!in.is_boolean())
            throwTypeError(in, "boolean");
        value = in.get_ref<const Json::boolean_t&>();
    }
    static bool equal(bool a, bool b) { return a == b; }
};

template <std::integral T>
    requires(!std::is_same_v<T, bool>)
struct JsonValue<T>
{
    static void write(Json& out, T value, const JsonPath&, const ObjectManagerPtr&)
    {
        if constexpr (std::is_signed_v<T>)
            out = static_cast<Json::number_integer_t>(value);
        else
            out = static_cast<Json::number_unsigned_t>(value);
    }
    static void read(const Json& in, T& value, const JsonPath&, DeSerializer*)
    {
        value = detail::readInteger<T>(in, true);
    }
    static bool equal(T a, T b) { return a == b; }
};

// float accepts booleans as the JSON library does; double, like the library, does not.
template <std::floating_point T>
struct JsonValue<T>
{
    static void write(Json& out, T value, const JsonPath& path, const ObjectManagerPtr&)
    {
        if (!std::isfinite(value))
            detail::throwNotFinite(static_cast<double>(value), path);
        out = static_cast<double>(value);
    }
    static void read(const Json& in, T& value, const JsonPath&, DeSerializer*)
    {
        value = detail::readFloating<T>(in, std::is_same_v<T, float>);
    }
    static bool equal(T a, T b) { return a == b; }
};

template <>
struct JsonValue<std::string>
{
    static void write(Json& out, const std::string& value, const JsonPath&, const ObjectManagerPtr&) { out = value; }
    static void read(const Json& in, std::string& value, const JsonPath&, DeSerializer*)
    {
        if (!in.is_string())
            throwTypeError(in, "string");
        value = in.get_ref<const Json::string_t&>();
    }
    static bool equal(const std::string& a, const std::string& b) { return a == b; }
};

// Base64 text (standard alphabet, "=" padding); reading skips characters outside the alphabet.
template <>
struct JsonValue<QByteArray>
{
    static void write(Json& out, const QByteArray& value, const JsonPath&, const ObjectManagerPtr&)
    {
        const QByteArray text = value.toBase64();
        out = std::string(text.constData(), static_cast<std::size_t>(text.size()));
    }
    static void read(const Json& in, QByteArray& value, const JsonPath&, DeSerializer*)
    {
        if (!in.is_string())
            throwTypeError(in, "string");
        const std::string& text = in.get_ref<const Json::string_t&>();
        if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
            throwOutOfRange(Json(text.size()), "a byte array's Base64 text");
        value = QByteArray::fromBase64(QByteArray::fromRawData(text.data(), static_cast<int>(text.size())));
    }
    static bool equal(const QByteArray& a, const QByteArray& b) { return a == b; }
};

// Enumerations: by name when they have a name table (JXV_SERIALIZATION_ENUM), through their own
// to_json / from_json when they have those, else as the integer value (any JSON number, no boolean;
// see JXV_SERIALIZATION_ENUM_RANGE for enumerations without a fixed underlying type).
template <class E>
    requires std::is_enum_v<E>
struct JsonValue<E>
{
    using Underlying = std::underlying_type_t<E>;

    static void write(Json& out, E value, const JsonPath&, const ObjectManagerPtr&)
    {
        if constexpr (NamedEnum<E>)
            out = enumNameTable<E>().name(value);
        else if constexpr (jxv_serialization_adl::HasJsonAdapter<E, Json>)
            out = value;
        else if constexpr (std::is_signed_v<Underlying>)
            out = static_cast<Json::number_integer_t>(static_cast<Underlying>(value));
        else
            out = static_cast<Json::number_unsigned_t>(static_cast<Underlying>(value));
    }
    static void read(const Json& in, E& value, const JsonPath&, DeSerializer*)
    {
        if constexpr (NamedEnum<E>) {
            value = enumNameTable<E>().value(in);
        } else if constexpr (jxv_serialization_adl::HasJsonAdapter<E, Json>) {
            in.get_to(value);
        } else if constexpr (RangedEnum<E>) {
            const auto [lowest, highest] = jxvEnumValueRange(static_cast<const E*>(nullptr));
            const std::int64_t number = detail::readInteger<std::int64_t>(in, false);
            if (number < lowest || number > highest)
                throwOutOfRange(in, "the enumeration's values");
            value = static_cast<E>(number);
        } else {
            // An enumeration without a fixed underlying type has values only within the bits of its
            // enumerators; a stored number outside them would make an invalid value.
            static_assert(FixedUnderlyingEnum<E>, "an enumeration stored as a number needs a fixed underlying type, "
                                                  "a name table (JXV_SERIALIZATION_ENUM) or a declared range "
                                                  "(JXV_SERIALIZATION_ENUM_RANGE)");
            value = static_cast<E>(detail::readInteger<Underlying>(in, false));
        }
    }
    static bool equal(E a, E b) { return a == b; }
};

// Lists: a JSON array in list order, JSON null for an empty list; read from any list value (see
// forEachElement). The value is replaced only once every element was read.
template <class U, class A>
struct JsonValue<std::vector<U, A>>
{
    static void write(Json& out, const std::vector<U, A>& list, const JsonPath& path,
                      const ObjectManagerPtr& objectManager)
    {
        if (list.empty()) {
            out = nullptr;
            return;
        }
        out = Json::array();
        auto& array = out.get_ref<Json::array_t&>();
        array.resize(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            const JsonPath at(path, i);
            JsonValue<U>::write(array[i], list[i], at, objectManager);
        }
    }
    static void read(const Json& in, std::vector<U, A>& list, const JsonPath& path, DeSerializer* deserializer)
    {
        std::vector<U, A> result;
        if (in.is_array())
            result.reserve(in.size());
        detail::forEachElement(in, path, [&](const Json& element, const JsonPath& at) {
            result.push_back(detail::readValue<U>(element, at, deserializer));
        });
        list = std::move(result);
    }
    static bool equal(const std::vector<U, A>& a, const std::vector<U, A>& b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!JsonValue<U>::equal(a[i], b[i]))
                return false;
        return true;
    }
};

// Pairs: [first, second].
template <class A, class B>
struct JsonValue<std::pair<A, B>>
{
    static void write(Json& out, const std::pair<A, B>& pair, const JsonPath& path,
                      const ObjectManagerPtr& objectManager)
    {
        out = Json::array();
        auto& array = out.get_ref<Json::array_t&>();
        array.resize(2);
        const JsonPath first(path, std::size_t(0));
        const JsonPath second(path, std::size_t(1));
        JsonValue<A>::write(array[0], pair.first, first, objectManager);
        JsonValue<B>::write(array[1], pair.second, second, objectManager);
    }
    static void read(const Json& in, std::pair<A, B>& pair, const JsonPath& path, DeSerializer* deserializer)
    {
        if (!in.is_array())
            throwTypeError(in, "array");
        const JsonPath first(path, std::size_t(0));
        const JsonPath second(path, std::size_t(1));
        JsonValue<A>::read(in.at(0), pair.first, first, deserializer);
        JsonValue<B>::read(in.at(1), pair.second, second, deserializer);
    }
    static bool equal(const std::pair<A, B>& a, const std::pair<A, B>& b)
    {
        return JsonValue<A>::equal(a.first, b.first) && JsonValue<B>::equal(a.second, b.second);
    }
};

// Fixed-size arrays: a JSON array of N elements; a shorter one is an error.
template <class U, std::size_t N>
struct JsonValue<std::array<U, N>>
{
    static void write(Json& out, const std::array<U, N>& values, const JsonPath& path,
                      const ObjectManagerPtr& objectManager)
    {
        out = Json::array();
        auto& array = out.get_ref<Json::array_t&>();
        array.resize(N);
        for (std::size_t i = 0; i < N; ++i) {
            const JsonPath at(path, i);
            JsonValue<U>::write(array[i], values[i], at, objectManager);
        }
    }
    static void read(const Json& in, std::array<U, N>& values, const JsonPath& path, DeSerializer* deserializer)
    {
        if (!in.is_array())
            throwTypeError(in, "array");
        std::array<U, N> result{};
        for (std::size_t i = 0; i < N; ++i) {
            const JsonPath at(path, i);
            JsonValue<U>::read(in.at(i), result[i], at, deserializer);
        }
        values = std::move(result);
    }
    static bool equal(const std::array<U, N>& a, const std::array<U, N>& b)
    {
        for (std::size_t i = 0; i < N; ++i)
            if (!JsonValue<U>::equal(a[i], b[i]))
                return false;
        return true;
    }
};

// Maps: with text keys a JSON object, otherwise an array of [key, value] pairs (as the JSON library
// writes them).
template <class K, class V, class C, class A>
struct JsonValue<std::map<K, V, C, A>>
{
    using Map = std::map<K, V, C, A>;
    static constexpr bool asObject = std::is_same_v<K, std::string>;

    static void write(Json& out, const Map& map, const JsonPath& path, const ObjectManagerPtr& objectManager)
    {
        if constexpr (asObject) {
            out = Json::object();
            for (const auto& [key, value] : map) {
                const JsonPath at(path, key);
                JsonValue<V>::write(out[key], value, at, objectManager);
            }
        } else {
            out = Json::array();
            auto& array = out.get_ref<Json::array_t&>();
            array.resize(map.size());
            std::size_t index = 0;
            for (const auto& [key, value] : map) {
                const JsonPath at(path, index);
                const JsonPath keyAt(at, std::size_t(0));
                const JsonPath valueAt(at, std::size_t(1));
                Json& pair = array[index++];
                pair = Json::array();
                auto& parts = pair.get_ref<Json::array_t&>();
                parts.resize(2);
                JsonValue<K>::write(parts[0], key, keyAt, objectManager);
                JsonValue<V>::write(parts[1], value, valueAt, objectManager);
            }
        }
    }
    static void read(const Json& in, Map& map, const JsonPath& path, DeSerializer* deserializer)
    {
        Map result;
        if (!in.is_null()) {
            if constexpr (asObject) {
                if (!in.is_object())
                    throwTypeError(in, "object");
                for (auto it = in.begin(); it != in.end(); ++it) {
                    const JsonPath at(path, it.key());
                    result.emplace(it.key(), detail::readValue<V>(it.value(), at, deserializer));
                }
            } else {
                if (!in.is_array())
                    throwTypeError(in, "array");
                std::size_t index = 0;
                for (const Json& element : in) {
                    const JsonPath at(path, index++);
                    std::pair<K, V> entry{};
                    JsonValue<std::pair<K, V>>::read(element, entry, at, deserializer);
                    result.emplace(std::move(entry.first), std::move(entry.second));
                }
            }
        }
        map = std::move(result);
    }
    static bool equal(const Map& a, const Map& b)
    {
        if (a.size() != b.size())
            return false;
        for (auto ai = a.begin(), bi = b.begin(); ai != a.end(); ++ai, ++bi)
            if (!(ai->first == bi->first) || !JsonValue<V>::equal(ai->second, bi->second))
                return false;
        return true;
    }
};

// Serializable objects held by value (property containers such as a record of settings): the
// object's own JSON at its place; reading fills a default-constructed object.
template <class T>
    requires(std::is_class_v<T> && std::is_base_of_v<ISerializationObject, T>)
struct JsonValue<T>
{
    static void write(Json& out, const T& value, const JsonPath& path, const ObjectManagerPtr& objectManager)
    {
        out = value.toJson(path.pointer(), objectManager);
    }
    static void read(const Json& in, T& value, const JsonPath& path, DeSerializer* deserializer)
    {
        value.fromJson(path.pointer(), in, deserializer);
    }
    static bool equal(const T& a, const T& b) { return detail::objectsEqual(a, b); }
};

} // namespace JXV::serialization
