/*
 * Checks the formatted text object: its defaults and JSON form, one signal per property,
 * independent copies, and an equality that overlooks a full line height in style attributes. That
 * equality is the hard part, so it is tested three ways: by a table of hand-written pairs, by
 * generated texts compared with a regular expression that serves as reference, and by
 * megabyte-long texts under a time limit. The reference and the function withoutFullLineHeight
 * must agree exactly, because both define which texts count as the same.
 */
#include <Serialization/testing/ValueTestSupport.h>

#include <Tessel/impl/FormattedText.h>

#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <vector>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

// The six signals of a formatted text, counted by name.
struct SignalCounts
{
    // The counters connect here, so changes made to the text before this object is built are not
    // counted.
    explicit SignalCounts(FormattedText& text)
        : text(text.textChangedSignal()),
          font(text.defaultFontChangedSignal()),
          alignment(text.verticalTextAlignmentChangedSignal()),
          spacing(text.lineSpacingChangedSignal()),
          bows(text.showSyllableBowsChangedSignal()),
          vowels(text.showSyllableVowelsChangedSignal())
    {
    }

    // Compared with a single counter, the sum shows whether some other signal fired as well.
    int total() const
    {
        return text.count() + font.count() + alignment.count() + spacing.count() + bows.count() + vowels.count();
    }

    SignalCounter text, font, alignment, spacing, bows, vowels;
};

// Apart from the text the result has default values, so two such objects can differ only in their
// texts.
FormattedText withText(const std::string& text)
{
    FormattedText formatted;
    formatted.setText(text);
    return formatted;
}

// The rewrite as the POSIX extended pattern does it.
std::string rewrittenByRegex(const std::string& text)
{
    // The first group runs from a '<' up to the declaration inside a double-quoted style value,
    // the second from there to the closing '>'. Putting back only the groups drops the declaration
    // between them: <p style="a; line-height:100%;"> becomes <p style="a;">. A match uses up the
    // tag to its '>', so one declaration goes per match and a second one in the same tag stays.
    static const std::regex pattern("(<[^>]+ style=\"[^\"]*) line-height:100%;([^\"]*\"[^>]*>)",
                                    std::regex::extended);
    return std::regex_replace(text, pattern, "$1$2");
}

} // namespace

TEST(FormattedTextTests, DefaultObjectMatchesTheGoldenFileAndReadsBackSilently)
{
    FormattedText text;
    EXPECT_EQ(text.text(), "");
    EXPECT_EQ(text.defaultFont().pointSize(), 14);
    EXPECT_EQ(text.defaultFont().family(), "Arial");
    EXPECT_EQ(text.verticalTextAlignment(), VerticalAlignment::Top);
    EXPECT_EQ(text.lineSpacing(), std::nullopt);
    EXPECT_FALSE(text.showSyllableBows());
    EXPECT_FALSE(text.showSyllableVowels());
    const Json json = writeJson(text);
    // An unset spacing is left out of the JSON altogether, not written as null; reading relies on
    // this, as a null spacing is refused.
    EXPECT_EQ(json.find("lineSpacing"), json.end());

    FormattedText expected;
    expected.setText("<p style=\"margin:0;\">Hallo <b>Welt</b></p>");
    Font font("Comic Sans");
    font.setPointSize(18);
    font.setItalic(true);
    expected.setDefaultFont(font);
    expected.setVerticalTextAlignment(VerticalAlignment::Bottom);
    expected.setLineSpacing(1.1f);
    expected.setShowSyllableBows(true);
    expected.setShowSyllableVowels(true);
    const Json golden = readGolden("FormattedText.json");
    EXPECT_EQ(writeJson(expected).dump(), golden.dump());
    // The spacing is a float, and 1.1f widened to double is about 1.10000002, so comparing with
    // the literal 1.1 would fail.
    EXPECT_EQ(golden["lineSpacing"].get<double>(), static_cast<double>(1.1f)) << "the float widened, not 1.1";

    FormattedText fresh;
    // The spacing is set before the counters connect, so this change is not counted, and the read
    // has an existing value to replace.
    fresh.setLineSpacing(1.5f);
    SignalCounts counts(fresh);
    readJson(fresh, golden);
    EXPECT_EQ(counts.total(), 0);
    EXPECT_TRUE(fresh == expected);

    // Here the object is created from the JSON alone, through the interface type. The assertion
    // must stop the test on a null result, because the next line dereferences it.
    const auto created = readThroughFactory<IFormattedText>(golden);
    ASSERT_TRUE(created);
    EXPECT_TRUE(sameValues(*created, expected));

    // A text without spacing clears the spacing of the one it is read into.
    readJson(fresh, writeJson(FormattedText()));
    EXPECT_EQ(fresh.lineSpacing(), std::nullopt);
    EXPECT_EQ(counts.total(), 0);
}

