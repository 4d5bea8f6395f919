/*
 * Reads the list definitions of a document into a list_table and writes list paragraphs as HTML
 * lists that Qt numbers itself. The table readers nest as the groups do, from table to list to
 * level to level text; each consumes its own closing brace, and false, meaning that the input
 * ended first, passes up through all of them. On the writing side, enter() computes an item's
 * marker from the counters and opens a list element if Qt would show that same marker. It needs
 * the items in document order, since both the counters and the open lists carry over from item to
 * item.
 */
#include "rtf_lists.h"

#include "code_page.h"
#include "rtf_header.h"

#include <algorithm>
#include <array>
#include <climits>

namespace {

// Levels run from 0 to 8. The same bound limits the levels stored, the counters and the
// placeholder bytes, so a placeholder can index the counters directly.
constexpr int32_t s_levels = 9;

// The first control word of a group, behind its "{" (and a "\*" before it); empty when the group
// starts with text.
std::string_view group_word(rtf_position& p, rtf_position end)
{
    // Two rounds cover "\*" and the word behind it. p stays behind what was read, so the caller
    // goes on inside the group; the name returned is a view into the input.
    for (int words = 0; words < 2 && p != end && *p == '\\'; ++words) {
        ++p;
        const rtf_keyword::reading word = rtf_keyword::read(p, end);
        if (!word.is_control_symbol)
            return word.name;
        if (word.ctrl_char != '*')
            return {};
    }
    return {};
}

level_format format_of(int32_t nfc)
{
    switch (nfc) {
    case 0:
        return level_format::decimal;
    case 1:
        return level_format::upper_roman;
    case 2:
        return level_format::lower_roman;
    case 3:
        return level_format::upper_letter;
    case 4:
        return level_format::lower_letter;
    case 23:
        return level_format::bullet;
    case 255:
        return level_format::none;
    // A format without a case here, or a missing number (-1), makes enter() write the marker as
    // text.
    default:
        return level_format::other;
    }
}

// "\leveltext": a length, then that many pieces; a byte below 9 is a level's number.
bool read_level_text(rtf_position& p, rtf_position end, std::vector<std::string>& pieces)
{
    // Handed to pieces at the closing brace, so a text cut off by the input's end leaves the level
    // unchanged.
    std::vector<std::string> read;
    bool ended = false; // by ";"
    while (p != end) {
        const char c = *p++;
        if (c == '}') {
            if (!read.empty()) {
                // The first piece is the length, limited to what was read. "\'02\'00.;" gives the
                // pieces 2, 0 and "."; the last two are kept and mean this number and a dot.
                const size_t length = static_cast<unsigned char>(read.front()[0]);
                pieces.assign(read.begin() + 1, read.begin() + std::ptrdiff_t(std::min(length + 1, read.size())));
            }
            return true;
        }
        if (c == '{') {
            // The result can be ignored: if the input ended inside the group, this loop ends too.
            skip_group(p, end, nullptr);
        } else if (ended || c == '\r' || c == '\n') {
            continue;
        } else if (c == ';') {
            ended = true;
        } else if (c == '\\') {
            const rtf_keyword::reading word = rtf_keyword::read(p, end);
            if (word.is_control_symbol && word.ctrl_char == '\'') {
                read.emplace_back(1, char(hex_byte(p, end)));
            } else if (word.type == rtf_keyword::kw_u) {
                std::string text;
                // Values above 32767 are written as negative 16-bit numbers: -3913 stands for
                // 61623.
                append_utf8(text, char32_t(word.param < 0 ? word.param + 65536 : word.param));
                read.push_back(text);
                if (p != end && *p != '\\' && *p != '}' && *p != ';')
                    ++p; // the fallback character
            }
        } else {
            read.emplace_back(1, c);
        }
    }
    return false;
}

bool read_level(rtf_position& p, rtf_position end, list_level& level)
{
    while (p != end) {
        const char c = *p++;
        if (c == '}')
            return true;
        if (c == '{') {
            const bool text = group_word(p, end) == "leveltext";
            if (!(text ? read_level_text(p, end, level.pieces) : skip_group(p, end, nullptr)))
                return false;
        } else if (c == '\\') {
            const rtf_keyword::reading word = rtf_keyword::read(p, end);
            // Compared by name, as the keyword table has no such words. If both stand in a level,
            // the later one decides.
            if (word.name == "levelnfc" || word.name == "levelnfcn")
                level.format = format_of(word.param);
            else if (word.name == "levelstartat")
                level.start = word.param;
        }
    }
    return false;
}

bool read_list(rtf_position& p, rtf_position end, list_table& lists)
{
    std::vector<list_level> levels;
    int32_t id = 0;
    while (p != end) {
        const char c = *p++;
        if (c == '}') {
            // Stored under the id at the closing brace, because "\listid" may follow the levels. A
            // later list of the same id replaces this one, and a list cut off by the input's end
            // is dropped.
            lists.lists.insert_or_assign(id, std::move(levels));
            return true;
        }
        if (c == '{') {
            if (group_word(p, end) == "listlevel") {
                list_level level;
                const bool closed = read_level(p, end, level);
                // A surplus level is still read, to move p past its group, and then dropped.
                if (levels.size() < size_t(s_levels))
                    levels.push_back(std::move(level));
                if (!closed)
                    return false;
            } else if (!skip_group(p, end, nullptr)) {
                return false;
            }
        } else if (c == '\\') {
            const rtf_keyword::reading word = rtf_keyword::read(p, end);
            if (word.name == "listid")
                id = word.param;
        }
    }
    return false;
}

bool read_override(rtf_position& p, rtf_position end, list_table& lists)
{
    int32_t id = 0;
    int32_t number = 0;
    while (p != end) {
        const char c = *p++;
        if (c == '}') {
            lists.overrides.insert_or_assign(number, id);
            return true;
        }
        if (c == '{') {
            // Settings in nested groups have no effect: an override just links its "\ls" number to
            // a list.
            if (!skip_group(p, end, nullptr))
                return false;
        } else if (c == '\\') {
            const rtf_keyword::reading word = rtf_keyword::read(p, end);
            if (word.name == "listid")
                id = word.param;
            else if (word.type == rtf_keyword::kw_ls)
                number = word.param;
        }
    }
    return false;
}

// A table's groups of one kind, each read by read_entry; other groups are skipped.
template <class ReadEntry>
bool read_groups(rtf_position& p, rtf_position end, std::string_view kind, ReadEntry read_entry)
{
    while (p != end) {
        const char c = *p++;
        if (c == '}')
            return true;
        if (c != '{')
            continue;
        // read_entry continues behind the group's first word and must consume the closing brace; a
        // brace left over would end the table early.
        if (!(group_word(p, end) == kind ? read_entry(p, end) : skip_group(p, end, nullptr)))
            return false;
    }
    return false;
}

std::string roman(int32_t number)
{
    static const std::array<std::pair<int32_t, const char*>, 13> digits{{{1000, "m"}, {900, "cm"}, {500, "d"},
                                                                         {400, "cd"}, {100, "c"}, {90, "xc"},
                                                                         {50, "l"}, {40, "xl"}, {10, "x"},
                                                                         {9, "ix"}, {5, "v"}, {4, "iv"}, {1, "i"}}};
    std::string text;
    // The values must fall, with the subtractive pairs between them: 1994 gives m, cm, xc, iv.
    for (const auto& [value, letters] : digits)
        for (; number >= value; number -= value)
            text += letters;
    return text;
}

// As Qt's lists count letters: a to z, then aa, ab and so on.
std::string letters(int32_t number)
{
    std::string text;
    // Subtracting 1 first is needed because these digits have no zero: 26 is "z", and 28 gives
    // "b", then rest 1 gives "a", hence "ab".
    for (int64_t rest = number; rest > 0; rest = (rest - 1) / 26)
        text.insert(text.begin(), char('a' + (rest - 1) % 26));
    return text;
}

std::string upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

bool is_placeholder(const std::string& piece)
{
    return piece.size() == 1 && static_cast<unsigned char>(piece[0]) < s_levels;
}

// Texts a list's own marker can hold in a style attribute.
bool is_plain_text(const std::string& text)
{
    // The text goes between single quotes inside a double-quoted style attribute, so quotes, ";"
    // and markup characters would end it early. Bytes from 0x80 up fail whether char is signed or
    // not. An empty text passes.
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c >= 0x20 && c < 0x7F && c != '\'' && c != '"' && c != '\\' && c != '<' && c != '>' && c != '&'
            && c != ';';
    });
}

