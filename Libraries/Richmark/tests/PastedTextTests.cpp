// RTF as real word processors write it (data/pasted, and documents built here from their parts):
// the text Qt reads from the converted HTML must be the text the writer meant, every character
// of it.

#include "RichmarkTestSupport.h"

#include <Lexica/UniString.h>

#include <QTextBlock>
#include <QTextCodec>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <gtest/gtest.h>

#include <memory>

using namespace richmark_test;

namespace {

// The converter's HTML is parsed by Qt before anything is compared, so a case fails both when the
// converter loses text and when Qt reads its markup differently.
std::unique_ptr<QTextDocument> converted(const std::string& rtf)
{
    const std::string html = convert(rtf).html;
    auto document = std::make_unique<QTextDocument>();
    // With the length given, a zero byte in the HTML does not end the string early.
    document->setHtml(QString::fromUtf8(html.data(), int(html.size())));
    return document;
}

// The document's text as a reader sees it: one line per paragraph or table cell paragraph, a list
// item after the marker its list shows ("1. ", "\u2022 "), without the empty paragraphs and
// without the no-break space the converter ends every cell with.
std::string textOf(const QTextDocument& document)
{
    QStringList lines;
    // The blocks of table cells and list items come up in this walk too, in document order, so the
    // expected texts list cells row by row.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString text = block.text();
        // Qt keeps a line break inside a block as U+2028; as a newline it looks the same in the
        // expected text as a paragraph end.
        text.replace(QChar::LineSeparator, '\n');
        // Strips every no-break space at the end, also one the writer typed, so an expected text
        // cannot end a line with one.
        while (text.endsWith(QChar::Nbsp))
            text.chop(1);
        // Tested after the stripping, so a cell that holds nothing but its closing no-break space
        // leaves no line.
        if (text.isEmpty())
            continue;
        // Qt numbers its list styles downwards: disc is -1, circle -2, square -3 and the counted
        // styles start at -4. Comparing with ListSquare therefore separates bullets from numbers,
        // and itemText gives the number with its prefix and suffix.
        if (QTextList* list = block.textList())
            text.prepend((list->format().style() >= QTextListFormat::ListSquare ? QString(QChar(0x2022))
                                                                                 : list->itemText(block))
                         + ' ');
        lines << text;
    }
    return lines.join('\n').toStdString();
}

std::string textOf(const std::string& rtf)
{
    // The temporary document lives until the full expression ends, so the reference passed on
    // stays valid while the text is read.
    return textOf(*converted(rtf));
}

std::string pasted(const std::string& name)
{
    return readFile(std::string(RICHMARK_TEST_DATA) + "/pasted/" + name);
}

// The text in a code page, each byte past ASCII written as "\'hh", or plain where escaped is false
// (a byte that is markup in RTF is always escaped).
std::string inCodePage(const char* codec, const QString& text, bool escaped)
{
    // codecForName returns null for a codec Qt does not have, so the caller must have checked the
    // name first.
    const QByteArray bytes = QTextCodec::codecForName(codec)->fromUnicode(text);
    std::string rtf;
    for (const char c : bytes) {
        // Where char is signed, a byte past ASCII is negative: it would fail the comparison with
        // 0x80, and its shifted value would index outside digits.
        const auto byte = static_cast<unsigned char>(c);
        // Trail bytes of double-byte pages can be markup characters. U+8868 is 95 5C in Shift-JIS,
        // and its second byte written plain would start a control word; here it becomes "\'5c"
        // even when escaped is false.
        if ((byte >= 0x80 && escaped) || c == '\\' || c == '{' || c == '}') {
            static const char digits[] = "0123456789abcdef";
            rtf += "\\'";
            rtf += digits[byte >> 4];
            rtf += digits[byte & 0xF];
        } else {
            rtf += c;
        }
    }
    return rtf;
}

// "\uN" as word processors write it: a signed 16-bit number.
std::string unicodeWord(char16_t unit)
{
    // 0xD83D is 55357, which the cast turns into -10179; units up to 0x7FFF stay positive.
    return "\\u" + std::to_string(int16_t(unit));
}

