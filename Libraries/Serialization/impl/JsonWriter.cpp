#include <Serialization/ISerializationObject.h>
#include <Serialization/ISerializationProperty.h>
#include <Serialization/JsonWriter.h>
#include <Serialization/SerializationObjectManager.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace JXV::serialization {

namespace {

// Text that dump() writes as it is: printable ASCII without quote or backslash.
bool isPlain(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
    });
}

// The JSON library's own writer, for what only it writes exactly (escapes, whole values).
void dumpWithLibrary(std::string& text, const Json& json)
{
    nlohmann::detail::serializer<Json> serializer(nlohmann::detail::output_adapter<char, std::string>(text), ' ',
                                                  nlohmann::detail::error_handler_t::strict);
    serializer.dump(json, false, false, 0);
}

// Short pieces are gathered on the stack with their separator and appended in one call: a text
// of many small values is mostly made of such calls.
constexpr std::size_t kShortText = 64;

class Piece
{
public:
    explicit Piece(bool comma)
    {
        if (comma)
            *m_end++ = ',';
    }
    Piece(const Piece&) = delete;
    Piece& operator=(const Piece&) = delete;

    void add(char c) { *m_end++ = c; }
    void add(std::string_view text)
    {
        if (text.empty())
            return;
        std::memcpy(m_end, text.data(), text.size());
        m_end += text.size();
    }
    // Room for what to_chars writes.
    char* end() { return m_end; }
    char* limit() { return m_text.data() + m_text.size(); }
    void setEnd(char* end) { m_end = end; }
    void appendTo(std::string& out) const { out.append(m_text.data(), static_cast<std::size_t>(m_end - m_text.data())); }

private:
    std::array<char, kShortText + 8> m_text;
    char* m_end = m_text.data();
};

} // namespace

JsonWriter::JsonWriter() = default;

void JsonWriter::separate()
{
    if (m_comma)
        m_text += ',';
    m_comma = true;
}

void JsonWriter::beginObject()
{
    if (m_comma)
        m_text.append(",{", 2);
    else
        m_text += '{';
    m_comma = false;
}

void JsonWriter::endObject()
{
    m_text += '}';
    m_comma = true;
}

void JsonWriter::beginArray()
{
    if (m_comma)
        m_text.append(",[", 2);
    else
        m_text += '[';
    m_comma = false;
}

void JsonWriter::endArray()
{
    m_text += ']';
    m_comma = true;
}

void JsonWriter::key(std::string_view name)
{
    if (name.size() <= kShortText && isPlain(name)) {
        Piece piece(m_comma);
        piece.add('"');
        piece.add(name);
        piece.add("\":");
        piece.appendTo(m_text);
    } else {
        value(name);
        m_text += ':';
    }
    m_comma = false;
}

void JsonWriter::null()
{
    separate();
    m_text += "null";
}

void JsonWriter::value(bool value)
{
    separate();
    m_text += value ? "true" : "false";
}

void JsonWriter::value(std::int64_t value)
{
    Piece piece(m_comma);
    piece.setEnd(std::to_chars(piece.end(), piece.limit(), value).ptr);
    piece.appendTo(m_text);
    m_comma = true;
}

void JsonWriter::value(std::uint64_t value)
{
    Piece piece(m_comma);
    piece.setEnd(std::to_chars(piece.end(), piece.limit(), value).ptr);
    piece.appendTo(m_text);
    m_comma = true;
}

void JsonWriter::value(double value)
{
    separate();
    if (!std::isfinite(value)) {
        m_text += "null";
        return;
    }
    std::array<char, 64> digits;
    char* end = nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), value);
    m_text.append(digits.data(), end);
}

void JsonWriter::value(std::string_view text)
{
    if (text.size() <= kShortText && isPlain(text)) {
        Piece piece(m_comma);
        piece.add('"');
        piece.add(text);
        piece.add('"');
        piece.appendTo(m_text);
        m_comma = true;
        return;
    }
    separate();
    if (isPlain(text)) {
        m_text += '"';
        m_text += text;
        m_text += '"';
        return;
    }
    dumpWithLibrary(m_text, Json(std::string(text)));
}

void JsonWriter::value(const Json& json)
{
    separate();
    dumpWithLibrary(m_text, json);
}

void JsonWriter::reference(std::string_view pointerText)
{
    beginObject();
    key("$(ref)");
    value(pointerText);
    endObject();
}

void JsonWriter::laterReference(const ObjectKey& object)
{
    separate();
    m_pending.push_back({m_text.size(), object});
}

std::string JsonWriter::finish(ISerializationObjectManager& objectManager)
{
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
        dumpWithLibrary(text, Json(std::string(*path)));
        text += '}';
    }
    text.append(m_text, copied);
    m_pending.clear();
    m_text.clear();
    return text;
}

std::string writeJsonText(const ISerializationObject& top)
{
    const auto objectManager = std::make_shared<SerializationObjectManager>();
    JsonWriter writer;
    const JsonPointer root;
    // The root's text is known, so the places below it are spelt without asking the pointer.
    top.writeJson(writer, JsonPath(root, std::string_view()), objectManager);
    return writer.finish(*objectManager);
}

void ISerializationObject::writeJson(JsonWriter& out, const JsonPath& path,
                                     const std::shared_ptr<ISerializationObjectManager>& objectManager) const
{
    out.value(toJson(path.pointer(), objectManager));
}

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
