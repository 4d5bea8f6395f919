#include <Serialization/Json.h>
#include <Serialization/JsonDiscard.h>
#include <Serialization/JsonValue.h>

#include <Core/BaseException.h>
#include <Core/Utf8Sequence.h>

#include <QFile>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <functional>
#include <sstream>
#include <unordered_map>
#include <vector>

namespace JXV::serialization {

namespace {

using nlohmann::detail::out_of_range;
using nlohmann::detail::type_error;

std::string numberText(const Json& value)
{
    if (!value.is_number_float())
        return value.dump();
    std::ostringstream text;
    text.precision(17);
    text << value.get<double>();
    return text.str();
}

[[noreturn]] void throwTooLarge(std::uint64_t size, std::size_t limit)
{
    JXV_THROW(BaseException, "JSON text of " + std::to_string(size) + " bytes exceeds the limit of " +
                                 std::to_string(limit) + " bytes");
}

// Checks size, nesting depth, object member counts and NUL bytes in one pass over the text, before
// the parser builds anything, and returns the size of every object and array in the order they
// open into sizes, so that each is built at its final size. For valid JSON the counts are exact;
// invalid JSON is rejected by the parser afterwards (a size is never more than the text is long).
void checkJsonLimits(std::string_view text, const JsonLimits& limits, std::vector<std::uint32_t>& sizes)
{
    if (text.size() > limits.maxBytes)
        throwTooLarge(text.size(), limits.maxBytes);
    struct Level
    {
        bool isObject;
        std::size_t members;
        // For arrays: the separators met, and whether any element began.
        std::size_t commas;
        bool hasElement;
        std::size_t sizeIndex;
    };
    std::vector<Level> levels;
    sizes.clear();
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The JSON library takes a NUL for the end of the text and would ignore what follows.
        if (c == '\0')
            JXV_THROW(BaseException, "JSON text holds a NUL byte at byte " + std::to_string(i));
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case ' ':
        case '\t':
        case '\n':
        case '\r':
            break;
        case '"':
            inString = true;
            if (!levels.empty())
                levels.back().hasElement = true;
            break;
        case '{':
        case '[':
            if (static_cast<int>(levels.size()) >= limits.maxDepth)
                JXV_THROW(BaseException, "JSON nesting exceeds the limit of " + std::to_string(limits.maxDepth) +
                                             " levels at byte " + std::to_string(i));
            if (!levels.empty())
                levels.back().hasElement = true;
            levels.push_back({c == '{', 0, 0, false, sizes.size()});
            sizes.push_back(0);
            break;
        case '}':
        case ']':
            if (!levels.empty()) {
                const Level& level = levels.back();
                // Within the byte limit, so within 32 bits.
                sizes[level.sizeIndex] = static_cast<std::uint32_t>(
                    level.isObject ? level.members : (level.hasElement ? level.commas + 1 : 0));
                levels.pop_back();
            }
            break;
        case ':':
            if (!levels.empty() && levels.back().isObject && ++levels.back().members > limits.maxObjectMembers)
                JXV_THROW(BaseException, "JSON object with more than " + std::to_string(limits.maxObjectMembers) +
                                             " members at byte " + std::to_string(i));
            break;
        case ',':
            if (!levels.empty())
                ++levels.back().commas;
            break;
        default:
            if (!levels.empty())
                levels.back().hasElement = true;
            break;
        }
    }
}

// Builds the document from the parser's events. The JSON library's own builder looks each key up
// among the members read so far, which is quadratic in the members of one object; this one indexes
// the keys of larger objects. A repeated key keeps its first place and its last value, as the
// library's builder does.
class DocumentBuilder
{
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    bool null() { return add(Json()); }
    bool boolean(bool value) { return add(Json(value)); }
    bool number_integer(number_integer_t value) { return add(Json(value)); }
    bool number_unsigned(number_unsigned_t value) { return add(Json(value)); }
    bool number_float(number_float_t value, const string_t&) { return add(Json(value)); }
    bool string(string_t& value) { return add(Json(std::move(value))); }
    bool binary(binary_t& value) { return add(Json::binary(std::move(value))); }

