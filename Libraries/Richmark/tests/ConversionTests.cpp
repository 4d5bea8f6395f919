#include "RichmarkTestSupport.h"

#include <Richmark/impl/formatting_options.h>

#include <gtest/gtest.h>

#include <ios>
#include <regex>
#include <set>
#include <stdexcept>
#include <thread>

using namespace richmark_test;

namespace {

// Expected markup with each "$[style]" replaced by the class the process registered for it.
std::string withClasses(const std::string& text)
{
    std::string result;
    size_t start = 0;
    for (size_t open; (open = text.find("$[", start)) != std::string::npos;) {
        const size_t close = text.find(']', open);
        result += text.substr(start, open - start);
        result += formatting_options::get_style_id(text.substr(open + 2, close - open - 2));
        start = close + 1;
    }
    return result + text.substr(start);
}

std::string classOfFirstSpan(const std::string& html, const std::string& text)
{
    std::smatch match;
    const std::regex pattern("<span class=\"(cls[0-9]+)\">" + text);
    return std::regex_search(html, match, pattern) ? match[1].str() : "<none>";
}

} // namespace

TEST(RichmarkConversion, TextAndCharacterFormatting)
{
    const struct
    {
        std::string rtf;
        std::string body;
    } cases[] = {
        // A hexadecimal character before a Unicode one is text of its own; the fallback follows.
        {R"({\rtf1 \'e9\u233?\par})", "<p><span class=\"$[]\">\u00e9&#233;</span></p>\n"},
        {R"({\rtf1 \'95\'b7\tab x\par})", "<p><span class=\"$[]\">\u2022\u00b7\tx</span></p>\n"},
        {R"({\rtf1 \u-4064 x\par})", "<p><span class=\"$[]\">&#61472;</span></p>\n"},
        {R"({\rtf1 \'a7\'bc\'94\lquote\rquote\ldblquote\rdblquote\bullet\endash\enspace\emspace\par})",
         "<p><span class=\"$[]\">\u00a7\u00bc\u201d&lsquo;&rsquo;&ldquo;&rdquo;&bull;&ndash;&nbsp;&nbsp;</span></p>\n"},
        // Escaped markup characters stay text.
        {R"({\rtf1 \'3cb\'3e\par})", "<p><span class=\"$[]\">&lt;b&gt;</span></p>\n"},
        {R"({\rtf1 a\-b\_c\:d\
e\par})", "<p><span class=\"$[]\">a\u00adb\u2011cd</span></p>\n<p><span class=\"$[]\">e</span></p>\n"},
        // Colours out of the table and a brace with no group open change nothing.
        {R"(}{\rtf1{\colortbl;\red255\green0\blue0;}\cf5 a\cf-1 b\cf c\cb9 d e\par})",
         "<p><span class=\"$[]\">abcd e</span></p>\n"},
        {R"({\rtf1{\colortbl;\red255\green0\blue0;;}\cf2 a\cf0 b\par})",
         "<p><span class=\"$[color:#ff0000;]\">a<span class=\"$[color:WindowText;]\">b</span></span></p>\n"},
        {R"({\rtf1\i\ul\caps\highlight3\up4 a\plain b\par})",
         "<p><span class=\"$[text-transform:uppercase;font-style:italic;text-decoration:underline;"
         "background-color:aqua;position:relative;top:-2pt;]\">a<span class=\"$[text-transform:none;"
         "font-style:normal;text-decoration:none;background-color:Window;]\">b</span></span></p>\n"},
        {R"({\rtf1\dn a\up-2147483648 b\par})",
         "<p><span class=\"$[position:relative;top:3pt;]\">a<span class=\"$[position:relative;top:1073741823pt;]\">"
         "b</span></span></p>\n"},
        {R"({\rtf1\sub 2\par})", "<p><span class=\"$[font-size:7pt;vertical-align:sub;]\">2</span></p>\n"},
        {R"({\rtf1{\fonttbl{\f0{\*\panose 02020603050405020304}Times;}{\f0 Other;}{\f1 Evil'<x>;}}\f0 a\f1 b\f7 c\par})",
         "<p><span class=\"$[font-family:'Times';]\">a<span class=\"$[font-family:'Evilx';]\">b<span class=\""
         "$[font-family:'serif';]\">c</span></span></span></p>\n"},
    };
    for (const auto& [rtf, expected] : cases) {
        SCOPED_TRACE(rtf);
        EXPECT_EQ(body(convert(rtf).html), withClasses(expected));
    }
}