// One document per rule and the text a reader must see of it.
struct TextCase
{
    // Shown as the trace of a failing case, so it should tell the cases of one table apart.
    std::string rule;
    std::string rtf;
    std::string text;
};

void expectTexts(const std::vector<TextCase>& cases)
{
    for (const auto& [rule, rtf, text] : cases) {
        SCOPED_TRACE(rule);
        // ASSERT returns from this function, so an empty document also ends the cases behind it;
        // it also requires the void return type.
        ASSERT_FALSE(rtf.empty());
        EXPECT_EQ(textOf(rtf), text);
    }
}

} // namespace

TEST(RichmarkPastedText, EachRuleKeepsTheWritersText)
{
    // Some cases hinge on group scope. In the one about the font in use, \f1 reads e4 e0 as
    // Cyrillic, the braces around \f2 make e1 a Greek alpha, and the closing brace brings \f1
    // back, so the last e4 is Cyrillic again. Marker texts are dropped only where a list item
    // replaces them: the \pntext group without a list stays as text.
    expectTexts({
        {"Unicode fallbacks are skipped, as many as \\uc says", pasted("unicode-fallback.rtf"),
         "Gruber\u2019s snow\u2603 \u00e4"},
        {"negative \\uN and surrogate pairs", pasted("unicode-negative.rtf"), "poo \U0001F4A9 pua \uF0B7"},
        {"an escaped byte before letters keeps them", pasted("middot-catalan.rtf"), "Col\u00b7laborar amb l\u00b7l\u00e8xic"},
        {"a backslash before a line break ends the paragraph", pasted("backslash-newline.rtf"),
         "first line\nsecond line\nthird line"},
        {"the document's code page", pasted("cp1251.rtf"), "\u041f\u0440\u0438\u0432\u0435\u0442"},
        {"hidden text left out, the footnote after its paragraph, its mark in the text",
         pasted("hidden-strike-footnote.rtf"), "Text andgone.1\nnote text"},
        {"a footnote follows its table cell",
         R"({\rtf1\trowd\cellx1000\pard\intbl a{\footnote\pard n\par}b\cell\row\pard after{\footnote m}\par})",
         "ab\nn\nafter\nm"},
        {"more cells than cell definitions", pasted("cells-more-than-cellx.rtf"), "A\nB\nafter"},
        {"list items without the marker texts, lists closed before the next block",
         R"({\rtf1\ansi{\fonttbl{\f0 Calibri;}{\f3\fcharset2 Symbol;}})"
         R"({\listtext\pard\plain\f3 \'b7\tab}\pard\plain\ilvl0\ls1 One\par)"
         R"({\listtext\pard\plain\f3 \'b7\tab}\pard\plain\ilvl0\ls1 Two\par)"
         R"(\pard After\par})",
         "\u2022 One\n\u2022 Two\nAfter"},
        {"a marker text stays where no list is made", R"({\rtf1{\pntext \'b7\tab}Dot\par})", "\u00b7\tDot"},
        {"symbols and the words of punctuation",
         R"({\rtf1 a\_b\~c\-d\emdash\endash\bullet\lquote x\rquote\ldblquote y\rdblquote\par})",
         "a\u2011b\u00a0c\u00add\u2014\u2013\u2022\u2018x\u2019\u201cy\u201d"},
        {"the code page of the font in use",
         R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0 Arial;}{\f1\fcharset204 Arial;}{\f2\fcharset161 Arial;}})"
         R"(\f0 caf\'e9 \f1\'e4\'e0 {\f2\'e1}\'e4\par})",
         "caf\u00e9 \u0434\u0430 \u03b1\u0434"},
        {"the Mac Roman page", R"({\rtf1\mac caf\'8e\par})", "caf\u00e9"},
        {"field results stay", R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}} text\par})", "link text"},
        {"a hyphen after a Unicode number is its fallback", pasted("hyphen-after-unicode.rtf"),
         "Some dashes: one\u2014two \u2014 three. Numbers: 5\u20137, 255\u201366, 1987\u20131999."},
        {"a list keeps its numbers, those its list cannot show as text", pasted("numbered-list.rtf"),
         "Steps:\n1. Cut the paper.\n2. Fold it.\na.\talong the line.\n10.\tGlue it.\nDone."},
        {"headers and footers of left and right pages", pasted("header-odd-even.rtf"), "Body text."},
        {"the footnote's mark in the text and before the note", pasted("footnote-number.rtf"),
         "Mead's study has been annotated.1\n1 See Sahlins."},
        {"a font table without braces, as TextEdit writes it", pasted("cocoa-fonttbl-cp950.rtf"),
         "Copyright \u00a9 2004-2013"},
        {"the Thai font of such a table", pasted("cocoa-fonttbl-thai.rtf"), "\u0e40\u0e1b\u0e47\u0e19 (Thai)"},
        {"text after the document's group", pasted("text-after-document.rtf"), "Body."},
        {"the Mac's Japanese page", pasted("mac-japanese-10001.rtf"),
         "\u304a\u8aad\u307f\u304f\u3060\u3055\u3044"},
        {"Vietnamese as its code page writes it: a letter and a combining mark",
         pasted("vietnamese-cp1258.rtf"), "Vi\u00ea\u0323t"},
    });
}

