// DeSerializer, the reading context of one pass over one document.
#pragma once

#include <Serialization/ISerializationFactoryManager.h>
#include <Serialization/Json.h>
#include <Serialization/SerializationExport.h>

#include <any>
#include <functional>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace JXV::serialization {

class ISerializationFactory;
class ISerializationObject;

// The reading context of one pass over one document. Every sub-object is created once per JSON
// path by the factory of its "$(type)"; "$(ref)" objects resolve to the object made for the path
// they name, so shared objects come back shared, whichever copy of the document the caller reads
// from. The context holds an object only while it is being read; afterwards it keeps a weak
// reference, so what its owners drop is freed as the pass goes on. In a document without a
// "$(ref)" it keeps nothing: only a reference leads back to a place already read.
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

    // The object read from the JSON at path (after one "$(ref)" step) as I; empty for JSON null,
    // for a type no factory makes and for an object that is no I. A "$(type)" that is no text
    // throws BaseException. A reference to an object that is still being read (an ancestor) gives
    // that object through a pointer that does not own it, so that the cycle it closes is freed
    // with the ancestor.
    template <class I>
    std::shared_ptr<I> deserializeObject(const JsonPointer& path)
    {
        return std::dynamic_pointer_cast<I>(deserializeObject(typeid(I), path, nullptr, false));
    }
    // The same, where the caller already holds json, the value at path (in the root or in a copy of
    // it): the context then need not walk the document from its root to find it.
    template <class I>
    std::shared_ptr<I> deserializeObject(const JsonPointer& path, const Json& json)
    {
        return std::dynamic_pointer_cast<I>(deserializeObject(typeid(I), path, &json, false));
    }
    std::shared_ptr<ISerializationObject> deserializeObject(const std::type_info& type, const JsonPointer& path)
    {
        return deserializeObject(type, path, nullptr, false);
    }
    // The sub-object a key holds, as deserializeObject reads it, but JSON that cannot be an I is
    // a BaseException naming the path: anything but an object or null, an object without a
    // "$(type)" that no factory makes, an object of another class (also through "$(ref)"). A
    // "$(type)" no factory knows (a newer kind) still reads as empty.
    template <class I>
    std::shared_ptr<I> readSubObject(const JsonPointer& path, const Json& json)
    {
        return as<I>(deserializeObject(typeid(I), path, &json, true), path);
    }
    // json is the value at path, or null to look it up in the root; strict as readSubObject.
    std::shared_ptr<ISerializationObject> deserializeObject(const std::type_info& type, const JsonPointer& path,
                                                            const Json* json, bool strict);

    // A copy of json, the value at path, that stands alone: every {"$(ref)": text} in it is replaced by
    // a copy of the JSON that text names in the root, itself resolved the same way. A reference that
    // leads back into what it is part of, one to no place, nesting beyond maxCopyDepth or more than
    // maxCopiedValues values brought in by references in one pass throw BaseException naming path.
    Json standaloneCopy(const Json& json, const JsonPointer& path);
    static constexpr int maxCopyDepth = 1024;
    static constexpr std::size_t maxCopiedValues = 1'000'000;

    // The place whose JSON must be read for path: the pointer of a {"$(ref)": text} object, else path.
    JsonPointer referencedPath(const JsonPointer& path) const;

    // Whether json, the value at path, may be read into an object its owner already holds rather than
    // into a new one: an object with a "$(type)" text, no reference, and no place a reference of this
    // pass has led to (whose object would be shared). readInPlace (DefaultSerializationFactory.h)
    // adds the test of the class.
    bool mayReadInPlace(const JsonPointer& path, const Json& json) const;

    // One more level of sub-objects being read, for as long as it lives; beyond maxObjectNesting its
    // construction throws BaseException naming path.
    class Nesting
    {
    public:
        Nesting(DeSerializer& reader, const JsonPointer& path);
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
        ~Nesting() { --m_level; }

    private:
        int& m_level;
    };

    // Records object as the one made for place by the caller (a node its tree reader made), held
    // weakly like every object read in full, so that a "$(ref)" to place resolves to it. A document
    // without references records nothing: nothing could ask for it.
    void recordObject(const JsonPointer& place, const std::shared_ptr<ISerializationObject>& object);

    // Makes the object for a place first reached through a "$(ref)", where the caller, not the factory
    // of the JSON there, makes the objects of such places (the tree reader the nodes of its entries,
    // also of entries it has not reached yet); empty where the place is not such a place. The caller
    // keeps what it makes until it reads it; the context records it as recordObject does.
    using ReferencedObjectMaker = std::function<std::shared_ptr<ISerializationObject>(const JsonPointer& place)>;
    void setReferencedObjectMaker(ReferencedObjectMaker maker) { m_referencedObjectMaker = std::move(maker); }

    // Frees the JSON at place, which has been read in full, where nothing later can need it: a
    // "$(ref)" is the only way back to a place already read, so the JSON is freed only in a
    // document that holds none (looked for once, at the first call) and kept otherwise. A later
    // lookup of a freed place finds null.
    void releaseRead(const JsonPointer& place);

    const Json& root() const { return m_root; }

    // Where a key of the object being read is looked for first. Writers put an object's keys in
    // the order of its properties, so each is found right after the one found before it.
    struct KeyCursor
    {
        const Json* owner = nullptr;
        std::size_t next = 0;
    };
    KeyCursor& keyCursor() { return m_keyCursor; }
    const ISerializationFactoryManager* factoryManager() const { return m_factoryManager.get(); }

