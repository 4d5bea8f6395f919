/*
 * Pins the contract of UniStringBase: what it accepts as UTF-8 and UTF-16, how it counts and
 * returns text, and how it copies, moves, maps case and compares. Most tests walk a table of cases
 * and name the current row with SCOPED_TRACE, so a failure points at its input. Failures are
 * compared by their full message through failureOf. Results are mostly compared as UTF-8 bytes,
 * because comparison by collation would accept different spellings of the same text.
 */
#include <Lexica/UniStringBase.h>

#include <gtest/gtest.h>
#include <unicode/unistr.h>

#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

using JXV::InvalidStringException;
using JXV::UniStringBase;

namespace {

constexpr size_t npos = UniStringBase::npos;
// This is the largest int32_t, the type ICU uses for string lengths. One less still passes the
// length check, as the null pointer rows below show.
constexpr size_t kFirstRejectedLength = 2147483647;

// These must match the library's messages letter for letter, so rewording one there means changing
// it here.
const std::string kNullUtf8 = "Construction from UTF-8 NULL pointer.";
const std::string kNullUtf16 = "Construction from UTF-16 NULL pointer.";
const std::string kInvalid = "Construction from invalid data.";
const std::string kTooLong = "String exceeds the maximum length supported by ICU.";

// The message of the InvalidStringException that building the string throws, if any.
template <typename Build>
std::optional<std::string> failureOf(Build build)
{
    // Only InvalidStringException is turned into a message; another exception type escapes and
    // fails the test. An empty result means that the build succeeded.
    try {
        build();
    } catch (const InvalidStringException& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

} // namespace

// Code that catches std::runtime_error must go on catching this exception.
static_assert(std::is_base_of_v<std::runtime_error, InvalidStringException>);

TEST(LexicaUniStringBase, ValidatesUtf8BeforeConverting)
{
    struct Case
    {
        const char* name;
        const char* bytes;
        size_t length;
        std::optional<std::string> failure;
        size_t codePoints;
    };
    // The null pointer rows fix the order of the checks: a length that is too long is reported
    // before the null pointer, and a null pointer is refused even with length 0. With npos the
    // text ends at the first NUL, so "a\0b" has 1 code point; with length 3 the NUL is kept and it
    // has 3.
    const std::vector<Case> cases = {
        {"NUL-terminated", "abc", npos, {}, 3},
        {"empty NUL-terminated", "", npos, {}, 0},
        {"explicit length 0", "abc", 0, {}, 0},
        {"embedded NUL with explicit length", "a\0b", 3, {}, 3},
        {"embedded NUL with npos", "a\0b", npos, {}, 1},
        {"four-byte sequence", "\xF0\x9F\x98\x80", npos, {}, 1},
        {"null pointer", nullptr, npos, kNullUtf8, 0},
        {"null pointer, length 0", nullptr, 0, kNullUtf8, 0},
        {"null pointer, longest length", nullptr, kFirstRejectedLength - 1, kNullUtf8, 0},
        {"null pointer, length too long", nullptr, kFirstRejectedLength, kTooLong, 0},
        {"length too long", "abc", kFirstRejectedLength, kTooLong, 0},
        {"truncated two-byte sequence", "\xC3", npos, kInvalid, 0},
        {"sequence cut by the length", "\xC3\xA9", 1, kInvalid, 0},
        {"overlong encoding", "\xC0\xAF", npos, kInvalid, 0},
        {"encoded surrogate", "\xED\xA0\x80", npos, kInvalid, 0},
        {"above U+10FFFF", "\xF4\x90\x80\x80", npos, kInvalid, 0},
        {"stray continuation byte", "a\x80", npos, kInvalid, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<UniStringBase> built;
        // When the constructor throws inside emplace, the optional stays empty, so the text is
        // looked at only in rows that expect no failure.
        EXPECT_EQ(failureOf([&] { built.emplace(c.bytes, c.length); }), c.failure);
        if (!c.failure) {
            ASSERT_TRUE(built);
            EXPECT_EQ(built->codePointCount(), c.codePoints);
        }
    }
}

TEST(LexicaUniStringBase, ValidatesUtf16BeforeConverting)
{
    struct Case
    {
        const char* name;
        const char16_t* units;
        size_t length;
        std::optional<std::string> failure;
    };
    // A surrogate is valid only as a high one directly followed by a low one. The emoji takes two
    // units, so a length of 1 leaves its high surrogate alone and the text is refused.
    const std::vector<Case> cases = {
        {"NUL-terminated", u"abc", npos, {}},
        {"surrogate pair", u"\U0001F600", npos, {}},
        {"lone high surrogate", u"a\xD800", npos, kInvalid},
        {"lone low surrogate", u"\xDC00z", npos, kInvalid},
        {"pair cut by the length", u"\U0001F600", 1, kInvalid},
        {"swapped pair", u"\xDE00\xD83D", npos, kInvalid},
        {"null pointer", nullptr, 2, kNullUtf16},
        {"length too long", u"abc", kFirstRejectedLength, kTooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf([&] { UniStringBase built(c.units, c.length); }), c.failure);
    }
}

TEST(LexicaUniStringBase, KeepsTextAcrossEncodings)
{
    // Seven characters of one unit each, the space included, and two emoji code points of two
    // units each: 7 + 2 * 2 = 11 code units, but 7 + 2 = 9 code points.
    const UniStringBase fromChar8(u8"stra\u00DFe \U0001F44D\U0001F3FD");
    // The literal is split before the e because a hex escape takes in all hex digits that follow,
    // and e is one.
    EXPECT_EQ(fromChar8.toUtf8StdString(), "stra\xC3\x9F" "e \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");
    EXPECT_EQ(fromChar8.codeUnitCount(), 11u);
    EXPECT_EQ(fromChar8.codePointCount(), 9u);

    const UniStringBase emoji("\xF0\x9F\x98\x80");
    EXPECT_EQ(emoji.codePointCount(), 1u);
    EXPECT_EQ(emoji.codeUnitCount(), 2u);
    EXPECT_EQ(std::u16string(emoji.data()), u"\U0001F600");

    const UniStringBase withNul("a\0b", 3);
    EXPECT_EQ(withNul.toUtf8StdString(), std::string("a\0b", 3));
    // Index 3 is one past the last unit, where data() must still hold a terminator although the
    // text has a NUL of its own.
    EXPECT_EQ(withNul.data()[3], u'\0');

    // The code units as they are, a NUL inside and a surrogate pair included; none for an empty text.
    EXPECT_EQ(withNul.codeUnits(), std::u16string_view(u"a\0b", 3));
    EXPECT_EQ(emoji.codeUnits(), u"\U0001F600");
    EXPECT_EQ(fromChar8.codeUnits().size(), fromChar8.codeUnitCount());
    EXPECT_TRUE(UniStringBase().codeUnits().empty());

    std::ostringstream stream;
    stream << fromChar8;
    EXPECT_EQ(stream.str(), fromChar8.toUtf8StdString());
}

TEST(LexicaUniStringBase, FailedAssignmentKeepsTheOldText)
{
    UniStringBase text("old");
    // Each assignment must throw before it touches the text, otherwise the final check would find
    // it emptied or half replaced.
    EXPECT_EQ(failureOf([&] { text = "\xC3"; }), kInvalid);
    // The cast selects the UTF-8 form; a bare nullptr would fit both pointer types.
    EXPECT_EQ(failureOf([&] { text = static_cast<const char*>(nullptr); }), kNullUtf8);
    EXPECT_EQ(failureOf([&] { text = u"\xD800"; }), kInvalid);
    EXPECT_EQ(failureOf([&] { text = static_cast<const char16_t*>(nullptr); }), kNullUtf16);
    EXPECT_EQ(text.toUtf8StdString(), "old");

    text = u"new";
    EXPECT_EQ(text.toUtf8StdString(), "new");
}

// A short text lives inside the string, a long one on the heap; both copy, move and swap alike.
TEST(LexicaUniStringBase, CopiesAreDeepAndMovesLeaveAnEmptyUsableText)
{
    const std::string longText(40, 'q');
    for (const std::string& text : {std::string("abc"), longText}) {
        SCOPED_TRACE(text);
        std::string upper = text;
        for (char& c : upper)
            c = static_cast<char>(c - 'a' + 'A');

        UniStringBase original(text.c_str());
        UniStringBase copy(original);
        copy.toUpper();
        // If the copy shared its buffer with the original, the upper-case letters would show up
        // here.
        EXPECT_EQ(original.toUtf8StdString(), text);
        EXPECT_EQ(copy.toUtf8StdString(), upper);

        UniStringBase moved(std::move(original));
        EXPECT_EQ(moved.toUtf8StdString(), text);
        // The standard library promises only an unspecified state after a move. Here the source
        // must be empty, have a terminated data() and accept a new text.
        EXPECT_EQ(original.codeUnitCount(), 0u); // NOLINT(bugprone-use-after-move)
        EXPECT_EQ(std::u16string(original.data()), u"");
        original = "again";
        EXPECT_EQ(original.toUtf8StdString(), "again");

        copy = std::move(moved);
        EXPECT_EQ(copy.toUtf8StdString(), text);
        EXPECT_EQ(moved.codeUnitCount(), 0u); // NOLINT(bugprone-use-after-move)
        moved = u"reused";
        EXPECT_EQ(moved.toUtf8StdString(), "reused");

        // Before the swap copy holds the loop's text and original holds "again", so both
        // directions of the exchange are visible.
        copy.swap(original);
        EXPECT_EQ(copy.toUtf8StdString(), "again");
        EXPECT_EQ(original.toUtf8StdString(), text);

        // The target starts with the 40-letter text, so in the "abc" round a short text replaces a
        // long one, first by copy and then by move.
        UniStringBase longTarget(longText.c_str());
        longTarget = original;
        EXPECT_EQ(longTarget.toUtf8StdString(), text);
        longTarget = std::move(copy);
        EXPECT_EQ(longTarget.toUtf8StdString(), "again");
        EXPECT_EQ(std::u16string(copy.data()), u""); // NOLINT(bugprone-use-after-move)
    }
}

TEST(LexicaUniStringBase, MapsCaseInTheRootLocaleWithCapitalSharpS)
{
    struct Case
    {
        const char* text;
        const char* upper;
        const char* lower;
        bool isUpper;
        bool isLower;
    };
    // In each row isUpper is true exactly when the upper-case form equals the text, and isLower
    // likewise. Text without case, such as "123" or the empty text, is therefore both. The root
    // locale lowers U+0130 to i followed by U+0307, which is longer than what it started from.
    const std::vector<Case> cases = {
        {"stra\xC3\x9F" "e", "STRA\xE1\xBA\x9E" "E", "stra\xC3\x9F" "e", false, true},
        {"\xC3\x9F", "\xE1\xBA\x9E", "\xC3\x9F", false, true},
        {"\xE1\xBA\x9E", "\xE1\xBA\x9E", "\xC3\x9F", true, false},
        {"123", "123", "123", true, true},
        {"", "", "", true, true},
        {"Abc", "ABC", "abc", false, false},
        // Full case mapping: the length may change.
        {"\xEF\xAC\x81", "FI", "\xEF\xAC\x81", false, true},
        {"\xC4\xB0", "\xC4\xB0", "i\xCC\x87", true, false},
        {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const UniStringBase text(c.text);
        EXPECT_EQ(text.upper().toUtf8StdString(), c.upper);
        EXPECT_EQ(text.lower().toUtf8StdString(), c.lower);
        EXPECT_EQ(text.isUpper(), c.isUpper);
        EXPECT_EQ(text.isLower(), c.isLower);
        EXPECT_EQ(text.toUtf8StdString(), c.text) << "upper and lower copy";

        UniStringBase inPlace(c.text);
        EXPECT_EQ(inPlace.toUpper().toUtf8StdString(), c.upper);
        // The expected value starts from the upper-case form because mapping up and down need not
        // lead back: the ligature U+FB01 becomes "FI" and then "fi", not the ligature again.
        EXPECT_EQ(inPlace.toLower().toUtf8StdString(), UniStringBase(c.upper).lower().toUtf8StdString());
    }
}

TEST(LexicaUniStringBase, ComparesByRootCollation)
{
    struct Case
    {
        const char* left;
        const char* right;
        int caseSensitive;
        int caseInsensitive;
    };
    // Letters weigh more than accents, and accents more than case. So "a" sorts before "A" only
    // when case counts, while "á" sorts after "A" in both modes because the accent decides first.
    // The results are exactly -1, 0 or 1, not just a sign.
    const std::vector<Case> cases = {
        {"a", "a", 0, 0},
        {"a", "A", -1, 0},
        {"A", "a", 1, 0},
        {"a", "\xC3\xA1", -1, -1},
        {"\xC3\xA1", "A", 1, 1},
        {"a", "b", -1, -1},
        {"B", "a", 1, 1},
        {"", "a", -1, -1},
        // Precomposed and decomposed forms are the same text to the collator.
        {"caf\xC3\xA9", "cafe\xCC\x81", 0, 0},
        {"\xC3\x85", "A\xCC\x8A", 0, 0},
        {"stra\xC3\x9F" "e", "STRA\xE1\xBA\x9E" "E", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " vs " + c.right);
        const UniStringBase left(c.left);
        const UniStringBase right(c.right);
        EXPECT_EQ(left.compare(right, true), c.caseSensitive);
        EXPECT_EQ(left.compare(right, false), c.caseInsensitive);
        // The free function takes ICU strings directly and must agree with the method.
        EXPECT_EQ(JXV::collatorCompare(icu::UnicodeString::fromUTF8(c.left), icu::UnicodeString::fromUTF8(c.right), true),
                  c.caseSensitive);
    }
}
