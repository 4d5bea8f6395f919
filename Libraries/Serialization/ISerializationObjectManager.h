// ISerializationObjectManager, the bookkeeping of one writing pass: shared objects and their "$(ref)" places.
#pragma once

#include <Serialization/Json.h>
#include <Serialization/JsonPath.h>

#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>

namespace JXV::serialization {

// Identifies an object by its most-derived address, so that the same object reached through
// different interfaces (virtual bases have different addresses) is one key. Made from a shared
// pointer it also keeps the object alive for the writing pass, so that a freed and reused address
// never turns into a wrong reference.
class ObjectKey
{
public:
    template <class T>
    ObjectKey(const std::shared_ptr<T>& object) // NOLINT: converts implicitly on purpose
        : m_address(mostDerived(object.get())), m_keepAlive(object, m_address)
    {
    }

    // The caller keeps the object alive for the pass.
    template <class T>
    ObjectKey(const T* object) : m_address(mostDerived(object)) // NOLINT: converts implicitly on purpose
    {
    }

    const void* address() const { return m_address; }
    const std::shared_ptr<const void>& keepAlive() const { return m_keepAlive; }

private:
    template <class T>
    static const void* mostDerived(const T* object)
    {
        if constexpr (std::is_polymorphic_v<T>)
            return dynamic_cast<const void*>(object);
        else
            return static_cast<const void*>(object);
    }

    const void* m_address;
    std::shared_ptr<const void> m_keepAlive;
};

// Where a writer puts an object: the place where it writes the object now (isNew), or the place
// the object was written at before, to refer to. The path stays valid for the writing pass.
struct ObjectPlace
{
    const JsonPointer& path;
    bool isNew;
};

// The bookkeeping of one writing pass: where each shared object was written first, and which
// further places must refer to it with {"$(ref)": pointer text}.
class ISerializationObjectManager
{
public:
    // The path under which the object was registered before, or an empty pointer when this call
    // registered it under path.
    virtual JsonPointer registerObjectPath(const ObjectKey& object, const JsonPointer& path) = 0;
    // Records place as a place that must refer to the object; nothing is written yet.
    virtual void registerRefForObject(const ObjectKey& object, const JsonPointer& place) = 0;
    // Writes every recorded reference into the finished document.
    virtual void fillInReferences(Json& json) = 0;

    // As registerObjectPath, but tells "registered now" (nothing) apart from "registered before at
    // the document root" (the empty pointer), so that an object registered at the root is not
    // written in full again (and again) when it is met once more.
    virtual std::optional<JsonPointer> findOrRegisterObjectPath(const ObjectKey& object, const JsonPointer& path)
    {
        JsonPointer previous = registerObjectPath(object, path);
        if (previous.empty())
            return std::nullopt;
        return previous;
    }

    // As findOrRegisterObjectPath, for writers that build place only to write the object there:
    // a new object is registered under place itself, which the manager keeps, so every place is
    // built once.
    virtual ObjectPlace placeObject(const ObjectKey& object, JsonPointer place) = 0;

    // For writers that stream text: the pointer text of the place the object was registered under
    // before, or nothing when this call registered it under path. The text is valid until the
    // manager is used again.
    virtual std::optional<std::string_view> placeForWriting(const ObjectKey& object, const JsonPath& path) = 0;
    // The pointer text of the place the object was registered under, or nothing; registers nothing.
    virtual std::optional<std::string_view> writtenText(const ObjectKey& object) = 0;

    // For writers that stream text, about an object that its owner alone holds (the owner's own
    // pointer is its only one), so that no other place of the document can hold it: true where it
    // is to be written in full without being placed. Only a weak reference can still lead to such
    // an object; streamText then writes the text again with a manager that places every object.
    virtual bool writesSoleObjectUnplaced() { return false; }

protected:
    ~ISerializationObjectManager() = default;
};

// The reference to an object written at path: {"$(ref)": pointer text}.
inline Json makeReference(const JsonPointer& path)
{
    Json reference = Json::object();
    reference["$(ref)"] = path.to_string();
    return reference;
}

} // namespace JXV::serialization
