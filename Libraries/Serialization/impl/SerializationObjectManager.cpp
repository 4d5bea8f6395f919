/*
 * Remembers where each object was first written, so that later occurrences can become references
 * to that place. A slot table leads from an object's address to its entry in m_written, which
 * holds the place as a pointer in m_paths, as a text range in m_texts, or as both. Tree writing
 * starts from the pointer and streaming from the text, and the missing form is made when first
 * asked for. References met while a tree is built are collected and set by fillInReferences() at
 * the end.
 */
#include <Serialization/SerializationObjectManager.h>

#include <stdexcept>

namespace JXV::serialization {

SerializationObjectManager::SerializationObjectManager(SoleObjects soleObjects) : m_soleObjects(soleObjects)
{
}

SerializationObjectManager::~SerializationObjectManager() = default;

// Returns an empty pointer for an object that is new. The document root has the empty pointer as
// well, so a caller that must tell the two apart needs findOrRegisterObjectPath().
JsonPointer SerializationObjectManager::registerObjectPath(const ObjectKey& object, const JsonPointer& path)
{
    return findOrRegisterObjectPath(object, path).value_or(JsonPointer());
}

// The first slot to probe for an address. Objects made one after another lie close together and
// are mostly written in that order: the objects of one 4 KiB page keep their order in one run of
// 256 slots, so that consecutive lookups share cache lines, and the runs of the pages are spread.
std::size_t SerializationObjectManager::SlotTraits::hashOf(const Slot& slot)
{
    // Address 0x12345670 has page 0x12345 and position 0x67. The shift by 8 leaves the low byte
    // free, so the object starts at slot 0x67 of its page's run, and one 16 bytes further on at
    // 0x68.
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(slot.address));
    return (spreadHash(bits >> 12) << 8) + static_cast<std::size_t>((bits >> 4) & 0xff);
}

std::pair<SerializationObjectManager::Written*, bool> SerializationObjectManager::findOrAdd(const ObjectKey& object)
{
    // Indexes are stored in 32 bits and kNone stands for no path, so no index may reach it. An
    // entry gets at most one path, so this check covers the indexes into m_paths too.
    if (m_written.size() >= kNone)
        throw std::length_error("too many objects in one writing pass");
    const void* address = object.address();
    // The new slot takes the current size of m_written as its index, which is right only because
    // the entry is pushed directly afterwards.
    const auto [slot, added] = m_slots.findOrInsert(
        SlotTraits::hashOf(Slot{address}), [address](const Slot& candidate) { return candidate.address == address; },
        [&] { return Slot{address, static_cast<std::uint32_t>(m_written.size())}; });
    if (added)
        m_written.push_back({object.keepAlive()});
    return {&m_written[slot->written], added};
}

SerializationObjectManager::Written* SerializationObjectManager::find(const void* address)
{
    const Slot* slot = m_slots.find(SlotTraits::hashOf(Slot{address}),
                                    [address](const Slot& candidate) { return candidate.address == address; });
    return slot ? &m_written[slot->written] : nullptr;
}

template <class MakePath>
std::pair<const JsonPointer*, bool> SerializationObjectManager::findOrRegister(const ObjectKey& object,
                                                                               MakePath&& makePath)
{
    // makePath is called only for a new object, so placeObject() moves its pointer away only when
    // it is stored.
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

// Needs an entry that has a path or a text already. The view points into m_texts, which may move
// when another text is added, so it has to be used or copied before then.
std::string_view SerializationObjectManager::textOf(Written& written)
{
    if (written.textStart == kNoText) {
        written.textStart = m_texts.size();
        m_texts += m_paths[written.path].to_string();
        written.textSize = static_cast<std::uint32_t>(m_texts.size() - written.textStart);
    }
    return std::string_view(m_texts).substr(written.textStart, written.textSize);
}

// No value means the object is new: its place is now recorded and the caller writes it in full.
// Otherwise the result is the text for a reference.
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

// Asking has an effect: a true answer is remembered, and streamText() uses it to decide whether a
// second pass can help.
bool SerializationObjectManager::writesSoleObjectUnplaced()
{
    if (m_soleObjects == SoleObjects::Placed)
        return false;
    m_wroteUnplaced = true;
    return true;
}

void SerializationObjectManager::registerRefForObject(const ObjectKey& object, const JsonPointer& place)
{
    // One object can be referred to from several places, which share one entry and one keepAlive.
    ReferencePlaces& references = m_referencePlaces[object.address()];
    if (!references.keepAlive)
        references.keepAlive = object.keepAlive();
    references.places.push_back(place);
}

// Must run after the whole tree is written, since an object may get its place after a reference to
// it. If the object was first written at /a/b and referred to at /c, then /c becomes
// {"$(ref)":"/a/b"}. at() replaces only what exists, so each place needs an entry in the tree
// beforehand.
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
