/*
 * Writes JSON text straight into one growing buffer. m_text is kept larger than the text so far
 * and m_size marks where that text ends, so methods take space with room(), write through the
 * pointer and hand its end to done(). m_comma carries from call to call whether the next item
 * needs a comma before it. A reference to an object whose place is not known yet leaves only an
 * offset, which finish() fills in after the pass. streamText() runs such a pass, and the default
 * writeJson methods at the end fall back to a JSON tree.
 */
#include <Serialization/ISerializationObject.h>
#include <Serialization/ISerializationProperty.h>
#include <Serialization/JsonWriter.h>
#include <Serialization/SerializationObjectManager.h>

#include <Core/Utf8Sequence.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace JXV::serialization {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// Sets the high bit of each zero byte: 0x00 - 0x01 wraps to 0xff, and ~word drops bytes whose high
// bit was set before. The borrow can also mark a 0x01 right above a zero byte, so the result tells
// whether there is a zero byte, not reliably which one it is.
constexpr std::uint64_t zeroBytes(std::uint64_t word)
{
    return (word - kOnes) & ~word & kHighBits;
}

// Whether one of eight bytes needs more than a copy between quotes: a control character, a quote,
// a backslash, or a byte of a multi-byte sequence (which is checked as UTF-8).
constexpr bool needsMoreThanCopy(std::uint64_t word)
{
    // 0x1f - 0x20 wraps to 0xff and is marked, while 0x20 gives 0x00 and is not. Only a byte below
    // 0x20 starts a borrow, so a word without one is not stopped by mistake.
    const std::uint64_t control = (word - kOnes * 0x20) & ~word & kHighBits;
    // XOR turns the byte searched for into zero, which reduces the search to zeroBytes().
    return ((word & kHighBits) | control | zeroBytes(word ^ (kOnes * '"')) | zeroBytes(word ^ (kOnes * '\\'))) != 0;
}

// A byte that dump() copies as it is: printable ASCII without quote or backslash.
bool isPlain(unsigned char byte)
{
    return byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\';
}

// The JSON library's own writer, for what only it writes exactly (whole values, the errors of
// invalid UTF-8).
void dumpWithLibrary(std::string& text, const Json& json)
{
    nlohmann::detail::serializer<Json> serializer(nlohmann::detail::output_adapter<char, std::string>(text), ' ',
                                                  nlohmann::detail::error_handler_t::strict);
    serializer.dump(json, false, false, 0);
}

} // namespace

JsonWriter::JsonWriter() = default;

// Makes room for at least n bytes behind m_size: an empty buffer asked for 10 gets 4096, a full
// one of 4096 asked for 5000 gets 9096. The text may move, so a pointer into it must not be used
// after a call that can grow it.
void JsonWriter::grow(std::size_t n)
{
    // Doubling keeps the copies of a growing text linear.
    m_text.resize(std::max({m_text.size() * 2, m_size + n, std::size_t(4096)}));
}

void JsonWriter::append(std::string_view text)
{
    char* out = room(text.size());
    std::memcpy(out, text.data(), text.size());
    done(out + text.size());
}

void JsonWriter::dumpWithLibrary(const Json& json)
{
    // The library appends at the end of its string, which in m_text lies behind the spare room, so
    // it writes into a scratch string that is then copied to m_size.
    m_scratch.clear();
    serialization::dumpWithLibrary(m_scratch, json);
    append(m_scratch);
}

// Writes the comma due before a value and notes that the next one needs it too. For [1,2],
// beginArray() clears the flag, 1 goes out bare and sets it, and 2 gets the comma.
void JsonWriter::separate()
{
    if (m_comma) {
        char* out = room(1);
        *out = ',';
        done(out + 1);
    }
    m_comma = true;
}

void JsonWriter::beginObject()
{
    char* out = room(2);
    if (m_comma)
        *out++ = ',';
    *out++ = '{';
    done(out);
    m_comma = false;
}

void JsonWriter::endObject()
{
    char* out = room(1);
    *out = '}';
    done(out + 1);
    m_comma = true;
}

void JsonWriter::beginArray()
{
    char* out = room(2);
    if (m_comma)
        *out++ = ',';
    *out++ = '[';
    done(out);
    m_comma = false;
}

