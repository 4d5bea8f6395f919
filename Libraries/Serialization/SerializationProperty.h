#pragma once

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/DeSerializer.h>
#include <Serialization/ISerializationObjectManager.h>
#include <Serialization/JsonSerializer.h>
#include <Serialization/JsonValue.h>

#include <Core/BaseException.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace JXV::serialization {

// Throw sites report the container header, where the property templates belong.
inline constexpr const char* kSerializationObjectSource = "Libraries/Serialization/SerializationObject.h";

// How a list property writes an empty list: JSON null (the default), or [] where the owning class's
// stored form shows [] for it. Reading accepts both.
enum class EmptyList
{
    AsNull,
    AsArray
};

namespace detail {

// The member of a property's owner JSON, or null when the key is missing (a missing key keeps the
// value: older documents lack keys that came later). A non-object throws the JSON library's 305.
inline const Json* findMember(const Json& owner, const std::string& name)
{
    if (!owner.is_object())
        throwNotAnObject(owner);
    const auto it = owner.find(name);
    return it == owner.end() ? nullptr : &*it;
}

// Like findMember, for the kinds that treat a non-object owner as a missing key.
inline const Json* findMemberIfObject(const Json& owner, const std::string& name)
{
    if (!owner.is_object())
        return nullptr;
    const auto it = owner.find(name);
    return it == owner.end() ? nullptr : &*it;
}

inline DeSerializer* requireDeserializer(DeSerializer* deserializer, const std::string& name)
{
    if (!deserializer)
        throw std::invalid_argument("reading the sub-object property '" + name + "' needs a deserializer");
    return deserializer;
}

template <class T>
ISerializationObject* asSerializationObject(T* object)
{
    if constexpr (std::is_base_of_v<ISerializationObject, T>)
        return object;
    else
        return dynamic_cast<ISerializationObject*>(object);
}

template <class T>
struct IsVector : std::false_type
{
};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type
{
};

} // namespace detail

// What every property kind shares: the key, the owner's getter and setter, the registration with the
// owner, and assignment from a property of the same value type. Calling an empty getter or setter
// throws std::bad_function_call.
template <class T>
class BasicSerializationProperty : public ISerializationProperty
{
public:
    using ValueType = T;
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    BasicSerializationProperty(AbstractSerializationPropContainer* owner, std::string name, Getter getter,
                               Setter setter)
        : m_name(std::move(name)), m_getter(std::move(getter)), m_setter(std::move(setter))
    {
        owner->addSerializationProperty(this);
    }
    // Bound to its owner: a copy would read and write the source object.
    BasicSerializationProperty(const BasicSerializationProperty&) = delete;
    BasicSerializationProperty& operator=(const BasicSerializationProperty&) = delete;

    const std::string& name() const override { return m_name; }
    Json adjustJsonValue(const Json& value) const override { return value; }
    ISerializationObject* subObject() const override { return nullptr; }

    void assignFrom(const ISerializationProperty* other) override
    {
        if (const auto* same = dynamic_cast<const BasicSerializationProperty<T>*>(other))
            m_setter(same->m_getter());
    }

    T value() const { return m_getter(); }

protected:
    const BasicSerializationProperty<T>* sameKind(const ISerializationProperty* other) const
    {
        return dynamic_cast<const BasicSerializationProperty<T>*>(other);
    }

    std::string m_name;
    Getter m_getter;
    Setter m_setter;
};

// A value written through its JSON kind (JsonValue): the key is always written, a missing key on
// reading keeps the value, and lists write an empty list as null (or [] with EmptyList::AsArray).
template <class T>
class ValueSerializationProperty : public BasicSerializationProperty<T>
{
    using Base = BasicSerializationProperty<T>;

public:
    ValueSerializationProperty(AbstractSerializationPropContainer* owner, std::string name,
                               typename Base::Getter getter, typename Base::Setter setter, EmptyList emptyList)
        : Base(owner, std::move(name), std::move(getter), std::move(setter)), m_emptyList(emptyList)
    {
    }

    void toJson(Json& target, const JsonPointer& path, const ObjectManagerPtr& objectManager) const override
    {
        const T value = this->m_getter();
        Json& slot = target[this->m_name];
        const JsonPath owner(path);
        const JsonPath at(owner, this->m_name);
        JsonValue<T>::write(slot, value, at, objectManager);
        if constexpr (detail::IsVector<T>::value)
            if (m_emptyList == EmptyList::AsArray && value.empty())
                slot = Json::array();
    }

    void fromJson(const JsonPointer& path, const Json& json, DeSerializer* deserializer) override
    {
        const Json* member = detail::findMember(json, this->m_name);
        if (!member)
            return;
        const JsonPath owner(path);
        const JsonPath at(owner, this->m_name);
        this->m_setter(detail::readValue<T>(*member, at, deserializer));
    }

    bool equals(const ISerializationProperty* other) const override
    {
        const auto* same = this->sameKind(other);
        return same && JsonValue<T>::equal(this->m_getter(), same->value());
    }

private:
    EmptyList m_emptyList;
};