TEST(RichmarkPastedText, StruckOutTextIsLineThroughAndListItemsShareTheirList)
{
    const auto document = converted(pasted("hidden-strike-footnote.rtf"));
    const QTextCursor gone = document->find("gone");
    // A cursor that found nothing is null, and its format would say nothing about the text, so the
    // test stops here.
    ASSERT_FALSE(gone.isNull());
    // The match is left selected with the position at its end, and charFormat describes the
    // character before that position: the last letter of the match.
    EXPECT_TRUE(gone.charFormat().fontStrikeOut());
    EXPECT_FALSE(document->find("Text").charFormat().fontStrikeOut());
    EXPECT_TRUE(document->find("hidden").isNull());

    // The inner group inherits the underline and adds the strike, which ends with its brace.
    // \striked1, the double strike, has to arrive as an ordinary line-through.
    const auto both = converted(R"({\rtf1{\ul under{\strike both}\strike0  under}\striked1 double\par})");
    const QTextCursor struck = both->find("both");
    EXPECT_TRUE(struck.charFormat().fontStrikeOut());
    EXPECT_TRUE(struck.charFormat().fontUnderline());
    // find returns the first match, the "under" ahead of the struck group.
    EXPECT_FALSE(both->find("under").charFormat().fontStrikeOut());
    EXPECT_TRUE(both->find("double").charFormat().fontStrikeOut());

    const auto list = converted(R"({\rtf1{\*\pn\pnlvlbody}{\listtext\pard 1.\tab}\pard\ilvl0 One\par)"
                                R"({\listtext\pard 2.\tab}\pard\ilvl0 Two\par\pard After\par})");
    QTextList* first = list->find("One").currentList();
    ASSERT_NE(first, nullptr);
    // Comparing the pointers proves that both items sit in one QTextList; two lists of the same
    // style would each start again at 1.
    EXPECT_EQ(list->find("Two").currentList(), first);
    EXPECT_EQ(first->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(list->find("After").currentList(), nullptr);
}

TEST(RichmarkPastedText, UnicodeFallbacksOfEveryLength)
{
    // Fallback characters as writers give them: a question mark, an escaped byte, a letter.
    const std::string parts[] = {"?", "\\'80", "x"};
    for (int length = 0; length <= 3; ++length) {
        std::string fallback;
        // The lengths 0 to 3 give nothing, "?", "?\'80" and "?\'80x". The escaped byte is four
        // characters in the source but counts as one.
        for (int i = 0; i < length; ++i)
            fallback += parts[i % 3];
        const std::string uc = "\\uc" + std::to_string(length);
        const struct
        {
            std::string rtf;
            std::string text;
        } cases[] = {
            {"{\\rtf1" + uc + " a\\u8364" + fallback + "b\\par}", "a\u20acb"},
            {"{\\rtf1" + uc + " \\u8364 " + fallback + "\\u9731" + fallback + "\\par}", "\u20ac\u2603"},
            // The count belongs to the group it is given in.
            {"{\\rtf1{" + uc + " \\u8364" + fallback + "}\\u8364?b\\par}", "\u20ac\u20acb"},
            // A fallback ends at the group's end.
            {"{\\rtf1{\\uc3\\u8364" + fallback + "}b\\par}", "\u20acb"},
        };
        for (const auto& [rtf, text] : cases) {
            SCOPED_TRACE(rtf);
            EXPECT_EQ(textOf(rtf), text);
        }
    }
}

TEST(RichmarkPastedText, SurrogatePairsAndUnpairedHalves)
{
    // The first and last values are the ends of the range that needs surrogates: U+10000 is D800
    // DC00 and U+10FFFF is DBFF DFFF.
    for (const char32_t c : {U'\U00010000', U'\U0001F4A9', U'\U0001D11E', U'\U0010FFFF'}) {
        // For U+1F4A9 the offset is 0xF4A9: its upper bits, 0x3D, give D83D and its lower ten,
        // 0xA9, give DCA9.
        const auto high = char16_t(0xD800 + ((c - 0x10000) >> 10));
        const auto low = char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        const std::string expected = QString::fromUcs4(&c, 1).toStdString();
        SCOPED_TRACE(expected);
        // The fallback of the high half stands between the two halves, so the converter has to
        // hold the first half across it and join them when the second arrives.
        EXPECT_EQ(textOf("{\\rtf1 a" + unicodeWord(high) + "?" + unicodeWord(low) + "?b\\par}"), "a" + expected + "b");
        EXPECT_EQ(textOf("{\\rtf1\\uc0 " + unicodeWord(high) + unicodeWord(low) + " b\\par}"), expected + "b");
        EXPECT_EQ(textOf("{\\rtf1\\uc2 " + unicodeWord(high) + "\\'81\\'40" + unicodeWord(low) + "\\'81\\'40\\par}"),
                  expected);
        // A high half followed by ordinary text becomes one replacement character, and the b
        // behind it survives.
        EXPECT_EQ(textOf("{\\rtf1 " + unicodeWord(high) + "?b\\par}"), "\ufffdb");
        // Halves in the wrong order do not pair up; each is replaced by itself.
        EXPECT_EQ(textOf("{\\rtf1 " + unicodeWord(low) + "?" + unicodeWord(high) + "?\\par}"), "\ufffd\ufffd");
    }
    // Below zero a number stands for itself plus 65536.
    EXPECT_EQ(textOf(R"({\rtf1 \u-4064?\u-200?\u65?\par})"), "\uf020\uff38A");
}

TEST(RichmarkPastedText, CodePagesByDocumentAndByFont)
{
    const struct
    {
        int codePage;
        // The \fcharset number that makes a font select the same code page as \ansicpg does for
        // the document.
        int charset;
        const char* codec;
        QString text;
    } pages[] = {
        {1250, 238, "windows-1250", QString::fromUtf8("P\u0159\u00edli\u0161 \u017elu\u0165ou\u010dk\u00fd k\u016f\u0148")},
        {1251, 204, "windows-1251", QString::fromUtf8("\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440")},
        {1252, 0, "windows-1252", QString::fromUtf8("Caf\u00e9 cr\u00e8me \u2013 \u201cquoted\u201d \u20ac")},
        // Shift-JIS: trail bytes in the ASCII range, a backslash among them, 0xB7 as a trail byte
        // and half-width kana.
        {932, 128, "Shift_JIS",
         QString::fromUtf8("\u65e5\u672c\u8a9e\u306e\u8868\u3068\u30bd\u30d5\u30c8\u3067\u3059 \uff71\uff72")},
    };
    for (const auto& [codePage, charset, codec, text] : pages) {
        // inCodePage uses the codec without a check, so a missing one has to stop the test before
        // that call.
        ASSERT_NE(QTextCodec::codecForName(codec), nullptr) << codec;
        const std::string expected = text.toStdString();
        for (const bool escaped : {true, false}) {
            const std::string bytes = inCodePage(codec, text, escaped);
            // Has no font table, so \ansicpg alone decides how the bytes are read.
            const std::string byDocument = "{\\rtf1\\ansi\\ansicpg" + std::to_string(codePage) + " " + bytes + "\\par}";
            // The document claims page 1252 here, so for the other pages the text comes out right
            // only if the charset of \f1 overrides it.
            const std::string byFont = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset"
                + std::to_string(charset) + " Other;}}\\f1 " + bytes + "\\par}";
            // No \f selects a font in the body: the charset must come from font 1, which \deff1
            // names before the table defines it.
            const std::string byDefaultFont = "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset"
                + std::to_string(charset) + " Other;}}" + bytes + "\\par}";
            for (const std::string& rtf : {byDocument, byFont, byDefaultFont}) {
                SCOPED_TRACE(rtf);
                EXPECT_EQ(textOf(rtf), expected);
            }
        }
    }
    // A lead byte without its trail byte does not swallow what follows.
    EXPECT_EQ(textOf(R"({\rtf1\ansicpg932 \'82{x}\par})"), "\ufffdx");
    // A font named in its own code page, a title in the document's.
    const auto document = converted(R"({\rtf1\ansicpg1251{\fonttbl{\f0\fcharset128 \'82\'6c\'82\'72 Font;}})"
                                    R"({\info{\title \'cf\'f0\'e8}}\f0 x\par})");
    // The bytes cf f0 e8 are these three Cyrillic letters in page 1251. The Japanese charset of
    // the font must not reach the title.
    EXPECT_EQ(document->metaInformation(QTextDocument::DocumentTitle).toStdString(), "\u041f\u0440\u0438");
}

TEST(RichmarkPastedText, LineBreakParagraphs)
{
    // The three line endings count alike behind a backslash, and CR LF is one break, not two.
    EXPECT_EQ(textOf("{\\rtf1 a\\\nb\\\r\nc\\\rd\\par}"), "a\nb\nc\nd");
    // Two breaks in a row leave an empty paragraph between them, which textOf drops. The b is kept
    // although no \par closes it.
    EXPECT_EQ(textOf("{\\rtf1 a\\\n\\\nb}"), "a\nb");
    // Inside a table cell it is a paragraph of the cell.
    EXPECT_EQ(textOf("{\\rtf1\\trowd\\cellx2000\\pard\\intbl a\\\nb\\cell\\row\\pard c\\par}"), "a\nb\nc");
}

TEST(RichmarkPastedText, ShortRowsKeepEveryCell)
{
    const struct
    {
        std::string definitions;
        // How many \cell the row holds, in each case more than the \cellx in definitions.
        int cells;
    } rows[] = {
        {"\\cellx10836", 2},
        {"\\cellx3000", 3},
        {"\\cellx1000\\cellx2000", 4},
        {"\\cellx20", 3}, // too narrow to share
        {"", 2},          // no definition at all
    };
    for (const auto& [definitions, cells] : rows) {
        std::string rtf = "{\\rtf1\\trowd" + definitions;
        std::string text;
        for (int cell = 0; cell < cells; ++cell) {
            rtf.append("\\pard\\intbl C").append(std::to_string(cell)).append("\\cell");
            // The expected text grows along with the row, one line per cell, because each cell is
            // a block of its own.
            text.append("C").append(std::to_string(cell)).append("\n");
        }
        rtf += "\\row\\pard after\\par}";
        SCOPED_TRACE(rtf);
        const auto document = converted(rtf);
        EXPECT_EQ(textOf(*document), text + "after");
        QTextTable* table = nullptr;
        // A table is a child frame of the root. The cast gives null for frames of other kinds, and
        // the first table found is kept.
        for (QTextFrame* frame : document->rootFrame()->childFrames())
            table = table ? table : qobject_cast<QTextTable*>(frame);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->rows(), 2); // the column grid's row and the row itself
        // Cells beyond the definitions get columns of their own: two \cellx and four cells make
        // four columns.
        EXPECT_EQ(table->columns(), cells);
    }
}

