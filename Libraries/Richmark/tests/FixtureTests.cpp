// RTF files written by a word processor, converted and read back by Qt's rich-text engine: the
// text must survive (compared with the word processor's own plain-text export) and single words,
// lists and tables must keep what their source gave them (data/fixtures/expect).

#include "RichmarkTestSupport.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <gtest/gtest.h>

#include <filesystem>

using namespace richmark_test;

namespace {

const std::string s_fixtures = std::string(RICHMARK_TEST_DATA) + "/fixtures/";

// The stems returned here name the test instances and build the paths of each fixture's source,
// reference text and expectations. A directory iterator gives no fixed order, so sorting keeps the
// instances in the same order on every machine.
std::vector<std::string> fixtureNames()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(s_fixtures))
        if (entry.path().extension() == ".rtf")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Lines with their spacing collapsed, without empty lines (the column-grid row and blank cells
// of a converted table) and without list markers: the word processor writes "1." or a bullet in
// front of an item, the converter leaves a bullet, or the "1" of "10." (only "0." and the tab
// are taken away).
QString normalised(QString text)
{
    // A U+FEFF at the head of a line would stand before the marker and keep the anchored pattern
    // below from matching.
    text.remove(QChar(0xFEFF));
    text.replace(QChar::Nbsp, ' ');
    // QTextCursor::selectedText separates paragraphs with U+2029 instead of a newline, so cell
    // text needs this before it can be split into lines.
    text.replace(QChar::ParagraphSeparator, '\n');
    text.replace(QChar::LineSeparator, '\n');
    // Digits at the start of a line go even when they belong to the text: "3.5 kg" becomes "5 kg".
    // That does no harm as long as both sides of a comparison pass through here.
    static const QRegularExpression marker(QStringLiteral("^(\u2022|[0-9]+\\.?)\\s*"));
    QStringList lines;
    for (QString line : text.split('\n')) {
        // Trimming has to come before the marker is removed, because the pattern matches only at
        // the very start of the line. The emptiness test comes last, so that a line holding just a
        // marker is dropped as well.
        line = line.simplified();
        line.remove(marker);
        if (!line.isEmpty())
            lines << line;
    }
    return lines.join('\n');
}

QString cellText(QTextTable& table, int row, int column)
{
    const QTextTableCell cell = table.cellAt(row, column);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return normalised(cursor.selectedText());
}

// Only direct children of the root frame are collected, so a table nested in a cell is not
// counted. The index in this vector is the table number used by the expectation files.
std::vector<QTextTable*> tablesOf(QTextDocument& document)
{
    std::vector<QTextTable*> tables;
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            tables.push_back(table);
    return tables;
}

// One expectation about a word: "bold", "-italic", "color=#ff0000", "align=center", "list", ...
std::string checkWord(const QTextCursor& cursor, const QString& expectation)
{
    // After a find the cursor stands at the end of the match, and charFormat describes the
    // character before it, so the last letter of the word is the one checked.
    const QTextCharFormat format = cursor.charFormat();
    const bool negated = expectation.startsWith('-');
    // "color=#ff0000" splits into the name "color" and the value "#ff0000". After a minus the
    // whole rest is the name, so a negated expectation cannot carry a value.
    const QString name = negated ? expectation.mid(1) : expectation.section('=', 0, 0);
    const QString value = expectation.section('=', 1);
    // An empty result means the expectation is met; otherwise the result is the failure message.
    // For "-background", holds means that some brush is set, so the negation passes only without
    // one. Colours are compared with QColor::name, which writes lower-case "#rrggbb".
    bool holds = false;
    if (name == "bold")
        holds = format.fontWeight() >= QFont::Bold;
    else if (name == "italic")
        holds = format.fontItalic();
    else if (name == "underline")
        holds = format.fontUnderline();
    else if (name == "list")
        holds = cursor.currentList() != nullptr;
    else if (name == "background" && negated)
        holds = format.background().style() != Qt::NoBrush;
    else if (name == "background")
        holds = format.background().color().name() == value;
    else if (name == "color")
        holds = format.foreground().color().name() == value;
    else if (name == "family")
        holds = format.fontFamily() == value;
    else if (name == "align") {
        // Any value other than these three, "left" included, asks for left alignment.
        const Qt::Alignment wanted = value == "center" ? Qt::AlignHCenter
            : value == "right"                         ? Qt::AlignRight
            : value == "justify"                       ? Qt::AlignJustify
                                                       : Qt::AlignLeft;
        // Qt marks an HTML "right" as absolute (not mirrored in right-to-left text).
        const Qt::Alignment actual = cursor.blockFormat().alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
        // Returning here puts the alignment found into the message, which the shared return at the
        // end could not do.
        if (actual != wanted)
            return expectation.toStdString() + " does not hold: " + std::to_string(int(actual));
        holds = true;
    } else
        return "unknown expectation " + expectation.toStdString();
    return holds != negated ? "" : expectation.toStdString() + " does not hold";
}

class RichmarkFixture : public ::testing::TestWithParam<std::string>
{
};

} // namespace

