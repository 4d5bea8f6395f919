#pragma once

#include "formatting_options.h"
#include "rtf_keyword.h"

#include <map>
#include <string>
#include <vector>

// Readers of the groups that are not running text. Each starts behind the control word that opens
// its group, stops at the input's end, and tells whether it consumed the group's closing brace.

// Skips the rest of the current group ("\bin N" data unread); notes the list type a
// "\pnlvlblt" or "\pnlvlbody" inside declares when list_type is not null.
RICHMARK_EXPORT bool skip_group(rtf_position& p, rtf_position end, ListType* list_type);

// The first definition of a font number wins; names keep the bytes of the entry's code page. An
// entry ends at its closing brace, or at its ";" when it has no braces.
RICHMARK_EXPORT bool read_font_table(rtf_position& p, rtf_position end, std::map<int32_t, font>& fonts);

// Leaves the table's closing brace to the caller.
RICHMARK_EXPORT void read_color_table(rtf_position& p, rtf_position end, std::vector<color>& colors);

// Collects only the title, raw: its bytes in the document's code page, escapes read as bytes.
RICHMARK_EXPORT bool read_info(rtf_position& p, rtf_position end, std::string& title);