// Plain values: bool, integers, float and double, std::string, QByteArray, enumerations, value
// types with JSON adapters (UniString, Color, ...), lists, maps and pairs of those, and serializable
// objects held by value.
template <class T>
class SerializationProperty : public ValueSerializationProperty<T>
{
    using Base = BasicSerializationProperty<T>;

public:
    SerializationProperty(AbstractSerializationPropContainer* owner, std::string name, typename Base::Getter getter,
                          typename Base::Setter setter, EmptyList emptyList = EmptyList::AsNull)
        : ValueSerializationProperty<T>(owner, std::move(name), std::move(getter), std::move(setter), emptyList)
    {
    }

    // Enumerations turn a stored integer into their stored form: with a name table the row's name
    // (the first row's for an unknown number), without one a signed integer of the same value.
    Json adjustJsonValue(const Json& value) const override
    {
        if constexpr (std::is_enum_v<T>) {
            if (value.is_number_integer()) {
                const int number = detail::readInteger<int>(value, false);
                if constexpr (NamedEnum<T>)
                    return enumNameTable<T>().nameOfNumber(number);
                else if constexpr (!jxv_serialization_adl::HasJsonAdapter<T, Json>)
                    return Json(static_cast<Json::number_integer_t>(number));
            }
        }
        return value;
    }
};

// An optional value: written only when present; a present key is read into a default value (a
// container fills itself from it), a missing key or a non-object owner gives an empty optional.
template <class U>
class SerializationProperty<std::optional<U>> : public BasicSerializationProperty<std::optional<U>>
{
    using Base = BasicSerializationProperty<std::optional<U>>;

public:
    SerializationProperty(AbstractSerializationPropContainer* owner, std::string name, typename Base::Getter getter,
                          typename Base::Setter setter)
        : Base(owner, std::move(name), std::move(getter), std::move(setter))
    {
    }

    void toJson(Json& target, const JsonPointer& path, const ObjectManagerPtr& objectManager) const override
    {
        const std::optional<U> value = this->m_getter();
        if (!value)
            return;
        const JsonPath owner(path);
        const JsonPath at(owner, this->m_name);
        JsonValue<U>::write(target[this->m_name], *value, at, objectManager);
    }

    void fromJson(const JsonPointer& path, const Json& json, DeSerializer* deserializer) override
    {
        const Json* member = detail::findMemberIfObject(json, this->m_name);
        if (!member) {
            this->m_setter(std::nullopt);
            return;
        }
        const JsonPath owner(path);
        const JsonPath at(owner, this->m_name);
        this->m_setter(std::optional<U>(detail::readValue<U>(*member, at, deserializer)));
    }

    bool equals(const ISerializationProperty* other) const override
    {
        const auto* same = this->sameKind(other);
        if (!same)
            return false;
        const std::optional<U> a = this->m_getter();
        const std::optional<U> b = same->value();
        if (!a || !b)
            return !a && !b;
        return JsonValue<U>::equal(*a, *b);
    }
};

// A shared sub-object. An empty pointer writes no key; an object is written in full at its first
// place and as {"$(ref)": pointer text} at every later one, which needs the pass's object manager.
// Reading a present key creates (or resolves) the object through the reading context; a missing
// key empties the value only with resetIfMissing. compareByIdentity 1 compares the pointers, else
// the objects.
template <class T>
class SerializationProperty<std::shared_ptr<T>> : public BasicSerializationProperty<std::shared_ptr<T>>
{
    using Base = BasicSerializationProperty<std::shared_ptr<T>>;

public:
    SerializationProperty(AbstractSerializationPropContainer* owner, std::string name, typename Base::Getter getter,
                          typename Base::Setter setter, int compareByIdentity = 0, int resetIfMissing = 0)
        : Base(owner, std::move(name), std::move(getter), std::move(setter)),
          m_compareByIdentity(compareByIdentity),
          m_resetIfMissing(resetIfMissing != 0)
    {
    }

    void toJson(Json& target, const JsonPointer& path, const ObjectManagerPtr& objectManager) const override
    {
        const std::shared_ptr<T> object = this->m_getter();
        if (!object)
            return;
        if (!objectManager)
            throwAt(kSerializationObjectSource, "427", "toJson",
                    "toJson requires an object manager for sub-object property '" + this->m_name + "'");
        JsonPointer place = path / this->m_name;
        Json& slot = target[this->m_name];
        if (auto firstPlace = objectManager->findOrRegisterObjectPath(ObjectKey(object), place))
            slot = makeReference(*firstPlace);
        else
            slot = object->toJson(place, objectManager);
    }

    void fromJson(const JsonPointer& path, const Json& json, DeSerializer* deserializer) override
    {
        if (detail::findMemberIfObject(json, this->m_name)) {
            DeSerializer* reader = detail::requireDeserializer(deserializer, this->m_name);
            this->m_setter(reader->template deserializeObject<T>(path / this->m_name));
        } else if (m_resetIfMissing) {
            this->m_setter(nullptr);
        }
    }