TEST(FormattedTextTests, EachPropertySignalsOnItsOwnAndOnlyOnAChange)
{
    FormattedText text;
    SignalCounts counts(text);
    // Runs one change and compares how far its own counter and the sum of all six moved. If both
    // moved by the same expected amount, no other property signalled. The steps share one text, so
    // each starts from the state the previous one left, and their order matters.
    const auto step = [&](const char* name, auto change, const SignalCounter& counter, int expected) {
        SCOPED_TRACE(name);
        const int before = counter.count();
        const int totalBefore = counts.total();
        change();
        EXPECT_EQ(counter.count() - before, expected);
        EXPECT_EQ(counts.total() - totalBefore, expected) << "no other signal fires";
    };
    step("text", [&] { text.setText("a"); }, counts.text, 1);
    step("same text", [&] { text.setText("a"); }, counts.text, 0);
    step("font", [&] { text.setDefaultFont(Font("Verdana")); }, counts.font, 1);
    // The setter compares fonts by value, so a separate but equal font object is no change.
    step("equal font, other object", [&] { text.setDefaultFont(Font("Verdana")); }, counts.font, 0);
    step("alignment", [&] { text.setVerticalTextAlignment(VerticalAlignment::Center); }, counts.alignment, 1);
    step("same alignment", [&] { text.setVerticalTextAlignment(VerticalAlignment::Center); }, counts.alignment, 0);
    step("no spacing on none", [&] { text.setLineSpacing(std::nullopt); }, counts.spacing, 0);
    step("spacing", [&] { text.setLineSpacing(1.5f); }, counts.spacing, 1);
    step("same spacing", [&] { text.setLineSpacing(1.5f); }, counts.spacing, 0);
    step("NaN", [&] { text.setLineSpacing(std::nanf("")); }, counts.spacing, 1);
    // NaN is unequal to itself, so setting it a second time still counts as a change. The spacing
    // stays NaN from here on, which the save check at the end of the test needs.
    step("NaN again", [&] { text.setLineSpacing(std::nanf("")); }, counts.spacing, 1);
    step("bows", [&] { text.setShowSyllableBows(true); }, counts.bows, 1);
    step("same bows", [&] { text.setShowSyllableBows(true); }, counts.bows, 0);
    step("vowels", [&] { text.setShowSyllableVowels(true); }, counts.vowels, 1);
    step("same vowels", [&] { text.setShowSyllableVowels(true); }, counts.vowels, 0);

    {
        // An emission suppressed by the blocker is lost, not postponed: the count is still 1 after
        // the blocker has gone, from the very first step.
        const auto blocker = Signals::SignalBlocker::create(text.textChangedSignal());
        step("blocked", [&] { text.setText("b"); }, counts.text, 0);
    }
    {
        // While the delayer lives, both changes are held back. Its end at the closing brace sends
        // one emission for the two, which takes the count from 1 to 2.
        const auto delayer = Signals::SignalDelayer::create(text.textChangedSignal());
        text.setText("c");
        text.setText("d");
        EXPECT_EQ(counts.text.count(), 1);
    }
    EXPECT_EQ(counts.text.count(), 2) << "one emission once the delay ends";

    // Saving refuses a NaN spacing with an error naming the key.
    LogCapture capture;
    EXPECT_NE(thrownMessage<BaseException>([&] { writeJson(text); }).find("lineSpacing"), std::string::npos);
}

