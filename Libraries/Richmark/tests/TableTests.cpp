/*
 * Checks how RTF tables become HTML, at two levels. The first tests fill a table model by hand and
 * compare the markup make() returns, or the logic_error it throws, with no parser involved. The
 * later ones send RTF through Richmark, so that row and cell control words build the model.
 * Positions are in twips, 15 to a pixel, which is how a boundary at 1500 turns into a width of 100
 * in the expected HTML.
 */
#include "RichmarkTestSupport.h"

#include <Richmark/impl/rtf_table.h>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace richmark_test;

namespace {

// A table model built directly: one definition list per row, given as right boundaries.
struct TableModel
{
    // Owns the definition lists that the rows refer to by raw pointer. Declared before rows, so it
    // is destroyed after them. Growing the vector moves only the unique_ptrs, so the lists stay
    // where cell_defs points.
    std::vector<std::unique_ptr<table_cell_defs>> definitions;
    table rows;

    // The numbers of rights and texts are not compared here, which lets a test build a row whose
    // cells and definitions disagree.
    table_row& addRow(int32_t left, std::vector<int32_t> rights, std::vector<std::string> texts)
    {
        definitions.push_back(std::make_unique<table_cell_defs>());
        for (const int32_t right : rights) {
            auto* def = new table_cell_def;
            def->right = right;
            definitions.back()->push_back(def);
        }
        auto* row = new table_row;
        row->left = left;
        row->cell_defs = definitions.back().get();
        for (const std::string& text : texts) {
            auto* cell = new table_cell;
            cell->text = text;
            row->cells.push_back(cell);
        }
        rows.push_back(row);
        return *row;
    }

    table_cell_def& def(size_t row, size_t index) { return *(*rows[row]->cell_defs)[index]; }
};

// Gives the message of the logic_error that make() throws, or a fixed text when it succeeds;
// exceptions of other types pass through and fail the test.
std::string makeError(table& rows)
{
    try {
        rows.make();
    } catch (const std::logic_error& error) {
        return error.what();
    }
    return "no error";
}

} // namespace

// The boundaries of all three rows merge into 0, 1000, 1500, 2000 and 3000, giving four columns.
// Each width is rounded down by itself: 1000/15 is 66 and 500/15 is 33, so the columns add up to
// 198 while the table says 200. Cell "e" runs from 1000 to 3000 and spans three columns; the row
// starting at 1500 gets an empty filler cell over the first two.
TEST(RtfTable, LaysRowsOnOneGrid)
{
    TableModel model;
    model.addRow(0, {1000, 2000, 3000}, {"a", "b", "c"});
    model.addRow(0, {1000, 3000}, {"d", "e"});
    model.addRow(1500, {3000}, {"f"});
    EXPECT_EQ(model.rows.make(),
              "<table border=0 width=200 style=\"margin-left:0;border-collapse: collapse;\"><tr height=0>"
              "<td width=66></td><td width=33></td><td width=33></td><td width=66></td></tr>\n"
              "<tr><td valign=top>a</td><td colspan=2 valign=top>b</td><td valign=top>c</td></tr>"
              "<tr><td valign=top>d</td><td colspan=3 valign=top>e</td></tr>"
              "<tr><td colspan=2></td><td colspan=2 valign=top>f</td></tr></table>");
}

// A negative left edge moves the margin and adds to the width: -150/15 is -10, and (1500+150)/15
// is 110.
TEST(RtfTable, MarginAndWidthsComeFromTheOuterPoints)
{
    TableModel model;
    model.addRow(-150, {1500}, {"x"});
    EXPECT_EQ(model.rows.make(),
              "<table border=0 width=110 style=\"margin-left:-10;border-collapse: collapse;\"><tr height=0>"
              "<td width=110></td></tr>\n<tr><td valign=top>x</td></tr></table>");
}

