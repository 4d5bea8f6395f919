#pragma once

#include "rtf_keyword.h"
#include "rtf_table.h"

#include <deque>
#include <memory>
#include <string>

// The table being read: the row definitions the table words make, the cells and rows they end,
// and the rows collected until the first paragraph outside the table writes them.
class RICHMARK_EXPORT table_builder
{
public:
    // Acts on a table word; false for any other word.
    bool word(const rtf_keyword::reading& word);

    // Whether a row has ended since the table was last written.
    bool active() const { return m_active; }
    bool empty() const { return m_table->empty(); }

    // The cell being read; end_cell adds it, with its text, to the row.
    table_cell& cell() { return *m_cell; }
    void end_cell();

    // The HTML of the rows collected; a new table starts.
    std::string finish();

private:
    void end_row();
    table_cell_defs& row_definition();
    table_cell_defs& widened_definition(const table_cell_defs& definition, size_t cells);
    void set_border(bool& border);

    std::unique_ptr<table_cell_def> m_cellDef = std::make_unique<table_cell_def>();
    std::unique_ptr<table_cell> m_cell = std::make_unique<table_cell>();
    std::unique_ptr<table_row> m_row = std::make_unique<table_row>();
    std::unique_ptr<table> m_table = std::make_unique<table>();
    // Kept to the end of the conversion: rows point into them.
    std::deque<std::unique_ptr<table_cell_defs>> m_rowDefinitions;
    table_cell_defs* m_rowDefinition = nullptr;
    int32_t m_lastRowLeft = 0;
    bool m_active = false;
};
