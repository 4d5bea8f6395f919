#pragma once

#include <Serialization/ISerializationFactoryManager.h>
#include <Serialization/Json.h>
#include <Serialization/SerializationExport.h>

#include <any>
#include <memory>
#include <typeinfo>
#include <unordered_map>

namespace JXV::serialization {

class ISerializationObject;

// The reading context of one pass over one document. Every sub-object is created once per JSON
// path by the factory of its "$(type)"; "$(ref)" objects resolve to the object made for the place
// they name, so shared objects come back shared. The context keeps the objects it made until it is
// destroyed.
class JXV_SERIALIZATION_EXPORT DeSerializer
{
public:
    // Nesting of sub-objects being read (through "$(ref)" chains as well) beyond this throws, where
    // the recursion would otherwise exhaust the stack on a crafted document.
    static constexpr int maxObjectNesting = 256;

    DeSerializer(std::shared_ptr<const ISerializationFactoryManager> factoryManager, Json root);
    DeSerializer(const DeSerializer&) = delete;
    DeSerializer& operator=(const DeSerializer&) = delete;
    ~DeSerializer();

    // The object read from the JSON at path (after one "$(ref)" step) as I; empty when the JSON is
    // null, no factory makes it, or it does not implement I.
    template <class I>
    std::shared_ptr<I> deserializeObject(const JsonPointer& path)
    {
        return std::dynamic_pointer_cast<I>(deserializeObject(typeid(I), JsonPointer(path), nullptr));
    }
    // The same, where the caller already holds json, the value at path in the root: the context
    // then need not walk the document from its root to find it.
    template <class I>
    std::shared_ptr<I> deserializeObject(JsonPointer path, const Json& json)
    {
        return std::dynamic_pointer_cast<I>(deserializeObject(typeid(I), std::move(path), &json));
    }
    std::shared_ptr<ISerializationObject> deserializeObject(const std::type_info& type, const JsonPointer& path)
    {
        return deserializeObject(type, JsonPointer(path), nullptr);
    }
    // json is the value at path, or null to look it up.
    std::shared_ptr<ISerializationObject> deserializeObject(const std::type_info& type, JsonPointer path,
                                                            const Json* json);

    // The place whose JSON must be read for path: the pointer of a {"$(ref)": text} object, else path.
    JsonPointer referencedPath(const JsonPointer& path) const;

    const Json& root() const { return m_root; }
    const ISerializationFactoryManager* factoryManager() const { return m_factoryManager.get(); }

private:
    std::shared_ptr<const ISerializationFactoryManager> m_factoryManager;
    const Json m_root;
    // Every object made in this pass, under the JSON value in the root it was read from: a value
    // has exactly one path, and its address is found without comparing paths.
    std::unordered_map<const Json*, std::any> m_objectsByPlace;
    int m_nesting = 0;
};

} // namespace JXV::serialization
