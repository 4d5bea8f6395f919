/*
 * Enforces that raw text becomes a symbol only if it is exactly one grapheme cluster. Pointer
 * constructors run checkedSymbol first and then leave the encoding check to the base class, which
 * throws InvalidStringException; the constructors taking ICU text or a view check nothing and rely
 * on the caller. Assignment from raw text goes through a temporary symbol, and moving copies.
 */
#include <Lexica/UniSymbol.h>

#include "SymbolWalker.h"

#include <unicode/localpointer.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include <cstdint>
#include <limits>

namespace JXV {

namespace {

// The overloads let checkedSymbol pick the encoding by unit type. Given nullptr, ICU allocates the
// UText, which the caller must close.
UText* openText(const char* utf8, int32_t length, UErrorCode& status)
{
    return utext_openUTF8(nullptr, utf8, length, &status);
}

UText* openText(const char16_t* utf16, int32_t length, UErrorCode& status)
{
    return utext_openUChars(nullptr, utf16, length, &status);
}

// Throws InvalidSymbolException unless the text is exactly one symbol. Ill-formed UTF-8 reads
// as U+FFFD here; validity is checked afterwards.
template <typename Unit>
const Unit* checkedSymbol(const Unit* text, size_t length)
{
    if (text == nullptr)
        throw InvalidSymbolException("nullptr does not point to a symbol.");

    // A length that does not fit ICU's 32 bits is one ICU cannot take.
    if (length != UniStringBase::npos && length > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw InvalidSymbolException("Malformed Unicode data.");
    UErrorCode status = U_ZERO_ERROR;
    icu::LocalUTextPointer opened(
        openText(text, length == UniStringBase::npos ? -1 : static_cast<int32_t>(length), status));
    if (U_FAILURE(status))
        throw InvalidSymbolException("Malformed Unicode data.");

    // Refuses a leading U+0000. Empty text reads as -1 here and is caught by the first next()
    // below.
    if (utext_char32At(opened.getAlias(), 0) == 0)
        throw InvalidSymbolException("The passed string does not appear to contain a symbol.");

    const lexica::BorrowedIterator borrowed;
    icu::BreakIterator* iterator = borrowed.get();
    if (iterator == nullptr)
        throw InvalidSymbolException("Failed to create break iterator.");
    // This also moves the iterator to the start, so its earlier position does not matter.
    iterator->setText(opened.getAlias(), status);
    if (U_FAILURE(status))
        throw InvalidSymbolException("Failed to initialize break iterator.");

    if (iterator->next() == icu::BreakIterator::DONE)
        throw InvalidSymbolException("The passed string does not appear to contain a symbol.");
    // The first next() must reach the end of the text. For UTF-16 "e" plus U+0301 it gives 2 and
    // this one DONE; for "ab" they give 1 and 2, which throws.
    if (iterator->next() != icu::BreakIterator::DONE)
        throw InvalidSymbolException("The passed string contains more than 1 symbol.");
    return text;
}

icu::UnicodeString symbolOfByte(char character)
{
    // A byte from 0x80 up reads as one U+FFFD and passes, while 0 is refused.
    checkedSymbol(&character, 1);
    constexpr char16_t kReplacementCharacter = 0xFFFD;
    // Where char is signed, 0xE9 would be negative and pass the test below as ASCII.
    const auto byte = static_cast<unsigned char>(character);
    return icu::UnicodeString(byte < 0x80 ? static_cast<char16_t>(byte) : kReplacementCharacter);
}

} // namespace

UniSymbol::UniSymbol(const char* utf8, size_t length) : UniStringBase(checkedSymbol(utf8, length), length) {}

UniSymbol::UniSymbol(const char16_t* utf16, size_t length) : UniStringBase(checkedSymbol(utf16, length), length) {}

UniSymbol::UniSymbol(char character) : UniStringBase(symbolOfByte(character)) {}

// Unchecked: the text must already be exactly one symbol.
UniSymbol::UniSymbol(icu::UnicodeString&& text) : UniStringBase(std::move(text)) {}

UniSymbol::UniSymbol(std::u16string_view validSymbol) : UniStringBase(validSymbol) {}

UniSymbol::UniSymbol(const UniSymbol& other) = default;

UniSymbol::~UniSymbol() = default;

UniSymbol& UniSymbol::operator=(const UniSymbol& other)
{
    UniStringBase::operator=(other);
    return *this;
}

UniSymbol& UniSymbol::operator=(UniSymbol&& other)
{
    // Copies: the source must keep its symbol.
    return *this = static_cast<const UniSymbol&>(other);
}

UniSymbol& UniSymbol::operator=(const char* utf8)
{
    // A throw here leaves the old symbol in place; after the swap the temporary frees it.
    UniSymbol replacement(utf8);
    swap(replacement);
    return *this;
}

UniSymbol& UniSymbol::operator=(const char16_t* utf16)
{
    UniSymbol replacement(utf16);
    swap(replacement);
    return *this;
}

// Equality follows the collator, so symbols with different code units can be equal.
bool operator==(const UniSymbol& left, const UniSymbol& right)
{
    return left.compare(right, true) == 0;
}

std::weak_ordering operator<=>(const UniSymbol& left, const UniSymbol& right)
{
    return left.compare(right, true) <=> 0;
}

} // namespace JXV
