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
            if (expected.empty()) {
                EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
            } else {
                EXPECT_NE(problem.toStdString().find(expected), std::string::npos) << problem.toStdString();
            }
        }
    }
    // The default limit leaves room for every file read here, and none for stack-deep nesting.
    EXPECT_TRUE(xmlNestingProblem(nested(MAX_XML_NESTING)).isEmpty());
    EXPECT_FALSE(xmlNestingProblem(nested(MAX_XML_NESTING + 1)).isEmpty());
}

namespace {

QByteArray utf16(const QByteArray& text, bool littleEndian, bool marked)
{
    QByteArray wide = marked ? QByteArray(littleEndian ? "\xFF\xFE" : "\xFE\xFF", 2) : QByteArray();
    for (const char c : text)
        wide.append(littleEndian ? QByteArray(1, c) + '\0' : '\0' + QByteArray(1, c));
    return wide;
}

// "<" and ">" as UTF-7 writes them: no '<' byte is left for a check of the bytes to count.
QByteArray utf7(QByteArray text) { return text.replace("<", "+ADw-").replace(">", "+AD4-"); }

} // namespace

// Bytes are checked as the parser will read them: decoded by their mark or declared encoding, with a
// document type refused wherever a tree parser would take one, and nothing refused that is only text.
TEST(XmlNesting, OutsideXmlIsCheckedAfterDecoding)
{
    const QByteArray deep = nested(300);
    const QByteArray declaredUtf7 = "<?xml version=\"1.0\" encoding=\"UTF-7\"?>";
    const QByteArray bomb = "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]><r>&b;&b;</r>";
    const QByteArray external = "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>";
    const struct
    {
        const char* name;
        QByteArray bytes;
        XmlCheck::Kind kind;
        QString text;
    } cases[] = {
        {"plain", "<r>x</r>", XmlCheck::Readable, "<r>x</r>"},
        {"UTF-7, nested 300 deep", declaredUtf7 + utf7(deep), XmlCheck::TooDeep, {}},
        {"UTF-7 document type", declaredUtf7 + utf7(bomb), XmlCheck::DocumentType, {}},
        {"UTF-7 read as declared", declaredUtf7 + utf7("<r>x</r>"), XmlCheck::Readable, declaredUtf7 + "<r>x</r>"},
        {"UTF-16LE with a mark, nested deep", utf16(deep, true, true), XmlCheck::TooDeep, {}},
        {"UTF-16BE without a mark, document type", utf16(bomb, false, false), XmlCheck::DocumentType, {}},
        {"UTF-8 with a mark, document type", "\xEF\xBB\xBF" + bomb, XmlCheck::DocumentType, {}},
        {"entities that expand", bomb, XmlCheck::DocumentType, {}},
        {"an external entity", external, XmlCheck::DocumentType, {}},
        {"after an XML declaration", "<?xml version=\"1.0\"?>\n" + external, XmlCheck::DocumentType, {}},
        {"lower case, which the checking reader cannot read", "<!doctype r><r/>", XmlCheck::DocumentType, {}},
        {"cut short inside the declaration", "<!DOCTYPE r [<!ENTITY a \"a", XmlCheck::DocumentType, {}},
        {"Latin-1 as declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xE4</r>", XmlCheck::Readable,
         QString::fromUtf8("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xC3\xA4</r>")},
        {"an encoding no decoder knows", "<?xml version='1.0' encoding='x-none'?><r/>", XmlCheck::UnknownEncoding, {}},
        {"a document type inside CDATA is text", "<r><![CDATA[<!DOCTYPE html>]]></r>", XmlCheck::Readable, {}},
        {"and inside a comment", "<!-- <!DOCTYPE r> --><r/>", XmlCheck::Readable, {}},
        {"no XML at all: left to the parser", "this is <not xml", XmlCheck::Readable, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        QString text;
        const XmlCheck check = decodeOutsideXml(row.bytes, text);
        EXPECT_EQ(check.kind, row.kind) << check.problem.toStdString();
        EXPECT_EQ(check.problem.isEmpty(), row.kind == XmlCheck::Readable) << check.problem.toStdString();
        if (!row.text.isEmpty()) {
            EXPECT_EQ(text, row.text);
        }
        if (row.kind == XmlCheck::TooDeep) {
            EXPECT_FALSE(xmlNestingProblem(row.bytes).isEmpty());
        }
    }
}