const char* closing_tag(const std::string& opening)
{
    return opening.compare(0, 3, "<ul") == 0 ? "</ul>" : "</ol>";
}

} // namespace

bool list_level::plain_number(int32_t own_level, std::string& prefix, std::string& suffix) const
{
    prefix.clear();
    suffix = ".";
    if (pieces.empty())
        return true;
    const auto placeholders = std::count_if(pieces.begin(), pieces.end(), is_placeholder);
    // A text without a number or with numbers of several levels, as in "1.2", is not plain.
    if (placeholders != 1)
        return false;
    suffix.clear();
    bool before = true;
    for (const std::string& piece : pieces) {
        if (is_placeholder(piece)) {
            // The number of another level fails too. prefix may be partly filled by then, so both
            // texts count only after true.
            if (piece[0] != own_level)
                return false;
            before = false;
        } else {
            (before ? prefix : suffix) += piece;
        }
    }
    return true;
}

const list_level* list_table::level(int32_t ls, int32_t ilvl) const
{
    // Resolves in two steps, "\ls" number to list id, then id to levels. The pointer returned
    // refers into lists and ends with that entry's levels.
    const auto list = overrides.find(ls);
    if (list == overrides.end())
        return nullptr;
    const auto levels = lists.find(list->second);
    if (levels == lists.end() || ilvl < 0 || size_t(ilvl) >= levels->second.size())
        return nullptr;
    return &levels->second[size_t(ilvl)];
}

