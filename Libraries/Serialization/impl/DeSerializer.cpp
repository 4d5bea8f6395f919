#include <Serialization/DeSerializer.h>
#include <Serialization/ISerializationFactory.h>
#include <Serialization/ISerializationObject.h>

#include <Core/BaseException.h>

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

} // namespace

DeSerializer::DeSerializer(std::shared_ptr<const ISerializationFactoryManager> factoryManager, Json root)
    : m_factoryManager(std::move(factoryManager)), m_root(std::move(root))
{
}

DeSerializer::~DeSerializer() = default;

JsonPointer DeSerializer::referencedPath(const JsonPointer& path) const
{
    if (const Json* target = referenceTarget(m_root.at(path)))
        return JsonPointer(target->get_ref<const Json::string_t&>());
    return path;
}

std::shared_ptr<ISerializationObject> DeSerializer::deserializeObject(const std::type_info& type, JsonPointer path,
                                                                      const Json* json)
{
    if (m_nesting >= maxObjectNesting)
        JXV_THROW(BaseException, "Sub-objects nest deeper than " + std::to_string(maxObjectNesting) + " levels at " +
                                     path.to_string());
    struct NestingGuard
    {
        int& nesting;
        explicit NestingGuard(int& level) : nesting(level) { ++nesting; }
        ~NestingGuard() { --nesting; }
    } guard(m_nesting);

    // One "$(ref)" step; the JSON at the referenced place is used as it is.
    JsonPointer place = std::move(path);
    if (!json)
        json = &m_root.at(place);
    if (const Json* target = referenceTarget(*json)) {
        place = JsonPointer(target->get_ref<const Json::string_t&>());
        json = &m_root.at(place);
    }
    if (json->is_null())
        return nullptr;

    const std::shared_ptr<ISerializationFactory> factory =
        m_factoryManager ? m_factoryManager->getFactory(type, *json) : nullptr;
    auto known = m_objectsByPlace.find(json);
    if (known == m_objectsByPlace.end()) {
        // Stored before it is read, so that references met while reading it resolve to it.
        std::any object = factory ? factory->createDefaultObject(type, *json) : std::any();
        known = m_objectsByPlace.emplace(json, std::move(object)).first;
        return factory ? factory->deserialize(type, known->second, place, *json, this) : nullptr;
    }
    return factory ? factory->extractObject(type, *json, known->second) : nullptr;
}

} // namespace JXV::serialization