TEST(RichmarkConversion, ZeroBytesNeverReachTheDocument)
{
    const char raw[] = "{\\rtf1 a\0b\\'00c{\\info{\\title T\0\\'00i}}\\par}";
    const std::string rtf(raw, sizeof(raw) - 1);
    const std::string html = convert(rtf).html;
    EXPECT_EQ(body(html), withClasses("<p><span class=\"$[]\">abc</span></p>\n"));
    EXPECT_NE(html.find("<title>Ti</title>"), std::string::npos) << html;
}

TEST(RichmarkConversion, TitleIsEscaped)
{
    const std::string html = convert(R"({\rtf1{\info{\title A & B <c> \'e9}}x\par})").html;
    EXPECT_NE(html.find("<title>A &amp; B &lt;c&gt; \u00e9</title>"), std::string::npos) << html;
}

TEST(RichmarkConversion, LengthZeroReadsUpToTheFirstZeroByte)
{
    char rtf[] = "{\\rtf1 a\\par}\0{\\rtf1 b\\par}";
    std::vector<char> out(4096, '\0');
    RichmarkVertAlign vertAlign;
    EXPECT_EQ(Richmark(rtf, 0, out.data(), int(out.size()), false, vertAlign), 0);
    const std::string html(out.data());
    EXPECT_EQ(body(html), withClasses("<p><span class=\"$[]\">a</span></p>\n"));
}

TEST(RichmarkConversion, ReportsTheLastVerticalAlignmentWord)
{
    const struct
    {
        std::string rtf;
        RichmarkVertAlign vertAlign;
    } cases[] = {
        {R"({\rtf1 x\par})", RichmarkVertAlignTop},
        {R"({\rtf1\vertalc x\par})", RichmarkVertAlignCenter},
        {R"({\rtf1\vertal x\par})", RichmarkVertAlignBottom},
        {R"({\rtf1\vertalb x\par})", RichmarkVertAlignTop},
        {R"({\rtf1\vertalt x\par})", RichmarkVertAlignTop},
        {R"({\rtf1\vertal\vertalc x\par})", RichmarkVertAlignCenter},
    };
    for (const auto& [rtf, vertAlign] : cases) {
        SCOPED_TRACE(rtf);
        std::string input = rtf;
        std::vector<char> out(4096);
        RichmarkVertAlign result = RichmarkVertAlignBottom; // reset by every call
        Richmark(input.data(), int(input.size()), out.data(), int(out.size()), false, result);
        EXPECT_EQ(result, vertAlign);
    }
}

TEST(RichmarkConversion, PageGeometryInPointsAsFloatingPointText)
{
    const struct
    {
        std::string rtf;
        std::string rule;
    } cases[] = {
        {R"({\rtf1 x\par})", "body {padding-left:90pt;width:612pt}\n"},
        {R"({\rtf1\margl1440\paperw11906 x\par})", "body {padding-left:72pt;width:595pt}\n"},
        {R"({\rtf1\margl-30\paperw2147483647 x\par})", "body {padding-left:-1pt;width:1.07374e+08pt}\n"},
    };
    for (const auto& [rtf, rule] : cases)
        EXPECT_NE(convert(rtf).html.find(rule), std::string::npos) << rtf;
}

TEST(RichmarkConversion, KeepFontSizeWritesTheRtfSize)
{
    const std::string rtf = R"({\rtf1\fs20 x\par})";
    EXPECT_EQ(body(convert(rtf, false).html), withClasses("<p><span class=\"$[font-size:9pt;]\">x</span></p>\n"));
    EXPECT_EQ(body(convert(rtf, true).html), withClasses("<p><span class=\"$[font-size:10pt;]\">x</span></p>\n"));
}

