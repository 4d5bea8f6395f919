/*
 * Tests UniString, whose positions and lengths count symbols, meaning grapheme clusters, rather
 * than code units. Symbol boundaries are compared with ICU's own character iterator, both for
 * chosen clusters and for all pairs of code units below U+0300. Searching and replacing match by
 * collation, whereas splitting matches exact code units, and the tables show where the two differ.
 * A cursor passed to symbolAt carries the reading position between calls; its tests fix when it
 * starts, which text it reads and what happens at the end.
 */
#include <Lexica/UniString.h>

#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>
#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using JXV::ThreadCpuTimer;
using JXV::UniString;
using JXV::UniSymbol;

namespace {

// Exact texts, so the collator's idea of equality cannot hide a wrong result.
std::vector<std::string> utf8Of(const std::vector<UniString>& strings)
{
    std::vector<std::string> texts;
    for (const UniString& string : strings)
        texts.push_back(string.toUtf8StdString());
    return texts;
}

// A base emoji and a skin tone modifier: two code points and four code units, but one symbol.
const std::string kThumbsUpMedium = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";                                          // 👍🏽
// Three emoji held together by two zero width joiners: 3 * 2 + 2 = 8 code units in one symbol.
const std::string kFamily = "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";               // 👩‍👩‍👧
const std::string kTechnologist = "\xF0\x9F\x91\xA9\xF0\x9F\x8F\xBE\xE2\x80\x8D\xF0\x9F\x92\xBB";                     // 👩🏾‍💻
// A flag is a pair of regional indicators. Two flags in a row are four indicators without a
// separator, so the boundary can be found only by counting them in pairs.
const std::string kGermanFlag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";                                              // 🇩🇪
const std::string kFrenchFlag = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";                                              // 🇫🇷
const std::string kRedHeart = "\xE2\x9D\xA4\xEF\xB8\x8F";                                                        // ❤️
const std::string kKeycapOne = "1\xEF\xB8\x8F\xE2\x83\xA3";                                                      // 1️⃣
const std::string kDecomposedE = "e\xCC\x81";                                                                    // e + U+0301
const std::string kStackedMarks = "a\xCC\x88\xCC\x81";                                                           // a + U+0308 + U+0301
// A leading consonant, a vowel and a trailing consonant that form one syllable, hence one symbol.
const std::string kHangulJamo = "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8";                                          // ᄀ ᅡ ᆨ
const std::string kHangulSyllable = "\xED\x95\x9C";                                                              // 한

// One symbol of 31 code units, more than a string keeps without allocating.
std::string longCluster()
{
    std::string cluster = "o";
    for (int mark = 0; mark < 30; ++mark)
        cluster += "\xCC\x81";
    return cluster;
}

// Gives the reference answer: the symbols as ICU's character iterator cuts them, without using
// UniString's own symbol functions.
std::vector<std::string> symbolsByIcu(const UniString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    const icu::UnicodeString units = icu::UnicodeString::fromUTF8(text.toUtf8StdString());
    // The iterator refers to this string instead of owning it, so units must stay alive and
    // unchanged during the loop.
    iterator->setText(units);
    std::vector<std::string> symbols;
    // Each symbol lies between two neighbouring boundaries. For an empty text the first next()
    // already returns DONE, so the result is empty.
    for (int32_t start = iterator->first(), end = iterator->next(); end != icu::BreakIterator::DONE;
         start = end, end = iterator->next()) {
        std::string symbol;
        units.tempSubStringBetween(start, end).toUTF8String(symbol);
        symbols.push_back(symbol);
    }
    return symbols;
}

} // namespace

