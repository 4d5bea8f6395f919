// UniStringBase, validated UTF-16 text with root-locale case mapping and collation-based comparison.
#pragma once

#include <Lexica/Collation.h>
#include <Lexica/InvalidStringException.h>
#include <Lexica/LexicaExport.h>

#include <unicode/unistr.h>

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace JXV {

// Throws InvalidStringException unless the text is valid UTF-8 (or UTF-16) that ICU can hold.
// A length of npos means the text runs up to its terminating NUL.
JXV_LEXICA_EXPORT void throwIfInvalid(const char* utf8, size_t length);
JXV_LEXICA_EXPORT void throwIfInvalid(const char16_t* utf16, size_t length);

// Common base of UniString and UniSymbol: validated UTF-16 text, root-locale case mapping and
// collation-based comparison.
class JXV_LEXICA_EXPORT UniStringBase
{
public:
    static constexpr size_t npos = std::string::npos;

    UniStringBase();
    // With npos the text ends at the first NUL; with an explicit length NULs stay in the text.
    UniStringBase(const char* utf8, size_t length = npos);
    UniStringBase(const char8_t* utf8, size_t length = npos);
    UniStringBase(const char16_t* utf16, size_t length = npos);
    UniStringBase(const UniStringBase& other);
    // The source is left with an empty text.
    UniStringBase(UniStringBase&& other) noexcept;
    virtual ~UniStringBase();

    UniStringBase& operator=(const UniStringBase& other);
    UniStringBase& operator=(UniStringBase&& other) noexcept;
    // Invalid text throws and keeps the old text.
    UniStringBase& operator=(const char* utf8);
    UniStringBase& operator=(const char16_t* utf16);

    void swap(UniStringBase& other) noexcept;

    size_t codePointCount() const;
    size_t codeUnitCount() const;
    // NUL-terminated UTF-16, valid until the next change of the text.
    const char16_t* data() const;
    // The UTF-16 code units without touching the text (data() may write its terminator), valid until
    // the next change of the text.
    std::u16string_view codeUnits() const;
    std::string toUtf8StdString() const;

    // -1, 0 or 1 by the root collator of that strength.
    int compare(const UniStringBase& other, bool caseSensitive) const;

    // ß becomes ẞ, never SS.
    UniStringBase& toUpper();
    UniStringBase upper() const;
    UniStringBase& toLower();
    UniStringBase lower() const;
    bool isLower() const;
    bool isUpper() const;

protected:
    // Takes text that is already known to be valid.
    explicit UniStringBase(icu::UnicodeString&& text);
    // Copies code units that are already known to be valid straight into the held text.
    explicit UniStringBase(std::u16string_view validUnits);

    icu::UnicodeString& text();
    const icu::UnicodeString& text() const;

private:
    // Held by value: ICU keeps up to 27 code units in the object itself, so a symbol or a short
    // word costs no allocation, and neither does an empty text. Mutable for data(), which writes
    // the terminator.
    mutable icu::UnicodeString m_text;
};

JXV_LEXICA_EXPORT std::ostream& operator<<(std::ostream& stream, const UniStringBase& string);

} // namespace JXV
