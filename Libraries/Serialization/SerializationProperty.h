// The serialization property templates: a JSON key bound to a value's getter and setter, field or function.
#pragma once

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/DeSerializer.h>
#include <Serialization/ISerializationObjectManager.h>
#include <Serialization/JsonSerializer.h>
#include <Serialization/JsonValue.h>

#include <Core/BaseException.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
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

// The member of an object named name, or null: first where the reader's key cursor points, then by
// a search, after which the cursor points past the member found.
inline const Json* findKey(const Json& owner, const std::string& name, DeSerializer* reader)
{
    const auto& members = owner.get_ref<const Json::object_t&>();
    DeSerializer::KeyCursor* cursor = reader && reader->keyCursor().owner == &owner ? &reader->keyCursor() : nullptr;
    if (cursor && cursor->next < members.size()) {
        const auto& expected = *(members.begin() + static_cast<std::ptrdiff_t>(cursor->next));
        if (expected.first == name) {
            ++cursor->next;
            return &expected.second;
        }
    }
    const auto found = std::find_if(members.begin(), members.end(),
                                    [&name](const auto& member) { return member.first == name; });
    if (found == members.end())
        return nullptr;
    if (cursor)
        cursor->next = static_cast<std::size_t>(found - members.begin()) + 1;
    return &found->second;
}

// The member of a property's owner JSON, or null when the key is missing (a missing key keeps the
// value: older documents lack keys that came later). A non-object throws the JSON library's 305.
inline const Json* findMember(const Json& owner, const std::string& name, DeSerializer* reader = nullptr)
{
    if (!owner.is_object())
        throwNotAnObject(owner);
    return findKey(owner, name, reader);
}

// The owner JSON's member for a property to write: the existing one of that key, else a new null
// member at the end. Unlike the JSON library's operator[], it copies the key only once.
inline Json& memberSlot(Json& owner, const std::string& name)
{
    if (!owner.is_object())
        return owner[name];
    return owner.get_ref<Json::object_t&>().emplace(name, Json()).first->second;
}

// Like findMember, for the kinds that treat a non-object owner as a missing key.
inline const Json* findMemberIfObject(const Json& owner, const std::string& name, DeSerializer* reader = nullptr)
{
    if (!owner.is_object())
        return nullptr;
    return findKey(owner, name, reader);
}

inline void requireObjectManager(const std::shared_ptr<ISerializationObjectManager>& objectManager,
                                 const std::string& name)
{
    if (!objectManager)
        throwAt(kSerializationObjectSource, "427", "toJson",
                "toJson requires an object manager for sub-object property '" + name + "'");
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

// How a list property writes an empty list; other kinds keep no such setting (and no field).
template <class T>
struct EmptyListSetting
{
    explicit EmptyListSetting(EmptyList) {}
};
template <class U, class A>
struct EmptyListSetting<std::vector<U, A>>
{
    explicit EmptyListSetting(EmptyList setting) : value(setting) {}
    EmptyList value;
};

} // namespace detail

// What every property kind shares: the key, the registration with the owner, and assignment from a
// property of the same value type. How a kind reaches the owner's value is its Access (below).
template <class T>
class BasicSerializationProperty : public ISerializationProperty
{
public:
    using ValueType = T;
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    // Bound to its owner: a copy would read and write the source object.
    BasicSerializationProperty(const BasicSerializationProperty&) = delete;
    BasicSerializationProperty& operator=(const BasicSerializationProperty&) = delete;

    const std::string& name() const override { return m_name; }
    Json adjustJsonValue(const Json& value) const override { return value; }
    ISerializationObject* subObject() const override { return nullptr; }

    void assignFrom(const ISerializationProperty* other) override
    {
        if (const auto* same = sameKind(other))
            setValue(same->value());
    }

    // The owner's value.
    virtual T value() const = 0;

protected:
    BasicSerializationProperty(AbstractSerializationPropContainer* owner, std::string_view name)
        : m_name(AbstractSerializationPropContainer::sharedPropertyName(std::move(name)))
    {
        owner->addSerializationProperty(this);
    }

    virtual void setValue(const T& value) = 0;