// Alignment 0, the default seen in the other tests, writes top and 1 writes bottom; 2 and the
// out-of-range 7 write no attribute.
TEST(RtfTable, BlankCellsAndVerticalAlignment)
{
    TableModel model;
    model.addRow(0, {15, 30, 45}, {"", "\xe9t\xe9", "x"});
    model.def(0, 0).valign = 1;
    model.def(0, 1).valign = 2;
    model.def(0, 2).valign = 7;
    EXPECT_EQ(model.rows.make(),
              "<table border=0 width=3 style=\"margin-left:0;border-collapse: collapse;\"><tr height=0>"
              "<td width=1></td><td width=1></td><td width=1></td></tr>\n"
              "<tr><td valign=bottom>&nbsp;</td><td>&nbsp;</td><td>x</td></tr></table>");
}

TEST(RtfTable, VerticalMergeEndsAtTheFirstRowThatDoesNotContinueIt)
{
    TableModel model;
    model.addRow(0, {100, 200}, {"a", "b"});
    model.addRow(0, {100, 200}, {"", "c"});
    model.addRow(0, {200}, {"d"});  // no cell ends at 100: the merge stops here
    model.addRow(0, {100, 200}, {"", "e"});
    model.def(0, 0).first_merged = true;
    model.def(1, 0).merged = true;
    model.def(3, 0).merged = true;
    // Row 3 is still marked merged, so its first cell is left out although the span from row 0
    // ended after two rows.
    const std::string html = model.rows.make();
    EXPECT_NE(html.find("<td rowspan=2 valign=top>a</td>"), std::string::npos) << html;
    EXPECT_EQ(html.find("&nbsp;"), std::string::npos) << html; // merged cells write nothing
    EXPECT_EQ((*model.rows[0]).cells[0]->rowspan, 2);
}

TEST(RtfTable, MergedCellKeepsSideBordersOnlyWhereNeighboursDrawThem)
{
    TableModel model;
    model.addRow(0, {100, 200, 300}, {"a", "b", "c"});
    model.addRow(0, {100, 200, 300}, {"d", "", "f"});
    model.addRow(0, {100, 200, 300}, {"g", "", "i"});
    for (size_t row = 0; row < 3; ++row) {
        model.def(row, 0).border_right = true;
        model.def(row, 2).border_left = row != 2; // the last row of the span does not count
    }
    table_cell_def& merged = model.def(0, 1);
    merged.first_merged = merged.border_left = merged.border_right = merged.border_top = merged.border_bottom = true;
    model.def(1, 1).merged = model.def(2, 1).merged = true;
    EXPECT_NE(model.rows.make().find("<td style=\"border:1px solid black;\" rowspan=3 valign=top>b</td>"),
              std::string::npos);

    // Row 1 lies inside the span, so one missing neighbour border there is enough to drop the
    // merged cell's left side, and the shorthand splits into three separate sides. The same model
    // is made a second time, and the rowspan must still be 3.
    model.def(1, 0).border_right = false;
    EXPECT_NE(model.rows.make().find("<td style=\"border-bottom:1px solid black;border-top:1px solid black;"
                                     "border-right:1px solid black;\" rowspan=3 valign=top>b</td>"),
              std::string::npos);
}

TEST(RtfTable, InconsistentTablesRaiseLogicErrors)
{
    table empty;
    EXPECT_EQ(makeError(empty), "No CellDefs!");

    TableModel model;
    model.addRow(0, {100, 200}, {"only one"});
    EXPECT_EQ(makeError(model.rows), "Number of Cells and number of CellDefs are unequal!");
}