    // sizes: the size of each object and array in the order they open.
    explicit DocumentBuilder(const std::vector<std::uint32_t>& sizes) : m_sizes(sizes) {}

    bool start_object(std::size_t)
    {
        Json* object = place(Json(Json::value_t::object));
        object->get_ref<Json::object_t&>().reserve(nextSize());
        m_open.push_back({object, {}, {}});
        return true;
    }
    bool key(string_t& name)
    {
        m_open.back().key = std::move(name);
        return true;
    }
    bool end_object()
    {
        m_open.pop_back();
        return true;
    }
    bool start_array(std::size_t)
    {
        Json* array = place(Json(Json::value_t::array));
        array->get_ref<Json::array_t&>().reserve(nextSize());
        m_open.push_back({array, {}, {}});
        return true;
    }
    bool end_array()
    {
        m_open.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error)
    {
        m_error = error.what();
        return false;
    }

    Json& result() { return m_root; }
    const std::string& error() const { return m_error; }

private:
    // Objects with more members than this index their keys; smaller ones are searched.
    static constexpr std::size_t kIndexedMembers = 16;

    struct Open
    {
        Json* value;
        string_t key;
        // The hash of each key of a larger object, to the member's position.
        std::unordered_multimap<std::size_t, std::size_t> index;
    };

    // Invalid text can claim more than the parser will meet before it stops: a container is given at
    // most kMaxReserved places ahead, and grows beyond them.
    static constexpr std::size_t kMaxReserved = 1024;
    std::size_t nextSize()
    {
        return m_nextSize < m_sizes.size() ? std::min<std::size_t>(m_sizes[m_nextSize++], kMaxReserved) : 0;
    }

    bool add(Json&& value)
    {
        place(std::move(value));
        return true;
    }

    // Inlined into the readers' calls: most values are plain elements of an array.
    [[gnu::always_inline]] Json* place(Json&& value)
    {
        if (m_open.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Open& open = m_open.back();
        if (open.value->is_array())
            return &open.value->get_ref<Json::array_t&>().emplace_back(std::move(value));
        return &member(open, std::move(value));
    }

    [[gnu::noinline]] Json& member(Open& open, Json&& value)
    {
        // The ordered map's own operator[] takes keys; its elements are reached as the list it is.
        auto& members = static_cast<Json::object_t::Container&>(open.value->get_ref<Json::object_t&>());
        if (members.size() < kIndexedMembers) {
            for (auto& [name, existing] : members)
                if (name == open.key)
                    return existing = std::move(value);
        } else {
            const std::hash<string_t> hashOf;
            if (open.index.empty())
                for (std::size_t i = 0; i < members.size(); ++i)
                    open.index.emplace(hashOf(members[i].first), i);
            const std::size_t hash = hashOf(open.key);
            const auto [first, last] = open.index.equal_range(hash);
            for (auto it = first; it != last; ++it)
                if (members[it->second].first == open.key)
                    return members[it->second].second = std::move(value);
            open.index.emplace(hash, members.size());
        }
        return members.emplace_back(std::move(open.key), std::move(value)).second;
    }

    const std::vector<std::uint32_t>& m_sizes;
    std::size_t m_nextSize = 0;
    Json m_root;
    std::vector<Open> m_open;
    std::string m_error;
};

// Reads text into the builder with the events the JSON library's parser gives, without its token
// buffer and its per-character calls. It takes only what the library takes and yields the same values;
// at anything else (errors, and numbers beyond the range of their kind, which the library settles in
// its own way) it gives up, and the library reads the text again to report or settle it.
class TextReader
{
public:
    TextReader(std::string_view text, DocumentBuilder& builder)
        : m_at(text.data()), m_end(text.data() + text.size()), m_builder(builder)
    {
    }