// Every symbol operation agrees on where the symbols of a text are.
TEST(LexicaUniString, FindsSymbolsAsGraphemeClusters)
{
    // Each row is a text already cut into its expected symbols; joining the pieces gives the
    // input. The first row is the empty text.
    const std::vector<std::vector<std::string>> texts = {
        {},
        {"a", "b", "c"},
        {kDecomposedE},
        {"x", kStackedMarks, "y"},
        {kThumbsUpMedium},
        {kFamily, " ", kTechnologist},
        {kGermanFlag, kFrenchFlag},
        {kRedHeart, kKeycapOne},
        {kHangulJamo, kHangulSyllable},
        {"a", "\r\n", "b", "\n", "\r"},
        {"Z", "o", "\xC3\xAB", " ", kDecomposedE, "\t", "\xCE\xA9"},
        // Clusters whose parts below U+0300 join a neighbour: walked by ICU from the plain text
        // around them, from either end.
        {"a", "\xD8\x80" "1", "b"},                        // U+0600 prepends itself to the digit
        {"a", "\xE2\x9D\xA4\xE2\x80\x8D\xC2\xA9", "b"}, // heart, ZWJ, copyright sign
        {"a", "\r", "\xCC\x81", "b"},                     // a mark after CR stands alone
        {"\xCC\x81", "a", kDecomposedE},
        {"1", kGermanFlag, kGermanFlag, "2"},
        {"x", longCluster(), "y", longCluster()},
    };
    for (const std::vector<std::string>& symbols : texts) {
        std::string joined;
        for (const std::string& symbol : symbols)
            joined += symbol;
        SCOPED_TRACE(joined);
        const UniString text(joined.c_str());
        // The row is first checked against ICU, so that a wrong expectation is not blamed on
        // UniString.
        ASSERT_EQ(symbolsByIcu(text), symbols) << "the table itself";

        EXPECT_EQ(text.symbolCount(), symbols.size());
        EXPECT_EQ(utf8Of(text.split(UniString())), symbols);
        // A null cursor starts at the index of the first call and then moves on by one symbol per
        // call. The loop starts at 0 and rises by one, so both forms of symbolAt must agree in
        // each round.
        std::shared_ptr<icu::BreakIterator> cursor;
        for (size_t i = 0; i < symbols.size(); ++i) {
            EXPECT_EQ(text.symbolAt(i)->toUtf8StdString(), symbols[i]);
            EXPECT_EQ(text.symbolAt(i, cursor)->toUtf8StdString(), symbols[i]);
            // Picks out symbol i by walking from the front and then from the back. For x, a letter
            // with two marks, y and i = 1, left(2) drops the y and right(1) drops the x.
            EXPECT_EQ(text.left(i + 1).right(1).toUtf8StdString(), symbols[i]);
            // If left and right disagreed on the boundary, code units would be lost or doubled
            // here.
            EXPECT_EQ((text.left(i) + text.right(symbols.size() - i)).toUtf8StdString(), joined);
        }
        EXPECT_FALSE(text.symbolAt(symbols.size()));
        EXPECT_FALSE(text.symbolAt(symbols.size(), cursor));
    }
}

// Text below U+0300 is walked without ICU; it must find the same boundaries.
TEST(LexicaUniString, WalksLatinTextLikeIcu)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // Covers all 768 * 768 pairs, including NUL, control characters and CR LF. ASSERT stops at the
    // first wrong pair instead of reporting thousands.
    for (char16_t first = 0; first < 0x300; ++first) {
        for (char16_t second = 0; second < 0x300; ++second) {
            const char16_t pair[] = {first, second};
            const icu::UnicodeString units(pair, 2);
            iterator->setText(units);
            // following(0) gives the first boundary after the start: 2 when the pair is one
            // symbol, as CR LF is, otherwise 1.
            const bool oneSymbol = iterator->following(0) == 2;
            // The length is given because either unit may be NUL, which would otherwise end the
            // text.
            const UniString text(pair, 2);
            ASSERT_EQ(text.symbolCount(), oneSymbol ? 1u : 2u) << int(first) << ' ' << int(second);
            // right() has to find the boundary from the end, so the backward walk is checked on
            // the same pairs.
            ASSERT_EQ(text.right(1).codeUnitCount(), oneSymbol ? 2u : 1u) << int(first) << ' ' << int(second);
        }
    }
}