bool read_list_table(rtf_position& p, rtf_position end, list_table& lists)
{
    return read_groups(p, end, "list", [&](rtf_position& q, rtf_position e) { return read_list(q, e, lists); });
}

bool read_list_override_table(rtf_position& p, rtf_position end, list_table& lists)
{
    return read_groups(p, end, "listoverride",
                       [&](rtf_position& q, rtf_position e) { return read_override(q, e, lists); });
}

std::string number_text(int32_t number, level_format format)
{
    switch (format) {
    case level_format::upper_roman:
        // Roman numerals cover 1 to 4999 and letters start at 1; a number outside falls back to
        // digits.
        return number > 0 && number < 5000 ? upper(roman(number)) : std::to_string(number);
    case level_format::lower_roman:
        return number > 0 && number < 5000 ? roman(number) : std::to_string(number);
    case level_format::upper_letter:
        return number > 0 ? upper(letters(number)) : std::to_string(number);
    case level_format::lower_letter:
        return number > 0 ? letters(number) : std::to_string(number);
    case level_format::bullet:
    case level_format::none:
        return {};
    default:
        return std::to_string(number);
    }
}

std::string list_writer::numbered_marker(const list_item& item, std::string& prefix, std::string& suffix)
{
    if (!item.format_known)
        return {}; // an older list: its items are numbered by the list element alone
    std::vector<int32_t>& counters = m_counters[item.list];
    counters.resize(size_t(s_levels), 0);
    const size_t level = size_t(std::clamp(item.level, 0, s_levels - 1));
    // A counter of 0 marks a level not yet begun, which takes its start value; later items add 1,
    // stopping at INT_MAX instead of overflowing.
    counters[level] = counters[level] == 0 ? item.format.start : std::min(counters[level], INT_MAX - 1) + 1;
    // Deeper levels begin anew: after 1.1 and 1.2, an item 2 is followed by 2.1.
    std::fill(counters.begin() + std::ptrdiff_t(level) + 1, counters.end(), 0);
    // Placed behind the counting, so that an item without a number still restarts the deeper
    // levels.
    if (item.format.format == level_format::none || item.format.format == level_format::bullet)
        return {};
    if (item.format.plain_number(item.level, prefix, suffix))
        return prefix + number_text(counters[level], item.format.format) + suffix;
    std::string marker;
    for (const std::string& piece : item.format.pieces) {
        if (!is_placeholder(piece)) {
            marker += piece;
            continue;
        }
        const auto other = size_t(piece[0]);
        // With counters 2 and 1, the pieces 0, ".", 1, "." give "2.1.". A level that had no item
        // yet counts as 1. The item carries its own level's format alone, so other levels are
        // written in decimal.
        marker += number_text(std::max(counters[other], 1),
                              other == level ? item.format.format : level_format::decimal);
    }
    return marker;
}