    bool read()
    {
        // The library skips a byte order mark at the start.
        if (m_end - m_at >= 3 && std::memcmp(m_at, "\xEF\xBB\xBF", 3) == 0)
            m_at += 3;
        // The open containers, innermost last: true for an object.
        std::vector<bool> open;
        for (;;) {
            skipSpace();
            if (m_at == m_end)
                return false;
            Step step = startValue(open);
            if (step == Step::Next)
                step = afterValue(open);
            if (step == Step::Failed)
                return false;
            if (step == Step::Done)
                return true;
        }
    }

private:
    // Where reading stands after a step: the next value is due (after a whole value, or at a
    // container's first member), the text is read whole, or the library must read it.
    enum class Step
    {
        Next,
        Opened,
        Done,
        Failed
    };

    // A value's first token: a scalar read whole, an empty container, or a container opened with its
    // first member next.
    Step startValue(std::vector<bool>& open)
    {
        switch (*m_at) {
        case '{':
            ++m_at;
            m_builder.start_object(0);
            skipSpace();
            if (m_at != m_end && *m_at == '}') {
                ++m_at;
                m_builder.end_object();
                return Step::Next;
            }
            open.push_back(true);
            return readKey() ? Step::Opened : Step::Failed;
        case '[':
            ++m_at;
            m_builder.start_array(0);
            skipSpace();
            if (m_at != m_end && *m_at == ']') {
                ++m_at;
                m_builder.end_array();
                return Step::Next;
            }
            open.push_back(false);
            return Step::Opened;
        case '"':
            if (!readString())
                return Step::Failed;
            m_builder.string(m_string);
            return Step::Next;
        case 't':
            if (!readWord("true"))
                return Step::Failed;
            m_builder.boolean(true);
            return Step::Next;
        case 'f':
            if (!readWord("false"))
                return Step::Failed;
            m_builder.boolean(false);
            return Step::Next;
        case 'n':
            if (!readWord("null"))
                return Step::Failed;
            m_builder.null();
            return Step::Next;
        default:
            return readNumber() ? Step::Next : Step::Failed;
        }
    }

    // After a value: closes containers until a separator asks for the next value, or the text ends
    // after the outermost one.
    Step afterValue(std::vector<bool>& open)
    {
        for (;;) {
            skipSpace();
            if (open.empty())
                return m_at == m_end ? Step::Done : Step::Failed;
            if (m_at == m_end)
                return Step::Failed;
            const char c = *m_at++;
            const bool inObject = open.back();
            if (c == ',')
                return !inObject || readKey() ? Step::Next : Step::Failed;
            if (c != (inObject ? '}' : ']'))
                return Step::Failed;
            open.pop_back();
            if (inObject)
                m_builder.end_object();
            else
                m_builder.end_array();
        }
    }

    void skipSpace()
    {
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
            ++m_at;
    }

    bool readWord(std::string_view word)
    {
        if (static_cast<std::size_t>(m_end - m_at) < word.size() || std::string_view(m_at, word.size()) != word)
            return false;
        m_at += word.size();
        return true;
    }

    // A member's name and its colon.
    bool readKey()
    {
        skipSpace();
        if (m_at == m_end || *m_at != '"' || !readString())
            return false;
        m_builder.key(m_string);
        skipSpace();
        if (m_at == m_end || *m_at != ':')
            return false;
        ++m_at;
        return true;
    }

    static int hexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // The four hex digits after "\u"; -1 if they are not there.
    long readHex4()
    {
        if (m_end - m_at < 4)
            return -1;
        long value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexDigit(m_at[i]);
            if (digit < 0)
                return -1;
            value = value * 16 + digit;
        }
        m_at += 4;
        return value;
    }

    void appendUtf8(long codePoint)
    {
        if (codePoint < 0x80) {
            m_string.push_back(static_cast<char>(codePoint));
        } else if (codePoint < 0x800) {
            m_string.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
            m_string.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        } else if (codePoint < 0x10000) {
            m_string.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
            m_string.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
            m_string.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        } else {
            m_string.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
            m_string.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
            m_string.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
            m_string.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        }
    }

