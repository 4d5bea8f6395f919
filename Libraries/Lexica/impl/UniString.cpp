#include <Lexica/UniString.h>

#include "HeldIterator.h"
#include "StringSearch.h"
#include "SymbolWalker.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

namespace JXV {

using lexica::SymbolWalker;

namespace {

// The code units [start, end) of the text the iterator walks.
std::optional<icu::UnicodeString> extractSpan(icu::BreakIterator& iterator, int32_t start, int32_t end)
{
    UErrorCode status = U_ZERO_ERROR;
    UText text = UTEXT_INITIALIZER;
    iterator.getUText(&text, status);
    icu::UnicodeString span;
    const int32_t capacity = end - start;
    char16_t* buffer = span.getBuffer(capacity);
    int32_t extracted = 0;
    if (buffer != nullptr && U_SUCCESS(status))
        extracted = utext_extract(&text, start, end, buffer, capacity, &status);
    utext_close(&text);
    if (buffer == nullptr)
        return std::nullopt;
    span.releaseBuffer(U_SUCCESS(status) ? extracted : 0);
    if (U_FAILURE(status))
        return std::nullopt;
    return span;
}

} // namespace

UniString::UniString(const char* utf8, size_t length) : UniStringBase(utf8, length) {}

UniString::UniString(const char8_t* utf8, size_t length) : UniStringBase(utf8, length) {}

UniString::UniString(const char16_t* utf16, size_t length) : UniStringBase(utf16, length) {}

UniString::UniString(const UniStringBase& other) : UniStringBase(other) {}

UniString::UniString(UniStringBase&& other) noexcept : UniStringBase(std::move(other)) {}

UniString::UniString(const UniSymbol& symbol) : UniStringBase(symbol) {}

UniString::UniString(icu::UnicodeString&& text) : UniStringBase(std::move(text)) {}

UniString::~UniString() = default;

UniString& UniString::operator=(const char* utf8)
{
    UniStringBase::operator=(utf8);
    return *this;
}

UniString& UniString::operator=(const char16_t* utf16)
{
    UniStringBase::operator=(utf16);
    return *this;
}

UniString UniString::fromUtf8(std::string_view utf8)
{
    // An empty view may carry no pointer at all; it is still an empty text.
    if (utf8.empty())
        return UniString();
    return UniString(utf8.data(), utf8.size());
}

size_t UniString::symbolCount() const
{
    return SymbolWalker(text()).count();
}

bool UniString::isEmpty() const
{
    return text().isEmpty();
}

void UniString::clear()
{
    text().remove();
}

void UniString::reserve(size_t n)
{
    icu::UnicodeString& current = text();
    if (n <= static_cast<size_t>(current.getCapacity()) || n > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        return;
    // Grown in a separate string: ICU turns a string whose growth fails into a bogus one.
    icu::UnicodeString grown;
    char16_t* buffer = grown.getBuffer(static_cast<int32_t>(n));
    if (buffer == nullptr)
        throw std::bad_alloc();
    current.extract(0, current.length(), buffer);
    grown.releaseBuffer(current.length());
    current = std::move(grown);
}

UniString UniString::left(size_t n) const
{
    const int32_t end = SymbolWalker(text()).offsetAfter(n);
    return UniString(icu::UnicodeString(text(), 0, end));
}

UniString UniString::right(size_t n) const
{
    const int32_t start = SymbolWalker(text()).offsetBefore(n);
    return UniString(icu::UnicodeString(text(), start));
}

void UniString::truncate(size_t n)
{
    text().truncate(SymbolWalker(text()).offsetAfter(n));
}

// A symbol made right inside its optional, its code units copied once: a symbol has no move
// constructor (it never gives its text away), so making it first and moving it in would copy again.
std::optional<UniSymbol> UniString::inPlace(std::u16string_view symbol)
{
    struct Maker
    {
        std::u16string_view units;
        operator UniSymbol() const { return UniSymbol(units); }
    };
    return std::optional<UniSymbol>(Maker{symbol});
}

std::optional<UniSymbol> UniString::symbolAt(size_t index) const
{
    SymbolWalker walker(text());
    const int32_t start = walker.offsetAfter(index);
    const int32_t end = walker.next();
    if (end == SymbolWalker::kDone)
        return std::nullopt;
    return inPlace(codeUnits().substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
}

std::optional<UniSymbol> UniString::symbolAt(size_t index, std::shared_ptr<icu::BreakIterator>& iterator) const
{
    if (!iterator) {
        iterator = lexica::HeldIterator::create(text());
        for (size_t walked = 0; walked < index && iterator->next() != icu::BreakIterator::DONE; ++walked) {
        }
    }
    const int32_t start = iterator->current();
    const int32_t end = iterator->next();
    if (start == icu::BreakIterator::DONE || end == icu::BreakIterator::DONE)
        return std::nullopt;
    if (iterator->getDynamicClassID() == lexica::HeldIterator::getStaticClassID()) {
        if (const char16_t* units = static_cast<const lexica::HeldIterator&>(*iterator).units())
            return inPlace({units + start, static_cast<size_t>(end - start)});
    }
    // An iterator the caller made: its text is reached through ICU.
    std::optional<icu::UnicodeString> symbol = extractSpan(*iterator, start, end);
    if (!symbol)
        return std::nullopt;
    return UniSymbol(std::move(*symbol));
}

UniString& UniString::insert(const UniString& other, size_t index)
{
    const icu::UnicodeString inserted = other.text(); // other may be this string
    text().insert(SymbolWalker(text()).offsetAfter(index), inserted);
    return *this;
}

UniString& UniString::append(const UniString& other)
{
    const icu::UnicodeString appended = other.text();
    text().append(appended);
    return *this;
}

UniString& UniString::operator+=(const UniString& other)
{
    return append(other);
}

UniString& UniString::prepend(const UniString& other)
{
    const icu::UnicodeString prepended = other.text();
    text().insert(0, prepended);
    return *this;
}

namespace {

// ICU's search anchors a match at its first collation element and only at a symbol's start, so a
// needle that begins with a character collating as nothing (a tatweel before Arabic marks) is never
// found, not even in itself. Such a needle is compared with the text's runs of as many symbols, at
// each symbol's start; the indexes of the runs that compare equal, in order, until onMatch says stop.
// A needle that collates as nothing at all stays found by nothing.
bool startsUnanchored(const icu::UnicodeString& needle, bool caseSensitive)
{
    const icu::UnicodeString first(needle, 0, U16_IS_LEAD(needle.charAt(0)) ? 2 : 1);
    const icu::UnicodeString nothing;
    return collatorCompare(first, nothing, caseSensitive) == 0 && collatorCompare(needle, nothing, caseSensitive) != 0;
}

template <class OnMatch>
void forEachUnanchoredMatch(const icu::UnicodeString& text, const icu::UnicodeString& needle, bool caseSensitive,
                            OnMatch&& onMatch)
{
    const size_t symbols = SymbolWalker(needle).count();
    SymbolWalker starts(text);
    SymbolWalker ends(text);
    int32_t end = ends.first();
    for (size_t skipped = 0; skipped < symbols && end != SymbolWalker::kDone; ++skipped)
        end = ends.next();
    size_t index = 0;
    for (int32_t start = starts.first(); start != SymbolWalker::kDone && end != SymbolWalker::kDone;
         start = starts.next(), end = ends.next(), ++index) {
        const icu::UnicodeString run(text, start, end - start);
        if (collatorCompare(run, needle, caseSensitive) == 0 && !onMatch(index))
            return;
    }
}

// The first or the last index of such a needle; none for a needle ICU's search can anchor.
std::optional<size_t> unanchoredIndex(const icu::UnicodeString& text, const icu::UnicodeString& needle,
                                      bool caseSensitive, bool last)
{
    std::optional<size_t> index;
    if (startsUnanchored(needle, caseSensitive))
        forEachUnanchoredMatch(text, needle, caseSensitive, [&index, last](size_t found) {
            index = found;
            return last;
        });
    return index;
}

} // namespace

std::optional<size_t> UniString::firstIndexOf(const UniString& needle, bool caseSensitive) const
{
    if (needle.isEmpty())
        return 0;
    if (isEmpty())
        return std::nullopt;
    std::optional<int32_t> start;
    lexica::forEachMatch(needle.text(), text(), caseSensitive, [&start](const lexica::Match& match) {
        start = match.start;
        return false;
    });
    if (start)
        return SymbolWalker(text()).indexAt(*start);
    return unanchoredIndex(text(), needle.text(), caseSensitive, false);
}

std::optional<size_t> UniString::lastIndexOf(const UniString& needle, bool caseSensitive) const
{
    // ICU refuses an empty pattern; an empty needle has no last match.
    if (needle.isEmpty() || isEmpty())
        return std::nullopt;
    // The last of the matches found from the start, so that a needle that collates as ignorable is
    // found by neither end (ICU's backward search reports a match for it that the forward one does not).
    std::optional<int32_t> start;
    lexica::forEachMatch(needle.text(), text(), caseSensitive, [&start](const lexica::Match& match) {
        start = match.start;
        return true;
    });
    if (start)
        return SymbolWalker(text()).indexAt(*start);
    return unanchoredIndex(text(), needle.text(), caseSensitive, true);
}

bool UniString::contains(const UniString& needle, bool caseSensitive) const
{
    return firstIndexOf(needle, caseSensitive).has_value();
}

size_t UniString::count(const UniString& needle, bool caseSensitive) const
{
    if (needle.isEmpty())
        return symbolCount() + 1;
    if (isEmpty())
        return 0;
    size_t matches = 0;
    lexica::forEachMatch(needle.text(), text(), caseSensitive, [&matches](const lexica::Match&) {
        ++matches;
        return true;
    });
    return matches;
}

UniString& UniString::replace(const UniString& needle, const UniString& replacement, bool caseSensitive)
{
    // ICU refuses an empty pattern; an empty needle changes nothing.
    if (isEmpty() || needle.isEmpty())
        return *this;
    std::vector<lexica::Match> matches;
    lexica::forEachMatch(needle.text(), text(), caseSensitive, [&matches](const lexica::Match& match) {
        matches.push_back(match);
        return true;
    });
    if (matches.empty())
        return *this;

    const icu::UnicodeString inserted = replacement.text(); // replacement may be this string
    icu::UnicodeString& current = text();
    const bool sameLengths = std::all_of(matches.begin(), matches.end(), [&inserted](const lexica::Match& match) {
        return match.length == inserted.length();
    });
    if (sameLengths) {
        for (const lexica::Match& match : matches)
            current.replace(match.start, match.length, inserted);
        return *this;
    }

    int64_t resultLength = current.length();
    for (const lexica::Match& match : matches)
        resultLength += inserted.length() - match.length;
    if (resultLength > std::numeric_limits<int32_t>::max() - 1)
        throw InvalidStringException("String exceeds the maximum length supported by ICU.");
    icu::UnicodeString result(static_cast<int32_t>(resultLength), 0, 0);
    int32_t copiedUpTo = 0;
    for (const lexica::Match& match : matches) {
        result.append(current, copiedUpTo, match.start - copiedUpTo);
        result.append(inserted);
        copiedUpTo = match.start + match.length;
    }
    result.append(current, copiedUpTo, current.length() - copiedUpTo);
    current = std::move(result);
    return *this;
}

UniString& UniString::trim()
{
    text().trim();
    return *this;
}

UniString UniString::trimmed() const
{
    UniString copy(*this);
    copy.trim();
    return copy;
}

std::vector<UniString> UniString::split(const UniString& separator) const
{
    const icu::UnicodeString& whole = text();
    std::vector<UniString> pieces;
    if (separator.isEmpty()) {
        SymbolWalker walker(whole);
        int32_t start = walker.first();
        for (int32_t end = walker.next(); end != SymbolWalker::kDone; start = end, end = walker.next())
            pieces.push_back(UniString(icu::UnicodeString(whole, start, end - start)));
        return pieces;
    }
    const icu::UnicodeString& delimiter = separator.text();
    int32_t pieceStart = 0;
    for (int32_t found = whole.indexOf(delimiter); found >= 0; found = whole.indexOf(delimiter, pieceStart)) {
        pieces.push_back(UniString(icu::UnicodeString(whole, pieceStart, found - pieceStart)));
        pieceStart = found + delimiter.length();
    }
    pieces.push_back(UniString(icu::UnicodeString(whole, pieceStart)));
    return pieces;
}

std::vector<UniString> UniString::split(const std::vector<UniSymbol>& separators) const
{
    std::vector<UniString> pieces;
    if (separators.empty())
        return pieces;
    const icu::UnicodeString& whole = text();
    const int32_t length = whole.length();
    int32_t pieceStart = 0;
    int32_t position = 0;
    while (position < length) {
        int32_t matched = 0;
        for (const UniSymbol& separator : separators) {
            const icu::UnicodeString& candidate = separator.text();
            const int32_t units = candidate.length();
            // A separator longer than the rest ends the trying here; the ones after it are not tried.
            if (units > length - position)
                break;
            if (whole.compare(position, units, candidate) == 0) {
                matched = units;
                break;
            }
        }
        if (matched == 0) {
            ++position;
            continue;
        }
        pieces.push_back(UniString(icu::UnicodeString(whole, pieceStart, position - pieceStart)));
        position += matched;
        pieceStart = position;
    }
    pieces.push_back(UniString(icu::UnicodeString(whole, pieceStart)));
    return pieces;
}

bool operator==(const UniString& left, const UniString& right)
{
    return left.compare(right, true) == 0;
}

std::weak_ordering operator<=>(const UniString& left, const UniString& right)
{
    return left.compare(right, true) <=> 0;
}

UniString operator+(const UniString& left, const UniString& right)
{
    UniString joined;
    joined.reserve(left.codeUnitCount() + right.codeUnitCount());
    joined.append(left);
    joined.append(right);
    return joined;
}

} // namespace JXV
