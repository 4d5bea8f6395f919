#include <Serialization/DeSerializer.h>
#include <Serialization/ISerializationFactory.h>
#include <Serialization/ISerializationObject.h>
#include <Serialization/JsonDiscard.h>

#include <Core/BaseException.h>
#include <Core/ClassName.h>

#include <algorithm>

namespace JXV::serialization {

namespace {

// The pointer of a {"$(ref)": text} object (exactly one key), or null for any other value.
const Json* referenceTarget(const Json& value)
{
    if (!value.is_object() || value.size() != 1)
        return nullptr;
    const auto it = value.begin();
    if (it.key() != "$(ref)")
        return nullptr;
    if (!it->is_string())
        throwTypeError(*it, "string");
    return &*it;
}

// Whether any object in json has a "$(ref)" key, walked without recursion (the document may nest
// deeper than the stack allows).
bool holdsReferenceKey(const Json& json)
{
    std::vector<const Json*> pending{&json};
    while (!pending.empty()) {
        const Json& value = *pending.back();
        pending.pop_back();
        if (value.is_object()) {
            for (const auto& [key, member] : value.get_ref<const Json::object_t&>()) {
                if (key == "$(ref)")
                    return true;
                if (member.is_structured())
                    pending.push_back(&member);
            }
        } else if (value.is_array()) {
            for (const Json& element : value.get_ref<const Json::array_t&>())
                if (element.is_structured())
                    pending.push_back(&element);
        }
    }
    return false;
}

// Where a sub-object was read from, for error texts: its place, and the reference that led there.
std::string placeText(const JsonPointer& place, const JsonPointer* referrer)
{
    std::string text = "The sub-object at '" + place.to_string() + "'";
    if (referrer)
        text += " (referred to at '" + referrer->to_string() + "')";
    return text;
}

// JSON that cannot be a sub-object: a "$(type)" that is no text (in the JSON library's words, as
// the factory manager reports it) and, where the reading is strict, anything but an object.
void checkObjectShape(const Json& json, const JsonPointer& place, const JsonPointer* referrer, bool strict)
{
    if (!json.is_object()) {
        if (strict)
            JXV_THROW(BaseException, placeText(place, referrer) + " is " + json.type_name() + ", not an object");
        return;
    }
    const auto type = json.find("$(type)");
    if (type != json.end() && !type->is_string())
        JXV_THROW(BaseException,
                  std::string("[json.exception.type_error.302] type must be string, but is ") + type->type_name());
}

} // namespace

DeSerializer::DeSerializer(std::shared_ptr<const ISerializationFactoryManager> factoryManager, Json root)
    : m_factoryManager(std::move(factoryManager)), m_root(std::move(root))
{
}

DeSerializer::~DeSerializer()
{
    discardJson(m_root);
}

bool DeSerializer::holdsReferences()
{
    if (!m_holdsReferences)
        m_holdsReferences = holdsReferenceKey(m_root);
    return *m_holdsReferences;
}

void DeSerializer::releaseRead(const JsonPointer& place)
{
    if (!holdsReferences())
        discardJson(m_root.at(place));
}

void DeSerializer::recordObject(const JsonPointer& place, const std::shared_ptr<ISerializationObject>& object)
{
    if (object && holdsReferences())
        record(std::pmr::string(place.to_string(), &m_arena), object);
}

void DeSerializer::record(const std::pmr::string& key, const std::shared_ptr<ISerializationObject>& object)
{
    Made& made = m_objectsByPath[key];
    made.object.reset();
    made.factory = nullptr;
    made.done = object;
    made.reading = false;
}

Json DeSerializer::standaloneCopy(const Json& json, const JsonPointer& path)
{
    std::vector<std::string> resolving;
    return copyResolving(json, path.to_string(), resolving, 0);
}

Json DeSerializer::copyResolving(const Json& json, const std::string& where, std::vector<std::string>& resolving,
                                 int depth)
{
    const auto fail = [&where](const std::string& why) {
        JXV_THROW(BaseException, "The data kept at '" + where + "' cannot be made to stand alone: " + why);
    };
    if (depth > maxCopyDepth)
        fail("it nests deeper than " + std::to_string(maxCopyDepth) + " levels through its references");
    // Only what references bring in counts: the rest is no larger than the document.
    if (!resolving.empty() && ++m_copiedValues > maxCopiedValues)
        fail("its references copy more than " + std::to_string(maxCopiedValues) + " values");

    if (const Json* target = referenceTarget(json)) {
        const std::string& text = target->get_ref<const Json::string_t&>();
        if (std::find(resolving.begin(), resolving.end(), text) != resolving.end())
            fail("the reference to '" + text + "' leads back into itself");
        const Json* referenced = nullptr;
        try {
            const JsonPointer pointer(text);
            if (m_root.contains(pointer))
                referenced = &m_root.at(pointer);
        } catch (const nlohmann::detail::exception&) {
        }
        if (!referenced)
            fail("the reference to '" + text + "' names no place in the document");
        resolving.push_back(text);
        Json copy = copyResolving(*referenced, where, resolving, depth + 1);
        resolving.pop_back();
        return copy;
    }
    if (json.is_object()) {
        Json copy = Json::object();
        auto& members = copy.get_ref<Json::object_t&>();
        members.reserve(json.size());
        for (const auto& [key, value] : json.get_ref<const Json::object_t&>())
            members.push_back({key, copyResolving(value, where, resolving, depth + 1)});
        return copy;
    }
    if (json.is_array()) {
        Json copy = Json::array();
        auto& elements = copy.get_ref<Json::array_t&>();
        elements.reserve(json.size());
        for (const Json& element : json)
            elements.push_back(copyResolving(element, where, resolving, depth + 1));
        return copy;
    }
    return json;
}

DeSerializer::Nesting::Nesting(DeSerializer& reader, const JsonPointer& path) : m_level(reader.m_nesting)
{
    if (m_level >= maxObjectNesting)
        JXV_THROW(BaseException, "Sub-objects nest deeper than " + std::to_string(maxObjectNesting) + " levels at " +
                                     path.to_string());
    ++m_level;
}

bool DeSerializer::mayReadInPlace(const JsonPointer& path, const Json& json) const
{
    if (!json.is_object())
        return false;
    const auto type = json.find("$(type)");
    if (type == json.end() || !type->is_string())
        return false;
    // A {"$(ref)": ...} object has that key alone; an object of "$(type)" alone reads as usual too.
    if (json.size() == 1)
        return false;
    if (m_referencesFollowed == 0)
        return true;
    const std::string text = path.to_string();
    return !m_objectsByPath.contains(std::pmr::string(text.begin(), text.end()));
}

JsonPointer DeSerializer::referencedPath(const JsonPointer& path) const
{
    if (const Json* target = referenceTarget(m_root.at(path)))
        return JsonPointer(target->get_ref<const Json::string_t&>());
    return path;
}

std::shared_ptr<ISerializationObject> DeSerializer::deserializeObject(const std::type_info& type,
                                                                      const JsonPointer& path, const Json* json,
                                                                      bool strict)
{
    const Nesting nesting(*this, path);

    // One "$(ref)" step; the JSON at the referenced place is used as it is.
    if (!json)
        json = &m_root.at(path);
    const JsonPointer* place = &path;
    const JsonPointer* referrer = nullptr;
    JsonPointer referenced;
    if (const Json* target = referenceTarget(*json)) {
        ++m_referencesFollowed;
        referenced = JsonPointer(target->get_ref<const Json::string_t&>());
        referrer = &path;
        place = &referenced;
        json = &m_root.at(referenced);
    }
    if (json->is_null())
        return nullptr;
    checkObjectShape(*json, *place, referrer, strict);

    // Only a "$(ref)" leads back to a place already read, so a document without one keeps no entry
    // for its objects: each is read once and belongs to its owners alone.
    const bool reachable = referrer || holdsReferences();
    std::pmr::string key(&m_arena);
    if (reachable) {
        key = place->to_string();
        if (std::shared_ptr<ISerializationObject> known = knownObject(type, key, *json, *place, referrer != nullptr))
            return known;
    }
    return readNewObject(type, key, reachable, *place, referrer, *json, strict);
}

std::shared_ptr<ISerializationObject> DeSerializer::knownObject(const std::type_info& type,
                                                                const std::pmr::string& key, const Json& json,
                                                                const JsonPointer& place, bool referenced)
{
    if (const auto known = m_objectsByPath.find(key); known != m_objectsByPath.end()) {
        Made& made = known->second;
        if (made.reading) {
            // A reference to an object still being read comes from inside it: the ancestor owns the
            // referrer, so the referrer's pointer does not own the ancestor. An owning one would
            // close a cycle of shared pointers that is never freed.
            const std::shared_ptr<ISerializationObject> ancestor = made.factory->extractObject(type, json, made.object);
            return std::shared_ptr<ISerializationObject>(std::shared_ptr<void>(), ancestor.get());
        }
        if (std::shared_ptr<ISerializationObject> object = made.done.lock())
            return object;
        // Every owner dropped it: whoever asks again gets it read anew.
        m_objectsByPath.erase(known);
    }
    if (referenced && m_referencedObjectMaker) {
        if (std::shared_ptr<ISerializationObject> object = m_referencedObjectMaker(place)) {
            record(key, object);
            return object;
        }
    }
    return nullptr;
}

std::shared_ptr<ISerializationObject> DeSerializer::readNewObject(const std::type_info& type,
                                                                  const std::pmr::string& key, bool recorded,
                                                                  const JsonPointer& place,
                                                                  const JsonPointer* referrer, const Json& json,
                                                                  bool strict)
{
    const std::shared_ptr<ISerializationFactory> factory =
        m_factoryManager ? m_factoryManager->getFactory(type, json) : nullptr;
    if (!factory) {
        // A type no factory knows (a newer kind) reads as empty; no type at all where one is needed
        // is an error of the document.
        if (strict && json.is_object() && !json.contains("$(type)"))
            JXV_THROW(BaseException,
                      placeText(place, referrer) + " has no \"$(type)\", and no factory makes a " + className(type));
        return nullptr;
    }
    // Stored before it is read, so that references met while reading it resolve to it. The entry
    // stays where it is while later entries are added, so it is reached again by reference.
    Made* made = recorded ? &m_objectsByPath[key] : nullptr;
    std::any unrecorded;
    std::any& value = made ? made->object : unrecorded;
    if (made)
        made->factory = factory.get();
    value = factory->createDefaultObject(type, json);
    std::shared_ptr<ISerializationObject> object;
    try {
        object = factory->deserialize(type, value, place, json, this);
    } catch (...) {
        if (made)
            m_objectsByPath.erase(key);
        throw;
    }
    if (!object) {
        if (made)
            m_objectsByPath.erase(key);
        JXV_THROW(BaseException, placeText(place, referrer) + " could not be made as a " + className(type));
    }
    if (made) {
        made->done = object;
        made->reading = false;
        made->object.reset();
    }
    return object;
}

void DeSerializer::throwWrongClass(const std::type_info& wanted, const JsonPointer& path,
                                   const ISerializationObject& object)
{
    const std::string& typeText = object.objectTypeID();
    JXV_THROW(BaseException, placeText(path, nullptr) + " holds a " +
                                 (typeText.empty() ? className(typeid(object)) : "'" + typeText + "'") +
                                 ", which is no " + className(wanted));
}

} // namespace JXV::serialization