TEST(FormattedTextTests, CopiesAndClonesAreEqualButUnconnected)
{
    FormattedText source = withText("<b>x</b>");
    source.setLineSpacing(2.0f);
    SignalCounts sourceCounts(source);
    const FormattedText copy(source);
    const auto clone = source.clone();
    EXPECT_TRUE(copy == source);
    EXPECT_TRUE(sameValues(*clone, source));
    EXPECT_NE(clone.get(), &source);
    // The counters watch the source, so a total of 0 after these changes shows that the clone does
    // not share the source's signals.
    clone->setText("changed");
    clone->setShowSyllableBows(true);
    EXPECT_EQ(sourceCounts.total(), 0);
    EXPECT_EQ(source.text(), "<b>x</b>");

    // Another class is unequal, and != is always the negation.
    const Font font;
    // The cast to the common base lets objects of two different classes be compared at all.
    const auto& other = static_cast<const serialization::ISerializationObject&>(font);
    EXPECT_FALSE(source == other);
    EXPECT_TRUE(source != other);
    EXPECT_FALSE(source != copy);
}

TEST(FormattedTextTests, EqualityIgnoresAFullLineHeightInsideAStyleAttributeOnly)
{
    // One pair of texts and whether they count as equal.
    struct Case
    {
        const char* name;
        std::string a;
        std::string b;
        bool equal;
    };
    // For a declaration to be ignored it needs a blank before it, lower case, a semicolon, a
    // double-quoted style value around it, at least one character between '<' and the attribute,
    // and a later '>' that ends the tag. Both sides are rewritten, so with two declarations
    // against one, the first text keeps one and the second keeps none, and they differ. A '>'
    // inside the quoted value does not end the tag, but one before the attribute does.
    const std::vector<Case> cases = {
        {"amid other declarations", R"(<p style="margin:0; line-height:100%; color:red">x</p>)",
         R"(<p style="margin:0; color:red">x</p>)", true},
        {"first in the attribute", R"(<p style=" line-height:100%; margin:0">x</p>)", R"(<p style=" margin:0">x</p>)",
         true},
        {"last in the attribute", R"(<p style="margin:0; line-height:100%;">x</p>)", R"(<p style="margin:0;">x</p>)",
         true},
        {"in several tags", R"(<p style="a; line-height:100%;">x</p><p style="b; line-height:100%;">y</p>)",
         R"(<p style="a;">x</p><p style="b;">y</p>)", true},
        {"repeated in one tag: only one goes", R"(<p style="a; line-height:100%; line-height:100%;">x</p>)",
         R"(<p style="a;">x</p>)", false},
        {"outside a tag", R"(<p>margin:0; line-height:100%;</p>)", R"(<p>margin:0;</p>)", false},
        {"outside the style attribute", R"(<p title="a line-height:100%;">x</p>)", R"(<p title="a">x</p>)", false},
        {"another height", R"(<p style="a; line-height:120%;">x</p>)", R"(<p style="a;">x</p>)", false},
        {"any other difference", R"(<p style="a;">x</p>)", R"(<p style="a;">y</p>)", false},
        {"identical", R"(<p>x</p>)", R"(<p>x</p>)", true},
        {"both empty", "", "", true},
        {"empty and a lone declaration", R"(<p style=" line-height:100%;">)", R"(<p style="">)", true},
        {"empty and an empty attribute", "", R"(<p style="">)", false},
        {"only the height differs", R"(<p style="a; line-height:100%;">x</p>)",
         R"(<p style="a; line-height:150%;">x</p>)", false},
        {"moved to another tag", R"(<p style="a; line-height:100%;">x</p><p style="b;">y</p>)",
         R"(<p style="a;">x</p><p style="b; line-height:100%;">y</p>)", true},
        {"tag at the start, tag at the end", R"(<p style=" line-height:100%;">x<br style="a line-height:100%;">)",
         R"(<p style="">x<br style="a">)", true},
        {"no name between '<' and the attribute", R"(< style=" line-height:100%;">x)", R"(< style="">x)", false},
        {"adjacent tags", R"(<b style=" line-height:100%;"><i style=" line-height:100%;">x)",
         R"(<b style=""><i style="">x)", true},
        {"adjacent declarations against one", R"(<p style=" line-height:100%; line-height:100%;">)",
         R"(<p style=" line-height:100%;">)", false},
        {"removed text then more text", R"(<p style="a; line-height:100%;">x</p>)", R"(<p style="a;">x</p>!)",
         false},
        {"declaration kept then less text", R"(<p style="a;">x</p>)", R"(<p style="a; line-height:100%;">x)",
         false},
        {"both with it, differing elsewhere", R"(<p style="a; line-height:100%;">x</p>)",
         R"(<p style="a; line-height:100%;">y</p>)", false},
        {"unterminated value", R"(<p style="a line-height:100%;>x</p>)", R"(<p style="a>x</p>)", false},
        {"unterminated tag", R"(<p style="a line-height:100%;")", R"(<p style="a")", false},
        {"tag closed by a later '>'", R"(<p style="a line-height:100%;" title=x <b>y)", R"(<p style="a" title=x <b>y)",
         true},
        {"'>' inside the value", R"(<p style="a>b line-height:100%;">x)", R"(<p style="a>b">x)", true},
        {"'>' before the attribute", R"(<p> style="a line-height:100%;">x)", R"(<p> style="a">x)", false},
        {"'<' twice", R"(a < b <<p style="x line-height:100%;">)", R"(a < b <<p style="x">)", true},
        {"first of two attributes", R"(<p style="a line-height:100%;" style="b">)", R"(<p style="a" style="b">)",
         true},
        {"both of two attributes: only one goes", R"(<p style="a line-height:100%;" style="b line-height:100%;">)",
         R"(<p style="a" style="b">)", false},
        {"later attribute never closes", R"(<p style="a line-height:100%;" style="b>x)", R"(<p style="a" style="b>x)",
         true},
        {"upper case", R"(<p style="a LINE-HEIGHT:100%;">)", R"(<p style="a">)", false},
        {"no blank before it", R"(<p style="line-height:100%;">)", R"(<p style="">)", false},
        {"no semicolon", R"(<p style="a line-height:100%">)", R"(<p style="a">)", false},
        {"single quotes", R"(<p style='a line-height:100%;'>)", R"(<p style='a'>)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two texts take different roles when walked side by side, so both orders are checked,
        // and != must give the opposite answer.
        EXPECT_EQ(withText(c.a) == withText(c.b), c.equal);
        EXPECT_EQ(withText(c.b) == withText(c.a), c.equal);
        EXPECT_EQ(withText(c.a) != withText(c.b), !c.equal);
    }

    // The same texts with another property differing as well are unequal.
    FormattedText a = withText(cases.front().a);
    FormattedText b = withText(cases.front().b);
    b.setVerticalTextAlignment(VerticalAlignment::Bottom);
    EXPECT_FALSE(a == b);
}

// Every property but the text decides on its own, whether the texts are the same or differ only
// in a full line height.
TEST(FormattedTextTests, EqualityWeighsEveryOtherPropertyBesideTheText)
{
    struct Change
    {
        const char* name;
        // Applied to one object or to both, so it must set a fixed value rather than toggle the
        // present one.
        std::function<void(FormattedText&)> apply;
    };
    // Each value differs from the default of a fresh text. A change to a default value would leave
    // the pair equal and fail the test.
    const std::vector<Change> changes = {
        {"default font", [](FormattedText& t) { t.setDefaultFont(Font("Verdana")); }},
        {"alignment", [](FormattedText& t) { t.setVerticalTextAlignment(VerticalAlignment::Center); }},
        {"spacing", [](FormattedText& t) { t.setLineSpacing(1.5f); }},
        {"bows", [](FormattedText& t) { t.setShowSyllableBows(true); }},
        {"vowels", [](FormattedText& t) { t.setShowSyllableVowels(true); }},
    };
    const std::string with = R"(<p style="margin:0; line-height:100%; color:red">x</p>)";
    const std::string without = R"(<p style="margin:0; color:red">x</p>)";
    // The second text is first identical to the one it is compared with, then differs by the
    // declaration only, so both ways to equal texts are covered.
    for (const std::string& second : {with, without}) {
        SCOPED_TRACE(second);
        EXPECT_TRUE(withText(with) == withText(second));
        for (const Change& change : changes) {
            SCOPED_TRACE(change.name);
            FormattedText a = withText(with);
            FormattedText b = withText(second);
            change.apply(b);
            EXPECT_FALSE(a == b);
            EXPECT_FALSE(b == a);
            // Giving the first object the same change makes the pair equal again, which shows that
            // this one property caused the difference.
            change.apply(a);
            EXPECT_TRUE(a == b);
        }
    }
}

// The rewrite gives exactly what the standard library's POSIX matcher gives, on many short texts
// made of the pattern's own pieces, where its recursion is harmless.
TEST(FormattedTextTests, RewriteAgreesWithThePosixPatternOnGeneratedTexts)
{
    // Some pieces are near misses on purpose: " line-height:100%" lacks its semicolon and counts
    // only if a ";" happens to follow it.
    const std::vector<std::string> pieces = {"<", ">", "\"", " style=\"", " line-height:100%;", "a", " ", "p", "<p",
                                             "\">", ";", " line-height:100%"};
    // The seed is fixed so that a failing text comes up again on the next run.
    std::mt19937 random(20261216);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    // Zero pieces are allowed, so the empty text is tested too. Twelve pieces of at most 18
    // characters keep a text within 216 characters, short enough for the reference pattern.
    std::uniform_int_distribution<int> length(0, 12);
    for (int round = 0; round < 5000; ++round) {
        std::string text;
        for (int n = length(random); n > 0; --n)
            text += pieces[pick(random)];
        // The assertion ends the test at the first mismatch and prints the text that caused it.
        ASSERT_EQ(FormattedText::withoutFullLineHeight(text), rewrittenByRegex(text)) << text;
    }
}

// Equality agrees with comparing the texts as the POSIX pattern rewrites them, on pairs made of
// the pattern's pieces: the second text is the first, or the first as rewritten, with declarations
// added (often at the start of a style value) or dropped, and now and then another piece.
TEST(FormattedTextTests, EqualityAgreesWithThePosixPatternOnGeneratedPairs)
{
    const std::string declaration = " line-height:100%;";
    const std::string opening = " style=\"";
    // The second piece leaves its style value open, so later pieces decide whether the attribute
    // and the tag are ever closed.
    const std::vector<std::string> pieces = {"<p style=\"a; line-height:100%;\">", "<i style=\" line-height:100%;",
                                             opening, declaration, "\">", "\"", ">", "<", "b;"};
    std::mt19937 random(20270113);
    // Gives a number from 0 to n - 1. n must not be 0, as n - 1 would wrap around; positions in b
    // are therefore drawn with size() + 1, which also permits the end of an empty text.
    const auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    int equalPairs = 0;
    for (int round = 0; round < 5000; ++round) {
        std::string a;
        for (std::size_t n = below(12); n > 0; --n)
            a += pieces[below(pieces.size())];
        // Half of the pairs start out identical. In the other half b has already lost the
        // declarations that the pattern removes, so it often differs from a and still counts as
        // equal.
        std::string b = below(2) == 0 ? a : rewrittenByRegex(a);
        // Makes zero, one or two edits to b.
        for (std::size_t n = below(3); n > 0; --n) {
            // Picks the edit: 0 and 1 add a declaration at the start of a style value, 2 and 3 add
            // one anywhere, 4 to 8 drop one, and 9 adds some other piece. If no style value is
            // found, 0 and 1 fall through to adding one anywhere; if there is no declaration to
            // drop, b stays as it is.
            const std::size_t kind = below(10);
            // Searching from a random position reaches later occurrences as well as the first. It
            // may find nothing even when one exists further to the left, which the branches below
            // allow for.
            const std::size_t value = b.find(opening, below(b.size() + 1));
            const std::size_t found = b.find(declaration, below(b.size() + 1));
            if (kind < 2 && value != std::string::npos)
                b.insert(value + opening.size(), declaration);
            else if (kind < 4)
                b.insert(below(b.size() + 1), declaration);
            else if (kind < 9 && found != std::string::npos)
                b.erase(found, declaration.size());
            else if (kind == 9)
                b.insert(below(b.size() + 1), pieces[below(pieces.size())]);
        }
        const bool expected = rewrittenByRegex(a) == rewrittenByRegex(b);
        ASSERT_EQ(withText(a) == withText(b), expected) << a << "\n" << b;
        ASSERT_EQ(withText(b) == withText(a), expected) << a << "\n" << b;
        // Counts only pairs whose texts differ although they compare equal; identical texts would
        // say nothing about the rewrite.
        equalPairs += expected && a != b ? 1 : 0;
    }
    EXPECT_GT(equalPairs, 300) << "pairs that differ yet compare equal are part of the mix";
}

TEST(FormattedTextTests, LongTextsCompareWithoutRecursion)
{
    const std::string paragraph = R"(<p style="margin:0; line-height:100%;">Ein Satz mit Inhalt.</p>)";
    std::string a;
    // Repeats the paragraph until the text has at least 1 MiB, with one removable declaration in
    // each copy.
    while (a.size() < (std::size_t(1) << 20))
        a += paragraph;
    const std::string b = FormattedText::withoutFullLineHeight(a);
    // Makes sure that something was removed, since the comparison below would otherwise be of two
    // identical texts.
    EXPECT_LT(b.size(), a.size());
    // Measures the processor time of this thread, so other work on the machine does not count
    // against the limit.
    const ThreadCpuTimer cpu;
    EXPECT_TRUE(withText(a) == withText(b));
    // Many openings without a closing '>' stay linear too.
    EXPECT_FALSE(withText(std::string(1 << 20, '<') + " line-height:100%;") == withText(std::string(1 << 20, '<')));
    EXPECT_LT(cpu.milliseconds(), 5000.0);
}

TEST(FormattedTextTests, ReadingFollowsTheNameTableAndRefusesWrongTypes)
{
    // An unknown name, a number, null or a boolean gives Top instead of an error. Names are
    // case-sensitive, so "bottom" is unknown.
    const std::vector<std::pair<Json, VerticalAlignment>> alignments = {
        {"Center", VerticalAlignment::Center}, {"Bottom", VerticalAlignment::Bottom},
        {"bottom", VerticalAlignment::Top},    {2, VerticalAlignment::Top},
        {nullptr, VerticalAlignment::Top},     {true, VerticalAlignment::Top},
    };
    for (const auto& [value, expected] : alignments) {
        FormattedText text;
        // Starting from Center shows that Top comes from the value read and is not just the
        // default left untouched.
        text.setVerticalTextAlignment(VerticalAlignment::Center);
        readJson(text, Json{{"verticalTextAlignment", value}});
        EXPECT_EQ(text.verticalTextAlignment(), expected)
            << value.dump();
    }
    const FormattedText plain;
    const auto* property = plain.findProperty("verticalTextAlignment");
    ASSERT_NE(property, nullptr);
    // The property can turn a number into its name: 2 gives "Bottom", and a number without a name,
    // such as 9, gives "Top". Plain reading does not take this step, which is why the 2 in the
    // table above ends up as Top.
    EXPECT_EQ(property->adjustJsonValue(2), "Bottom");
    EXPECT_EQ(property->adjustJsonValue(9), "Top");
    EXPECT_EQ(property->adjustJsonValue("Center"), "Center");

    FormattedText spaced;
    // A boolean is accepted as a number here, so true becomes 1.0. The reverse does not hold: a 1
    // for showSyllableBows is refused below.
    readJson(spaced, Json{{"lineSpacing", true}});
    EXPECT_EQ(spaced.lineSpacing(), 1.0f);

    // Missing keys keep their values (the spacing, an optional, is the one key whose absence says
    // something).
    spaced.setText("kept");
    readJson(spaced, Json{{"lineSpacing", 2}});
    EXPECT_EQ(spaced.text(), "kept");
    EXPECT_EQ(spaced.lineSpacing(), 2.0f);
    // A missing spacing clears the value, but an explicit null is an error. 1e300 fits a double
    // but not a float, so it is refused instead of turning into infinity.
    expectBadValuesRefused<FormattedText>({
        {"lineSpacing", nullptr, "type must be number, but is null"},
        {"lineSpacing", "1.5", "type must be number"},
        {"lineSpacing", 1e300, "float"},
        {"text", 5, "type must be string"},
        {"defaultFont", Json::array(), "defaultFont"},
        {"showSyllableBows", 1, "type must be boolean"},
    });
}
