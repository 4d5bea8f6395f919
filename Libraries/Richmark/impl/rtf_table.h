#pragma once

#include "killing_ptr_vector.h"

#include <Richmark/Richmark.h>

#include <cstdint>
#include <string>

// One cell definition of a row: borders, right boundary, vertical merging and alignment (twips).
struct RICHMARK_EXPORT table_cell_def
{
    table_cell_def() = default;
    table_cell_def(const table_cell_def&) = delete;
    table_cell_def& operator=(const table_cell_def&) = delete;

    bool border_top = false;
    bool border_bottom = false;
    bool border_left = false;
    bool border_right = false;
    bool* last_border = nullptr; // one of the four flags above
    int32_t right = 0;
    int32_t left = 0;
    bool merged = false;
    bool first_merged = false;
    int32_t valign = 0; // 0 top, 1 bottom, 2 centre
};

struct RICHMARK_EXPORT table_cell
{
    int32_t rowspan = 0;
    std::string text;
};

using table_cell_defs = killing_ptr_vector<table_cell_def>;

struct RICHMARK_EXPORT table_row
{
    killing_ptr_vector<table_cell> cells;
    const table_cell_defs* cell_defs = nullptr; // not owned
    int32_t left = -1000;
};

// The completed rows of one table, laid out on one column grid by make.
class RICHMARK_EXPORT table : public killing_ptr_vector<table_row>
{
public:
    // The HTML table; std::logic_error for a table without rows or a row whose cells do not match
    // its definitions.
    std::string make();
};
