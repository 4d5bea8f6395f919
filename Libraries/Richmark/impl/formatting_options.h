#pragma once

#include <Richmark/Richmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

enum class ListType : int32_t
{
    bullet = 1,
    numbered = 2,
};

// A colour-table entry; r < 0 is the automatic colour.
struct RICHMARK_EXPORT color
{
    int32_t r = -1;
    int32_t g = -1;
    int32_t b = -1;

    bool operator==(const color& other) const = default;
};

struct RICHMARK_EXPORT font
{
    int32_t family = 0; // 0 unspecified, 1 roman, 2 swiss, 3 script, 4 decorative, 5 modern
    std::string name;
    int32_t charset = -1; // "\fcharset", -1 when none was given; decides the code page, not the look
    int32_t code_page = 0; // "\cpg", 0 when none was given; before the character set

    bool operator==(const font& other) const { return family == other.family && name == other.name; }
};

// The character and paragraph formatting in force at one point of the text.
class RICHMARK_EXPORT formatting_options
{
public:
    bool keep_font_size = false;
    bool bold = false;
    bool all_caps = false;
    bool italic = false;
    bool underline = false;
    bool strike = false; // "\strike", "\striked"
    int32_t vert_align = 0; // 0 normal, 1 subscript, 2 superscript
    int32_t font_size = 0;  // half-points, 0 when none was given
    int32_t highlight = 0;
    int32_t vert_offset = 0; // half-points, positive lowers
    color fore_color;
    color back_color;
    ::font font;
    int32_t left_indent = 0;
    int32_t right_indent = 0;
    int32_t first_indent = 0;
    int32_t space_before = 0;
    int32_t space_after = 0;
    int32_t align = 0; // 0 left, 1 right, 2 centre, 3 justified
    bool in_table = false;
    bool list_item = false;
    ListType list_type = ListType::bullet;
    int32_t list_level = 0; // "\ilvl"
    int32_t list_id = 0;    // "\ls", the list of the document's list table; 0 for none
    // Neither is written as formatting: hidden text ("\v") is left out, and a Unicode character
    // ("\u") is followed by this many characters of fallback ("\uc"), which are skipped.
    bool hidden = false;
    int32_t unicode_skip = 1;

    // Character formatting and list membership only: paragraph geometry never changes a span.
    bool operator==(const formatting_options& other) const
    {
        return bold == other.bold && all_caps == other.all_caps && italic == other.italic
            && underline == other.underline && strike == other.strike && vert_align == other.vert_align && font_size == other.font_size
            && fore_color == other.fore_color && back_color == other.back_color && highlight == other.highlight
            && font == other.font && list_item == other.list_item && vert_offset == other.vert_offset
            && list_type == other.list_type;
    }

    std::string get_par_str() const;
    std::string_view get_par_str_closing_token() const;

    // The process-wide style classes: numbered in the order of registration, listed by style text.
    static const std::string& get_style_id(const std::string& style);
    static std::string get_styles();

    static std::map<std::string, std::string> styles;
};
