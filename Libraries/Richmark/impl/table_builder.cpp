/*
 * Collects the rows of a table from its control words and turns them into HTML. Border, alignment
 * and merging words fill the pending cell definition until its boundary word adds it to the
 * current row definition; finished cells gather in the pending row, which end_row ties to that
 * definition and moves into the table. Rows only point to their definitions, so m_rowDefinitions
 * has to keep these alive until finish has called make.
 */
#include "table_builder.h"

#include <algorithm>
#include <climits>

namespace {

// A definition's borders, boundary, merging and alignment.
table_cell_def* copied(const table_cell_def& def)
{
    // Two fields are left out on purpose: last_border would point into the source's flags, and
    // placeCells computes left.
    auto* copy = new table_cell_def();
    copy->border_top = def.border_top;
    copy->border_bottom = def.border_bottom;
    copy->border_left = def.border_left;
    copy->border_right = def.border_right;
    copy->right = def.right;
    copy->merged = def.merged;
    copy->first_merged = def.first_merged;
    copy->valign = def.valign;
    return copy;
}

} // namespace

bool table_builder::word(const rtf_keyword::reading& word)
{
    const int32_t n = word.param;
    switch (word.type) {
    case rtf_keyword::kw_trowd:
        // A new list each time, because rows already in the table may still point to the old one.
        m_rowDefinitions.push_back(std::make_unique<table_cell_defs>());
        m_rowDefinition = m_rowDefinitions.back().get();
        end_row();
        break;
    case rtf_keyword::kw_row:
        end_row();
        break;
    case rtf_keyword::kw_cellx:
        m_cellDef->right = n;
        row_definition().push_back(m_cellDef.release());
        // Replaced at once, as the border and alignment words use m_cellDef without a null check.
        m_cellDef = std::make_unique<table_cell_def>();
        break;
    case rtf_keyword::kw_clbrdrt:
        set_border(m_cellDef->border_top);
        break;
    case rtf_keyword::kw_clbrdrb:
        set_border(m_cellDef->border_bottom);
        break;
    case rtf_keyword::kw_clbrdrl:
        set_border(m_cellDef->border_left);
        break;
    case rtf_keyword::kw_clbrdrr:
        set_border(m_cellDef->border_right);
        break;
    case rtf_keyword::kw_brdrnone:
        if (m_cellDef->last_border)
            *m_cellDef->last_border = false;
        break;
    case rtf_keyword::kw_clvertalt:
        m_cellDef->valign = 0;
        break;
    case rtf_keyword::kw_clvertalb:
        m_cellDef->valign = 1;
        break;
    case rtf_keyword::kw_clvertalc:
        m_cellDef->valign = 2;
        break;
    case rtf_keyword::kw_clvmgf:
        m_cellDef->first_merged = true;
        break;
    case rtf_keyword::kw_clvmrg:
        m_cellDef->merged = true;
        break;
    case rtf_keyword::kw_trleft:
        // Remembered for later rows that name no left of their own: after "\trleft-108", they
        // start at -108 too.
        m_lastRowLeft = n;
        m_row->left = n;
        break;
    default:
        return false;
    }
    return true;
}

void table_builder::end_cell()
{
    row_definition();
    m_row->cells.push_back(m_cell.release());
    m_cell = std::make_unique<table_cell>();
}

// If make throws, the table stays in place and active.
std::string table_builder::finish()
{
    std::string html = m_table->make();
    m_table = std::make_unique<table>();
    m_active = false;
    return html;
}

void table_builder::set_border(bool& border)
{
    border = true;
    m_cellDef->last_border = &border;
}

// Cell words before any row definition start one of their own.
table_cell_defs& table_builder::row_definition()
{
    if (!m_rowDefinition) {
        m_rowDefinitions.push_back(std::make_unique<table_cell_defs>());
        m_rowDefinition = m_rowDefinitions.back().get();
    }
    return *m_rowDefinition;
}

void table_builder::end_row()
{
    m_active = true;
    if (m_row->cells.empty())
        return;
    table_cell_defs* definition = &row_definition();
    // placeCells accepts only rows with as many cells as definitions.
    if (m_row->cells.size() > definition->size())
        definition = &widened_definition(*definition, m_row->cells.size());
    m_row->cell_defs = definition;
    // -1000 is the initial value of table_row::left and means that none was given.
    if (m_row->left == -1000)
        m_row->left = m_lastRowLeft;
    m_table->push_back(m_row.release());
    m_row = std::make_unique<table_row>();
}

// A row with more cells than definitions, as several writers paste them: the last definition's
// width is shared equally by it and the extra cells, or, too narrow to share, each extra cell is an
// inch wide behind it.
table_cell_defs& table_builder::widened_definition(const table_cell_defs& definition, size_t cells)
{
    // The given list stays unchanged since other rows may share it. Growing the outer vector moves
    // only the owning pointers, so the reference remains valid.
    m_rowDefinitions.push_back(std::make_unique<table_cell_defs>());
    table_cell_defs& widened = *m_rowDefinitions.back();
    for (size_t i = 0; i < definition.size(); ++i)
        widened.push_back(copied(*definition[i]));
    const size_t defined = widened.size();
    const int64_t rowLeft = m_row->left == -1000 ? m_lastRowLeft : m_row->left;
    const int64_t lastLeft = defined >= 2 ? widened[defined - 2]->right : rowLeft;
    const int64_t lastRight = defined > 0 ? widened[defined - 1]->right : rowLeft;
    // With boundaries 1000 and 4000 and four cells, three shares divide 3000: the second cell now
    // ends at 2000, the extra ones at 3000 and 4000.
    const int64_t shares = int64_t(cells - defined) + (defined > 0 ? 1 : 0);
    // Each share needs at least 15 twips, the one pixel that make divides by.
    const bool shared = defined > 0 && lastRight - lastLeft >= 15 * shares;
    if (shared)
        widened[defined - 1]->right = saturated(lastLeft + (lastRight - lastLeft) / shares);
    for (int64_t extra = 1; widened.size() < cells; ++extra) {
        table_cell_def* def = defined > 0 ? copied(*widened[defined - 1]) : new table_cell_def();
        // A copied merge flag would make the cell span rows, or make would leave it out with its
        // text.
        def->merged = def->first_merged = false;
        // Multiplying before dividing puts the last cell exactly on the old boundary.
        def->right = shared ? saturated(lastLeft + (lastRight - lastLeft) * (extra + 1) / shares)
                            : saturated(lastRight + 1440 * extra);
        widened.push_back(def);
    }
    return widened;
}