    ISerializationObject* subObject() const override
    {
        const std::shared_ptr<T> object = this->m_getter();
        return object ? detail::asSerializationObject(object.get()) : nullptr;
    }

    bool equals(const ISerializationProperty* other) const override
    {
        const auto* same = this->sameKind(other);
        if (!same)
            return false;
        const std::shared_ptr<T> a = this->m_getter();
        const std::shared_ptr<T> b = same->value();
        if (m_compareByIdentity == 1)
            return a == b;
        return JsonValue<std::shared_ptr<T>>::equal(a, b);
    }

private:
    int m_compareByIdentity;
    bool m_resetIfMissing;
};

// A list of shared sub-objects: a JSON array, an empty element as null, each object in full at its
// first place and as "$(ref)" afterwards. Reading creates each element through the reading context;
// null, an object no factory makes or one of another class gives an empty element.
// compareByIdentity 1 compares the elements' pointers, else the objects.
template <class T>
class SerializationProperty<std::vector<std::shared_ptr<T>>>
    : public ValueSerializationProperty<std::vector<std::shared_ptr<T>>>
{
    using List = std::vector<std::shared_ptr<T>>;
    using Base = BasicSerializationProperty<List>;

public:
    SerializationProperty(AbstractSerializationPropContainer* owner, std::string name, typename Base::Getter getter,
                          typename Base::Setter setter, int compareByIdentity = 0,
                          EmptyList emptyList = EmptyList::AsNull)
        : ValueSerializationProperty<List>(owner, std::move(name), std::move(getter), std::move(setter), emptyList),
          m_compareByIdentity(compareByIdentity)
    {
    }

    bool equals(const ISerializationProperty* other) const override
    {
        const auto* same = this->sameKind(other);
        if (!same || m_compareByIdentity != 1)
            return ValueSerializationProperty<List>::equals(other);
        return this->m_getter() == same->value();
    }

private:
    int m_compareByIdentity;
};

// A list of references to objects written elsewhere in the document (by their owners). Writing
// puts an empty object per live element and records its place with the object manager, whose
// fillInReferences turns it into a "$(ref)"; expired elements are skipped, and with no live element
// the key is not written. Reading resolves every element through the reading context and calls the
// setter once; a missing key or an empty value keeps the list. compareByIdentity 1 compares the
// referenced objects' identity, else the objects.
template <class T>
class SerializationProperty<std::vector<std::weak_ptr<T>>>
    : public BasicSerializationProperty<std::vector<std::weak_ptr<T>>>
{
    using List = std::vector<std::weak_ptr<T>>;
    using Base = BasicSerializationProperty<List>;

public:
    SerializationProperty(AbstractSerializationPropContainer* owner, std::string name, typename Base::Getter getter,
                          typename Base::Setter setter, int compareByIdentity = 0)
        : Base(owner, std::move(name), std::move(getter), std::move(setter)), m_compareByIdentity(compareByIdentity)
    {
    }

    void toJson(Json& target, const JsonPointer& path, const ObjectManagerPtr& objectManager) const override
    {
        const List list = this->m_getter();
        Json* array = nullptr;
        std::size_t index = 0;
        for (const std::weak_ptr<T>& element : list) {
            const std::shared_ptr<T> object = element.lock();
            if (!object)
                continue;
            if (!objectManager)
                throwAt(kSerializationObjectSource, std::to_string(__LINE__), "toJson",
                        "toJson requires an object manager for reference-vector property '" + this->m_name + "'");
            if (!array) {
                array = &target[this->m_name];
                *array = Json::array();
            }
            objectManager->registerRefForObject(ObjectKey(object), path / this->m_name / index);
            array->push_back(Json::object());
            ++index;
        }
    }

    void fromJson(const JsonPointer& path, const Json& json, DeSerializer* deserializer) override
    {
        const Json* member = detail::findMember(json, this->m_name);
        if (!member || member->empty())
            return;
        if (!member->is_array() && !member->is_object())
            throwTypeError(*member, "array");
        DeSerializer* reader = detail::requireDeserializer(deserializer, this->m_name);
        const JsonPointer listPath = path / this->m_name;
        List list;
        list.reserve(member->size());
        std::size_t index = 0;
        for (auto it = member->begin(); it != member->end(); ++it, ++index) {
            // An object's members are reached by their keys, an array's elements by their index.
            const std::string token = member->is_object() ? it.key() : std::to_string(index);
            list.push_back(reader->template deserializeObject<T>(listPath / token));
        }
        this->m_setter(list);
    }

    bool equals(const ISerializationProperty* other) const override
    {
        const auto* same = this->sameKind(other);
        if (!same)
            return false;
        const List a = this->m_getter();
        const List b = same->value();
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const std::shared_ptr<T> left = a[i].lock();
            const std::shared_ptr<T> right = b[i].lock();
            if (m_compareByIdentity == 1 ? left != right : !JsonValue<std::shared_ptr<T>>::equal(left, right))
                return false;
        }
        return true;
    }

private:
    int m_compareByIdentity;
};

} // namespace JXV::serialization
