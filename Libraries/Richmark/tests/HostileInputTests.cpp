// Damaged and hostile RTF: the conversion ends with a document (or a table error) and never reads
// outside the caller's bytes. The input is handed over in a heap block of its exact size, so the
// address sanitizer sees any read past it.

#include "RichmarkTestSupport.h"

#include <Core/testing/CpuTime.h>
#include <Richmark/impl/rtf_header.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>
#include <ios>
#include <memory>
#include <random>
#include <stdexcept>
#include <string_view>

using namespace richmark_test;

namespace {

enum class Outcome
{
    Document,
    TableError,
    Other,
};

// One output buffer for all conversions, all zero before each: hostile documents stay far below
// its size, and what a conversion wrote is zeroed again afterwards.
Outcome convertExactly(const std::string& rtf, std::string* html = nullptr)
{
    static std::vector<char> out(16 << 20, '\0');
    // Exactly the input's bytes; length 0 would mean "up to the first zero byte".
    const std::unique_ptr<char[]> input(new char[std::max<size_t>(rtf.size(), 1)]);
    std::copy(rtf.begin(), rtf.end(), input.get());
    if (rtf.empty())
        input[0] = '\0';
    RichmarkVertAlign vertAlign;
    Outcome outcome = Outcome::Document;
    try {
        Richmark(input.get(), int(rtf.size()), out.data(), int(out.size()), false, vertAlign);
    } catch (const std::logic_error&) {
        outcome = Outcome::TableError;
    } catch (...) {
        outcome = Outcome::Other;
    }
    if (outcome != Outcome::Document) {
        // A table error leaves the buffer untouched: the document is written only at the end.
        if (out[0] != '\0')
            outcome = Outcome::Other;
        return outcome;
    }
    // Searched through the string view's character functions: the buffer is 16 MB, and a search
    // through its iterators ran unoptimised in this file.
    const std::string_view buffer(out.data(), out.size());
    const std::size_t found = buffer.find("</html>");
    const std::size_t written = found == std::string_view::npos ? buffer.find('\0') : found + 7;
    if (found == std::string_view::npos || written >= buffer.size() || out[written] != '\0')
        outcome = Outcome::Other;
    const std::size_t end = std::min(written, buffer.size());
    if (html)
        html->assign(out.data(), end);
    std::fill(out.data(), out.data() + end, '\0');
    return outcome;
}

std::vector<std::string> fixtureTexts()
{
    std::vector<std::string> texts;
    for (const char* folder : {"/golden", "/fixtures"})
        for (const auto& entry : std::filesystem::directory_iterator(std::string(RICHMARK_TEST_DATA) + folder))
            if (entry.path().extension() == ".rtf")
                texts.push_back(readFile(entry.path()));
    return texts;
}

std::string repeated(const std::string& piece, size_t count)
{
    std::string result;
    result.reserve(piece.size() * count);
    for (size_t i = 0; i < count; ++i)
        result += piece;
    return result;
}

} // namespace

