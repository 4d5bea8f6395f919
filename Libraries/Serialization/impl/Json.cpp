#include <Serialization/Json.h>
#include <Serialization/JsonValue.h>

#include <Core/BaseException.h>

#include <QFile>

#include <algorithm>
#include <cstdint>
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

    Json* place(Json&& value)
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

    Json& member(Open& open, Json&& value)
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

} // namespace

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