    const BasicSerializationProperty<T>* sameKind(const ISerializationProperty* other) const
    {
        return dynamic_cast<const BasicSerializationProperty<T>*>(other);
    }

    const std::string& m_name;
};

// The owner's value through a getter and a setter, usually the owner's own (so that changes are
// signalled). Calling an empty getter or setter throws std::bad_function_call.
template <class T>
class FunctionAccess
{
public:
    FunctionAccess(std::function<T()> getter, std::function<void(const T&)> setter)
        : m_getter(std::move(getter)), m_setter(std::move(setter))
    {
    }

    T get() const { return m_getter(); }
    void set(const T& value) const { m_setter(value); }

private:
    std::function<T()> m_getter;
    std::function<void(const T&)> m_setter;
};

// The owner's value as one of its fields, read in place and assigned without a signal: the
// lightest property, for records whose fields are their whole state.
template <class T>
class FieldAccess
{
public:
    explicit FieldAccess(T& field) : m_field(&field) {}

    const T& get() const { return *m_field; }
    void set(const T& value) const { *m_field = value; }

private:
    T* m_field;
};

// The owner's value as a field read in place, stored through one of the owner's member functions
// (its setter, which signals the change): as light as a field, as careful as a setter.
template <class Owner, class T, T Owner::*Field, auto Setter>
class MemberAccess
{
public:
    explicit MemberAccess(Owner* owner) : m_owner(owner) {}

    Owner* owner() const { return m_owner; }

    const T& get() const { return m_owner->*Field; }
    void set(const T& value) const { (m_owner->*Setter)(value); }

private:
    Owner* m_owner;
};

// A property kind together with its way to the owner's value.
template <class T, class Access>
class AccessSerializationProperty : public BasicSerializationProperty<T>
{
public:
    T value() const override { return m_access.get(); }

protected:
    AccessSerializationProperty(AbstractSerializationPropContainer* owner, std::string_view name, Access access)
        : BasicSerializationProperty<T>(owner, std::move(name)), m_access(std::move(access))
    {
    }

    void setValue(const T& value) override { m_access.set(value); }

    const Access& access() const { return m_access; }

    // The value itself where the access holds it (a field), else a copy.
    decltype(auto) get() const { return m_access.get(); }
    void set(const T& value) { m_access.set(value); }

private:
    Access m_access;
};

// A value written through its JSON kind (JsonValue): the key is always written, a missing key on
// reading keeps the value, and lists write an empty list as null (or [] with EmptyList::AsArray).
template <class T, class Access>
class ValueSerializationProperty : public AccessSerializationProperty<T, Access>
{
public:
    ValueSerializationProperty(AbstractSerializationPropContainer* owner, std::string_view name, Access access,
                               EmptyList emptyList)
        : AccessSerializationProperty<T, Access>(owner, std::move(name), std::move(access)), m_emptyList(emptyList)
    {
    }

    void toJson(Json& target, const JsonPointer& path, const ObjectManagerPtr& objectManager) const override
    {
        const auto& value = this->get();
        Json& slot = detail::memberSlot(target, this->m_name);
        const JsonPath owner(path);
        const JsonPath at(owner, this->m_name);
        JsonValue<T>::write(slot, value, at, objectManager);
        if constexpr (detail::IsVector<T>::value)
            if (m_emptyList.value == EmptyList::AsArray && value.empty())
                slot = Json::array();
    }

    void writeJson(JsonWriter& out, const JsonPath& path, const ObjectManagerPtr& objectManager) const override
    {
        const auto& value = this->get();
        out.key(this->m_name);
        if constexpr (detail::IsVector<T>::value) {
            if (m_emptyList.value == EmptyList::AsArray && value.empty()) {
                out.beginArray();
                out.endArray();
                return;
            }
        }
        const JsonPath at(path, this->m_name);
        detail::streamValue(out, value, at, objectManager);
    }

    void fromJson(const JsonPointer& path, const Json& json, DeSerializer* deserializer) override
    {
        const Json* member = detail::findMember(json, this->m_name, deserializer);
        if (!member)
            return;
        const JsonPath owner(path);
        const JsonPath at(owner, this->m_name);
        this->set(detail::readValue<T>(*member, at, deserializer));
    }