TEST(RichmarkHostileInput, EndsWithADocument)
{
    const std::string deep(100000, '{');
    const std::string shut(100000, '}');
    const std::string cases[] = {
        "",
        "{",
        "}",
        "}}}}a\\par",
        "{{{{{\\rtf1 a",
        "{\\rtf1 a\\",
        "{\\rtf1 \\u",
        "{\\rtf1 \\u8364",
        "{\\rtf1 \\u8364\\",
        "{\\rtf1 \\u8364\\'",
        "{\\rtf1 \\u8364\\'8",
        "{\\rtf1 \\'",
        "{\\rtf1 \\'e",
        "{\\rtf1 \\'b7",
        "{\\rtf1 \\'b7\\",
        "{\\rtf1 \\'00\\par}",
        "{\\rtf1 \\'e9\\",
        "{\\rtf1{\\fonttbl",
        "{\\rtf1{\\fonttbl{\\f0 Arial",
        "{\\rtf1{\\fonttbl{\\f0{\\*\\panose 02",
        "{\\rtf1{\\colortbl;\\red",
        "{\\rtf1{\\info{\\title abc\\'",
        "{\\rtf1{\\*\\generator abc",
        "{\\rtf1{\\header{{{",
        "{\\rtf1{\\pict\\bin2147483647 abc}x\\par}",
        "{\\rtf1{\\pict\\bin99999999999999999999 abc}x\\par}",
        "{\\rtf1{\\pict\\bin-5 abc}x\\par}",
        "{\\rtf1\\cf\\cb\\cf-1\\cb-1\\cf2147483647\\cb-2147483648 x\\par}",
        "{\\rtf1\\fs2147483648\\li-2147483648\\ri2147483648\\sb-99999999999\\up-2147483648 x\\super y\\par}",
        "{\\rtf1\\fs-2147483648\\sub x\\highlight-2147483648 y\\par}",
        "{\\rtf1\\margl-2147483648\\paperw2147483647 x\\par}",
        "{\\rtf1\\cellx1000\\row\\cell\\row\\pard x\\par}",
        "{\\rtf1\\trowd\\trleft-2147483648\\cellx2147483647\\intbl a\\cell\\row\\pard\\par}",
        "{\\rtf1\\trowd\\clvmgf\\clvmrg\\cellx100\\intbl a\\cell\\row\\trowd\\clvmgf\\clvmrg\\cellx100\\intbl b\\cell\\row\\pard\\par}",
        "{\\rtf1\\trowd\\cellx100\\cellx50\\cellx100\\intbl a\\cell b\\cell c\\cell\\row\\pard\\par}",
        "{\\rtf1\\brdrnone\\clbrdrt\\brdrnone\\brdrnone\\ilvl0\\ilvl0\\pard\\pard\\par}",
        "{\\rtf1\\ilvl0 1.\\tab 2.\\tab \\par",
        deep + "\\b x" + shut,
        deep + "x",
        "{\\rtf1{\\header" + deep,
        "{\\rtf1{\\*\\x" + deep + shut + "}y\\par}",
        repeated("\\'", 1000),
        repeated("\\u65\\'", 1000),
        "{\\rtf1\\uc2147483647\\u65 abc}d\\par}",
        "{\\rtf1\\uc-5\\u65 abc\\par}",
        "{\\rtf1 \\u-10179",
        "{\\rtf1 \\u-10179?\\u",
        "{\\rtf1 \\u-10179?\\u-9047",
        "{\\rtf1 \\u-2147483648\\u2147483647\\u0\\par}",
        "{\\rtf1\\ansicpg932 \\'82",
        "{\\rtf1\\ansicpg932 \\'82\\'",
        "{\\rtf1\\ansicpg936 \\'81\\'00\\'81\\'\\'81",
        "{\\rtf1\\ansicpg949 \x81",
        "{\\rtf1\\ansicpg-1\\ansicpg2147483647 \\'e9\\par}",
        "{\\rtf1{\\fonttbl{\\f0\\fcharset128 \x82}}\\f0 \x82",
        "{\\rtf1{\\footnote{\\footnote a\\par}b\\par",
        "{\\rtf1{\\footnote\\trowd\\cellx100\\intbl a\\cell\\row}\\par}",
        "{\\rtf1\\footnote x\\listtext y\\par}",
        "{\\rtf1{\\listtext\\par{\\footnote z}\\cell}\\ilvl0\\par",
        "{\\rtf1{\\listtext a}{\\listtext b}\\intbl\\cell\\row",
        "{\\rtf1\\trowd\\trleft2147483000\\cellx2147483600\\intbl a\\cell b\\cell c\\cell\\row\\pard\\par}",
        "{\\rtf1\\trowd\\cellx-2147483648\\cellx2147483647\\intbl a\\cell b\\cell c\\cell\\row\\pard\\par}",
        "{\\rtf1\\v\\\n\\\r" + repeated("\\\n", 1000),
    };
    for (const std::string& rtf : cases) {
        SCOPED_TRACE(rtf.substr(0, 80));
        EXPECT_NE(convertExactly(rtf), Outcome::Other);
    }
}

TEST(RichmarkHostileInput, HugeBinCountSkipsToTheEnd)
{
    std::string html;
    ASSERT_EQ(convertExactly("{\\rtf1 a{\\pict\\bin2147483647 }}b\\par}", &html), Outcome::Document);
    EXPECT_EQ(body(html), "<p><span class=\"" + formatting_options::get_style_id("") + "\">a</span></p>\n");
}