    bool readEscape()
    {
        if (m_at == m_end)
            return false;
        switch (*m_at++) {
        case '"':
            m_string.push_back('"');
            return true;
        case '\\':
            m_string.push_back('\\');
            return true;
        case '/':
            m_string.push_back('/');
            return true;
        case 'b':
            m_string.push_back('\b');
            return true;
        case 'f':
            m_string.push_back('\f');
            return true;
        case 'n':
            m_string.push_back('\n');
            return true;
        case 'r':
            m_string.push_back('\r');
            return true;
        case 't':
            m_string.push_back('\t');
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        long codePoint = readHex4();
        if (codePoint < 0 || (codePoint >= 0xDC00 && codePoint <= 0xDFFF))
            return false;
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
            // A high surrogate takes the low one that must follow.
            if (m_end - m_at < 2 || m_at[0] != '\\' || m_at[1] != 'u')
                return false;
            m_at += 2;
            const long low = readHex4();
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(codePoint);
        return true;
    }

    // One well-formed UTF-8 sequence.
    bool readUtf8()
    {
        const std::size_t length = utf8SequenceLength(std::string_view(m_at, static_cast<std::size_t>(m_end - m_at)), 0);
        if (length == 0)
            return false;
        m_string.append(m_at, length);
        m_at += length;
        return true;
    }

    // A string from its opening quote into m_string.
    bool readString()
    {
        ++m_at;
        m_string.clear();
        for (;;) {
            const char* plain = m_at;
            while (m_at != m_end) {
                const auto c = static_cast<unsigned char>(*m_at);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80)
                    break;
                ++m_at;
            }
            m_string.append(plain, static_cast<std::size_t>(m_at - plain));
            if (m_at == m_end)
                return false;
            const auto c = static_cast<unsigned char>(*m_at);
            if (c == '"') {
                ++m_at;
                return true;
            }
            if (c < 0x20)
                return false;
            if (c == '\\') {
                ++m_at;
                if (!readEscape())
                    return false;
            } else if (!readUtf8()) {
                return false;
            }
        }
    }

    bool digitAt(const char* at) const { return at != m_end && *at >= '0' && *at <= '9'; }

    const char* skipDigits(const char* at) const
    {
        while (digitAt(at))
            ++at;
        return at;
    }

    static bool readWhole(std::from_chars_result result, const char* end)
    {
        return result.ec == std::errc() && result.ptr == end;
    }

    bool readNumber()
    {
        const char* const first = m_at;
        const char* at = first;
        const bool negative = *at == '-';
        if (negative)
            ++at;
        if (!digitAt(at))
            return false;
        at = *at == '0' ? at + 1 : skipDigits(at);
        bool integral = true;
        if (at != m_end && *at == '.') {
            if (!digitAt(++at))
                return false;
            at = skipDigits(at);
            integral = false;
        }
        if (at != m_end && (*at == 'e' || *at == 'E')) {
            ++at;
            if (at != m_end && (*at == '+' || *at == '-'))
                ++at;
            if (!digitAt(at))
                return false;
            at = skipDigits(at);
            integral = false;
        }
        m_at = at;
        const std::ptrdiff_t digits = at - first - (negative ? 1 : 0);
        if (integral && digits <= 18) {
            // Too few digits to overflow either kind.
            number_unsigned value = 0;
            for (const char* digit = negative ? first + 1 : first; digit != at; ++digit)
                value = value * 10 + static_cast<number_unsigned>(*digit - '0');
            if (negative)
                m_builder.number_integer(-static_cast<number_integer>(value));
            else
                m_builder.number_unsigned(value);
        } else if (integral && negative) {
            number_integer value = 0;
            if (!readWhole(std::from_chars(first, at, value), at))
                return false;
            m_builder.number_integer(value);
        } else if (integral) {
            number_unsigned value = 0;
            if (!readWhole(std::from_chars(first, at, value), at))
                return false;
            m_builder.number_unsigned(value);
        } else {
            // Correctly rounded, as the library's strtod; overflow and underflow are left to it.
            double value = 0;
            if (!readWhole(std::from_chars(first, at, value), at))
                return false;
            m_builder.number_float(value, {});
        }
        return true;
    }