    // A property of this very kind and access is read in place; any other of the value type
    // through its value.
    bool equals(const ISerializationProperty* other) const override
    {
        if (const auto* same = dynamic_cast<const ValueSerializationProperty*>(other))
            return JsonValue<T>::equal(this->get(), same->get());
        const auto* same = this->sameKind(other);
        return same && JsonValue<T>::equal(this->get(), same->value());
    }

    void assignFrom(const ISerializationProperty* other) override
    {
        if (const auto* same = dynamic_cast<const ValueSerializationProperty*>(other))
            this->set(same->get());
        else
            AccessSerializationProperty<T, Access>::assignFrom(other);
    }

private:
    [[no_unique_address]] detail::EmptyListSetting<T> m_emptyList;
};

// Plain values: bool, integers, float and double, std::string, QByteArray, enumerations, value
// types with JSON adapters (UniString, Color, ...), lists, maps and pairs of those, and serializable
// objects held by value.
template <class T, class Access = FunctionAccess<T>>
class SerializationProperty : public ValueSerializationProperty<T, Access>
{
    using Base = BasicSerializationProperty<T>;

public:
    SerializationProperty(AbstractSerializationPropContainer* owner, std::string_view name, typename Base::Getter getter,
                          typename Base::Setter setter, EmptyList emptyList = EmptyList::AsNull)
        : ValueSerializationProperty<T, Access>(owner, std::move(name), Access(std::move(getter), std::move(setter)),
                                                emptyList)
    {
    }

    SerializationProperty(AbstractSerializationPropContainer* owner, std::string_view name, Access access,
                          EmptyList emptyList = EmptyList::AsNull)
        : ValueSerializationProperty<T, Access>(owner, std::move(name), std::move(access), emptyList)
    {
    }

    // Enumerations turn a stored integer into their stored form: with a name table the row's name
    // (the first row's for an unknown number), without one a signed integer of the same value.
    Json adjustJsonValue(const Json& value) const override
    {
        if constexpr (std::is_enum_v<T>) {
            if (value.is_number_integer()) {
                if constexpr (NamedEnum<T>)
                    return namedEnumJsonValue(value);
                else if constexpr (!jxv_serialization_adl::HasJsonAdapter<T, Json>)
                    return Json(static_cast<Json::number_integer_t>(detail::readInteger<int>(value, false)));
            }
        }
        return value;
    }

private:
    // The name of the row with exactly that number: a number beyond the underlying type names no row,
    // so it gives the first row's name rather than the row its low bits would hit.
    static Json namedEnumJsonValue(const Json& value)
    {
        const auto& table = enumNameTable<T>();
        if (!value.is_number_unsigned())
            return table.nameOfNumber(value.template get_ref<const Json::number_integer_t&>());
        const auto number = value.template get_ref<const Json::number_unsigned_t&>();
        return std::in_range<std::int64_t>(number) ? table.nameOfNumber(static_cast<std::int64_t>(number))
                                                   : table.rows().front().second;
    }
};

// An optional value: written only when present; a present key is read into a default value (a
// container fills itself from it), a missing key or a non-object owner gives an empty optional.
template <class U, class Access>
class SerializationProperty<std::optional<U>, Access> : public AccessSerializationProperty<std::optional<U>, Access>
{
    using Base = BasicSerializationProperty<std::optional<U>>;

public:
    SerializationProperty(AbstractSerializationPropContainer* owner, std::string_view name, typename Base::Getter getter,
                          typename Base::Setter setter)
        : AccessSerializationProperty<std::optional<U>, Access>(owner, std::move(name),
                                                                Access(std::move(getter), std::move(setter)))
    {
    }

    SerializationProperty(AbstractSerializationPropContainer* owner, std::string_view name, Access access)
        : AccessSerializationProperty<std::optional<U>, Access>(owner, std::move(name), std::move(access))
    {
    }

    void toJson(Json& target, const JsonPointer& path, const ObjectManagerPtr& objectManager) const override
    {
        const auto& value = this->get();
        if (!value)
            return;
        const JsonPath owner(path);
        const JsonPath at(owner, this->m_name);
        JsonValue<U>::write(detail::memberSlot(target, this->m_name), *value, at, objectManager);
    }

