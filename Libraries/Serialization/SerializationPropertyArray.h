// SerializationPropertyArray, a fixed number of optional values by index, written as one array.
#pragma once

#include <Serialization/SerializationProperty.h>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace JXV::serialization {

// A fixed number of optional values reached by index (one per side of a box, say): written as an
// array of N entries, null for an unset one, and not written at all while every entry is unset.
// Reading a present key needs an array of at least N entries (a shorter one, or any other JSON, is
// the reading error of the key; further entries are ignored) and sets all N entries only once every
// one was read; a missing key keeps the values. Entries compare index by index.
template <class T, std::size_t N>
class SerializationPropertyArray : public BasicSerializationProperty<std::array<std::optional<T>, N>>
{
public:
    using Values = std::array<std::optional<T>, N>;
    // The owner's entry in place: writing copies nothing.
    using IndexGetter = std::function<const std::optional<T>&(std::size_t)>;
    using IndexSetter = std::function<void(std::size_t, const std::optional<T>&)>;

    SerializationPropertyArray(AbstractSerializationPropContainer* owner, std::string_view name, IndexGetter getter,
                               IndexSetter setter)
        : BasicSerializationProperty<Values>(owner, std::move(name)),
          m_getter(std::move(getter)),
          m_setter(std::move(setter))
    {
    }

    Values value() const override
    {
        Values values;
        for (std::size_t i = 0; i < N; ++i)
            values[i] = m_getter(i);
        return values;
    }

    void toJson(Json& target, const JsonPointer& path, const ObjectManagerPtr& objectManager) const override
    {
        if (allUnset())
            return;
        Json& slot = detail::memberSlot(target, this->m_name);
        slot = Json::array();
        auto& array = slot.template get_ref<Json::array_t&>();
        array.resize(N);
        const JsonPath owner(path);
        const JsonPath at(owner, this->m_name);
        for (std::size_t i = 0; i < N; ++i) {
            const std::optional<T>& entry = m_getter(i);
            if (!entry)
                continue;
            const JsonPath entryPath(at, i);
            JsonValue<T>::write(array[i], *entry, entryPath, objectManager);
        }
    }

    void writeJson(JsonWriter& out, const JsonPath& path, const ObjectManagerPtr& objectManager) const override
    {
        if (allUnset())
            return;
        out.key(this->m_name);
        const JsonPath at(path, this->m_name);
        out.beginArray();
        for (std::size_t i = 0; i < N; ++i) {
            const std::optional<T>& entry = m_getter(i);
            if (!entry) {
                out.null();
                continue;
            }
            const JsonPath entryPath(at, i);
            detail::streamValue(out, *entry, entryPath, objectManager);
        }
        out.endArray();
    }

    void fromJson(const JsonPointer& path, const Json& json, DeSerializer* deserializer) override
    {
        const Json* member = detail::findMember(json, this->m_name, deserializer);
        if (!member)
            return;
        if (!member->is_array())
            throwTypeError(*member, "array");
        const JsonPath owner(path);
        const JsonPath at(owner, this->m_name);
        Values values;
        for (std::size_t i = 0; i < N; ++i) {
            // at() raises the JSON library's out-of-range error for a short array.
            const Json& element = member->at(i);
            if (element.is_null())
                continue;
            const JsonPath entry(at, i);
            values[i] = detail::readValue<T>(element, entry, deserializer);
        }
        setValue(values);
    }

    bool equals(const ISerializationProperty* other) const override
    {
        const auto* same = this->sameKind(other);
        if (!same)
            return false;
        const auto* array = dynamic_cast<const SerializationPropertyArray*>(same);
        const Values values = array ? Values() : same->value();
        for (std::size_t i = 0; i < N; ++i)
            if (!entryEqual(m_getter(i), array ? array->m_getter(i) : values[i]))
                return false;
        return true;
    }

protected:
    void setValue(const Values& values) override
    {
        for (std::size_t i = 0; i < N; ++i)
            m_setter(i, values[i]);
    }

private:
    static bool entryEqual(const std::optional<T>& a, const std::optional<T>& b)
    {
        if (!a || !b)
            return !a && !b;
        return JsonValue<T>::equal(*a, *b);
    }

    bool allUnset() const
    {
        for (std::size_t i = 0; i < N; ++i)
            if (m_getter(i))
                return false;
        return true;
    }

    IndexGetter m_getter;
    IndexSetter m_setter;
};

} // namespace JXV::serialization
