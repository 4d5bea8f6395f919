/*
 * Reads the header groups of an RTF document (fonts, colours and document information) and skips
 * groups that are not wanted. The functions start just inside a group's opening brace and move the
 * caller's position forward, leaving control words to rtf_keyword::read. Those that return a bool
 * consume the closing brace and give true, or give false when the input ends first; the colour
 * table reader stops in front of the brace instead.
 */
#include "rtf_header.h"

#include <algorithm>

namespace {

// Characters that would break out of the quoted font name in a style declaration or the markup,
// and line breaks, which RTF does not count as text.
bool keptInFontName(char c)
{
    return c != '\'' && c != ';' && c != '{' && c != '}' && c != '<' && c != '>' && c != '\0' && c != '\r'
        && c != '\n';
}

// A word of a font entry other than its number.
void fontWord(const rtf_keyword::reading& word, font& entry)
{
    switch (word.type) {
    case rtf_keyword::kw_fnil:
        entry.family = 0;
        break;
    case rtf_keyword::kw_froman:
        entry.family = 1;
        break;
    case rtf_keyword::kw_fswiss:
        entry.family = 2;
        break;
    case rtf_keyword::kw_fscript:
        entry.family = 3;
        break;
    case rtf_keyword::kw_fdecor:
        entry.family = 4;
        break;
    case rtf_keyword::kw_fmodern:
        entry.family = 5;
        break;
    case rtf_keyword::kw_fcharset:
        entry.charset = word.param;
        break;
    case rtf_keyword::kw_cpg:
        entry.code_page = word.param;
        break;
    default:
        break;
    }
}

} // namespace

// Nested braces are counted from 1, the group already entered. When list_type is given, the last
// bullet or numbering word found at any depth decides it; without such a word it keeps its value.
bool skip_group(rtf_position& p, rtf_position end, ListType* list_type)
{
    int64_t depth = 1;
    while (p != end) {
        const char c = *p++;
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0)
                return true;
        } else if (c == '\\') {
            // The word is read as a whole, so an escaped brace such as "\}" is not counted as the
            // end of a group.
            const rtf_keyword::reading word = rtf_keyword::read(p, end);
            // The bytes after "\bin" are raw data that may contain braces, so they are jumped
            // over. The jump is limited to what is left: "\bin100" with 40 bytes remaining ends at
            // the input's end.
            if (word.type == rtf_keyword::kw_bin && word.param > 0)
                p += std::min<int64_t>(word.param, end - p);
            else if (list_type && word.type == rtf_keyword::kw_pnlvlblt)
                *list_type = ListType::bullet;
            else if (list_type && word.type == rtf_keyword::kw_pnlvlbody)
                *list_type = ListType::numbered;
        }
    }
    return false;
}

// In "{\f0\fswiss Arial;}" the words set number 0 and family 2, the ";" completes the name and the
// brace files the entry. Without braces, "\f1\froman Times;" is filed at the ";". Entries already
// in fonts are kept, so the first definition of a number wins.
bool read_font_table(rtf_position& p, rtf_position end, std::map<int32_t, font>& fonts)
{
    if (p != end && *p == '}') {
        ++p;
        return true;
    }
    font entry;
    int32_t number = 0;
    bool insideEntry = false;
    bool nameComplete = false;
    while (p != end) {
        const char c = *p++;
        if (c == '}' && !insideEntry)
            return true;
        if (c == '{') {
            if (!insideEntry)
                entry = font(); // what an entry without braces left without its ";" is dropped
            insideEntry = true;
        } else if (c == '}' || (c == ';' && !insideEntry)) {
            // A braced entry ends at its brace; one without braces, as TextEdit writes them, at its ";".
            fonts.try_emplace(number, entry);
            entry = font();
            insideEntry = false;
            nameComplete = false;
        } else if (c == ';') {
            // Inside braces the ";" ends only the name; later characters are ignored until the
            // brace files the entry.
            nameComplete = true;
        } else if (c == '\\') {
            const rtf_keyword::reading word = rtf_keyword::read(p, end);
            if (word.is_control_symbol && word.ctrl_char == '*') {
                // Consumes the closing brace of the ignorable group as well. In "{\f0{\*\panose
                // 0}Arial;}" that brace therefore does not file the entry, and the name after it
                // is still read.
                skip_group(p, end, nullptr);
                continue;
            }
            if (word.type == rtf_keyword::kw_f)
                number = word.param;
            else
                fontWord(word, entry);
        } else if (!nameComplete && keptInFontName(c) && !(c == ' ' && entry.name.empty())) {
            entry.name += c;
        }
    }
    return false;
}

// Each ";" files an entry, and its place in colors is its number. For ";\red255\green0\blue0;"
// entry 0 keeps red at -1, the automatic colour, and entry 1 is 255, 0, 0.
void read_color_table(rtf_position& p, rtf_position end, std::vector<color>& colors)
{
    color current;
    while (p != end && *p != '}') {
        const char c = *p++;
        if (c == ';') {
            colors.push_back(current);
        } else if (c == '\\') {
            const rtf_keyword::reading word = rtf_keyword::read(p, end);
            if (word.type == rtf_keyword::kw_red)
                current.r = word.param;
            else if (word.type == rtf_keyword::kw_green)
                current.g = word.param;
            else if (word.type == rtf_keyword::kw_blue)
                current.b = word.param;
        }
    }
}

bool read_info(rtf_position& p, rtf_position end, std::string& title)
{
    int64_t depth = 1;
    bool inTitle = false;
    while (p != end) {
        const char c = *p++;
        if (c == '}') {
            // Any closing brace ends the title, so in "{\title Plan}{\author Kim}" only "Plan" is
            // collected.
            inTitle = false;
            if (--depth <= 0)
                return true;
        } else if (c == '{') {
            ++depth;
        } else if (c == '\\') {
            const rtf_keyword::reading word = rtf_keyword::read(p, end);
            if (inTitle && word.is_control_symbol && word.ctrl_char == '\'') {
                // Bytes are gathered as they stand, without code page conversion. A zero byte is
                // left out here just as an unescaped one is below.
                if (const unsigned char byte = hex_byte(p, end))
                    title += char(byte);
            } else if (word.type == rtf_keyword::kw_title) {
                inTitle = true;
            }
        } else if (inTitle && c != '\0') {
            title += c;
        }
    }
    return false;
}
