#include <Core/XmlNesting.h>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using namespace JXV;

namespace {

QByteArray nested(int depth, const QByteArray& open = "<a>", const QByteArray& close = "</a>")
{
    return open.repeated(depth) + close.repeated(depth);
}

} // namespace

// Deep nesting is refused at the limit, however the text is spelled; what a tree parser would refuse
// anyway for other reasons is left to it while the text is too small to nest past the limit.
TEST(XmlNesting, RefusesNestingPastTheLimitOnly)
{
    const std::string tooDeep = "the XML nests its elements deeper than 8 levels";
    const std::string unreadable = "cannot be read past line 1";
    const std::vector<std::tuple<const char*, QByteArray, std::string>> cases{
        {"at the limit", nested(8), ""},
        {"one past it", nested(9), tooDeep},
        {"far past it", nested(30000), tooDeep},
        {"siblings are no nesting", QByteArray("<r>") + QByteArray("<a/>").repeated(100) + "</r>", ""},
        {"comments, CDATA and instructions hold no elements",
         "<r>" + QByteArray("<!-- <a> -->").repeated(20) + "<![CDATA[<a><a><a><a><a><a><a><a><a><a>]]><?pi <a>?></r>", ""},
        {"undeclared prefixes are no error", nested(9, "<x:a>", "</x:a>"), tooDeep},
        {"after an XML declaration", "<?xml version=\"1.0\"?>" + nested(9), tooDeep},
        {"small and broken: left to the parser", "<a><b></a>", ""},
        {"broken past the first tags", nested(5) + "<b></c>" + nested(5), unreadable},
        {"cut short", QByteArray("<a>").repeated(9), tooDeep},
        {"cut short within the limit", QByteArray("<a>").repeated(8) + "<a", ""},
    };
    for (const auto& [name, xml, expected] : cases) {
        SCOPED_TRACE(name);
        for (const QString& problem : {xmlNestingProblem(xml, 8), xmlNestingProblem(QString::fromUtf8(xml), 8)}) {
            if (expected.empty())
                EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
            else
                EXPECT_NE(problem.toStdString().find(expected), std::string::npos) << problem.toStdString();
        }
    }
    // The default limit leaves room for every file read here, and none for stack-deep nesting.
    EXPECT_TRUE(xmlNestingProblem(nested(MAX_XML_NESTING)).isEmpty());
    EXPECT_FALSE(xmlNestingProblem(nested(MAX_XML_NESTING + 1)).isEmpty());
}
