// UniSymbol, a text of exactly one symbol (one extended grapheme cluster).
#pragma once

#include <Lexica/InvalidSymbolException.h>
#include <Lexica/LexicaExport.h>
#include <Lexica/UniStringBase.h>

#include <nlohmann/json.hpp>

#include <compare>

namespace JXV {

class UniString;

// A text of exactly one symbol (one extended grapheme cluster). Every way of giving it a value
// checks this, so it is never empty; moving copies, so even a moved-from symbol holds one.
class JXV_LEXICA_EXPORT UniSymbol : public UniStringBase
{
public:
    // Throws InvalidSymbolException unless the text is one symbol, then InvalidStringException
    // unless it is valid.
    UniSymbol(const char* utf8, size_t length = npos);
    UniSymbol(const char16_t* utf16, size_t length = npos);
    // The byte as a UTF-8 text of length 1; a byte above 0x7F becomes U+FFFD.
    UniSymbol(char character);
    UniSymbol(const UniSymbol& other);
    ~UniSymbol() override;

    UniSymbol& operator=(const UniSymbol& other);
    UniSymbol& operator=(UniSymbol&& other);
    // Throws and keeps the old symbol unless the text is one valid symbol.
    UniSymbol& operator=(const char* utf8);
    UniSymbol& operator=(const char16_t* utf16);

private:
    friend class UniString;
    // Takes a text already known to be one valid symbol.
    explicit UniSymbol(icu::UnicodeString&& text);
    explicit UniSymbol(std::u16string_view validSymbol);
};

namespace lexica {

// The text of a JSON string, read as a string or symbol; any other value fails with the JSON
// library's type error 302.
template <typename BasicJsonType>
const typename BasicJsonType::string_t& jsonText(const BasicJsonType& json)
{
    const auto* text = json.template get_ptr<const typename BasicJsonType::string_t*>();
    if (text == nullptr)
        throw nlohmann::detail::type_error::create(302, std::string("type must be string, but is ") + json.type_name(),
                                                   &json);
    return *text;
}

} // namespace lexica

// Collation comparisons with the case-sensitive collator.
JXV_LEXICA_EXPORT bool operator==(const UniSymbol& left, const UniSymbol& right);
JXV_LEXICA_EXPORT std::weak_ordering operator<=>(const UniSymbol& left, const UniSymbol& right);

} // namespace JXV

namespace nlohmann {

// UniSymbol has no default constructor, so the reader builds and returns the value.
template <>
struct adl_serializer<JXV::UniSymbol>
{
    template <typename BasicJsonType>
    static void to_json(BasicJsonType& json, const JXV::UniSymbol& symbol)
    {
        json = symbol.toUtf8StdString();
    }

    template <typename BasicJsonType>
    static JXV::UniSymbol from_json(const BasicJsonType& json)
    {
        return JXV::UniSymbol(JXV::lexica::jsonText(json).c_str());
    }
};

} // namespace nlohmann
