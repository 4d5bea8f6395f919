#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/JsonValue.h>
#include <Serialization/JsonWriter.h>
#include <Serialization/SerializationProperty.h>

#include <Core/BaseException.h>
#include <Core/ClassName.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <typeinfo>

namespace JXV::serialization {

const std::string AbstractSerializationPropContainer::s_dummyObjectTypeID;

AbstractSerializationPropContainer::~AbstractSerializationPropContainer() = default;

namespace {

// One remembered key: its text beside the lasting copy, in one cache line, so that a hit reads
// nothing else. Filled once under the lock and never changed after, so a reader that sees it filled
// reads it whole.
struct alignas(64) RememberedKey
{
    static constexpr std::size_t kTextSize = 48;

    std::atomic<const std::string*> shared{nullptr};
    std::size_t size = 0;
    char text[kTextSize] = {};

    const std::string* find(std::string_view name) const
    {
        const std::string* known = shared.load(std::memory_order_acquire);
        return known && size == name.size() && std::memcmp(text, name.data(), size) == 0 ? known : nullptr;
    }
};

} // namespace

const std::string& AbstractSerializationPropContainer::sharedPropertyName(std::string_view name)
{
    // Keys are mostly literals of the classes' declarations, met again at the same address with
    // every object made: a table indexed by the address keeps the first short key met at each slot,
    // compared by its text. Other keys (a taken slot, a long key) take the lock and the set.
    static RememberedKey remembered[1024];
    RememberedKey& slot = remembered[(reinterpret_cast<std::uintptr_t>(name.data()) >> 3) % 1024];
    if (const std::string* known = slot.find(name))
        return *known;

    // Keys come from the classes' declarations, so the set stays small; its nodes never move.
    static std::mutex lock;
    static std::unordered_set<std::string> names;
    const std::lock_guard guard(lock);
    const std::string& shared = *names.emplace(name).first;
    if (!slot.shared.load(std::memory_order_relaxed) && name.size() <= RememberedKey::kTextSize) {
        slot.size = name.size();
        std::memcpy(slot.text, name.data(), name.size());
        slot.shared.store(&shared, std::memory_order_release);
    }
    return shared;
}

const std::string& AbstractSerializationPropContainer::objectTypeID() const
{
    return s_dummyObjectTypeID;
}

Json AbstractSerializationPropContainer::toJson(const JsonPointer& path,
                                                std::shared_ptr<ISerializationObjectManager> objectManager) const
{
    Json object = Json::object();
    auto& members = object.get_ref<Json::object_t&>();
    members.reserve(serializationProperties().size() + 1);
    const std::string& typeID = objectTypeID();
    if (!typeID.empty())
        members.emplace_back("$(type)", typeID);
    for (const ISerializationProperty* property : serializationProperties())
        property->toJson(object, path, objectManager);
    return object;
}

void AbstractSerializationPropContainer::writeJson(JsonWriter& out, const JsonPath& path,
                                                  const std::shared_ptr<ISerializationObjectManager>& objectManager) const
{
    out.beginObject();
    const std::string& typeID = objectTypeID();
    if (!typeID.empty()) {
        out.key("$(type)");
        out.value(typeID);
    }
    for (const ISerializationProperty* property : serializationProperties())
        property->writeJson(out, path, objectManager);
    out.endObject();
}

void AbstractSerializationPropContainer::fromJson(const JsonPointer& path, const Json& json, DeSerializer* deserializer)
{
    if (json.is_null())
        return;
    // Every key is missing, and deferred properties keep their values then.
    if (propertiesDeferred() && json.is_object() && json.empty()) {
        initAfterDeserialization();
        return;
    }
    // Each object read keeps its own key cursor; the object around it gets its own back.
    struct Cursor
    {
        DeSerializer* reader;
        DeSerializer::KeyCursor saved;
        ~Cursor()
        {
            if (reader)
                reader->keyCursor() = saved;
        }
    } cursor{deserializer, deserializer ? deserializer->keyCursor() : DeSerializer::KeyCursor()};
    if (deserializer)
        deserializer->keyCursor() = {&json, 0};
    for (ISerializationProperty* property : serializationProperties()) {
        try {
            property->fromJson(path, json, deserializer);
        } catch (const std::exception& error) {
            throwAt(kSerializationObjectSource, "217", "fromJson",
                    "Failed to deserialize Framework B property '" + property->name() + "' of '" + readErrorTypeName() +
                        "' at " + path.to_string() + ": " + error.what());
        }
    }
    initAfterDeserialization();
}

std::string AbstractSerializationPropContainer::readErrorTypeName() const
{
    // Values stored without a type id (frames, margins, operands) are named by their class.
    const std::string& typeID = objectTypeID();
    return typeID.empty() ? unqualifiedClassName() : typeID;
}

std::string AbstractSerializationPropContainer::unqualifiedClassName() const
{
    const std::string name = className(typeid(*this));
    // Namespaces inside template arguments stay.
    const std::size_t scope = name.rfind("::", name.find('<'));
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

void AbstractSerializationPropContainer::assignFrom(const ISerializationObject* other)
{
    const auto* source = dynamic_cast<const AbstractSerializationPropContainer*>(other);
    if (!source)
        return;
    for (ISerializationProperty* property : serializationProperties())
        if (const ISerializationProperty* counterpart = source->findProperty(property->name()))
            property->assignFrom(counterpart);
    initAfterDeserialization();
}

void AbstractSerializationPropContainer::initAfterDeserialization()
{
}

namespace {

// Stands for the last property while a class defers its properties; never walked.
alignas(void*) char deferredMark;

} // namespace

void AbstractSerializationPropContainer::deferSerializationProperties()
{
    if (!m_firstProperty)
        m_lastProperty = reinterpret_cast<ISerializationProperty*>(&deferredMark);
}

void AbstractSerializationPropContainer::makeSerializationProperties()
{
}

void AbstractSerializationPropContainer::makeDeferredProperties() const
{
    auto& self = const_cast<AbstractSerializationPropContainer&>(*this);
    // The properties add themselves to an empty list as a constructor's would.
    self.m_lastProperty = nullptr;
    try {
        self.makeSerializationProperties();
    } catch (...) {
        // Whatever was made is gone with the failed construction: still deferred, nothing listed.
        self.m_firstProperty = nullptr;
        self.deferSerializationProperties();
        throw;
    }
}

ISerializationProperty* AbstractSerializationPropContainer::findProperty(std::string_view name)
{
    for (ISerializationProperty* property : serializationProperties())
        if (property->name() == name)
            return property;
    return nullptr;
}

const ISerializationProperty* AbstractSerializationPropContainer::findProperty(std::string_view name) const
{
    return const_cast<AbstractSerializationPropContainer*>(this)->findProperty(name);
}

std::vector<std::string> AbstractSerializationPropContainer::differingProperties(const ISerializationObject& other,
                                                                                 bool stopAtFirst) const
{
    const auto& container = dynamic_cast<const AbstractSerializationPropContainer&>(other);
    std::vector<std::string> names;
    // Objects whose references reach an ancestor form cycles: a pair met again while it is being
    // compared counts as equal, so the comparison ends and decides on everything else.
    thread_local std::vector<std::pair<const void*, const void*>> comparing;
    const std::pair<const void*, const void*> pair(this, &container);
    if (std::find(comparing.begin(), comparing.end(), pair) != comparing.end())
        return names;
    comparing.push_back(pair);
    struct Done
    {
        ~Done() { comparing.pop_back(); }
    } done;
    for (const ISerializationProperty* property : serializationProperties()) {
        const ISerializationProperty* counterpart = container.findProperty(property->name());
        if (!counterpart || !property->equals(counterpart)) {
            names.push_back(property->name());
            if (stopAtFirst)
                break;
        }
    }
    return names;
}

bool AbstractSerializationPropContainer::operator==(const ISerializationObject& other) const
{
    try {
        return differingProperties(other, true).empty();
    } catch (const std::bad_cast&) {
        return false;
    }
}

namespace detail {

bool propertiesEqual(const ISerializationObject& a, const ISerializationObject& b)
{
    const auto* container = dynamic_cast<const AbstractSerializationPropContainer*>(&a);
    return container && *container == b;
}

} // namespace detail

} // namespace JXV::serialization
