// JsonWriter, which writes compact JSON text while the model is walked, without building a JSON tree first.
#pragma once

#include <Serialization/ISerializationObjectManager.h>
#include <Serialization/Json.h>
#include <Serialization/SerializationExport.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace JXV::serialization {

// Writes compact JSON text while the model is walked, without building a JSON tree first. The text
// is byte for byte what dump() gives for the tree that toJson would build. Objects are opened and
// closed around their members; a member is a key followed by one value.
class JXV_SERIALIZATION_EXPORT JsonWriter
{
public:
    JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view name);

    void null();
    void value(bool value);
    void value(std::int64_t value);
    void value(std::uint64_t value);
    // A non-finite number is written as null, as dump() does.
    void value(double value);
    // Invalid UTF-8 throws the JSON library's type error 316, as dump() does.
    void value(std::string_view text);
    void value(const char* text) { value(std::string_view(text)); }
    void value(const std::string& text) { value(std::string_view(text)); }
    void value(const Json& json);

    // {"$(ref)": pointer text}.
    void reference(std::string_view pointerText);
    // A reference to an object that may be written later: resolved by finish() through the object
    // manager, like the places that fillInReferences completes.
    void laterReference(const ObjectKey& object);

    // The text written so far (without the later references).
    std::size_t size() const { return m_size; }
    // The finished text. Later references to objects the manager never placed throw
    // std::out_of_range "map::at:  key not found".
    std::string finish(ISerializationObjectManager& objectManager);

private:
    void separate();
    // Room for n more bytes at the end of the text; done(end) takes what was written up to end.
    char* room(std::size_t n)
    {
        if (m_text.size() - m_size < n)
            grow(n);
        return m_text.data() + m_size;
    }
    void done(const char* end) { m_size = static_cast<std::size_t>(end - m_text.data()); }
    void grow(std::size_t n);
    void append(std::string_view text);
    // text in quotes as dump() writes it, followed by after when it is not NUL.
    void quoted(std::string_view text, char after);
    // From the first byte of text that needs more than a copy; false for invalid UTF-8.
    bool escapeRest(std::string_view text, std::size_t from);
    void dumpWithLibrary(const Json& json);

    struct Pending
    {
        std::size_t offset;
        ObjectKey object;
    };

    // The text is m_text's first m_size bytes; the rest is room that has not been written yet.
    std::string m_text;
    std::size_t m_size = 0;
    bool m_comma = false;
    std::vector<Pending> m_pending;
    std::string m_scratch;
};

class ISerializationObject;

// The text of one writing pass, streamed by write(out, objectManager) and finished. Objects that
// their owners alone hold are written without a place; where a weak reference leads to one of
// them, the text is written again with a manager that places every object.
JXV_SERIALIZATION_EXPORT std::string
streamText(const std::function<void(JsonWriter&, const std::shared_ptr<ISerializationObjectManager>&)>& write);

// The text of an object written as the top of a document, streamed with an object manager of its
// own: the bytes of its toJson (with the references filled in), dumped.
JXV_SERIALIZATION_EXPORT std::string writeJsonText(const ISerializationObject& top);

} // namespace JXV::serialization