    void writeJson(JsonWriter& out, const JsonPath& path, const ObjectManagerPtr& objectManager) const override
    {
        const auto& value = this->get();
        if (!value)
            return;
        out.key(this->m_name);
        const JsonPath at(path, this->m_name);
        detail::streamValue(out, *value, at, objectManager);
    }

    void fromJson(const JsonPointer& path, const Json& json, DeSerializer* deserializer) override
    {
        const Json* member = detail::findMemberIfObject(json, this->m_name, deserializer);
        if (!member) {
            this->set(std::nullopt);
            return;
        }
        const JsonPath owner(path);
        const JsonPath at(owner, this->m_name);
        this->set(std::optional<U>(detail::readValue<U>(*member, at, deserializer)));
    }

    bool equals(const ISerializationProperty* other) const override
    {
        const auto* same = this->sameKind(other);
        if (!same)
            return false;
        const std::optional<U> a = this->get();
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
template <class T, class Access>
class SerializationProperty<std::shared_ptr<T>, Access> : public AccessSerializationProperty<std::shared_ptr<T>, Access>
{
    using Base = BasicSerializationProperty<std::shared_ptr<T>>;

public:
    SerializationProperty(AbstractSerializationPropContainer* owner, std::string_view name, typename Base::Getter getter,
                          typename Base::Setter setter, int compareByIdentity = 0, int resetIfMissing = 0)
        : SerializationProperty(owner, std::move(name), Access(std::move(getter), std::move(setter)),
                                compareByIdentity, resetIfMissing)
    {
    }

    SerializationProperty(AbstractSerializationPropContainer* owner, std::string_view name, Access access,
                          int compareByIdentity = 0, int resetIfMissing = 0)
        : AccessSerializationProperty<std::shared_ptr<T>, Access>(owner, std::move(name), std::move(access)),
          m_compareByIdentity(compareByIdentity),
          m_resetIfMissing(resetIfMissing != 0)
    {
    }

    void toJson(Json& target, const JsonPointer& path, const ObjectManagerPtr& objectManager) const override
    {
        const auto& object = this->get();
        if (!object)
            return;
        detail::requireObjectManager(objectManager, this->m_name);
        Json& slot = detail::memberSlot(target, this->m_name);
        const ObjectPlace place = objectManager->placeObject(ObjectKey(object), childPointer(path, this->m_name));
        slot = place.isNew ? object->toJson(place.path, objectManager) : makeReference(place.path);
    }

    void writeJson(JsonWriter& out, const JsonPath& path, const ObjectManagerPtr& objectManager) const override
    {
        const auto& object = this->get();
        if (!object)
            return;
        detail::requireObjectManager(objectManager, this->m_name);
        out.key(this->m_name);
        const JsonPath at(path, this->m_name);
        if (heldByOwnerAlone(object) && objectManager->writesSoleObjectUnplaced())
            object->writeJson(out, at, objectManager);
        else if (const auto written = objectManager->placeForWriting(ObjectKey(object), at))
            out.reference(*written);
        else
            object->writeJson(out, at, objectManager);
    }

    void fromJson(const JsonPointer& path, const Json& json, DeSerializer* deserializer) override
    {
        if (const Json* member = detail::findMemberIfObject(json, this->m_name, deserializer)) {
            DeSerializer* reader = detail::requireDeserializer(deserializer, this->m_name);
            this->set(reader->template readSubObject<T>(childPointer(path, this->m_name), *member));
        } else if (m_resetIfMissing) {
            this->set(nullptr);
        }
    }

    ISerializationObject* subObject() const override
    {
        const std::shared_ptr<T> object = this->get();
        return object ? detail::asSerializationObject(object.get()) : nullptr;
    }

    bool equals(const ISerializationProperty* other) const override
    {
        const auto* same = this->sameKind(other);
        if (!same)
            return false;
        const std::shared_ptr<T> a = this->get();
        const std::shared_ptr<T> b = same->value();
        if (m_compareByIdentity == 1)
            return a == b;
        return JsonValue<std::shared_ptr<T>>::equal(a, b);
    }

private:
    // Whether the owner's own pointer is the object's only one, so that no other place can hold
    // it. A getter's copy tells nothing of who else holds the object.
    static bool heldByOwnerAlone(const std::shared_ptr<T>& object)
    {
        if constexpr (std::is_reference_v<decltype(std::declval<const Access&>().get())>)
            return object.use_count() == 1;
        else
            return false;
    }

    int m_compareByIdentity;
    bool m_resetIfMissing;
};

// A list of shared sub-objects: a JSON array, an empty element as null, each object in full at its
// first place and as "$(ref)" afterwards. Reading creates each element through the reading context;
// null, an object no factory makes or one of another class gives an empty element.
// compareByIdentity 1 compares the elements' pointers, else the objects.
template <class T>
class SerializationProperty<std::vector<std::shared_ptr<T>>>
    : public ValueSerializationProperty<std::vector<std::shared_ptr<T>>, FunctionAccess<std::vector<std::shared_ptr<T>>>>
{
    using List = std::vector<std::shared_ptr<T>>;
    using Base = BasicSerializationProperty<List>;
    using Value = ValueSerializationProperty<List, FunctionAccess<List>>;

public:
    SerializationProperty(AbstractSerializationPropContainer* owner, std::string_view name, typename Base::Getter getter,
                          typename Base::Setter setter, int compareByIdentity = 0,
                          EmptyList emptyList = EmptyList::AsNull)
        : Value(owner, std::move(name), {std::move(getter), std::move(setter)}, emptyList),
          m_compareByIdentity(compareByIdentity)
    {
    }

    bool equals(const ISerializationProperty* other) const override
    {
        const auto* same = this->sameKind(other);
        if (!same || m_compareByIdentity != 1)
            return Value::equals(other);
        return this->get() == same->value();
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
    : public AccessSerializationProperty<std::vector<std::weak_ptr<T>>, FunctionAccess<std::vector<std::weak_ptr<T>>>>
{
    using List = std::vector<std::weak_ptr<T>>;
    using Base = BasicSerializationProperty<List>;

public:
    SerializationProperty(AbstractSerializationPropContainer* owner, std::string_view name, typename Base::Getter getter,
                          typename Base::Setter setter, int compareByIdentity = 0)
        : AccessSerializationProperty<List, FunctionAccess<List>>(owner, std::move(name),
                                                                  {std::move(getter), std::move(setter)}),
          m_compareByIdentity(compareByIdentity)
    {
    }

    void toJson(Json& target, const JsonPointer& path, const ObjectManagerPtr& objectManager) const override
    {
        const std::vector<std::shared_ptr<T>> live = liveElements(objectManager);
        if (live.empty())
            return;
        Json& array = detail::memberSlot(target, this->m_name);
        array = Json::array();
        const JsonPointer listPath = childPointer(path, this->m_name);
        for (std::size_t index = 0; index < live.size(); ++index) {
            objectManager->registerRefForObject(ObjectKey(live[index]), childPointer(listPath, index));
            array.push_back(Json::object());
        }
    }

    // A reference to an object written before is written at once; one to an object written later
    // is completed when the text is finished.
    void writeJson(JsonWriter& out, const JsonPath&, const ObjectManagerPtr& objectManager) const override
    {
        const std::vector<std::shared_ptr<T>> live = liveElements(objectManager);
        if (live.empty())
            return;
        out.key(this->m_name);
        out.beginArray();
        for (const std::shared_ptr<T>& object : live) {
            if (const auto written = objectManager->writtenText(ObjectKey(object)))
                out.reference(*written);
            else
                out.laterReference(ObjectKey(object));
        }
        out.endArray();
    }

    void fromJson(const JsonPointer& path, const Json& json, DeSerializer* deserializer) override
    {
        const Json* member = detail::findMember(json, this->m_name, deserializer);
        if (!member || member->empty())
            return;
        if (!member->is_array() && !member->is_object())
            throwTypeError(*member, "array");
        DeSerializer* reader = detail::requireDeserializer(deserializer, this->m_name);
        const JsonPointer listPath = childPointer(path, this->m_name);
        List list;
        list.reserve(member->size());
        {
            // Held while the list is read, so that an element read twice stays one object.
            std::vector<std::shared_ptr<T>> read;
            std::size_t index = 0;
            for (auto it = member->begin(); it != member->end(); ++it, ++index) {
                // An object's members are reached by their keys, an array's elements by their index.
                const std::string token = member->is_object() ? it.key() : std::to_string(index);
                if (std::shared_ptr<T> object = reader->template deserializeObject<T>(childPointer(listPath, token), *it))
                    read.push_back(std::move(object));
            }
            list.assign(read.begin(), read.end());
        }
        // An element that nothing else in the document owns (an object written in place, such as
        // {}) is gone now: the list keeps only references that can be written back.
        std::erase_if(list, [](const std::weak_ptr<T>& element) { return element.expired(); });
        this->set(list);
    }

    bool equals(const ISerializationProperty* other) const override
    {
        const auto* same = this->sameKind(other);
        if (!same)
            return false;
        const List a = this->get();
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
    // The elements that are still alive; writing any of them needs the pass's object manager.
    std::vector<std::shared_ptr<T>> liveElements(const ObjectManagerPtr& objectManager) const
    {
        std::vector<std::shared_ptr<T>> live;
        for (const std::weak_ptr<T>& element : this->get())
            if (std::shared_ptr<T> object = element.lock())
                live.push_back(std::move(object));
        if (!live.empty() && !objectManager)
            throwAt(kSerializationObjectSource, std::to_string(__LINE__), "toJson",
                    "toJson requires an object manager for reference-vector property '" + this->m_name + "'");
        return live;
    }

    int m_compareByIdentity;
};

namespace detail {

template <class Member>
struct MemberPointer;
template <class Owner, class T>
struct MemberPointer<T Owner::*>
{
    using OwnerType = Owner;
    using Type = T;
};

} // namespace detail

// A property of any kind that reads its owner's field in place and stores through the owner's
// setter, declared beside the field:
//   MemberProperty<&Item::m_editable, &Item::setEditable> m_editableProperty{this, "editable"};
// Further constructor arguments are those of the value's kind (compareByIdentity, ...).
template <auto Field, auto Setter>
class MemberProperty
    : public SerializationProperty<typename detail::MemberPointer<decltype(Field)>::Type,
                                   MemberAccess<typename detail::MemberPointer<decltype(Field)>::OwnerType,
                                                typename detail::MemberPointer<decltype(Field)>::Type, Field, Setter>>
{
    using Owner = typename detail::MemberPointer<decltype(Field)>::OwnerType;
    using T = typename detail::MemberPointer<decltype(Field)>::Type;
    using Access = MemberAccess<Owner, T, Field, Setter>;

public:
    template <class... Options>
    MemberProperty(Owner* owner, std::string_view name, Options... options)
        : SerializationProperty<T, Access>(owner, std::move(name), Access(owner), options...)
    {
    }

    // For a field kept by a part of the owner that is no property list itself: the property joins
    // the given list.
    template <class... Options>
    MemberProperty(AbstractSerializationPropContainer* list, Owner* owner, std::string_view name, Options... options)
        : SerializationProperty<T, Access>(list, std::move(name), Access(owner), options...)
    {
    }
};

// A sub-object the owner holds for good, whose setter copies the values of the object it is given:
// the owner's ReadInPlace member, bool (const JsonPointer& path, const Json& json, DeSerializer&),
// may read the key's JSON straight into the held object instead of a new one, and returns false
// where it does not; the key is then read as any sub-object.
template <auto Field, auto Setter, auto ReadInPlace>
class HeldObjectProperty : public MemberProperty<Field, Setter>
{
public:
    using MemberProperty<Field, Setter>::MemberProperty;

    void fromJson(const JsonPointer& path, const Json& json, DeSerializer* deserializer) override
    {
        if (deserializer)
            if (const Json* member = detail::findMemberIfObject(json, this->m_name, deserializer))
                if ((this->access().owner()->*ReadInPlace)(childPointer(path, this->m_name), *member, *deserializer))
                    return;
        MemberProperty<Field, Setter>::fromJson(path, json, deserializer);
    }
};

} // namespace JXV::serialization