TEST(RichmarkPastedText, CanonicallyEquivalentTextIsTheSameWord)
{
    // The code page writes ê and a combining dot below; typed, the word is one precomposed letter.
    const JXV::UniString read(textOf(pasted("vietnamese-cp1258.rtf")).c_str());
    const JXV::UniString typed(u"Vi\u1EC7t");
    // The two differ in their code points: read holds U+00EA and U+0323 where typed holds U+1EC7.
    // Equality therefore has to go by canonical equivalence.
    EXPECT_EQ(read, typed);
    // The search is tried both ways round: here the precomposed word is looked for in text ending
    // with the decomposed one, on the next line the reverse.
    EXPECT_TRUE(JXV::UniString(u"Ti\u1EBFng ").append(read).contains(typed, true));
    EXPECT_TRUE(typed.contains(read, false));
}

namespace {

// A list of Word 97 and later: its table names each level's numbering; the items bring the
// markers the word processor numbered them with, or none.
std::string wordList(const std::string& levels, const std::string& items)
{
    // An item reaches its numbering in two steps: its \ls2 picks the override entry, whose
    // \listid7 names the list in the table. The three numbers must agree with listItem. The
    // closing "After" paragraph shows that the list has ended.
    return R"({\rtf1\ansi{\*\listtable{\list\listtemplateid5)" + levels + R"(\listid7}})"
           R"({\*\listoverridetable{\listoverride\listid7\listoverridecount0\ls2}})"
        + items + R"(\pard After\par})";
}

std::string listLevel(int nfc, const std::string& text, int start = 1)
{
    // In text, the first escaped byte is the length and a byte such as \'00 stands for the number
    // of that level. "\'02\'00." is thus two characters, the first level's number and a period;
    // "\'04\'00.\'01." joins the numbers of two levels.
    return R"({\listlevel\levelnfc)" + std::to_string(nfc) + R"(\levelstartat)" + std::to_string(start)
        + R"({\leveltext\leveltemplateid1)" + text + R"(;}{\levelnumbers\'01;}\fi-360\li720})";
}

std::string listItem(const std::string& marker, const std::string& text, int level = -1)
{
    // A negative level leaves \ilvl out, so the item belongs to the list by \ls2 alone. The space
    // at the end delimits the word; without it, a text starting with a digit would run into the
    // number.
    const std::string words = level < 0 ? "\\ls2 " : "\\ls2\\ilvl" + std::to_string(level) + " ";
    // listItem("a.", "n", 1) gives "{\listtext a.\tab}\pard\ls2\ilvl1 n\par". An empty marker
    // leaves out the whole \listtext group, so the number has to come from the list table.
    return (marker.empty() ? "" : "{\\listtext " + marker + "\\tab}") + "\\pard" + words + text + "\\par";
}

} // namespace