size_t list_writer::kept_lists(const list_item& item, const std::string& tag) const
{
    size_t kept = 0;
    // Open lists share one list number and their levels rise inwards. With levels 0 and 1 open, an
    // item of level 0 and equal tag keeps one list; a different tag on its level keeps none.
    while (kept < m_open.size() && m_open[kept].list == item.list
           && (m_open[kept].level < item.level || (m_open[kept].level == item.level && m_open[kept].tag == tag)))
        ++kept;
    return kept;
}

bool list_writer::enter(const list_item& item, std::string& body, std::string& marker_text)
{
    std::string prefix;
    std::string suffix;
    // Runs for every item, even one that ends up as text, because it moves the counters.
    const std::string computed = numbered_marker(item, prefix, suffix);
    const level_format format = item.format.format;
    std::string tag;
    if (format == level_format::bullet) {
        tag = "<ul>";
    } else if (format != level_format::none && format != level_format::other
               && item.format.plain_number(item.level, prefix, suffix) && is_plain_text(prefix)
               && is_plain_text(suffix)) {
        // Indexed by level_format, so the order of its first five values must match; the others
        // never get here.
        static const char* const types[] = {"", " type=\"I\"", " type=\"i\"", " type=\"A\"", " type=\"a\""};
        tag = std::string("<ol") + types[int(format)];
        if (!prefix.empty() || suffix != ".")
            tag += " style=\"-qt-list-number-prefix:'" + prefix + "';-qt-list-number-suffix:'" + suffix + "';\"";
        tag += ">";
    }
    const size_t kept = tag.empty() ? 0 : kept_lists(item, tag);
    const bool continued = kept > 0 && m_open[kept - 1].level == item.level;
    // A list starting at 3 computes "3." for its first item while Qt would show "1.", so the item
    // becomes text.
    const int32_t next = continued ? m_open[kept - 1].shown + 1 : 1;
    // Qt shows the next number of the list: the item's own marker must be that one.
    const bool shown = !tag.empty()
        && (format == level_format::bullet || (!item.marker && !item.format_known)
            || item.marker.value_or(computed) == prefix + number_text(next, format) + suffix);
    if (!shown) {
        close_all(body);
        // Empty when the item brought its own marker, which the caller already holds.
        marker_text = item.marker ? std::string() : computed;
        return false;
    }
    while (m_open.size() > kept) {
        body += closing_tag(m_open.back().tag);
        m_open.pop_back();
    }
    if (!continued) {
        body += tag;
        m_open.push_back({item.list, item.level, tag, 0});
    }
    // A list just opened starts at 0, so this counts the item for new and continued lists alike.
    ++m_open.back().shown;
    return true;
}

// Closes from the innermost outwards. m_counters stays, so a later item of the same list goes on
// from its old number.
void list_writer::close_all(std::string& body)
{
    for (; !m_open.empty(); m_open.pop_back())
        body += closing_tag(m_open.back().tag);
}
