/*
 * Owns the ICU string that strings and symbols are built on, and checks raw text before storing
 * it. Raw pointers, in constructors and assignments alike, go through convert, which throws
 * InvalidStringException before the stored text changes; the constructors taking ICU text or a
 * u16string_view skip that check. Comparison and the case tests rest on the collator rather than
 * on code units, and upper and lower run the in-place conversions on a copy.
 */
#include <Lexica/UniStringBase.h>

#include <unicode/bytestream.h>
#include <unicode/stringpiece.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <utility>

namespace JXV {

namespace {

constexpr size_t kLongestLength = std::numeric_limits<int32_t>::max() - 1;

// ICU takes lengths as int32_t, with -1 for NUL-terminated text.
int32_t icuLength(size_t length)
{
    return length == UniStringBase::npos ? -1 : static_cast<int32_t>(length);
}

// The length is checked first: a null pointer with a length ICU cannot take reports the length.
void throwIfUnusable(const void* text, size_t length, const char* nullMessage)
{
    // npos is let through: it marks NUL-terminated text and is no real length.
    if (length > kLongestLength && length != UniStringBase::npos)
        throw InvalidStringException("String exceeds the maximum length supported by ICU.");
    if (text == nullptr)
        throw InvalidStringException(nullMessage);
}

// Measuring reports a buffer overflow for any non-empty text; only an invalid character counts.
void throwIfInvalidCharacter(UErrorCode status)
{
    if (status == U_INVALID_CHAR_FOUND)
        throw InvalidStringException("Construction from invalid data.");
}

icu::UnicodeString convert(const char* utf8, size_t length)
{
    // The check has to come first, because fromUTF8 does not fail on ill-formed bytes but puts
    // U+FFFD in their place.
    throwIfInvalid(utf8, length);
    return icu::UnicodeString::fromUTF8(length == UniStringBase::npos
                                            ? icu::StringPiece(utf8)
                                            : icu::StringPiece(utf8, static_cast<int32_t>(length)));
}

icu::UnicodeString convert(const char16_t* utf16, size_t length)
{
    // The ICU constructor would copy an unpaired surrogate as it stands, so it must be refused
    // here.
    throwIfInvalid(utf16, length);
    return icu::UnicodeString(utf16, icuLength(length));
}

constexpr char16_t kSmallSharpS = 0x00DF;
constexpr char16_t kCapitalSharpS = 0x1E9E;

void upperCase(icu::UnicodeString& text)
{
    // Root upper-casing would turn ß into SS; the capital sharp s keeps one letter one letter.
    text.findAndReplace(icu::UnicodeString(kSmallSharpS), icu::UnicodeString(kCapitalSharpS));
    // Runs after the replacement, since ß would already be SS otherwise. Other characters still
    // grow: the ligature U+FB01 becomes FI.
    text.toUpper(getLocale());
}

} // namespace

void throwIfInvalid(const char* utf8, size_t length)
{
    throwIfUnusable(utf8, length, "Construction from UTF-8 NULL pointer.");
    UErrorCode status = U_ZERO_ERROR;
    int32_t measured = 0;
    // With no destination and capacity 0 ICU only measures: "A" sets measured to 1 and reports an
    // overflow, which passes, while a stray byte 0xFF reports an invalid character.
    u_strFromUTF8(nullptr, 0, &measured, utf8, icuLength(length), &status);
    throwIfInvalidCharacter(status);
}

void throwIfInvalid(const char16_t* utf16, size_t length)
{
    throwIfUnusable(utf16, length, "Construction from UTF-16 NULL pointer.");
    UErrorCode status = U_ZERO_ERROR;
    int32_t measured = 0;
    // Measuring as UTF-8 makes ICU pair up surrogates, so a lone 0xD800 is reported as invalid.
    u_strToUTF8(nullptr, 0, &measured, utf16, icuLength(length), &status);
    throwIfInvalidCharacter(status);
}

UniStringBase::UniStringBase() = default;

UniStringBase::UniStringBase(const char* utf8, size_t length) : m_text(convert(utf8, length)) {}

UniStringBase::UniStringBase(const char8_t* utf8, size_t length)
    : UniStringBase(reinterpret_cast<const char*>(utf8), length)
{
}

UniStringBase::UniStringBase(const char16_t* utf16, size_t length) : m_text(convert(utf16, length)) {}

UniStringBase::UniStringBase(icu::UnicodeString&& text) : m_text(std::move(text)) {}

// Copies the units unchecked: the caller must pass well-formed UTF-16 whose size fits in int32_t.
UniStringBase::UniStringBase(std::u16string_view validUnits)
    : m_text(validUnits.data(), static_cast<int32_t>(validUnits.size()))
{
}

UniStringBase::UniStringBase(const UniStringBase& other) : m_text(other.m_text) {}

// ICU may leave a moved-from string bogus; ours is left empty.
UniStringBase::UniStringBase(UniStringBase&& other) noexcept : m_text(std::move(other.m_text))
{
    other.m_text.remove();
}

UniStringBase::~UniStringBase() = default;

UniStringBase& UniStringBase::operator=(const UniStringBase& other)
{
    if (this != &other)
        m_text = other.m_text;
    return *this;
}

UniStringBase& UniStringBase::operator=(UniStringBase&& other) noexcept
{
    // Without this test, self-assignment would end with remove() erasing the string's own text.
    if (this != &other) {
        m_text = std::move(other.m_text);
        other.m_text.remove();
    }
    return *this;
}

UniStringBase& UniStringBase::operator=(const char* utf8)
{
    m_text = convert(utf8, npos);
    return *this;
}

UniStringBase& UniStringBase::operator=(const char16_t* utf16)
{
    // The new text is complete before the old is replaced, so a throw changes nothing and utf16
    // may point into this string.
    m_text = convert(utf16, npos);
    return *this;
}

void UniStringBase::swap(UniStringBase& other) noexcept
{
    m_text.swap(other.m_text);
}

icu::UnicodeString& UniStringBase::text()
{
    return m_text;
}

const icu::UnicodeString& UniStringBase::text() const
{
    return m_text;
}

// A surrogate pair counts once here but twice in codeUnitCount: U+1F600 gives 1 and 2.
size_t UniStringBase::codePointCount() const
{
    return static_cast<size_t>(text().countChar32());
}

size_t UniStringBase::codeUnitCount() const
{
    return static_cast<size_t>(text().length());
}

const char16_t* UniStringBase::data() const
{
    // Adding the NUL may reallocate the buffer, so a view taken earlier from codeUnits can go
    // stale even though this method is const.
    return m_text.isEmpty() ? u"" : m_text.getTerminatedBuffer();
}

// The view is not NUL-terminated and holds only until the text changes.
std::u16string_view UniStringBase::codeUnits() const
{
    if (m_text.isEmpty())
        return {};
    return {m_text.getBuffer(), static_cast<std::size_t>(m_text.length())};
}

std::string UniStringBase::toUtf8StdString() const
{
    std::string utf8;
    // A lower bound, as each UTF-16 unit needs at least one byte; é is one unit but two bytes.
    utf8.reserve(codeUnitCount());
    icu::StringByteSink<std::string> sink(&utf8);
    text().toUTF8(sink);
    return utf8;
}

int UniStringBase::compare(const UniStringBase& other, bool caseSensitive) const
{
    return collatorCompare(text(), other.text(), caseSensitive);
}

UniStringBase& UniStringBase::toUpper()
{
    upperCase(text());
    return *this;
}

UniStringBase UniStringBase::upper() const
{
    UniStringBase copy(*this);
    copy.toUpper();
    return copy;
}

UniStringBase& UniStringBase::toLower()
{
    text().toLower(getLocale());
    return *this;
}

UniStringBase UniStringBase::lower() const
{
    UniStringBase copy(*this);
    copy.toLower();
    return copy;
}

// Text without letters, such as "123", is unchanged by either mapping and so counts as both lower
// and upper.
bool UniStringBase::isLower() const
{
    return compare(lower(), true) == 0;
}

bool UniStringBase::isUpper() const
{
    return compare(upper(), true) == 0;
}

std::ostream& operator<<(std::ostream& stream, const UniStringBase& string)
{
    return stream << string.toUtf8StdString();
}

} // namespace JXV