TEST(RichmarkPastedText, ListsShowTheNumbersTheirWriterGave)
{
    // The character behind the marker tells the two results apart. A space, as in "1. a", is put
    // there by textOf for a real Qt list item; a tab, as in "3.\ta", means that the marker stayed
    // in the paragraph as text. Without marker texts the converter works the number out itself:
    // format 3 starting at 3 gives "C." and then "D.".
    expectTexts({
        {"decimal, first level by \\ls alone",
         wordList(listLevel(0, "\\'02\\'00."), listItem("1.", "a") + listItem("2.", "b")),
         "1. a\n2. b\nAfter"},
        {"upper and lower roman", wordList(listLevel(1, "\\'02\\'00."), listItem("I.", "a") + listItem("II.", "b")),
         "I. a\nII. b\nAfter"},
        {"lower roman", wordList(listLevel(2, "\\'02\\'00)"), listItem("i)", "a") + listItem("ii)", "b")),
         "i) a\nii) b\nAfter"},
        {"letters in parentheses", wordList(listLevel(3, "\\'03(\\'00)"), listItem("(A)", "a") + listItem("(B)", "b")),
         "(A) a\n(B) b\nAfter"},
        {"lower letters", wordList(listLevel(4, "\\'02\\'00."), listItem("a.", "a")), "a. a\nAfter"},
        {"bullets", wordList(listLevel(23, "\\'01\\u8226 ?"), listItem("\\u8226 ?", "a") + listItem("\\u8226 ?", "b")),
         "\u2022 a\n\u2022 b\nAfter"},
        {"a nested level, then the first again",
         wordList(listLevel(0, "\\'02\\'00.") + listLevel(4, "\\'02\\'01."),
                  listItem("1.", "a", 0) + listItem("a.", "n", 1) + listItem("b.", "o", 1) + listItem("2.", "b", 0)),
         "1. a\na. n\nb. o\n2. b\nAfter"},
        // What Qt's lists cannot show stays text.
        {"a list that starts at 3", wordList(listLevel(0, "\\'02\\'00.", 3), listItem("3.", "a") + listItem("4.", "b")),
         "3.\ta\n4.\tb\nAfter"},
        {"a number of two levels", wordList(listLevel(0, "\\'02\\'00.") + listLevel(0, "\\'04\\'00.\\'01."),
                                            listItem("1.", "a", 0) + listItem("1.1.", "n", 1)),
         "1. a\n1.1.\tn\nAfter"},
        {"an ordinal", wordList(listLevel(5, "\\'02\\'00."), listItem("1st", "a")), "1st\ta\nAfter"},
        {"no number", wordList(listLevel(255, "\\'00"), listItem("", "a")), "a\nAfter"},
        // Items without a marker text are numbered from the list's table.
        {"no marker texts", wordList(listLevel(0, "\\'02\\'00."), listItem("", "a") + listItem("", "b")),
         "1. a\n2. b\nAfter"},
        {"no marker texts from 3", wordList(listLevel(3, "\\'02\\'00.", 3), listItem("", "a") + listItem("", "b")),
         "C.\ta\nD.\tb\nAfter"},
        // A list the table does not hold keeps the older lists' rule.
        {"a list without a table", R"({\rtf1{\listtext 1.\tab}\pard\ls4 a\par\pard After\par})", "\u2022 a\nAfter"},
    });
}

