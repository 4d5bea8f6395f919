/*
 * Checks withWebLinksOnly, which keeps anchors to http and https addresses and reduces other
 * anchors to their text. The first test compares the resulting markup for many spellings. The
 * second also loads the result into a QTextDocument and lists the links Qt finds there, because
 * what counts is what a label would offer to click. Both run the function again on its own output,
 * which must not change any more.
 */
#include <Core/RichTextLinks.h>

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>

#include <utility>
#include <vector>

using namespace JXV;

// Web anchors stay, as plain anchors of their address; every other anchor leaves only its text,
// however its tag or address is spelled.
TEST(RichTextLinks, OnlyWebAnchorsStay)
{
    // Each pair is input and expected output. A kept anchor is rewritten with its address alone,
    // in double quotes and escaped, so style and onclick vanish while the spelling HTTP stays.
    // Addresses without a scheme are dropped, and so is an anchor with two addresses, even if the
    // first is a web one. A tag that never closes leaves nothing.
    const std::vector<std::pair<QString, QString>> cases{
        {"Read <a href=\"https://x.invalid/a?b=1&amp;c=2\">this</a>.", "Read <a href=\"https://x.invalid/a?b=1&amp;c=2\">this</a>."},
        {"<A HREF='HTTP://x.invalid' style=\"color:red\" onclick=\"f()\">x</A>", "<a href=\"HTTP://x.invalid\">x</a>"},
        {"<a href=http://x.invalid>x</a>", "<a href=\"http://x.invalid\">x</a>"},
        {"<a href='https://x.invalid/\"><b>'>x</a>", "<a href=\"https://x.invalid/&quot;&gt;&lt;b&gt;\">x</a>"},
        {"<a href=\"javascript:alert(1)\">run</a> me", "run me"},
        {"<a href=\"data:text/html,<b>x</b>\">d</a>", "d"},
        {"<a href=\"file:///etc/passwd\">f</a>", "f"},
        {"<a href=\"mailto:a@x.invalid\">m</a>", "m"},
        {"<a href=\"//x.invalid/a\">s</a><a href=\"page.html\">p</a>", "sp"},
        {"<a href=\" https://x.invalid\">space</a>", "space"},
        {"<a href=\"&#104;ttps://x.invalid\">entity</a>", "entity"},
        {"<a href=\"https://x.invalid\" href=\"javascript:x\">twice</a>", "twice"},
        {"<a name=\"top\">no address</a>", "no address"},
        {"< a href=\"javascript:x\" >spaced</ a >", "spaced"},
        {"<a/href=\"javascript:x\">slash</a>", "slash"},
        {"<a href=\"javascript:x\">unclosed", "unclosed"},
        {"<a href=\"javascript:x", ""},
        {"<b>bold</b> <abbr>abbr</abbr> 1 < 2", "<b>bold</b> <abbr>abbr</abbr> 1 < 2"},
        {"<a href=\"https://x.invalid\">a</a><a href=\"file:x\">b</a><a href=\"http://y.invalid\">c</a>",
         "<a href=\"https://x.invalid\">a</a>b<a href=\"http://y.invalid\">c</a>"},
        {"plain text", "plain text"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(withWebLinksOnly(text), expected) << text.toStdString();
        // Text that has been through once must come out the same, so filtering twice does no harm.
        EXPECT_EQ(withWebLinksOnly(expected), expected) << "again: " << text.toStdString();
    }
}

namespace {

// The links of rich text as a label reads them: (address, text) in order.
std::vector<std::pair<QString, QString>> linksAsQtReads(const QString& richText)
{
    QTextDocument document;
    document.setHtml(richText);
    std::vector<std::pair<QString, QString>> links;
    // A fragment is a run of text in one character format, so neighbouring anchors with the same
    // address and look are read as a single link.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            // An anchor may carry only a name; without an address it is no link.
            if (format.isAnchor() && !format.anchorHref().isEmpty())
                links.emplace_back(format.anchorHref(), fragment.fragment().text());
        }
    return links;
}

} // namespace

