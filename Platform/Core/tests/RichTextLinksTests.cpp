/*
 * Runs withWebLinksOnly over a table of inputs and expected outputs, with each row checked twice:
 * once on the raw text and once on its own expected result. The rows cover anchors that stay,
 * refused addresses, unusual tag spellings, and text without anchors that has to come back
 * unchanged.
 */
#include <Core/RichTextLinks.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace JXV;

// Web anchors stay, as plain anchors of their address; every other anchor leaves only its text,
// however its tag or address is spelled.
TEST(RichTextLinks, OnlyWebAnchorsStay)
{
    // Kept addresses are written back in double quotes, so a quote or bracket inside one has to be
    // escaped: a raw " from the single-quoted row would end the attribute early and let its <b>
    // become a tag.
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
        // Filtering twice must equal filtering once: the &amp; in the first row may not grow into
        // &amp;amp;.
        EXPECT_EQ(withWebLinksOnly(expected), expected) << "again: " << text.toStdString();
    }
}