// The first row has a definition but no cell, the second two definitions and one cell. The buffer
// starts full of 'X', so a full count afterwards shows that no output was written before the
// exception.
TEST(RtfTable, ConversionFailsWithTheTableErrorsAndWritesNothing)
{
    const struct
    {
        std::string rtf;
        std::string message;
    } cases[] = {
        {R"({\rtf1\trowd\cellx1000\row\pard after\par})", "No CellDefs!"},
        {R"({\rtf1\trowd\cellx1000\cellx2000\intbl a\cell\row\pard after\par})",
         "Number of Cells and number of CellDefs are unequal!"},
    };
    for (const auto& [rtf, message] : cases) {
        SCOPED_TRACE(rtf);
        std::string input = rtf;
        std::vector<char> out(4096, 'X');
        RichmarkVertAlign vertAlign;
        try {
            Richmark(input.data(), int(input.size()), out.data(), int(out.size()), false, vertAlign);
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
        EXPECT_EQ(std::count(out.begin(), out.end(), 'X'), 4096);
    }
}

// With three cells and one definition ending at 3000, each cell gets 1000 twips, or 66 pixels. In
// the second case only the last definition, 1500 to 3000, is split, into two of 750 twips or 50
// pixels. The inch used when there is no room is 1440 twips, or 96 pixels. In the last case the
// second row is split at 1500, which cuts the shared grid into 100 and 100.
TEST(RtfTable, ExtraCellsShareTheLastDefinitionsWidth)
{
    const struct
    {
        std::string rtf;
        std::string grid;
    } cases[] = {
        {R"(\trowd\cellx3000\intbl a\cell b\cell c\cell\row)", "<td width=66></td><td width=66></td><td width=66></td>"},
        // Earlier definitions keep their boundaries; the last one's borders go to the extra cells.
        {R"(\trowd\cellx1500\clbrdrt\cellx3000\intbl a\cell b\cell c\cell\row)",
         "<td width=100></td><td width=50></td><td width=50></td>"},
        // Too narrow to share: an inch each behind it.
        {R"(\trowd\cellx15\intbl a\cell b\cell\row)", "<td width=1></td><td width=96></td>"},
        // A definition shared by two rows is widened for the row that needs it only.
        {R"(\trowd\cellx3000\intbl a\cell\row\intbl b\cell c\cell\row)", "<td width=100></td><td width=100></td>"},
    };
    for (const auto& [rows, grid] : cases) {
        SCOPED_TRACE(rows);
        const std::string html = body(convert("{\\rtf1" + rows + "\\pard after\\par}").html);
        EXPECT_NE(html.find("<tr height=0>" + grid + "</tr>"), std::string::npos) << html;
    }
    const std::string bordered = body(convert(R"({\rtf1\trowd\cellx1500\clbrdrt\cellx3000\intbl a\cell b\cell c\cell\row\pard\par})").html);
    size_t borders = 0;
    // Stepping one past each match keeps find from returning the same cell again. Two are
    // expected: "b", which owns the bordered definition, and the extra cell "c", which takes its
    // borders over.
    for (size_t at = 0; (at = bordered.find("<td style=\"border-top:1px solid black;\"", at)) != std::string::npos; ++at)
        ++borders;
    EXPECT_EQ(borders, 2u) << bordered;
}

TEST(RtfTable, CellWordsBeforeAnyRowDefinitionStartOneOfTheirOwn)
{
    // Hostile order: no "\trowd" at all, then a row ended twice.
    const std::string html = body(convert(R"({\rtf1\cellx1500\intbl a\cell\row\row\pard b\par})").html);
    EXPECT_NE(html.find("<table border=0 width=100"), std::string::npos) << html;
    // The table closes straight after the cell with "a", so the second \row has added no row of
    // its own.
    EXPECT_NE(html.find(">a&nbsp;</span></p>\n</td></tr></table>"), std::string::npos) << html;
}

// No paragraph follows the row here, so the end of the document itself has to write the table out.
TEST(RtfTable, PendingTableIsWrittenAtTheEnd)
{
    const std::string html = body(convert(R"({\rtf1\trowd\cellx1500\intbl a\cell\row})").html);
    EXPECT_NE(html.find("</td></tr></table>"), std::string::npos) << html;
}