// The parameterised test runs once for each file found, so fixtures that went missing would only
// make the run shorter. This lower bound turns that into a failure.
TEST(RichmarkFixtures, AreThere)
{
    EXPECT_GE(fixtureNames().size(), 10u);
}

TEST_P(RichmarkFixture, ReadsBackInQtWithItsTextFormattingAndTables)
{
    const std::string name = GetParam();
    const std::string rtf = readFile(s_fixtures + name + ".rtf");
    ASSERT_FALSE(rtf.empty());
    std::string html;
    ASSERT_NO_THROW(html = convert(rtf, false, 4 << 20).html);
    // With fewer than seven bytes the subtraction below would wrap around and substr would throw.
    ASSERT_GE(html.size(), 7u);
    ASSERT_EQ(html.substr(html.size() - 7), "</html>");

    QTextDocument document;
    document.setHtml(QString::fromUtf8(html.data(), int(html.size())));
    const std::string reference = readFile(s_fixtures + "text/" + name + ".txt");
    ASSERT_FALSE(reference.empty());
    EXPECT_EQ(normalised(document.toPlainText()).toStdString(),
              normalised(QString::fromUtf8(reference.data(), int(reference.size()))).toStdString());

    const std::string expectations = readFile(s_fixtures + "expect/" + name + ".txt");
    const std::vector<QTextTable*> tables = tablesOf(document);
    for (const QString& line : QString::fromUtf8(expectations.data(), int(expectations.size())).split('\n')) {
        // Fields are separated by tabs and the first one names the kind of check, as in "word",
        // the word itself, "bold", "-italic".
        const QStringList fields = line.split('\t');
        SCOPED_TRACE(line.toStdString());
        if (line.isEmpty())
            continue;
        if (fields[0] == "word" || fields[0] == "list") {
            // Only the first whole-word, case-sensitive match is examined, so an expectation must
            // name a word whose first occurrence is the one meant.
            const QTextCursor found = document.find(fields[1], 0, QTextDocument::FindCaseSensitively | QTextDocument::FindWholeWords);
            ASSERT_FALSE(found.isNull());
            if (fields[0] == "list") {
                EXPECT_EQ(checkWord(found, "list"), "");
            }
            for (const QString& expectation : fields.mid(2))
                EXPECT_EQ(checkWord(found, expectation), "");
        } else if (fields[0] == "table") {
            // The assertion ends the test before a number out of range can index past the vector.
            ASSERT_LT(fields[1].toUInt(), tables.size());
            QTextTable& table = *tables[fields[1].toUInt()];
            // The counts are compared as text, so the file spells them "rows=3" and "columns=2",
            // in that order.
            EXPECT_EQ("rows=" + QString::number(table.rows()), fields[2]);
            EXPECT_EQ("columns=" + QString::number(table.columns()), fields[3]);
        } else if (fields[0] == "cell") {
            ASSERT_LT(fields[1].toUInt(), tables.size());
            QTextTable& table = *tables[fields[1].toUInt()];
            const int row = fields[2].toInt();
            const int column = fields[3].toInt();
            // Only the cell's side is normalised. The expected text must already have single
            // spaces and no leading marker or number.
            EXPECT_EQ(cellText(table, row, column), fields[4]);
            // Fields after the text are spans such as "rowspan=2"; one that does not start with
            // "rowspan" is checked as a column span.
            for (const QString& span : fields.mid(5)) {
                const QTextTableCell cell = table.cellAt(row, column);
                const int value = span.section('=', 1).toInt();
                EXPECT_EQ(span.startsWith("rowspan") ? cell.rowSpan() : cell.columnSpan(), value) << span.toStdString();
            }
        } else if (fields[0] == "title") {
            EXPECT_EQ(document.metaInformation(QTextDocument::DocumentTitle), fields[1]);
        } else {
            // A misspelt kind must fail, or its line would check nothing unnoticed.
            ADD_FAILURE() << "unknown expectation";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(WordProcessor, RichmarkFixture, ::testing::ValuesIn(fixtureNames()),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "a-b" becomes "a_b". Two fixtures differing only in that
                             // character would collide.
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });
