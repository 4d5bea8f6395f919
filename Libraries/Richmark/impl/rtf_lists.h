#pragma once

#include "rtf_keyword.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// How a level of a list numbers its items ("\levelnfc").
enum class level_format
{
    decimal,
    upper_roman,
    lower_roman,
    upper_letter,
    lower_letter,
    bullet,
    none,  // no number at all
    other, // ordinals, numbers in words, leading zeros, scripts of their own
};

// One level of a list: how it numbers, where it starts and the text around the numbers.
struct RICHMARK_EXPORT list_level
{
    level_format format = level_format::decimal;
    int32_t start = 1;
    // "\leveltext": a placeholder byte (0 to 8, the level whose number stands there) or a text.
    std::vector<std::string> pieces;

    // The marker when it is this level's number between two texts ("(1)", "a."), else nothing.
    bool plain_number(int32_t own_level, std::string& prefix, std::string& suffix) const;
};

// The lists of a document ("\listtable") and the numbers paragraphs name them by ("\ls").
struct RICHMARK_EXPORT list_table
{
    std::map<int32_t, std::vector<list_level>> lists; // by "\listid"
    std::map<int32_t, int32_t> overrides;             // "\ls" number to "\listid"

    // The level a paragraph of "\lsN\ilvlL" is on; null when the document does not define it.
    const list_level* level(int32_t ls, int32_t ilvl) const;
};

// The readers of the two tables, behind their control words; each tells whether it consumed its
// group's closing brace.
RICHMARK_EXPORT bool read_list_table(rtf_position& p, rtf_position end, list_table& lists);
RICHMARK_EXPORT bool read_list_override_table(rtf_position& p, rtf_position end, list_table& lists);

// The number as the format writes it (4: "4", "IV", "iv", "D", "d"); empty for bullets and none.
RICHMARK_EXPORT std::string number_text(int32_t number, level_format format);

// A paragraph of a list, as the converter hands it to the list writer.
struct RICHMARK_EXPORT list_item
{
    int32_t list = 0;  // "\ls", or 0
    int32_t level = 0; // "\ilvl"
    list_level format;
    bool format_known = false;         // from the document's list table
    std::optional<std::string> marker; // the writer's own marker text, plain and trimmed
};

// The list elements open in the body. Qt numbers a list's items itself, from 1 on; an item whose
// marker such a list cannot show (a number that does not follow, a number of two levels, an
// ordinal) keeps its marker as text and is written as a paragraph.
class RICHMARK_EXPORT list_writer
{
public:
    // Appends to body the tags that make the item the next of its list and returns true; returns
    // false, with every list closed, when the item keeps its marker as text (set in marker_text).
    bool enter(const list_item& item, std::string& body, std::string& marker_text);
    void close_all(std::string& body);

private:
    struct open_list
    {
        int32_t list = 0;
        int32_t level = 0;
        std::string tag; // the opening tag, which also tells one list format from another
        int32_t shown = 0;
    };

    // The marker the word processor numbers the item with, by the document's list table; counts
    // the items of each list and level.
    std::string numbered_marker(const list_item& item, std::string& prefix, std::string& suffix);
    // How many of the open lists, from the outermost, stay open around the item.
    size_t kept_lists(const list_item& item, const std::string& tag) const;

    std::vector<open_list> m_open;
    std::map<int32_t, std::vector<int32_t>> m_counters;
};