void JsonWriter::endArray()
{
    char* out = room(1);
    *out = ']';
    done(out + 1);
    m_comma = true;
}

// Plain text is copied eight bytes at a time, checked as it is copied; from the first byte that
// needs more, the rest is escaped as dump() escapes it.
void JsonWriter::quoted(std::string_view text, char after)
{
    const std::size_t start = m_size;
    // The four extra bytes are the comma, both quotes and the character after them.
    char* out = room(text.size() + 4);
    if (m_comma)
        *out++ = ',';
    *out++ = '"';
    const char* in = text.data();
    const char* const end = in + text.size();
    // A word is copied only while eight input bytes remain, so the eight bytes written stay within
    // the room taken above.
    for (std::uint64_t word; end - in >= 8; in += 8, out += 8) {
        std::memcpy(&word, in, 8);
        if (needsMoreThanCopy(word))
            break;
        std::memcpy(out, &word, 8);
    }
    while (in != end && isPlain(static_cast<unsigned char>(*in)))
        *out++ = *in++;
    done(out);
    if (in != end && !escapeRest(text, static_cast<std::size_t>(in - text.data()))) {
        // Not UTF-8: the library's writer throws its own error for it.
        m_size = start;
        // Nothing since the start of this call has changed m_comma, so the comma cut off by the
        // rewind is written again.
        if (m_comma)
            append(",");
        dumpWithLibrary(Json(std::string(text)));
        if (after)
            append(std::string_view(&after, 1));
        return;
    }
    // Room is asked for again because escapeRest() may have used up the first request and moved
    // the buffer.
    out = room(2);
    *out++ = '"';
    if (after)
        *out++ = after;
    done(out);
}

// Appends text from the given index on, alternating between runs copied whole and single escaped
// bytes. It returns false at the first malformed sequence, with earlier runs already appended, so
// the caller has to rewind m_size.
bool JsonWriter::escapeRest(std::string_view text, std::size_t from)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::size_t i = from;
    while (i < text.size()) {
        // A run that is copied: plain bytes and well-formed multi-byte sequences.
        const std::size_t runStart = i;
        while (i < text.size()) {
            const auto byte = static_cast<unsigned char>(text[i]);
            if (isPlain(byte)) {
                ++i;
            } else if (byte >= 0x80) {
                const std::size_t length = utf8SequenceLength(text, i);
                if (length == 0)
                    return false;
                i += length;
            } else {
                break;
            }
        }
        append(text.substr(runStart, i - runStart));
        if (i == text.size())
            break;
        char* out = room(6);
        *out++ = '\\';
        switch (const auto byte = static_cast<unsigned char>(text[i])) {
        case '"':
        case '\\':
            *out++ = static_cast<char>(byte);
            break;
        case '\b':
            *out++ = 'b';
            break;
        case '\t':
            *out++ = 't';
            break;
        case '\n':
            *out++ = 'n';
            break;
        case '\f':
            *out++ = 'f';
            break;
        case '\r':
            *out++ = 'r';
            break;
        default:
            *out++ = 'u';
            *out++ = '0';
            *out++ = '0';
            *out++ = hex[byte >> 4];
            *out++ = hex[byte & 0xf];
        }
        done(out);
        ++i;
    }
    return true;
}

// Clears the comma flag after the colon, so that the value that follows is written without a
// comma.
void JsonWriter::key(std::string_view name)
{
    quoted(name, ':');
    m_comma = false;
}

void JsonWriter::null()
{
    separate();
    append("null");
}

void JsonWriter::value(bool value)
{
    separate();
    append(value ? std::string_view("true") : std::string_view("false"));
}

void JsonWriter::value(std::int64_t value)
{
    // One byte for the comma and 23 for the number; the longest value, -9223372036854775808, takes
    // 20, so to_chars cannot run out of space.
    char* out = room(24);
    if (m_comma)
        *out++ = ',';
    done(std::to_chars(out, out + 23, value).ptr);
    m_comma = true;
}

void JsonWriter::value(std::uint64_t value)
{
    char* out = room(24);
    if (m_comma)
        *out++ = ',';
    done(std::to_chars(out, out + 23, value).ptr);
    m_comma = true;
}

