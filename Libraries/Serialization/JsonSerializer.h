// JsonSerializer, values written and read outside a property in the same JSON forms the properties use.
#pragma once

#include <Serialization/DeSerializer.h>
#include <Serialization/ISerializationObjectManager.h>
#include <Serialization/JsonValue.h>
#include <Serialization/JsonWriter.h>
#include <Serialization/SerializationExport.h>

#include <Core/BaseException.h>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace JXV::serialization {

// Shared sub-objects (also as list elements): an empty pointer is JSON null; an object is written
// in full at its first place in the document and as {"$(ref)": pointer text} at every later one.
// Reading resolves "$(ref)" and creates each object once per place through the reading context.
template <class T>
struct JsonValue<std::shared_ptr<T>>
{
    static void write(Json& out, const std::shared_ptr<T>& object, const JsonPath& path,
                      const ObjectManagerPtr& objectManager)
    {
        if (!object) {
            out = nullptr;
            return;
        }
        if (!objectManager)
            JXV_THROW(BaseException,
                      "toJson requires an object manager to serialize the sub-object at '" + path.text() + "'");
        const ObjectPlace place = objectManager->placeObject(ObjectKey(object), path.pointer());
        out = place.isNew ? object->toJson(place.path, objectManager) : makeReference(place.path);
    }

    static void read(const Json& in, std::shared_ptr<T>& object, const JsonPath& path, DeSerializer* deserializer)
    {
        if (in.is_null()) {
            object.reset();
            return;
        }
        if (!deserializer)
            throw std::invalid_argument("reading the sub-object at '" + path.text() + "' needs a deserializer");
        object = deserializer->deserializeObject<T>(path.pointer(), in);
    }

    static bool equal(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b)
    {
        if (!a || !b)
            return !a && !b;
        return a == b || detail::objectsEqual(*a, *b);
    }
};

namespace detail {

template <class T>
struct IsVector : std::false_type
{
};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type
{
};

template <class T>
struct IsPair : std::false_type
{
};
template <class A, class B>
struct IsPair<std::pair<A, B>> : std::true_type
{
};

template <class T>
struct IsSharedPointer : std::false_type
{
};
template <class T>
struct IsSharedPointer<std::shared_ptr<T>> : std::true_type
{
};

// Writes a value's JSON (as JsonValue<T>::write would build it) straight into the text. The common
// kinds are written directly; any other goes through its JSON value.
template <class T>
void streamValue(JsonWriter& out, const T& value, const JsonPath& path, const ObjectManagerPtr& objectManager)
{
    if constexpr (std::is_same_v<T, bool>) {
        out.value(value);
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>)
            out.value(static_cast<std::int64_t>(value));
        else
            out.value(static_cast<std::uint64_t>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value))
            throwNotFinite(static_cast<double>(value), path);
        out.value(static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        out.value(value);
    } else if constexpr (requires { { value.toUtf8StdString() } -> std::convertible_to<std::string_view>; }) {
        // Text types (UniString) are stored as their UTF-8 text.
        out.value(value.toUtf8StdString());
    } else if constexpr (NamedEnum<T>) {
        out.value(enumNameTable<T>().name(value));
    } else if constexpr (IsVector<T>::value) {
        if (value.empty()) {
            out.null();
            return;
        }
        out.beginArray();
        for (std::size_t i = 0; i < value.size(); ++i) {
            const JsonPath at(path, i);
            streamValue(out, value[i], at, objectManager);
        }
        out.endArray();
    } else if constexpr (IsPair<T>::value) {
        out.beginArray();
        const JsonPath first(path, std::size_t(0));
        streamValue(out, value.first, first, objectManager);
        const JsonPath second(path, std::size_t(1));
        streamValue(out, value.second, second, objectManager);
        out.endArray();
    } else if constexpr (IsSharedPointer<T>::value) {
        if (!value) {
            out.null();
            return;
        }
        if (!objectManager)
            JXV_THROW(BaseException,
                      "toJson requires an object manager to serialize the sub-object at '" + path.text() + "'");
        if (const auto written = objectManager->placeForWriting(ObjectKey(value), path))
            out.reference(*written);
        else
            value->writeJson(out, path, objectManager);
    } else if constexpr (std::is_class_v<T> && std::is_base_of_v<ISerializationObject, T>) {
        value.writeJson(out, path, objectManager);
    } else if constexpr (requires { JsonValue<T>::stream(out, value, path); }) {
        // A small value type that writes its own text, the same as its JSON value's.
        JsonValue<T>::stream(out, value, path);
    } else {
        Json json;
        JsonValue<T>::write(json, value, path, objectManager);
        out.value(json);
    }
}

} // namespace detail

// Writing and reading values outside a property: single sub-objects, lists of sub-objects and
// lists (or any other kind) of plain values, in the same JSON forms the properties use.
class JsonSerializer
{
public:
    template <class V>
    static Json toJson(const V& value, const JsonPointer& path = JsonPointer(),
                       const ObjectManagerPtr& objectManager = nullptr)
    {
        Json out;
        const JsonPath at(path);
        JsonValue<V>::write(out, value, at, objectManager);
        return out;
    }

    // json lies at path in the document the deserializer reads; value is replaced by what was read.
    template <class V>
    static void fromJson(const JsonPointer& path, const Json& json, DeSerializer* deserializer, V& value)
    {
        const JsonPath at(path);
        JsonValue<V>::read(json, value, at, deserializer);
    }

    // For plain values, which need no place and no deserializer.
    template <class V>
    static void fromJson(const Json& json, V& value)
    {
        fromJson(JsonPointer(), json, nullptr, value);
    }

    // The sub-object at path in the document being read, as T.
    template <class T>
    static std::shared_ptr<T> fromJson(DeSerializer* deserializer, const JsonPointer& path)
    {
        if (!deserializer)
            throw std::invalid_argument("reading the sub-object at '" + path.to_string() + "' needs a deserializer");
        return deserializer->deserializeObject<T>(path);
    }

    static JsonPointer referencedPath(DeSerializer* deserializer, const JsonPointer& path)
    {
        if (!deserializer)
            throw std::invalid_argument("resolving '" + path.to_string() + "' needs a deserializer");
        return deserializer->referencedPath(path);
    }

    // The same JSON as toJson, written straight into a text.
    template <class V>
    static void writeJson(JsonWriter& out, const V& value, const JsonPointer& path = JsonPointer(),
                          const ObjectManagerPtr& objectManager = nullptr)
    {
        const JsonPath at(path);
        detail::streamValue(out, value, at, objectManager);
    }

    template <class V>
    static bool equal(const V& a, const V& b)
    {
        return JsonValue<V>::equal(a, b);
    }
};

} // namespace JXV::serialization