TEST(RichmarkHostileInput, EveryPrefixAndRandomFlipsOfTheFixtures)
{
    const std::vector<std::string> texts = fixtureTexts();
    ASSERT_GE(texts.size(), 20u);
    std::mt19937 random(85);
    size_t conversions = 0;
    for (const std::string& text : texts) {
        ASSERT_LE(text.size(), 16384u) << "fixtures stay small: every prefix is converted";
        for (size_t length = 0; length <= text.size(); ++length) {
            const Outcome outcome = convertExactly(text.substr(0, length));
            ASSERT_NE(outcome, Outcome::Other) << "prefix " << length;
            ++conversions;
        }
        for (int round = 0; round < 60; ++round) {
            std::string flipped = text;
            const int flips = 1 + int(random() % 8);
            for (int i = 0; i < flips && !flipped.empty(); ++i)
                flipped[random() % flipped.size()] = char(random() % 256);
            ASSERT_NE(convertExactly(flipped), Outcome::Other) << "round " << round;
            ++conversions;
        }
    }
    EXPECT_GT(conversions, 1000u);
}

TEST(RichmarkHeaderReaders, StopAtTheEndTheyAreGiven)
{
    // The bytes behind the given end would close every group: the readers must not see them.
    const std::string tail = "}}}}";
    const struct
    {
        std::string text;
        bool (*read)(rtf_position&, rtf_position);
    } cases[] = {
        {"abc{\\b x", [](rtf_position& p, rtf_position end) { return skip_group(p, end, nullptr); }},
        {"{\\pict\\bin9 ", [](rtf_position& p, rtf_position end) { return skip_group(p, end, nullptr); }},
        {"{\\f0 Arial;", [](rtf_position& p, rtf_position end) {
             std::map<int32_t, font> fonts;
             return read_font_table(p, end, fonts);
         }},
        {"{\\f0{\\*\\panose 02", [](rtf_position& p, rtf_position end) {
             std::map<int32_t, font> fonts;
             return read_font_table(p, end, fonts);
         }},
        {";\\red255", [](rtf_position& p, rtf_position end) {
             std::vector<color> colors;
             read_color_table(p, end, colors);
             return false;
         }},
        {"{\\title a\\'", [](rtf_position& p, rtf_position end) {
             std::string title;
             return read_info(p, end, title);
         }},
    };
    for (const auto& [text, read] : cases) {
        SCOPED_TRACE(text);
        const std::string input = text + tail;
        rtf_position p = input.data();
        const rtf_position end = input.data() + text.size();
        EXPECT_FALSE(read(p, end));
        EXPECT_EQ(p, end);
    }
}

TEST(RichmarkHeaderReaders, SkippedGroupsNoteListTypesAndJumpOverBinaryData)
{
    const struct
    {
        std::string text;
        ListType expected;
        std::string rest;
    } cases[] = {
        {"\\pnlvl1\\pnlvlblt}x", ListType::bullet, "x"},
        {"\\pnlvlblt{\\pnlvlbody}}x", ListType::numbered, "x"},
        {"\\bin4 a}}b}x", ListType(0), "x"},
        {"\\bin0 }x", ListType(0), "x"},
    };
    for (const auto& [text, expected, rest] : cases) {
        SCOPED_TRACE(text);
        rtf_position p = text.data();
        ListType noted = ListType(0);
        EXPECT_TRUE(skip_group(p, text.data() + text.size(), &noted));
        EXPECT_EQ(noted, expected);
        EXPECT_EQ(std::string(p, text.data() + text.size()), rest);
    }
}

TEST(RichmarkHeaderReaders, FontAndColourTables)
{
    const std::string fonts = "{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman Times New Roman;}{\\f2\\fmodern\\fprq1 A;}"
                              "{\\fscript B;}{\\f3\\fdecor C;}{\\f4\\fnil\\ftech D;}{\\f1 Dup;}}rest";
    rtf_position p = fonts.data();
    std::map<int32_t, font> table;
    EXPECT_TRUE(read_font_table(p, fonts.data() + fonts.size(), table));
    EXPECT_EQ(std::string(p, fonts.data() + fonts.size()), "rest");
    const std::map<int32_t, font> expected = {
        {0, {2, "Arial"}}, {1, {1, "Times New Roman"}}, {2, {5, "A"}}, {3, {4, "C"}}, {4, {0, "D"}}};
    EXPECT_EQ(table, expected); // the entry without a number kept number 2, which was taken

    // Entries without braces end at their ";", beside braced ones; line breaks are not names.
    const std::string unbraced = "\\f0\\fswiss\\fcharset0 Helvetica;\n\\f1\\fnil\\fcharset222 Thonburi;"
                                 "{\\f2\\cpg1251 Braced;}\\f3 Half}rest";
    p = unbraced.data();
    table.clear();
    EXPECT_TRUE(read_font_table(p, unbraced.data() + unbraced.size(), table));
    EXPECT_EQ(std::string(p, unbraced.data() + unbraced.size()), "rest");
    const std::map<int32_t, font> read = {{0, {2, "Helvetica"}}, {1, {0, "Thonburi"}}, {2, {0, "Braced"}}};
    EXPECT_EQ(table, read); // the last entry never ended
    EXPECT_EQ(table[1].charset, 222);
    EXPECT_EQ(table[2].code_page, 1251);

    const std::string empty = "}rest";
    p = empty.data();
    table.clear();
    EXPECT_TRUE(read_font_table(p, empty.data() + empty.size(), table));
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(std::string(p, empty.data() + empty.size()), "rest");

    const std::string colors = ";\\red255\\green0\\blue0;;\\blue255 ;}rest";
    p = colors.data();
    std::vector<color> entries;
    read_color_table(p, colors.data() + colors.size(), entries);
    EXPECT_EQ(std::string(p, colors.data() + colors.size()), "}rest");
    const std::vector<color> expectedColors = {{-1, -1, -1}, {255, 0, 0}, {255, 0, 0}, {255, 0, 255}};
    EXPECT_EQ(entries, expectedColors);
}