void JsonWriter::value(double value)
{
    separate();
    // JSON has no notation for infinity or NaN.
    if (!std::isfinite(value)) {
        append("null");
        return;
    }
    char* out = room(64);
    done(nlohmann::detail::to_chars(out, out + 64, value));
}

void JsonWriter::value(std::string_view text)
{
    quoted(text, '\0');
    m_comma = true;
}

void JsonWriter::value(const Json& json)
{
    separate();
    dumpWithLibrary(json);
}

void JsonWriter::reference(std::string_view pointerText)
{
    beginObject();
    key("$(ref)");
    value(pointerText);
    endObject();
}

// Records where the reference belongs without writing it, since the object may get its place later
// in the pass. The comma is written now, so finish() inserts only the reference itself.
void JsonWriter::laterReference(const ObjectKey& object)
{
    separate();
    m_pending.push_back({m_size, object});
}

// Cuts off the spare room and inserts the pending references. With {"a":} and a pending offset of
// 5, an object placed at /b gives {"a":{"$(ref)":"/b"}}. The offsets ascend because they were
// recorded as the text grew, so one pass over the text is enough.
std::string JsonWriter::finish(ISerializationObjectManager& objectManager)
{
    m_text.resize(m_size);
    m_size = 0;
    if (m_pending.empty())
        return std::move(m_text);
    std::string text;
    text.reserve(m_text.size() + m_pending.size() * 32);
    std::size_t copied = 0;
    for (const Pending& pending : m_pending) {
        const std::optional<std::string_view> path = objectManager.writtenText(pending.object);
        if (!path)
            throw std::out_of_range("map::at:  key not found");
        text.append(m_text, copied, pending.offset - copied);
        copied = pending.offset;
        text += "{\"$(ref)\":";
        serialization::dumpWithLibrary(text, Json(std::string(*path)));
        text += '}';
    }
    text.append(m_text, copied);
    m_pending.clear();
    m_text.clear();
    return text;
}

// Tries first with sole objects written without a place, and repeats the whole pass with places if
// a reference needs one. The callback can therefore run twice and must write the same both times.
std::string
streamText(const std::function<void(JsonWriter&, const std::shared_ptr<ISerializationObjectManager>&)>& write)
{
    using SoleObjects = SerializationObjectManager::SoleObjects;
    {
        const auto objectManager = std::make_shared<SerializationObjectManager>(SoleObjects::Unplaced);
        JsonWriter out;
        write(out, objectManager);
        // Only finish() is inside the try, so an out_of_range thrown by the callback itself goes
        // to the caller and starts no second pass.
        try {
            return out.finish(*objectManager);
        } catch (const std::out_of_range&) {
            // A weak reference that leads to no place may lead to an object written without one.
            if (!objectManager->wroteUnplaced())
                throw;
        }
    }
    const auto objectManager = std::make_shared<SerializationObjectManager>(SoleObjects::Placed);
    JsonWriter out;
    write(out, objectManager);
    return out.finish(*objectManager);
}

std::string writeJsonText(const ISerializationObject& top)
{
    return streamText([&top](JsonWriter& out, const std::shared_ptr<ISerializationObjectManager>& objectManager) {
        const JsonPointer root;
        // The root's text is known, so the places below it are spelt without asking the pointer.
        top.writeJson(out, JsonPath(root, std::string_view()), objectManager);
    });
}

void ISerializationObject::writeJson(JsonWriter& out, const JsonPath& path,
                                     const std::shared_ptr<ISerializationObjectManager>& objectManager) const
{
    out.value(toJson(path.pointer(), objectManager));
}

// The property writes its members into a temporary object first, because they have to be streamed
// into the enclosing object without braces of their own.
void ISerializationProperty::writeJson(JsonWriter& out, const JsonPath& path,
                                       const std::shared_ptr<ISerializationObjectManager>& objectManager) const
{
    Json members = Json::object();
    toJson(members, path.pointer(), objectManager);
    for (const auto& [name, value] : members.items()) {
        out.key(name);
        out.value(value);
    }
}

} // namespace JXV::serialization