// Operations on the first or last symbols of a long text walk only those symbols.
TEST(LexicaUniString, EndsOfALongTextAreReachedWithoutWalkingIt)
{
    std::string plain(1 << 20, 'x');
    // Three x bytes give way to the three bytes of e and its accent, so the byte count stays the
    // same. The cluster sits in the middle, far from the symbols that the loop reads.
    plain.replace(plain.size() / 2, kDecomposedE.size(), kDecomposedE);
    const UniString text(plain.c_str());
    const ThreadCpuTimer cpu;
    // These are 6000 calls on a text of about a million code units. Walking it each time would
    // take some six billion steps, far more than the time limit below allows.
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(text.left(10).codeUnitCount(), 10u);
        ASSERT_EQ(text.right(10).codeUnitCount(), 10u);
        ASSERT_EQ(text.symbolAt(10)->toUtf8StdString(), "x");
    }
    EXPECT_LT(cpu.milliseconds(), 200.0) << "each call walked the whole text";
    // The three replaced bytes form a single symbol, so there are two symbols fewer than bytes.
    EXPECT_EQ(text.symbolCount(), plain.size() - 2);
}

TEST(LexicaUniString, CutsBySymbolCounts)
{
    // Three symbols: x, the e with its accent, and the emoji. Counts beyond three return the whole
    // text.
    const UniString text(("x" + kDecomposedE + kThumbsUpMedium).c_str());
    EXPECT_EQ(text.left(5).toUtf8StdString(), text.toUtf8StdString());
    EXPECT_EQ(text.right(5).toUtf8StdString(), text.toUtf8StdString());
    EXPECT_EQ(text.left(2).toUtf8StdString(), "x" + kDecomposedE);
    EXPECT_EQ(text.right(1).toUtf8StdString(), kThumbsUpMedium);
    EXPECT_TRUE(text.left(0).isEmpty());
    EXPECT_TRUE(text.right(0).isEmpty());
    EXPECT_TRUE(UniString().right(1).isEmpty());
    EXPECT_TRUE(UniString().left(1).isEmpty());

    UniString truncated = text;
    // Truncating to the present symbol count changes nothing; the next steps then cut to 2 and to
    // 0.
    truncated.truncate(3);
    EXPECT_EQ(truncated.toUtf8StdString(), text.toUtf8StdString());
    truncated.truncate(2);
    EXPECT_EQ(truncated.toUtf8StdString(), "x" + kDecomposedE);
    truncated.truncate(0);
    EXPECT_TRUE(truncated.isEmpty());

    EXPECT_FALSE(text.symbolAt(3));
    EXPECT_FALSE(UniString().symbolAt(0));
    // Neither index fits ICU's 32-bit positions. They must be reported as past the end, not wrap
    // round to a negative or small position.
    EXPECT_FALSE(text.symbolAt(size_t{1} << 31));
    EXPECT_FALSE(text.symbolAt(std::numeric_limits<size_t>::max()));
}

TEST(LexicaUniString, SequentialSymbolAtContinuesFromTheFirstIndex)
{
    // The text lives on the heap so that it can be destroyed below while the cursor is still in
    // use.
    auto text = std::make_unique<UniString>(("a" + kFamily + "b" + kDecomposedE).c_str());
    std::shared_ptr<icu::BreakIterator> cursor;
    EXPECT_EQ(text->symbolAt(1, cursor)->toUtf8StdString(), kFamily);
    EXPECT_EQ(text->symbolAt(0, cursor)->toUtf8StdString(), "b") << "the index is ignored once started";

    // The cursor reads its own copy of the text.
    text.reset();
    // The string that symbolAt is called on no longer matters once the cursor has started: the
    // result is the last symbol of the destroyed text, not a z.
    const UniString other("zzz");
    EXPECT_EQ(other.symbolAt(0, cursor)->toUtf8StdString(), kDecomposedE);
    EXPECT_FALSE(other.symbolAt(0, cursor));
    // A cursor at the end stays there and does not start over.
    EXPECT_FALSE(other.symbolAt(0, cursor));

    std::shared_ptr<icu::BreakIterator> pastTheEnd;
    // Cut to 32 bits, this index would be 0 and find the first z. The failed call must also leave
    // a started cursor behind, or the next call with index 0 would find that z.
    EXPECT_FALSE(other.symbolAt(size_t{1} << 40, pastTheEnd));
    EXPECT_FALSE(other.symbolAt(0, pastTheEnd));
}