    using number_integer = Json::number_integer_t;
    using number_unsigned = Json::number_unsigned_t;

    const char* m_at;
    const char* const m_end;
    DocumentBuilder& m_builder;
    std::string m_string;
};

} // namespace

void discardJson(Json& json)
{
    const auto filled = [](const Json& value) { return value.is_structured() && !value.empty(); };
    // Calls visit with each container within container that holds anything.
    const auto forFilled = [&](Json& container, const auto& visit) {
        if (container.is_array()) {
            for (Json& element : container.get_ref<Json::array_t&>())
                if (filled(element))
                    visit(element);
        } else {
            for (auto& member : container.get_ref<Json::object_t&>())
                if (filled(member.second))
                    visit(member.second);
        }
    };
    const auto empty = [](Json& container) {
        if (container.is_array())
            container.get_ref<Json::array_t&>().clear();
        else
            container.get_ref<Json::object_t&>().clear();
    };
    if (!filled(json)) {
        json = nullptr;
        return;
    }
    bool nested = false;
    forFilled(json, [&](Json&) { nested = true; });
    if (nested) {
        // Every container in pre-order, then each emptied after all that lie within it, so that no
        // destructor meets a container that still holds anything. Room for a page's containers at
        // once: no growing through the small sizes.
        std::vector<Json*> containers;
        containers.reserve(256);
        containers.push_back(&json);
        for (std::size_t i = 0; i < containers.size(); ++i)
            forFilled(*containers[i], [&](Json& inner) { containers.push_back(&inner); });
        for (auto it = containers.rbegin(); it != containers.rend(); ++it)
            empty(**it);
    } else {
        empty(json);
    }
    json = nullptr;
}

Json parseJson(std::string_view text, const JsonLimits& limits)
{
    // The sizes' buffer stays with the thread: a large block taken anew for every document would make
    // the allocator sort all the small blocks the previous one freed.
    // What a huge one took is given back.
    thread_local std::vector<std::uint32_t> sizes;
    struct Trim
    {
        std::vector<std::uint32_t>& sizes;
        ~Trim()
        {
            if (sizes.capacity() > (std::size_t(1) << 20))
                std::vector<std::uint32_t>().swap(sizes);
        }
    } trim{sizes};
    checkJsonLimits(text, limits, sizes);
    {
        DocumentBuilder builder(sizes);
        if (TextReader(text, builder).read())
            return std::move(builder.result());
    }
    DocumentBuilder builder(sizes);
    if (!Json::sax_parse(text.begin(), text.end(), &builder))
        JXV_THROW(BaseException, "Invalid JSON: " + builder.error());
    return std::move(builder.result());
}

Json readJsonFile(const QString& fileName, const JsonLimits& limits)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        JXV_THROW(BaseException, "The file '" + fileName.toStdString() + "' could not be opened");
    // A file over the limit is refused before it is read.
    const qint64 size = file.size();
    if (size > 0 && static_cast<std::uint64_t>(size) > limits.maxBytes)
        throwTooLarge(static_cast<std::uint64_t>(size), limits.maxBytes);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        JXV_THROW(BaseException, "The file '" + fileName.toStdString() + "' could not be read");
    return parseJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), limits);
}

void throwTypeError(const Json& value, std::string_view expected)
{
    throw type_error::create(302, "type must be " + std::string(expected) + ", but is " + value.type_name(), &value);
}

void throwNotAnObject(const Json& value)
{
    throw type_error::create(305, std::string("cannot use operator[] with a string argument with ") + value.type_name(),
                             &value);
}

void throwOutOfRange(const Json& value, std::string_view targetType)
{
    throw out_of_range::create(406, "number " + numberText(value) + " is out of range for " + std::string(targetType),
                               &value);
}

namespace detail {

void throwNotFinite(double value, const JsonPath& path)
{
    std::ostringstream text;
    text << value;
    JXV_THROW(BaseException, "Cannot write the non-finite number " + text.str() + " at '" + path.text() + "'");
}

} // namespace detail

} // namespace JXV::serialization
