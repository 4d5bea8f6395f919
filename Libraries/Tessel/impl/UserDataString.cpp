/*
 * Keeps a buffer of UTF-16 code units, a list of metadata records and a size, and announces edits
 * through one changed signal. The buffer is written to JSON as UTF-8 and read back into UTF-16.
 * Records are connected in setData, so that a change in one is also reported by the string that
 * holds it. Assignment goes through the same setters and gives the string copies of the other's
 * records.
 */
#include <Tessel/impl/ChangeForwarding.h>
#include <Tessel/impl/UserDataString.h>
#include <Tessel/impl/UserDataStringMetaData.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/Signals/SignalDelayer.h>

#include <limits>
#include <stdexcept>

namespace JXV::worksheet::model {

// Stands before the registrator because both are initialised in this order while the library
// loads.
const std::string UserDataString::s_objectTypeID = "UserDataString";

static const serialization::SerializationFactoryRegistrator<UserDataString>
    UserDataStringSerializationFactoryRegistrator;

namespace {

// The units with every unpaired surrogate replaced by U+FFFD.
QString withPairedSurrogates(const QString& units)
{
    QString result = units;
    const int length = result.size();
    // A valid pair is stepped over as a whole, and a lone half is replaced in place, so the length
    // stays the same: D83D DE00 is kept, while D83D 0041 becomes FFFD 0041.
    for (int i = 0; i < length; ++i) {
        const QChar unit = result.at(i);
        if (unit.isHighSurrogate() && i + 1 < length && result.at(i + 1).isLowSurrogate())
            ++i;
        else if (unit.isSurrogate())
            result[i] = QChar::ReplacementCharacter;
    }
    return result;
}

} // namespace

void to_json(serialization::Json& json, const CodeUnitText& text)
{
    const QByteArray utf8 = withPairedSurrogates(text.units).toUtf8();
    json = std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

void from_json(const serialization::Json& json, CodeUnitText& text)
{
    if (!json.is_string())
        serialization::throwTypeError(json, "string");
    const std::string& utf8 = json.get_ref<const serialization::Json::string_t&>();
    // Checked before the cast to int below, which could not hold a larger length.
    if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        serialization::throwOutOfRange(serialization::Json(utf8.size()), "a text buffer");
    text.units = QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size()));
}

UserDataString::UserDataString() = default;

UserDataString::~UserDataString() = default;

const std::string& UserDataString::objectTypeID() const
{
    return s_objectTypeID;
}

UserDataString& UserDataString::operator=(const IUserDataString& other)
{
    // Lives until the return and so spans all three setters, to keep listeners from being told of
    // a half-copied string.
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    setTextBuffer(other.textBuffer());
    setSize(other.size());
    MetaDataList copies;
    copies.reserve(other.data().size());
    for (const auto& source : other.data()) {
        // A new record filled by value keeps later edits to the source's record out of this
        // string. A null source leaves the record at its defaults, so positions still match.
        auto record = std::make_shared<UserDataStringMetaData>();
        if (source)
            *record = *source;
        copies.push_back(std::move(record));
    }
    setData(copies);
    return *this;
}

std::vector<QChar> UserDataString::textBuffer() const
{
    return std::vector<QChar>(m_textBuffer.units.cbegin(), m_textBuffer.units.cend());
}

void UserDataString::setTextBuffer(const std::vector<QChar>& buffer)
{
    if (buffer.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw std::length_error("a text buffer holds at most 2^31 - 1 code units");
    const QString units(buffer.data(), static_cast<int>(buffer.size()));
    // Writing the same units again is not a change and emits nothing.
    if (units == m_textBuffer.units)
        return;
    m_textBuffer.units = units;
    changedSignal().emit();
}

QChar UserDataString::charAt(std::uint64_t index) const
{
    // Compared in 64 bits before the cast: index 4294967296 gives U+0000 here, where a cast first
    // could turn it into 0 and return the first unit.
    if (index >= static_cast<std::uint64_t>(m_textBuffer.units.size()))
        return QChar(0);
    return m_textBuffer.units.at(static_cast<int>(index));
}

void UserDataString::setCharAt(std::uint64_t index, QChar character)
{
    // An index past the end is ignored without a signal; the buffer does not grow.
    if (index >= static_cast<std::uint64_t>(m_textBuffer.units.size()))
        return;
    const int position = static_cast<int>(index);
    if (m_textBuffer.units.at(position) == character)
        return;
    m_textBuffer.units[position] = character;
    changedSignal().emit();
}

const IUserDataString::MetaDataList& UserDataString::data() const
{
    return m_data;
}

void UserDataString::setData(const MetaDataList& data)
{
    // Otherwise a record that leaves the list but lives on elsewhere would still report its
    // changes through this string.
    m_connections.clear();
    // A copy first: data may be this string's own list.
    MetaDataList records = data;
    // Null entries become default records, so the connecting loop can use every entry without a
    // test.
    for (auto& record : records)
        if (!record)
            record = std::make_shared<UserDataStringMetaData>();
    m_data = std::move(records);
    m_connections.reserve(m_data.size());
    for (const auto& record : m_data)
        m_connections.emplace_back(forwardChanges(record->changedSignal(), *this));
    // Emitted even when the new list equals the old one, unlike in the text and size setters.
    changedSignal().emit();
}

QSize UserDataString::size() const
{
    return QSize(m_size.width, m_size.height);
}

void UserDataString::setSize(const QSize& size)
{
    const exercise::Size value{size.width(), size.height()};
    if (value == m_size)
        return;
    m_size = value;
    changedSignal().emit();
}

} // namespace JXV::worksheet::model
