/*
 * Pins the exact text that the style helpers write into widget style sheets, along with some
 * shared colour constants and the helpers that build and read file dialog filters. The style tests
 * give a widget a known starting sheet, call one helper and compare the whole resulting string, so
 * a changed blank or a reordered rule fails. Starting sheets also show whether a helper appends to
 * what is there or replaces it. The filter tests run in both directions, from suffixes to a filter
 * string and from a filter string back to its first suffix.
 */
#include <Vistrel/StartLayerStyle.h>
#include <Vistrel/Utils.h>
#include <Vistrel/WordWrapLabel.h>

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

namespace JXV::uibase {
namespace {

// The expected strings contain long runs of blanks between rules. Spelling them as counts keeps
// the exact comparison readable and makes a wrong length easy to correct.
QString blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}

TEST(StyleSheetTest, ColoredButtonsAppendTheirFourRulesWithADarkerHover)
{
    QPushButton button;
    button.setStyleSheet(QStringLiteral("QPushButton { margin: 1px; }"));
    // The hover colour is derived from the background by dividing its channels by 1.5: 0x33 (51)
    // becomes 0x22 (34), 0x66 (102) becomes 0x44 (68) and 0x99 (153) becomes 0x66 (102). The
    // margin rule set before must survive in front.
    utils::applyColoredButtonStyle(&button, QStringLiteral("white"), QStringLiteral("#336699"));
    EXPECT_EQ(button.styleSheet(),
              "QPushButton { margin: 1px; }"
              "QPushButton, QToolButton { border: 2px solid black; color: white; background: #336699; }" +
                  blanks(33) +
                  "QPushButton:hover, QToolButton:hover, QPushButton:focus, QToolButton:focus { background: #224466; }" +
                  blanks(33) +
                  "QPushButton:pressed, QToolButton:pressed { border: 2px solid black; color: white; background: "
                  "#336699; }" +
                  blanks(33) +
                  "QPushButton:disabled, QToolButton:disabled { border: 2px solid gray; color: white; background: "
                  "lightgray; }");

    // An unreadable background colour hovers black.
    QToolButton tool;
    utils::applyColoredButtonStyle(&tool, QStringLiteral("red"), QStringLiteral("no colour"));
    EXPECT_TRUE(tool.styleSheet().contains(QStringLiteral("focus { background: #000000; }")));
}

TEST(StyleSheetTest, FlatButtonsWithAndWithoutBorder)
{
    QPushButton bordered;
    // The colours are passed in the order normal, hover, pressed. The empty hover colour falls
    // back to the normal one, so the hover rule reads white while the pressed rule keeps its own
    // grey.
    utils::applyFlatButtonStyle(&bordered, true, QStringLiteral("white"), QString(), QStringLiteral("grey"));
    EXPECT_EQ(bordered.styleSheet(),
              "QPushButton, QToolButton { border: 1px solid #9B9C9F; background: white;  }" + blanks(52) +
                  "QPushButton:focus, QToolButton:focus, QPushButton:hover, QToolButton:hover { border: 1px solid "
                  "#48617A; background: white; }" +
                  blanks(51) +
                  "QPushButton:pressed, QToolButton:pressed, QPushButton:checked, QToolButton:checked { border: 1px "
                  "solid #9B9C9F; background: grey; } ");

    QPushButton plain;
    // Here the pressed colour is the empty one and falls back to red. Without a border the normal
    // rule still reserves one transparent pixel, so the button keeps its size when the hover
    // border appears.
    utils::applyFlatButtonStyle(&plain, false, QStringLiteral("red"), QStringLiteral("blue"), QString());
    EXPECT_EQ(plain.styleSheet(),
              "QPushButton, QToolButton { border: 1px solid transparent; background: red;  }" + blanks(30) +
                  "QPushButton:focus, QToolButton:focus, QPushButton:hover, QToolButton:hover { border: 1px solid "
                  "#48617A; background: blue; }" +
                  blanks(30) +
                  "QPushButton:pressed, QToolButton:pressed, QPushButton:checked, QToolButton:checked { background: "
                  "red; }");
}

TEST(StyleSheetTest, LabelBoxAndTableStyles)
{
    QLabel label;
    // A non-empty start shows that the helper appends after one separating blank. The next cases
    // start empty and still expect that leading blank.
    label.setStyleSheet(QStringLiteral("a"));
    utils::applyWhiteLabelTextStyle(&label);
    EXPECT_EQ(label.styleSheet(), QStringLiteral("a QLabel {  color: white }"));

    QWidget buttons;
    utils::applyWhiteButtonTextStyle(&buttons);
    EXPECT_EQ(buttons.styleSheet(), QStringLiteral(" QPushButton, QToolButton { color: white }"));

    QGroupBox group;
    utils::applyDarkGroupBoxStyle(&group);
    EXPECT_EQ(group.styleSheet(), QStringLiteral(" QGroupBox { border: 0px; } QLabel { background-color: #3f3a34; "
                                                 "color: white; padding-left: 2px; padding-right: 2px; }"));
    EXPECT_EQ(group.minimumHeight(), 30);

    QWidget box;
    utils::applyWhiteBoxStyle(&box);
    EXPECT_EQ(box.styleSheet(), QStringLiteral(" background-color: white; border-top: 1px solid #BCBCBC;"));
    EXPECT_EQ(box.minimumHeight(), 30);
    EXPECT_EQ(box.contentsMargins(), QMargins(5, 0, 5, 0));

    QTableView table;
    // Unlike the label helper, the table helper discards the earlier sheet, so this text must be
    // gone afterwards. The header gets a sheet of its own.
    table.setStyleSheet(QStringLiteral("replaced"));
    utils::applyDarkTableStyle(&table);
    EXPECT_EQ(table.styleSheet(),
              QStringLiteral("QTableView {  selection-background-color: #E5F1FF; selection-color: black; }"));
    EXPECT_EQ(table.horizontalHeader()->styleSheet(),
              QStringLiteral("QHeaderView, QHeaderView::section { background-color: #3f3a34;  border: 0px; color: "
                             "white } QHeaderView::section { padding: 5px }"));
    EXPECT_EQ(table.horizontalHeader()->minimumHeight(), 30);
    EXPECT_EQ(table.horizontalHeader()->maximumHeight(), 30);
}

TEST(StyleSheetTest, WordWrapLabelTemplateAndTopMargin)
{
    WordWrapLabel label;
    EXPECT_EQ(label.styleSheet(), QStringLiteral("QTextBrowser{ background-color: transparent; border: 0px;  }"));
    // The margin is filled in between the two blanks before the closing brace, which is why the
    // sheet without a margin ends in a double blank.
    label.setTopMargin(12);
    EXPECT_EQ(label.styleSheet(),
              QStringLiteral("QTextBrowser{ background-color: transparent; border: 0px; margin-top:12px; }"));
}

TEST(StyleSheetTest, StartLayerConstants)
{
    // QColor equality includes alpha, so the translucency is checked too: 153 of 255 is 60
    // percent.
    EXPECT_EQ(StartLayerStyle::transparentBackgroundColor, QColor(1, 11, 19, 153));
    EXPECT_EQ(StartLayerStyle::borderRadiusCssString, QStringLiteral("7px"));
    EXPECT_EQ(StartLayerStyle::headingTextColor, QColor(0x34, 0x67, 0x9A));
    EXPECT_EQ(StartLayerStyle::subduedTextColor, QColor(0x5D, 0x5B, 0x59));
    EXPECT_EQ(StartLayerStyle::subduedLinkColorStr, QStringLiteral("#35559E"));
    EXPECT_EQ(StartLayerStyle::versionLabelColor, QColor(0x58, 0xA5, 0xB0));
    EXPECT_EQ(palette::shadowColor, QColor(0x4F, 0x4F, 0x4F, 0x3C));
}

TEST(FileFilterTest, PatternsEachEndInABlankAndTheFirstSuffixIsFound)
{
    EXPECT_EQ(utils::createFileFilter("Worksheets", {QStringLiteral(".jxvdoc"), QStringLiteral(".zip")}),
              QStringLiteral("Worksheets (*.jxvdoc *.zip )"));
    EXPECT_EQ(utils::createFileFilter("All", {}), QStringLiteral("All ()"));

    // The expected suffix comes without its dot. In the odd case the first pattern has nothing
    // after the dot, and the result stays empty instead of moving on to png.
    const std::vector<std::pair<QString, QString>> cases = {
        {"Pictures (*.png *.jpg )", "png"},
        {"All files (*)", ""},
        {"Worksheets (*.jxvdoc)", "jxvdoc"},
        {"odd (*. *.png)", ""},
        {"", ""},
    };
    for (const auto& [filter, suffix] : cases)
        EXPECT_EQ(utils::firstSuffixFromFileFilterString(filter), suffix) << filter.toStdString();

    // A long filter is read once, however long.
    const QString longFilter = QString(100000, QLatin1Char('*')) + QStringLiteral(".png");
    EXPECT_EQ(utils::firstSuffixFromFileFilterString(longFilter), QStringLiteral("png"));
    // The 9 extra characters are the 4 of the name, a blank, the opening bracket, the asterisk,
    // the blank after the pattern and the closing bracket.
    EXPECT_EQ(utils::createFileFilter("Long", {QString(100000, QLatin1Char('x'))}).size(), 100000 + 9);
}

} // namespace
} // namespace JXV::uibase