TEST(RichmarkConversion, DocumentThatDoesNotFitFailsAfterExactlyTheBufferSize)
{
    const std::string rtf = R"({\rtf1 Hello\par})";
    const std::string html = convert(rtf).html;
    ASSERT_GT(html.size(), 100u);
    ASSERT_EQ(html.substr(html.size() - 7), "</html>");

    for (const size_t outSize : {html.size() - 1, size_t(1)}) {
        SCOPED_TRACE(outSize);
        std::string input = rtf;
        std::vector<char> out(html.size() + 16, 'X');
        RichmarkVertAlign vertAlign;
        EXPECT_THROW(Richmark(input.data(), int(input.size()), out.data(), int(outSize), false, vertAlign),
                     std::ios_base::failure);
        EXPECT_EQ(std::string(out.data(), outSize), html.substr(0, outSize));
        EXPECT_EQ(out[outSize], 'X');
    }

    std::string input = rtf;
    std::vector<char> out(html.size() + 1, 'X');
    RichmarkVertAlign vertAlign;
    EXPECT_EQ(Richmark(input.data(), int(input.size()), out.data(), int(html.size()), false, vertAlign), 0);
    EXPECT_EQ(std::string(out.data(), html.size()), html);
    EXPECT_EQ(out.back(), 'X');
}

TEST(RichmarkConversion, NegativeLengthIsRefused)
{
    char rtf[] = "{\\rtf1 a\\par}";
    std::vector<char> out(4096, 'X');
    RichmarkVertAlign vertAlign;
    EXPECT_THROW(Richmark(rtf, -1, out.data(), int(out.size()), false, vertAlign), std::invalid_argument);
    EXPECT_EQ(out[0], 'X');
}

// Class names hold for the life of the process: a second document lists the first one's classes.
TEST(RichmarkConversion, ClassNumberingContinuesAcrossConversions)
{
    const std::string first = convert(R"({\rtf1\b bold{\fs98 big}\par})").html;
    const std::string second = convert(R"({\rtf1 plain \b bold\par})").html;

    const std::string bigClass = classOfFirstSpan(first, "big");
    ASSERT_NE(bigClass, "<none>") << first;
    EXPECT_NE(second.find("." + bigClass + " {font-size:48pt;}\n"), std::string::npos) << second;
    EXPECT_EQ(classOfFirstSpan(first, "bold"), classOfFirstSpan(second, "bold"));
    EXPECT_NE(classOfFirstSpan(second, "plain "), classOfFirstSpan(second, "bold"));

    // The STYLE block lists every class so far, one rule each, in the order of the style texts.
    const size_t begin = second.find("p {margin-top:0pt;margin-bottom:0pt}\n") + 37;
    const std::string rules = second.substr(begin, second.find("</STYLE>") - begin);
    EXPECT_EQ(rules, formatting_options::get_styles());
}

// Conversions on several threads register new classes at once; they take turns, so every class
// is registered once under its own number.
TEST(RichmarkConversion, ConcurrentConversionsTakeTurns)
{
    constexpr int threadCount = 4;
    constexpr int conversions = 40;
    std::vector<std::vector<std::string>> outputs(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back([t, &outputs] {
            for (int i = 0; i < conversions; ++i) {
                const int size = 20000 + 2 * (t * conversions + i);
                outputs[size_t(t)].push_back(convert("{\\rtf1\\fs" + std::to_string(size) + " x\\par}").html);
            }
        });
    for (std::thread& thread : threads)
        thread.join();

    std::set<std::string> ids;
    for (const auto& [style, id] : formatting_options::styles)
        ids.insert(id);
    EXPECT_EQ(ids.size(), formatting_options::styles.size());
    EXPECT_EQ(*ids.begin(), "cls0");
    for (int t = 0; t < threadCount; ++t)
        for (int i = 0; i < conversions; ++i) {
            const int points = (20000 + 2 * (t * conversions + i)) / 2 - 1;
            const std::string style = "font-size:" + std::to_string(points) + "pt;";
            ASSERT_EQ(formatting_options::styles.count(style), 1u) << style;
            EXPECT_EQ(body(outputs[size_t(t)][size_t(i)]),
                      "<p><span class=\"" + formatting_options::styles.at(style) + "\">x</span></p>\n");
        }
    for (size_t number = 0; number < ids.size(); ++number)
        EXPECT_EQ(ids.count("cls" + std::to_string(number)), 1u) << number;
}

// The list elements of the body in order, with the tables and paragraphs between them.
std::string blockSequence(const std::string& html)
{
    static const std::regex tag("<(/?(ul|ol|table)|li|p)[ >]");
    std::string sequence;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), tag); it != std::sregex_iterator(); ++it)
        sequence += (*it)[1].str() + " ";
    return sequence;
}

TEST(RichmarkConversion, ListsAreClosedInOrderBeforeTheNextBlock)
{
    const std::string bullet = R"({\listtext\pard\plain\'b7\tab}\pard\plain{\*\pn\pnlvlblt}\ilvl0 )";
    const std::string numbered = R"({\listtext\pard\plain 1.\tab}\pard\plain{\*\pn\pnlvlbody}\ilvl0 )";
    const struct
    {
        std::string rtf;
        std::string sequence;
    } cases[] = {
        // Word's form: "\pard" inside every marker group, none between the items.
        {"{\\rtf1 " + bullet + "a\\par " + bullet + "b\\par\\pard c\\par}", "ul li li /ul p "},
        {"{\\rtf1 " + bullet + "a\\par " + numbered + "b\\par " + bullet + "c\\par}", "ul li /ul ol li /ol ul li /ul "},
        // A table, an empty paragraph and the end of the input close the list too.
        {"{\\rtf1 " + bullet + "a\\par\\trowd\\cellx100\\pard\\intbl x\\cell\\row\\pard " + bullet + "b\\par\\pard\\par " +
             bullet + "c\\par}",
         "ul li /ul table p /table ul li /ul p ul li /ul "},
        {"{\\rtf1\\ilvl0 a\\par\\ilvl0\\ilvl0 b\\par}", "ul li li /ul "},
        // Marker texts are dropped from items only; list numbers of the text go as before.
        {"{\\rtf1{\\listtext x}\\ilvl0 a\\par{\\listtext y}\\pard b\\par}", "ul li /ul p "},
    };
    for (const auto& [rtf, sequence] : cases) {
        SCOPED_TRACE(rtf);
        const std::string html = body(convert(rtf).html);
        EXPECT_EQ(blockSequence(html), sequence) << html;
    }
    const std::string html = body(convert(R"({\rtf1{\listtext x}\ilvl0 a\par{\listtext y}\pard b\par})").html);
    EXPECT_EQ(html.find('x'), std::string::npos) << html;
    EXPECT_NE(html.find(">y</span><span"), std::string::npos) << html;
}

TEST(RichmarkConversion, TellsHowManyGroupsTheInputLeftOpen)
{
    const struct
    {
        std::string rtf;
        int open;
        std::string body;
    } cases[] = {
        {R"({\rtf1 a\par})", 0, "a"},
        // The document ends with its group: what follows is not part of it.
        {"{\\rtf1 a\\par}\n @trailing{\\b b}", 0, "a"},
        {R"(}{\rtf1 a\par})", 0, "a"},
        // Cut short: what was read is written, and the open groups are counted (those a table's
        // reader was inside of not among them).
        {R"({\rtf1 a\par b)", 1, "ab"},
        {R"({\rtf1 a{\b b{\i c)", 3, "abc"},
        {R"({\rtf1{\fonttbl{\f0 Ar)", 2, ""},
        {R"(plain text)", 0, "plain text"},
    };
    for (const auto& [rtf, open, text] : cases) {
        SCOPED_TRACE(rtf);
        std::string source = rtf;
        std::vector<char> out(1 << 16, '\0');
        RichmarkVertAlign vertAlign;
        EXPECT_EQ(Richmark(source.data(), int(source.size()), out.data(), int(out.size()), false, vertAlign), open);
        std::string shown = std::regex_replace(body(out.data()), std::regex("<[^>]*>|\n"), "");
        EXPECT_EQ(shown, text);
    }
}

TEST(RichmarkConversion, WarnsOnceOfEachCodePageItCannotRead)
{
    std::string rtf = R"({\rtf1\ansicpg4242 \'e9\'e8{\fonttbl{\f1\cpg4343 X;}}\f1\'e9\'e9\f0\'e9\ansicpg1252\'e9\par})";
    std::vector<char> out(1 << 16, '\0');
    RichmarkVertAlign vertAlign;
    std::vector<std::string> warnings{"left from before"};
    Richmark(rtf.data(), int(rtf.size()), out.data(), int(out.size()), false, vertAlign, &warnings);
    const std::vector<std::string> expected = {"code page 4242 cannot be read: its characters are shown as U+FFFD",
                                               "code page 4343 cannot be read: its characters are shown as U+FFFD"};
    EXPECT_EQ(warnings, expected);
    EXPECT_EQ(std::regex_replace(body(out.data()), std::regex("<[^>]*>|\n"), ""),
              "\ufffd\ufffd\ufffd\ufffd\ufffd\u00e9");
}
