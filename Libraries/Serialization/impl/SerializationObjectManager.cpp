#include <Serialization/SerializationObjectManager.h>

#include <bit>
#include <stdexcept>

namespace JXV::serialization {

namespace {

// The first slot to probe for an address. Objects made one after another lie close together and
// are mostly written in that order: the objects of one 4 KiB page keep their order in one run of
// 256 slots, so that consecutive lookups share cache lines, and the runs of the pages are spread
// by the high bits of a product with a large odd number.
std::size_t homeSlot(const void* address, unsigned shift)
{
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(address));
    const std::uint64_t page = ((bits >> 12) * 0x9E3779B97F4A7C15ull) >> shift;
    return static_cast<std::size_t>((page << 8) + ((bits >> 4) & 0xff));
}

} // namespace

SerializationObjectManager::SerializationObjectManager() = default;

SerializationObjectManager::~SerializationObjectManager() = default;

JsonPointer SerializationObjectManager::registerObjectPath(const ObjectKey& object, const JsonPointer& path)
{
    return findOrRegisterObjectPath(object, path).value_or(JsonPointer());
}

std::pair<SerializationObjectManager::Written*, bool> SerializationObjectManager::findOrAdd(const ObjectKey& object)
{
    if ((m_written.size() + 1) * 2 > m_slots.size())
        grow();
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = homeSlot(object.address(), m_shift) & mask;; slot = (slot + 1) & mask) {
        Slot& candidate = m_slots[slot];
        if (candidate.written == kNone) {
            candidate = {object.address(), static_cast<std::uint32_t>(m_written.size())};
            m_written.push_back({object.keepAlive()});
            return {&m_written.back(), true};
        }
        if (candidate.address == object.address())
            return {&m_written[candidate.written], false};
    }
}

SerializationObjectManager::Written* SerializationObjectManager::find(const void* address)
{
    if (m_slots.empty())
        return nullptr;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = homeSlot(address, m_shift) & mask;; slot = (slot + 1) & mask) {
        const Slot& candidate = m_slots[slot];
        if (candidate.written == kNone)
            return nullptr;
        if (candidate.address == address)
            return &m_written[candidate.written];
    }
}

void SerializationObjectManager::grow()
{
    if (m_written.size() >= kNone)
        throw std::length_error("too many objects in one writing pass");
    const std::size_t size = m_slots.empty() ? 64 : m_slots.size() * 2;
    std::vector<Slot> old(size);
    old.swap(m_slots);
    m_shift = 64 - static_cast<unsigned>(std::countr_zero(size));
    m_written.reserve(size / 2);
    const std::size_t mask = size - 1;
    for (const Slot& taken : old) {
        if (taken.written == kNone)
            continue;
        std::size_t slot = homeSlot(taken.address, m_shift) & mask;
        while (m_slots[slot].written != kNone)
            slot = (slot + 1) & mask;
        m_slots[slot] = taken;
    }
}

template <class MakePath>
std::pair<const JsonPointer*, bool> SerializationObjectManager::findOrRegister(const ObjectKey& object,
                                                                               MakePath&& makePath)
{
    const auto [written, isNew] = findOrAdd(object);
    if (isNew) {
        written->path = static_cast<std::uint32_t>(m_paths.size());
        m_paths.push_back(makePath());
    } else if (written->path == kNone) {
        // Placed by a streaming writer, which keeps only the text.
        const std::string text(textOf(*written));
        written->path = static_cast<std::uint32_t>(m_paths.size());
        m_paths.emplace_back(text);
    }
    return {&m_paths[written->path], isNew};
}

std::optional<JsonPointer> SerializationObjectManager::findOrRegisterObjectPath(const ObjectKey& object,
                                                                                const JsonPointer& path)
{
    const auto [written, isNew] = findOrRegister(object, [&path] { return path; });
    if (isNew)
        return std::nullopt;
    return *written;
}

ObjectPlace SerializationObjectManager::placeObject(const ObjectKey& object, JsonPointer place)
{
    const auto [written, isNew] = findOrRegister(object, [&place] { return std::move(place); });
    return {*written, isNew};
}

std::string_view SerializationObjectManager::textOf(Written& written)
{
    if (written.textStart == kNoText) {
        written.textStart = m_texts.size();
        m_texts += m_paths[written.path].to_string();
        written.textSize = static_cast<std::uint32_t>(m_texts.size() - written.textStart);
    }
    return std::string_view(m_texts).substr(written.textStart, written.textSize);
}

std::optional<std::string_view> SerializationObjectManager::placeForWriting(const ObjectKey& object,
                                                                           const JsonPath& path)
{
    const auto [written, isNew] = findOrAdd(object);
    if (!isNew)
        return textOf(*written);
    // The pointer is made only if a JSON tree asks for it.
    written->textStart = m_texts.size();
    path.appendText(m_texts);
    written->textSize = static_cast<std::uint32_t>(m_texts.size() - written->textStart);
    return std::nullopt;
}

std::optional<std::string_view> SerializationObjectManager::writtenText(const ObjectKey& object)
{
    Written* written = find(object.address());
    if (!written)
        return std::nullopt;
    return textOf(*written);
}

void SerializationObjectManager::registerRefForObject(const ObjectKey& object, const JsonPointer& place)
{
    ReferencePlaces& references = m_referencePlaces[object.address()];
    if (!references.keepAlive)
        references.keepAlive = object.keepAlive();
    references.places.push_back(place);
}

void SerializationObjectManager::fillInReferences(Json& json)
{
    for (const auto& [object, references] : m_referencePlaces) {
        Written* written = find(object);
        if (!written)
            throw std::out_of_range("map::at:  key not found");
        Json reference = Json::object();
        reference["$(ref)"] = std::string(textOf(*written));
        for (const JsonPointer& place : references.places)
            json.at(place) = reference;
    }
}

} // namespace JXV::serialization