// Inputs a few megabytes long whose work would grow with the square of their size if spans,
// merged cells or shared row definitions were looked at again for every piece.
TEST(RichmarkHostileInput, WorkGrowsLinearlyWithTheInput)
{
    const struct
    {
        std::string name;
        std::string rtf;
        Outcome outcome;
    } cases[] = {
        // 50,000 spans nested in one paragraph, all of one class (highlights out of range).
        {"nested spans", "{\\rtf1 " + [] {
             std::string text;
             for (int i = 17; i < 50017; ++i)
                 text += "\\highlight" + std::to_string(i) + " x";
             return text;
         }() + "\\par}",
         Outcome::Document},
        // Every row's cell spans all rows below it, each asking about its neighbours' borders.
        {"merged cells", "{\\rtf1\\trowd\\clvmrg\\cellx100\\clvmgf\\clbrdrl\\cellx100" + repeated("\\intbl\\cell\\cell\\row", 20000)
                             + "\\pard\\par}",
         Outcome::Document},
        // One definition of 100,000 cells shared by 100,000 rows of one cell each.
        {"shared definition", "{\\rtf1\\trowd" + repeated("\\cellx1", 100000) + repeated("\\intbl\\cell\\row", 100000)
                                  + "\\pard\\par}",
         Outcome::TableError},
    };
    for (const auto& [name, rtf, outcome] : cases) {
        SCOPED_TRACE(name);
        const JXV::ThreadCpuTimer timer;
        EXPECT_EQ(convertExactly(rtf), outcome);
        // Up to 2 s under the sanitizers on a busy machine; squared work takes hours.
        EXPECT_LT(timer.milliseconds(), 30000.0);
    }
}

// Every open group keeps a copy of the formatting: nesting deeper than any document's is refused
// before it takes memory, however many braces follow.
TEST(RichmarkHostileInput, GroupsNestAtMostTheLimitDeep)
{
    const auto conversionError = [](const std::string& rtf) -> std::string {
        std::vector<char> out(1 << 20, '\0');
        RichmarkVertAlign vertAlign;
        try {
            Richmark(const_cast<char*>(rtf.data()), int(rtf.size()), out.data(), int(out.size()), false, vertAlign);
        } catch (const std::logic_error& error) {
            return error.what();
        }
        return {};
    };
    const std::string tooDeep = "Groups are nested deeper than 4096 levels!";
    const size_t limit = RichmarkMaxGroupDepth;
    const struct
    {
        std::string name;
        std::string rtf;
        std::string error;
    } cases[] = {
        {"at the limit", "{\\rtf1 " + repeated("{", limit - 1) + "x\\par" + repeated("}", limit), ""},
        {"groups closed and opened again stay at the limit",
         "{\\rtf1 " + repeated(repeated("{", limit - 1) + repeated("}", limit - 1), 3) + "x\\par}", ""},
        {"one past it", "{\\rtf1 " + repeated("{", limit) + "x\\par" + repeated("}", limit + 1), tooDeep},
        {"four million braces", "{\\rtf1 " + repeated("{", 4000000), tooDeep},
    };
    for (const auto& [name, rtf, error] : cases) {
        SCOPED_TRACE(name);
        const JXV::ThreadCpuTimer timer;
        EXPECT_EQ(conversionError(rtf), error);
        // About a tenth of this under the sanitizers; keeping every group took seconds.
        EXPECT_LT(timer.milliseconds(), 5000.0);
    }
}
