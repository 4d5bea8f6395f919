// UniString, the system's text type, indexed by grapheme clusters.
#pragma once

#include <Lexica/LexicaExport.h>
#include <Lexica/UniStringBase.h>
#include <Lexica/UniSymbol.h>

#include <nlohmann/json.hpp>

#include <compare>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

U_NAMESPACE_BEGIN
class BreakIterator;
U_NAMESPACE_END

namespace JXV {

// The system's text type. Positions, lengths and counts are in symbols: extended grapheme
// clusters as the root-locale character break iterator finds them. Searching compares through
// the root collators; splitting compares code units exactly.
class JXV_LEXICA_EXPORT UniString : public UniStringBase
{
public:
    UniString() = default;
    UniString(const char* utf8, size_t length = npos);
    UniString(const char8_t* utf8, size_t length = npos);
    UniString(const char16_t* utf16, size_t length = npos);
    UniString(const UniString& other) = default;
    UniString(UniString&& other) noexcept = default;
    UniString(const UniStringBase& other);
    UniString(UniStringBase&& other) noexcept;
    // Copies: a symbol keeps its one symbol even when moved from.
    UniString(const UniSymbol& symbol);
    ~UniString() override;

    UniString& operator=(const UniString& other) = default;
    UniString& operator=(UniString&& other) noexcept = default;
    // Invalid text throws and keeps the old text.
    UniString& operator=(const char* utf8);
    UniString& operator=(const char16_t* utf16);

    static UniString fromUtf8(std::string_view utf8);

    size_t symbolCount() const;
    bool isEmpty() const;
    void clear();
    // Room for at least n UTF-16 code units.
    void reserve(size_t n);

    UniString left(size_t n) const;
    UniString right(size_t n) const;
    void truncate(size_t n);

    // Empty when index is not below symbolCount().
    std::optional<UniSymbol> symbolAt(size_t index) const;
    // Sequential reading: the first call (with an empty iterator) positions the iterator at the
    // index; every later call ignores the index and returns the next symbol.
    std::optional<UniSymbol> symbolAt(size_t index, std::shared_ptr<icu::BreakIterator>& iterator) const;

    // Before the symbol with that index; at the end when there are fewer symbols.
    UniString& insert(const UniString& other, size_t index);
    UniString& append(const UniString& other);
    UniString& operator+=(const UniString& other);
    UniString& prepend(const UniString& other);

    std::optional<size_t> firstIndexOf(const UniString& needle, bool caseSensitive) const;
    std::optional<size_t> lastIndexOf(const UniString& needle, bool caseSensitive) const;
    bool contains(const UniString& needle, bool caseSensitive) const;
    size_t count(const UniString& needle, bool caseSensitive) const;
    // Replaces every collation match; the matched text, not the needle, decides what goes.
    UniString& replace(const UniString& needle, const UniString& replacement, bool caseSensitive);

    UniString& trim();
    UniString trimmed() const;

    // An empty separator splits into symbols.
    std::vector<UniString> split(const UniString& separator) const;
    std::vector<UniString> split(const std::vector<UniSymbol>& separators) const;

private:
    explicit UniString(icu::UnicodeString&& text);
    static std::optional<UniSymbol> inPlace(std::u16string_view symbol);
};

// Collation comparisons with the case-sensitive collator: canonically equivalent texts are equal.
JXV_LEXICA_EXPORT bool operator==(const UniString& left, const UniString& right);
JXV_LEXICA_EXPORT std::weak_ordering operator<=>(const UniString& left, const UniString& right);
JXV_LEXICA_EXPORT UniString operator+(const UniString& left, const UniString& right);

// JSON form: a string holding the UTF-8 text. Reading stops at the first NUL, as the
// NUL-terminated assignment does.
template <typename BasicJsonType>
    requires nlohmann::detail::is_basic_json<BasicJsonType>::value
void to_json(BasicJsonType& json, const UniString& string)
{
    json = string.toUtf8StdString();
}

template <typename BasicJsonType>
    requires nlohmann::detail::is_basic_json<BasicJsonType>::value
void from_json(const BasicJsonType& json, UniString& string)
{
    string = lexica::jsonText(json).c_str();
}

} // namespace JXV