TEST(RichmarkPastedText, FootnotesAreNumberedInTurn)
{
    // \chftn appears four times but counts only two notes: inside a note it repeats the number of
    // the mark in the text. Both notes wait until the paragraph has ended, so "a1b2" stays in one
    // piece.
    EXPECT_EQ(textOf(R"({\rtf1 a{\super\chftn}{\footnote{\super\chftn} one}b{\super\chftn})"
                     R"({\footnote\pard{\super\chftn} two}\par})"),
              "a1b2\n1 one\n2 two");
}

TEST(RichmarkPastedText, CodePagesOfEveryKind)
{
    // A UTF-8 character can be spread over several escapes, so the bytes f0 9f 98 80 have to be
    // gathered before they are decoded. A sequence cut short, e2 80 before the x, gives one
    // replacement character and leaves the x alone. \cpg1251 in a font entry wins over its
    // \fcharset0, and in an unknown page ASCII still reads while the byte e9 is replaced.
    expectTexts({
        {"UTF-8, escaped and plain", "{\\rtf1\\ansicpg65001 caf\\'c3\\'a9 \xe2\x80\x94 \\'f0\\'9f\\'98\\'80\\par}",
         "caf\u00e9 \u2014 \U0001F600"},
        {"UTF-8 cut short", "{\\rtf1\\ansicpg65001 \\'e2\\'80x\\'c3\\par}", "\ufffdx\ufffd"},
        {"a font's own code page", R"({\rtf1{\fonttbl{\f0\fcharset0\cpg1251 Arial;}}\f0\'cf\par})", "\u041f"},
        {"a Mac page", R"({\rtf1\ansicpg10007 \'8f\par})", "\u041f"},
        {"an ISO page", R"({\rtf1\ansicpg28592 \'a3\par})", "\u0141"},
        {"a page nobody reads", R"({\rtf1\ansicpg4242 a\'e9\par})", "a\ufffd"},
    });
}