// The cursor steps over plain text without ICU; used directly, it must still answer as ICU's
// iterator over the same text, and a text the caller gives it is the one read.
TEST(LexicaUniString, HeldCursorAnswersAsIcu)
{
    // Plain letters alternate with clusters, so the cursor has to change between its own steps and
    // ICU's. The boundaries are 0, 1, 2, 4, 6, 7, 15, 16 and 17.
    const std::string joined = "ab\r\n" + kDecomposedE + "c" + kFamily + "de";
    const UniString text(joined.c_str());
    const icu::UnicodeString units = icu::UnicodeString::fromUTF8(joined);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> icu(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    icu->setText(units);

    std::shared_ptr<icu::BreakIterator> cursor;
    std::vector<int32_t> boundaries{icu->first()};
    for (int32_t boundary = icu->next(); boundary != icu::BreakIterator::DONE; boundary = icu->next())
        boundaries.push_back(boundary);
    // After a number of reads the cursor must stand on the boundary with that number, the first
    // boundary being the start of the text.
    for (size_t read = 1; read < boundaries.size(); ++read) {
        ASSERT_TRUE(text.symbolAt(0, cursor));
        SCOPED_TRACE(read);
        ASSERT_EQ(cursor->current(), boundaries[read]);
        // The moves are made on a clone, so that the cursor itself advances only through symbolAt.
        const std::unique_ptr<icu::BreakIterator> copy(cursor->clone());
        EXPECT_EQ(copy->current(), boundaries[read]);
        // Compared before the clone moves, because equality of iterators includes their position.
        EXPECT_TRUE(*copy == *cursor);
        EXPECT_EQ(copy->previous(), boundaries[read - 1]);
        EXPECT_EQ(copy->next(), boundaries[read]);
        EXPECT_EQ(copy->next(), read + 1 < boundaries.size() ? boundaries[read + 1] : int32_t{icu::BreakIterator::DONE});
        EXPECT_EQ(copy->following(0), boundaries[1]);
        // The last boundary before the end of the text, 16 in this example, wherever the clone
        // stood before.
        EXPECT_EQ(copy->preceding(units.length()), boundaries[boundaries.size() - 2]);
    }
    EXPECT_FALSE(text.symbolAt(0, cursor));
    EXPECT_EQ(cursor->current(), units.length());
    // Moving the cursor directly also moves the reading: stepping back from 17 to 16 makes the
    // next symbolAt return the final e again.
    EXPECT_EQ(cursor->previous(), boundaries[boundaries.size() - 2]);
    EXPECT_EQ(text.symbolAt(0, cursor)->toUtf8StdString(), "e");

    const icu::UnicodeString other(u"xy");
    // A new text puts the cursor back at the start, although it had reached the end of the old
    // one.
    cursor->setText(other);
    EXPECT_EQ(text.symbolAt(0, cursor)->toUtf8StdString(), "x");
    EXPECT_EQ(text.symbolAt(0, cursor)->toUtf8StdString(), "y");
    EXPECT_FALSE(text.symbolAt(0, cursor));
}

TEST(LexicaUniString, InsertsAndJoins)
{
    UniString text(kDecomposedE.c_str());
    // Positions count symbols, so 1 means after the accent, not between the e and its accent.
    text.insert("x", 1);
    EXPECT_EQ(text.toUtf8StdString(), kDecomposedE + "x");
    // A position past the end appends.
    text.insert("<", 0).insert(">", 99);
    EXPECT_EQ(text.toUtf8StdString(), "<" + kDecomposedE + "x>");
    // The inserted text is the target itself, so it must be taken as it was before the change.
    // Inserting at 1 puts all of it right after the first "<".
    text.insert(text, 1);
    EXPECT_EQ(text.toUtf8StdString(), "<<" + kDecomposedE + "x>" + kDecomposedE + "x>");

    UniString joined("b");
    joined.prepend("a").append("c");
    joined += joined;
    EXPECT_EQ(joined.toUtf8StdString(), "abcabc");
    // Prepending a string to itself has the same hazard as += above: the source changes while it
    // is being read.
    joined.prepend(joined);
    EXPECT_EQ(joined.toUtf8StdString(), "abcabcabcabc");
    EXPECT_EQ((UniString("x") + UniString(kThumbsUpMedium.c_str())).toUtf8StdString(), "x" + kThumbsUpMedium);

    UniString reserved("keep");
    reserved.reserve(1000);
    EXPECT_EQ(reserved.toUtf8StdString(), "keep");
    reserved.clear();
    EXPECT_TRUE(reserved.isEmpty());
}

TEST(LexicaUniString, SearchesThroughTheCollator)
{
    // An empty first or last means not found. The indices are symbol indices.
    struct Case
    {
        std::string needle;
        std::string text;
        bool caseSensitive;
        std::optional<size_t> first;
        std::optional<size_t> last;
        size_t count;
    };
    // An empty needle is found at 0 but has no last index, and it counts once per gap: "abc" has 3
    // + 1 = 4. Matches do not overlap, so "aa" occurs twice in "aaaa", at 0 and 2. The ligature
    // differs from "fi" only at the level that carries case, so it matches only when case is
    // ignored.
    const std::vector<Case> cases = {
        {"", "", true, 0, {}, 1},
        {"", "abc", false, 0, {}, 4},
        {"x", "", true, {}, {}, 0},
        {"HELLO", "say hello", false, 4, 4, 1},
        {"HELLO", "say hello", true, {}, {}, 0},
        {"hallo", "say hello", false, {}, {}, 0},
        {"aa", "aaaa", true, 0, 2, 2},
        {"abc", "abcabc", true, 0, 3, 2},
        {"A", "aAa", true, 1, 1, 1},
        {"A", "aAa", false, 0, 2, 3},
        // Indices count symbols, not code units.
        {"b", kThumbsUpMedium + "ab" + kFamily + "b", true, 2, 4, 2},
        // Accents count in both modes.
        {"a", "b\xC3\xA4nana", false, 3, 5, 2},
        // Canonically equivalent and compatibility matches differ in length from the needle.
        {"\xC3\xA9", "caf" + kDecomposedE + "!", true, 3, 3, 1},
        {"\xC3\x89", "caf" + kDecomposedE + "!", false, 3, 3, 1},
        {"fi", "\xEF\xAC\x81ne \xEF\xAC\x81sh", false, 0, 4, 2},
        {"fi", "\xEF\xAC\x81ne", true, {}, {}, 0},
        // Needles that collate as ignorable are found by no operation.
        {std::string("\0", 1), "abc", true, {}, {}, 0},
        {"\xE2\x80\x8B", "abc", true, {}, {}, 0},
        {"\xC2\xAD", "abc", false, {}, {}, 0},
        {"\xE2\x80\x8B", "a\xE2\x80\x8B" "bc", true, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.needle + "' in '" + c.text + "'");
        // The lengths are passed because one needle is a single NUL byte; read up to its
        // terminator it would become the empty needle, which is found everywhere.
        const UniString text(c.text.c_str(), c.text.size());
        const UniString needle(c.needle.c_str(), c.needle.size());
        EXPECT_EQ(text.firstIndexOf(needle, c.caseSensitive), c.first);
        EXPECT_EQ(text.lastIndexOf(needle, c.caseSensitive), c.last);
        EXPECT_EQ(text.contains(needle, c.caseSensitive), c.first.has_value());
        EXPECT_EQ(text.count(needle, c.caseSensitive), c.count);
    }
}

TEST(LexicaUniString, ReplacesWhatTheCollatorMatched)
{
    struct Case
    {
        std::string text;
        std::string needle;
        std::string replacement;
        bool caseSensitive;
        std::string result;
    };
    // Replacements may be longer than, as long as, or shorter than the match, or empty. An empty
    // needle changes nothing here, although count() finds it. In the row with the accented e, a
    // needle of one code unit removes a match of two; the ligature rows show the reverse, two
    // units matching one.
    const std::vector<Case> cases = {
        {"banana", "a", "xyz", true, "bxyznxyznxyz"},
        {"banana", "a", "o", true, "bonono"},
        {"banana", "an", "", true, "ba"},
        {"say hello Hello", "HELLO", "bye", false, "say bye bye"},
        {"say hello Hello", "Hello", "bye", true, "say hello bye"},
        {"", "a", "b", true, ""},
        {"abc", "", "x", true, "abc"},
        {"abc", "x", "y", true, "abc"},
        // The matched length, not the needle's, decides what is removed.
        {"caf" + kDecomposedE + "!", "\xC3\xA9", "E", true, "cafE!"},
        {"\xEF\xAC\x81ne \xEF\xAC\x81sh", "FI", "_", false, "_ne _sh"},
        {"a" + kThumbsUpMedium + "b", kThumbsUpMedium, "-", true, "a-b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.needle + "' in '" + c.text + "'");
        UniString text(c.text.c_str());
        EXPECT_EQ(text.replace(c.needle.c_str(), c.replacement.c_str(), c.caseSensitive).toUtf8StdString(), c.result);
    }

    // The replacement is the string being changed. Its X is put in place of the old one but not
    // searched again, so the result is a, aXa, a.
    UniString self("aXa");
    self.replace("X", self, true);
    EXPECT_EQ(self.toUtf8StdString(), "aaXaa");
}

TEST(LexicaUniString, TrimsIcuWhiteSpaceAtBothEnds)
{
    // Only the ends are trimmed; the space and line feed inside "a \n b" stay. ICU's white space
    // leaves out the no-break spaces U+00A0 and U+202F but takes in control characters such as
    // U+001F.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\xC2\xA0x", "\xC2\xA0x"},                // no-break space stays
        {"\xE2\x80\xAFx\xE2\x80\xAF", "\xE2\x80\xAFx\xE2\x80\xAF"},
        {"\tx\xE2\x80\x83", "x"},                  // tab and em space go
        {"  a \n b\r\n", "a \n b"},
        {"\x1Fx\x0B", "x"},
        {" \t ", ""},
        {"", ""},
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(input);
        const UniString text(input.c_str());
        EXPECT_EQ(text.trimmed().toUtf8StdString(), expected);
        // trimmed() works on a copy, while trim() changes the string itself.
        EXPECT_EQ(text.toUtf8StdString(), input);
        UniString inPlace = text;
        EXPECT_EQ(inPlace.trim().toUtf8StdString(), expected);
    }
}

TEST(LexicaUniString, SplitsAtExactSeparators)
{
    struct Case
    {
        std::string text;
        std::string separator;
        std::vector<std::string> pieces;
    };
    // With a separator that is not empty, n matches give n + 1 pieces, and empty pieces are kept:
    // ",a," gives "", "a" and "". So the empty text gives one empty piece, but no piece at all
    // when the separator is empty too. Matches are taken from the left, so "a:::b" leaves the
    // third colon with the b.
    const std::vector<Case> cases = {
        {"a,,b", ",", {"a", "", "b"}},
        {",a,", ",", {"", "a", ""}},
        {",", ",", {"", ""}},
        {"", ",", {""}},
        {"abc", "x", {"abc"}},
        {"abc", "", {"a", "b", "c"}},
        {"", "", {}},
        {"a::b", "::", {"a", "b"}},
        {"a:::b", "::", {"a", ":b"}},
        // Code units, not collation: no case folding, no canonical equivalence.
        {"aAa", "a", {"", "A", ""}},
        {"caf" + kDecomposedE, "\xC3\xA9", {"caf" + kDecomposedE}},
        {"x" + kThumbsUpMedium + "y", kThumbsUpMedium, {"x", "y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "' by '" + c.separator + "'");
        EXPECT_EQ(utf8Of(UniString(c.text.c_str()).split(UniString(c.separator.c_str()))), c.pieces);
    }
}

TEST(LexicaUniString, SplitsAtAnyOfSeveralSymbols)
{
    struct Case
    {
        std::string text;
        std::vector<UniSymbol> separators;
        std::vector<std::string> pieces;
    };
    // An empty list of separators gives no pieces, even for a text that is not empty. In
    // "a-bcdef-" the emoji needs four code units: at the first dash seven are left, so it is
    // tried, fails, and "-" matches. At the last dash only one is left, so the trying stops before
    // "-" and the dash stays in the piece.
    const std::vector<Case> cases = {
        {"1-2+3", {}, {}},
        {"", {}, {}},
        {"1-2+3", {"-", "+"}, {"1", "2", "3"}},
        {"", {"-"}, {""}},
        {"a--b-", {"-"}, {"a", "", "b", ""}},
        {"abc", {"-", "+"}, {"abc"}},
        {"x" + kThumbsUpMedium + "y", {kThumbsUpMedium.c_str()}, {"x", "y"}},
        // A separator too long for the rest of the text stops the trying there: a later one is not tried.
        {"a-", {kThumbsUpMedium.c_str(), "-"}, {"a-"}},
        {"a-bcdef-", {kThumbsUpMedium.c_str(), "-"}, {"a", "bcdef-"}},
        {"a-", {"-", kThumbsUpMedium.c_str()}, {"a", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(utf8Of(UniString(c.text.c_str()).split(c.separators)), c.pieces);
    }
}

TEST(LexicaUniString, ComparesByCollationEquality)
{
    // The operators compare with case, but still by collation: both spellings of é are equal, and
    // "a" sorts before "B", which the order of code units would reverse.
    EXPECT_NE(UniString("A"), UniString("a"));
    EXPECT_EQ(UniString("caf\xC3\xA9"), UniString(("caf" + kDecomposedE).c_str()));
    EXPECT_LT(UniString("a"), UniString("B"));
    EXPECT_LT(UniString("a"), UniString("A"));
    EXPECT_LE(UniString("a"), UniString("a"));
    EXPECT_GT(UniString("b"), UniString("A"));
    EXPECT_GE(UniString("b"), UniString("b"));
    EXPECT_FALSE(UniString("a") < UniString("a"));

    // Symbols and base strings convert to UniString.
    const UniSymbol symbol("x");
    EXPECT_EQ(UniString(symbol), UniString("x"));
    EXPECT_EQ(UniString(JXV::UniStringBase("Ab").upper()).toUtf8StdString(), "AB");
    // The symbol and the plain literals are converted for the comparison, whichever side they
    // stand on.
    EXPECT_TRUE(UniString("x") == symbol);
    EXPECT_TRUE(symbol == "x");
    EXPECT_TRUE("x" == UniString("x"));
}

TEST(LexicaUniString, BuildsFromStringViews)
{
    EXPECT_EQ(UniString::fromUtf8(std::string("a\0b", 3)).codePointCount(), 3u);
    // A default string_view has a null data pointer. It gives an empty text here, whereas the
    // constructor that takes a pointer refuses null.
    EXPECT_TRUE(UniString::fromUtf8(std::string_view()).isEmpty());
    EXPECT_THROW(UniString::fromUtf8("\xC3"), JXV::InvalidStringException);
}

TEST(LexicaUniString, EveryEmptyTextReadsAndChangesLikeAnyOther)
{
    UniString movedFrom("moved");
    // movedFrom is moved from once more in the table below, so a string that was already emptied
    // this way must still be a valid source.
    UniString moved(std::move(movedFrom));
    UniString assigned("before");
    assigned = "";
    UniString cleared("before");
    cleared.clear();
    const UniString defaulted;
    // Each entry reaches emptiness by another route, and the loop must not be able to tell them
    // apart.
    const std::vector<std::pair<const char*, UniString>> empties = {
        {"default", UniString()},        {"from empty UTF-8", UniString("")}, {"from empty UTF-16", UniString(u"")},
        {"moved from", std::move(movedFrom)}, {"copy of empty", UniString(defaulted)},
        {"assigned empty", assigned},    {"cleared", cleared},               {"left(0)", UniString("abc").left(0)},
    };
    for (const auto& [name, empty] : empties) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(empty.isEmpty());
        EXPECT_EQ(empty.codeUnitCount(), 0u);
        EXPECT_EQ(empty.symbolCount(), 0u);
        // Callers may read data() without asking for the length first, so even an empty text needs
        // a terminated buffer.
        ASSERT_NE(empty.data(), nullptr);
        EXPECT_EQ(empty.data()[0], u'\0');
        EXPECT_EQ(empty.toUtf8StdString(), "");
        EXPECT_FALSE(empty.symbolAt(0).has_value());
        EXPECT_EQ(empty.compare(UniString(), true), 0);
        EXPECT_EQ(empty.compare(UniString("a"), true), -1);
        // One empty piece is what splitting an empty text by a comma gives.
        EXPECT_TRUE(empty.split(UniString(",")).size() <= 1);

        // The changes are made to copies, which must grow from nothing like any other string.
        UniString changed(empty);
        changed.append(UniString("x")).prepend(UniString("w"));
        EXPECT_EQ(changed.toUtf8StdString(), "wx");
        UniString upper(empty);
        upper.toUpper();
        EXPECT_TRUE(upper.isEmpty());
    }
    EXPECT_EQ(moved.toUtf8StdString(), "moved");
}
