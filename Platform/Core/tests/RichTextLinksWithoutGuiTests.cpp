#include <Core/RichTextLinks.h>

#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace JXV;

// Qt's rich text cannot be read without a GUI application (it needs the fonts): nothing is judged then,
// and no markup at all is passed on, while text without tags stays as it is.
TEST(RichTextLinks, WithoutAGuiNoMarkupIsPassedOn)
{
    ASSERT_EQ(qobject_cast<QGuiApplication*>(QCoreApplication::instance()), nullptr);
    EXPECT_EQ(withWebLinksOnly("<&#97; href=\"javascript:x\">x</a> <a href=\"https://x.invalid\">w</a>"),
              "&lt;&amp;#97; href=&quot;javascript:x&quot;&gt;x&lt;/a&gt; &lt;a href=&quot;https://x.invalid&quot;&gt;w&lt;/a&gt;");
    EXPECT_EQ(withWebLinksOnly("plain & simple"), "plain & simple");
}