// Markup that Qt's rich text reads as a link although no plain tag scan sees one: entities in tag
// and attribute names, upper case, white space and control characters in schemes, nested tags.
// Only web links are left as Qt reads the result, and the web links beside them stay.
TEST(RichTextLinks, LinksAreJudgedAsQtReadsThem)
{
    using Links = std::vector<std::pair<QString, QString>>;
    // The closing space keeps this link's text apart from whatever a row appends.
    const QString web = "<a href=\"https://x.invalid/\">web</a> ";
    const struct
    {
        const char* name;
        QString text;
        QString expected;
        // What Qt must find in the result. Addresses appear here decoded, with & where the markup
        // has &amp;. In the nested row the markup holds two anchors, "o" and "k", which Qt reads
        // as the one link "ok".
        Links links;
    } cases[] = {
        {"entity as the tag name", "<&#97; href=\"javascript:alert(1)\">x</a>", "x", {}},
        {"hexadecimal entity, upper case", "<&#x41; HREF=\"MAILTO:a@x.invalid\">m</&#x41;>", "m", {}},
        {"entity in the attribute name", "<a &#104;ref=\"javascript:alert(1)\">x</a>", "x", {}},
        {"entity in the scheme", "<a href=\"&#x6a;avascript:x\">j</a>", "j", {}},
        {"upper case and a leading space", "<A HREF=\" JavaScript:x\">u</A>", "u", {}},
        {"a tab inside the scheme", "<a href=\"java\tscript:x\">t</a>", "t", {}},
        {"a control character inside a web scheme", "<&#97; href=\"https&#1;://x.invalid\">c</a>", "c", {}},
        {"a line break inside a web scheme", "<&#97; href=\"https&#10;://x.invalid\">n</a>", "n", {}},
        {"white space before an encoded name", "< &#97; href=\"javascript:x\">w</a>", "w", {}},
        {"a line break between name and address", "<a\nhref=\"javascript:x\">l</a>", "l", {}},
        {"web link beside an encoded one", web + "<&#97; href=\"mailto:a@x.invalid\">m</a>",
         "<a href=\"https://x.invalid/\">web</a> m", {{"https://x.invalid/", "web"}}},
        {"nested tags in a web link beside an encoded one",
         "<b><a href=\"https://x.invalid/?a=1&amp;b=2\">o<i>k</i></a></b> <&#97; href=\"file:///etc/passwd\">f</a>",
         "<a href=\"https://x.invalid/?a=1&amp;b=2\">o</a><a href=\"https://x.invalid/?a=1&amp;b=2\">k</a> f",
         {{"https://x.invalid/?a=1&b=2", "ok"}}},
        {"an anchor inside a web anchor", "<a href=\"https://x.invalid/\"><&#97; href=\"data:text/html,x\">in</a>out</a>",
         "in<a href=\"https://x.invalid/\">out</a>", {{"https://x.invalid/", "out"}}},
        {"paragraphs and escaped text", "<p>1 &lt; 2</p><p><&#97; href=\"javascript:x\">j</a></p>", "1 &lt; 2<br>j", {}},
        {"plain web links are left as they are", web + "<b>bold</b>", web + "<b>bold</b>", {{"https://x.invalid/", "web"}}},
    };
    // Rows with an encoded anchor lose their other formatting: bold and italics go and paragraphs
    // turn into a line break. The last row, with ordinary tags only, keeps its bold text
    // unchanged.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const QString shown = withWebLinksOnly(row.text);
        EXPECT_EQ(shown, row.expected);
        // Comparing the markup alone would not show a link that only Qt recognizes, so the list is
        // checked separately.
        EXPECT_EQ(linksAsQtReads(shown), row.links);
        EXPECT_EQ(withWebLinksOnly(shown), shown) << "again";
    }
}