private:
    // An object made in this pass: held while it is being read (references to an ancestor that is
    // still being read resolve to it), weakly afterwards.
    struct Made
    {
        std::any object;
        // The factory manager, which the context holds, keeps its factories.
        ISerializationFactory* factory = nullptr;
        std::weak_ptr<ISerializationObject> done;
        bool reading = true;
    };

    template <class I>
    static std::shared_ptr<I> as(const std::shared_ptr<ISerializationObject>& object, const JsonPointer& path)
    {
        if (!object)
            return nullptr;
        std::shared_ptr<I> typed = std::dynamic_pointer_cast<I>(object);
        if (!typed)
            throwWrongClass(typeid(I), path, *object);
        return typed;
    }
    bool holdsReferences();
    void record(const std::pmr::string& key, const std::shared_ptr<ISerializationObject>& object);
    // The object already read at key (or made by the referenced-object maker for a place reached
    // through a reference), or null when it is to be read.
    std::shared_ptr<ISerializationObject> knownObject(const std::type_info& type, const std::pmr::string& key,
                                                      const Json& json, const JsonPointer& place, bool referenced);
    // Reads the object at place through its factory, recorded under key while it is read when
    // recorded is set.
    std::shared_ptr<ISerializationObject> readNewObject(const std::type_info& type, const std::pmr::string& key,
                                                        bool recorded, const JsonPointer& place,
                                                        const JsonPointer* referrer, const Json& json, bool strict);

    [[noreturn]] static void throwWrongClass(const std::type_info& wanted, const JsonPointer& path,
                                             const ISerializationObject& object);

    std::shared_ptr<const ISerializationFactoryManager> m_factoryManager;
    Json m_root;
    ReferencedObjectMaker m_referencedObjectMaker;
    // Whether the root holds a "$(ref)" key anywhere, once it has been looked for.
    std::optional<bool> m_holdsReferences;
    // Keyed by the JSON pointer text of the place each object was read from. The entries come from
    // one arena, released at once with the context.
    std::pmr::monotonic_buffer_resource m_arena;
    std::pmr::unordered_map<std::pmr::string, Made> m_objectsByPath{&m_arena};
    int m_nesting = 0;
    KeyCursor m_keyCursor;
    // References followed so far: until the first, no place has been reached through one.
    std::size_t m_referencesFollowed = 0;
    std::size_t m_copiedValues = 0;

    Json copyResolving(const Json& json, const std::string& where, std::vector<std::string>& resolving, int depth);
};

} // namespace JXV::serialization
