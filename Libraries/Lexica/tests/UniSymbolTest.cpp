/*
 * Checks which inputs a UniSymbol can be built or assigned from, which exception and message the
 * others give, and how a built symbol moves, compares and maps case. Failing attempts run as
 * lambdas through failureOf, which turns a thrown exception into a Failure value, so that rejected
 * and accepted input are compared by the same EXPECT_EQ. An empty optional stands for success. The
 * messages are matched as whole strings, so rewording one in the library breaks these tests.
 */
#include <Lexica/UniString.h>
#include <Lexica/UniSymbol.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

using JXV::InvalidStringException;
using JXV::InvalidSymbolException;
using JXV::UniSymbol;

namespace symbol {

// As a length this means "up to the terminator": "ab" with npos is two symbols, while "ab" with
// length 1 is just the "a".
constexpr size_t npos = UniSymbol::npos;

const std::string kNoSymbol = "The passed string does not appear to contain a symbol.";
const std::string kMoreThanOne = "The passed string contains more than 1 symbol.";
const std::string kNullSymbol = "nullptr does not point to a symbol.";
const std::string kMalformed = "Malformed Unicode data.";
const std::string kInvalid = "Construction from invalid data.";

// Which exception building the symbol throws, and its message.
struct Failure
{
    bool invalidSymbol = false;
    std::string message;
    bool operator==(const Failure&) const = default;
};

// GoogleTest finds this through Failure's namespace; without it a mismatch would print as raw
// bytes.
std::ostream& operator<<(std::ostream& stream, const Failure& failure)
{
    return stream << (failure.invalidSymbol ? "InvalidSymbolException: " : "InvalidStringException: ")
                  << failure.message;
}

template <typename Build>
std::optional<Failure> failureOf(Build build)
{
    // Both handlers are needed because InvalidSymbolException is not an InvalidStringException. An
    // exception of another type passes through and fails the test.
    try {
        build();
    } catch (const InvalidSymbolException& error) {
        return Failure{true, error.what()};
    } catch (const InvalidStringException& error) {
        return Failure{false, error.what()};
    }
    return std::nullopt;
}

Failure symbolError(const std::string& message)
{
    return Failure{true, message};
}

Failure stringError(const std::string& message)
{
    return Failure{false, message};
}


static_assert(!std::is_default_constructible_v<UniSymbol>);
static_assert(std::is_base_of_v<std::runtime_error, InvalidSymbolException>);
// Code that catches only InvalidStringException therefore lets symbol errors through.
static_assert(!std::is_base_of_v<InvalidStringException, InvalidSymbolException>);

TEST(LexicaUniSymbol, AcceptsExactlyOneSymbolOfValidText)
{
    struct Case
    {
        const char* name;
        const char* bytes;
        size_t length;
        std::optional<Failure> failure;
    };
    // Explicit lengths reach what a terminator would hide. "a\0" with length 2 counts the NUL as a
    // second symbol, yet "\0a" with length 2 reports no symbol at all, not two. The length 1 << 31
    // is 2147483648, one more than the int32_t lengths ICU works with, and it must be refused
    // before any byte is read, since the literal holds only two.
    const std::vector<Case> cases = {
        {"letter", "a", npos, {}},
        {"combining mark", "e\xCC\x81", npos, {}},
        {"emoji with skin tone", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", npos, {}},
        {"ZWJ sequence", "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", npos, {}},
        {"flag", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", npos, {}},
        {"CR LF", "\r\n", npos, {}},
        {"first of two by length", "ab", 1, {}},
        {"empty", "", npos, symbolError(kNoSymbol)},
        {"empty by length", "a", 0, symbolError(kNoSymbol)},
        {"starts with NUL", "\0a", 2, symbolError(kNoSymbol)},
        {"two letters", "ab", npos, symbolError(kMoreThanOne)},
        {"letter and NUL", "a\0", 2, symbolError(kMoreThanOne)},
        {"two flags", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", npos, symbolError(kMoreThanOne)},
        {"null pointer", nullptr, 1, symbolError(kNullSymbol)},
        {"length ICU cannot take", "a", size_t{1} << 31, symbolError(kMalformed)},
        // Ill-formed UTF-8 reads as U+FFFD to the symbol check, then fails validation.
        {"truncated sequence", "\xC3", npos, stringError(kInvalid)},
        {"two invalid bytes", "\xFF\xFF", npos, symbolError(kMoreThanOne)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Optional because UniSymbol has no default constructor; emplace builds it inside the
        // lambda, and it stays empty when that throws.
        std::optional<UniSymbol> built;
        EXPECT_EQ(failureOf([&] { built.emplace(c.bytes, c.length); }), c.failure);
        if (!c.failure) {
            // ASSERT leaves the whole test here, so the next line never dereferences an empty
            // optional.
            ASSERT_TRUE(built);
            EXPECT_EQ(JXV::UniString(*built).symbolCount(), 1u);
        }
    }
}

TEST(LexicaUniSymbol, ChecksUtf16Text)
{
    // The cast picks the UTF-16 constructor, as a bare nullptr would fit a char pointer just as
    // well.
    EXPECT_EQ(failureOf([] { UniSymbol symbol(static_cast<const char16_t*>(nullptr)); }), symbolError(kNullSymbol));
    EXPECT_EQ(failureOf([] { UniSymbol symbol(u""); }), symbolError(kNoSymbol));
    EXPECT_EQ(failureOf([] { UniSymbol symbol(u"xy"); }), symbolError(kMoreThanOne));
    // A high surrogate without its low half ends as a string error, like the truncated UTF-8
    // sequence above, not as a symbol error.
    EXPECT_EQ(failureOf([] { UniSymbol symbol(u"\xD800"); }), stringError(kInvalid));
    // Thumbs-up plus skin tone is four UTF-16 units and two code points, but still one symbol.
    EXPECT_EQ(UniSymbol(u"\U0001F44D\U0001F3FD").codePointCount(), 2u);
    EXPECT_EQ(UniSymbol(u"ab", 1).toUtf8StdString(), "a");
}

TEST(LexicaUniSymbol, TakesOneByteAsUtf8Text)
{
    EXPECT_EQ(UniSymbol('a').toUtf8StdString(), "a");
    // 0xE9 alone is an incomplete UTF-8 sequence. The char constructor replaces it with U+FFFD (EF
    // BF BD), whereas the string "\xC3" makes the pointer constructor throw.
    EXPECT_EQ(UniSymbol('\xE9').toUtf8StdString(), "\xEF\xBF\xBD");
    EXPECT_EQ(failureOf([] { UniSymbol symbol('\0'); }), symbolError(kNoSymbol));
}

TEST(LexicaUniSymbol, FailedAssignmentKeepsTheOldSymbol)
{
    UniSymbol symbol("x");
    // Four rejected assignments of different kinds run on the same object, so a partial change by
    // one of them would show in the check for "x" after them.
    EXPECT_EQ(failureOf([&] { symbol = "ab"; }), symbolError(kMoreThanOne));
    EXPECT_EQ(failureOf([&] { symbol = "\xC3"; }), stringError(kInvalid));
    EXPECT_EQ(failureOf([&] { symbol = static_cast<const char*>(nullptr); }), symbolError(kNullSymbol));
    EXPECT_EQ(failureOf([&] { symbol = u""; }), symbolError(kNoSymbol));
    EXPECT_EQ(symbol.toUtf8StdString(), "x");

    symbol = "y";
    EXPECT_EQ(symbol.toUtf8StdString(), "y");
    symbol = u"\u00E9";
    EXPECT_EQ(symbol.toUtf8StdString(), "\xC3\xA9");
}

TEST(LexicaUniSymbol, MovingCopies)
{
    UniSymbol source("x");
    UniSymbol moved(std::move(source));
    // A moved-from symbol must still hold its one symbol, so a move leaves the source as a copy
    // would.
    EXPECT_EQ(source.toUtf8StdString(), "x"); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(moved.toUtf8StdString(), "x");

    UniSymbol target("y");
    target = std::move(moved);
    EXPECT_EQ(target.toUtf8StdString(), "x");
    EXPECT_EQ(moved.toUtf8StdString(), "x"); // NOLINT(bugprone-use-after-move)

    // Moving into the more general UniString, by construction or by assignment, must not empty the
    // symbol either.
    JXV::UniString text(std::move(target));
    EXPECT_EQ(text.toUtf8StdString(), "x");
    EXPECT_EQ(target.toUtf8StdString(), "x"); // NOLINT(bugprone-use-after-move)
    JXV::UniString assigned;
    assigned = std::move(target);
    EXPECT_EQ(target.toUtf8StdString(), "x"); // NOLINT(bugprone-use-after-move)
}

TEST(LexicaUniSymbol, ComparesAndMapsCaseLikeStrings)
{
    // Precomposed U+00E9 equals "e" followed by U+0301, so equality goes by canonical equivalence
    // and not by bytes.
    EXPECT_EQ(UniSymbol("\xC3\xA9"), UniSymbol("e\xCC\x81"));
    EXPECT_NE(UniSymbol("a"), UniSymbol("A"));
    EXPECT_LT(UniSymbol("a"), UniSymbol("b"));
    EXPECT_GT(UniSymbol("b"), UniSymbol("a"));
    EXPECT_LE(UniSymbol("a"), UniSymbol("a"));
    EXPECT_GE(UniSymbol("a"), UniSymbol("a"));

    // The usual full uppercase of U+00DF is "SS", which is two symbols; here the result is the
    // single U+1E9E.
    UniSymbol sharpS("\xC3\x9F");
    EXPECT_EQ(sharpS.toUpper().toUtf8StdString(), "\xE1\xBA\x9E");
    EXPECT_EQ(sharpS.toLower().toUtf8StdString(), "\xC3\x9F");
}

} // namespace symbol
