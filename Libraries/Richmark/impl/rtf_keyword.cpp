/*
 * Turns the bytes behind a backslash into a control word or control symbol, and the digits of a
 * hex escape into a byte or a text. The constructor hands over to read(), which takes the letters,
 * lets readParameter() take the number, drops one delimiting space and looks the name up in
 * KeywordBuckets. The buckets copy keymap at the first lookup, so the map has to be built by then.
 * The readers share the caller's position p and move it past what they took.
 */
#include "rtf_keyword.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

// Independent of the locale and defined for negative char values, unlike std::isalpha.
bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The parameter: an optional minus sign right behind the letters, then digits, saturated to 32
// bits. A minus sign after the digits is not part of it but the text that follows ("\u8212-" is a
// dash and its fallback "-"); a sign without digits reads as 0.
struct Parameter
{
    bool present = false;
    int32_t value = 0;
};

Parameter readParameter(rtf_position& p, rtf_position end)
{
    Parameter parameter;
    const bool negative = p != end && *p == '-';
    if (negative) {
        parameter.present = true;
        ++p;
    }
    // The negative range reaches one further, 2147483648 against 2147483647. Clamping after each
    // digit keeps the next multiplication by 10 within 64 bits, however many digits follow:
    // "99999999999" ends as 2147483647.
    const int64_t limit = negative ? -int64_t(INT_MIN) : int64_t(INT_MAX);
    int64_t magnitude = 0;
    for (; p != end && isDecimalDigit(*p); ++p) {
        parameter.present = true;
        magnitude = std::min(limit, magnitude * 10 + (*p - '0'));
    }
    parameter.value = int32_t(negative ? -magnitude : magnitude);
    return parameter;
}

// The table again, by first letter and length, each name packed into three words and the words of
// one bucket side by side: every backslash of the input looks a word up, and each bucket holds at
// most a few words.
class KeywordBuckets
{
public:
    // Lays keymap out as one array, bucket after bucket. A word that indexOf() rejects, such as
    // one of 24 letters or more, is left out and reads as kw_unknown.
    KeywordBuckets()
    {
        std::vector<entry> byBucket[s_buckets];
        for (const auto& [name, type] : rtf_keyword::keymap)
            if (const size_t bucket = indexOf(name); bucket < s_buckets)
                byBucket[bucket].push_back({packed(name), type});
        for (size_t bucket = 0; bucket < s_buckets; ++bucket) {
            m_first[bucket] = uint16_t(m_entries.size());
            m_entries.insert(m_entries.end(), byBucket[bucket].begin(), byBucket[bucket].end());
        }
        m_first[s_buckets] = uint16_t(m_entries.size());
    }

    rtf_keyword::keyword_type find(std::string_view name) const
    {
        // The range check has to come before packed(), which would write past its three words for
        // a name longer than 24 bytes.
        const size_t bucket = indexOf(name);
        if (bucket >= s_buckets || m_first[bucket] == m_first[bucket + 1])
            return rtf_keyword::kw_unknown;
        const packed_name key = packed(name);
        for (size_t index = m_first[bucket]; index < m_first[bucket + 1]; ++index)
            if (m_entries[index].name == key)
                return m_entries[index].type;
        return rtf_keyword::kw_unknown;
    }

private:
    static constexpr size_t s_words = 3;
    static constexpr size_t s_lengths = 8 * s_words;
    static constexpr size_t s_buckets = 26 * s_lengths;

    // A name shorter than s_lengths, zero-padded.
    struct packed_name
    {
        uint64_t words[s_words] = {};

        bool operator==(const packed_name& other) const = default;
    };

    struct entry
    {
        packed_name name;
        rtf_keyword::keyword_type type;
    };

    // s_buckets for a name no bucket holds.
    static size_t indexOf(std::string_view name)
    {
        if (name.empty() || name.size() >= s_lengths || name[0] < 'a' || name[0] > 'z')
            return s_buckets;
        // "bin" lands at 1 * 24 + 3 = 27. The highest index is a 23-letter word with "z", at 25 *
        // 24 + 23 = 623, one below s_buckets.
        return size_t(name[0] - 'a') * s_lengths + name.size();
    }

    static packed_name packed(std::string_view name)
    {
        packed_name result;
        // The first letter takes the lowest byte, so "cf" becomes 0x6663. The cast to unsigned
        // char keeps a negative char from spreading its sign into the higher bytes.
        for (size_t index = 0; index < name.size(); ++index)
            result.words[index / 8] |= uint64_t(static_cast<unsigned char>(name[index])) << (8 * (index % 8));
        return result;
    }

    std::vector<entry> m_entries;
    // Bucket b owns the entries from m_first[b] up to, not including, m_first[b + 1]; the extra
    // element closes the last bucket.
    uint16_t m_first[s_buckets + 1] = {};
};

const KeywordBuckets& keywordBuckets()
{
    // Built at the first call: keymap is defined further down, so a global at this place would be
    // initialized before it.
    static const KeywordBuckets buckets;
    return buckets;
}

} // namespace

// A word without a row still comes back with its name, but as kw_unknown; the list readers compare
// such names themselves. The order of the rows is free, as the map sorts them.
rtf_keyword::keyword_map::keyword_map()
{
    static const std::pair<const char*, keyword_type> words[] = {
        {"b", kw_b}, {"bin", kw_bin}, {"blue", kw_blue}, {"brdrnone", kw_brdrnone},
        {"bullet", kw_bullet}, {"caps", kw_caps}, {"cb", kw_cb}, {"cell", kw_cell},
        {"cellx", kw_cellx}, {"cf", kw_cf}, {"clbrdrb", kw_clbrdrb}, {"clbrdrl", kw_clbrdrl},
        {"clbrdrr", kw_clbrdrr}, {"clbrdrt", kw_clbrdrt}, {"clvertalb", kw_clvertalb},
        {"clvertalc", kw_clvertalc}, {"clvertalt", kw_clvertalt}, {"clvmgf", kw_clvmgf},
        {"clvmrg", kw_clvmrg}, {"colortbl", kw_colortbl}, {"dn", kw_dn}, {"emdash", kw_emdash},
        {"emspace", kw_emspace}, {"endash", kw_endash}, {"enspace", kw_enspace},
        {"field", kw_field}, {"filetbl", kw_filetbl}, {"f", kw_f}, {"fprq", kw_fprq},
        {"fcharset", kw_fcharset}, {"fnil", kw_fnil}, {"froman", kw_froman},
        {"fswiss", kw_fswiss}, {"fmodern", kw_fmodern}, {"fscript", kw_fscript},
        {"fdecor", kw_fdecor}, {"ftech", kw_ftech}, {"fbidi", kw_fbidi}, {"fldrslt", kw_fldrslt},
        {"fonttbl", kw_fonttbl}, {"footer", kw_footer}, {"footerf", kw_footerf}, {"fs", kw_fs},
        {"green", kw_green}, {"header", kw_header}, {"headerf", kw_headerf},
        {"highlight", kw_highlight}, {"i", kw_i}, {"info", kw_info}, {"intbl", kw_intbl},
        {"ldblquote", kw_ldblquote}, {"li", kw_li}, {"line", kw_line}, {"lquote", kw_lquote},
        {"margl", kw_margl}, {"object", kw_object}, {"paperw", kw_paperw}, {"par", kw_par},
        {"pard", kw_pard}, {"pict", kw_pict}, {"plain", kw_plain}, {"qc", kw_qc}, {"qj", kw_qj},
        {"ql", kw_ql}, {"qr", kw_qr}, {"rdblquote", kw_rdblquote}, {"red", kw_red},
        {"ri", kw_ri}, {"row", kw_row}, {"rquote", kw_rquote}, {"sa", kw_sa}, {"sb", kw_sb},
        {"sect", kw_sect}, {"softline", kw_softline}, {"stylesheet", kw_stylesheet},
        {"sub", kw_sub}, {"super", kw_super}, {"tab", kw_tab}, {"title", kw_title},
        {"trleft", kw_trleft}, {"trowd", kw_trowd}, {"trrh", kw_trrh}, {"ul", kw_ul},
        {"ulnone", kw_ulnone}, {"up", kw_up}, {"pn", kw_pn}, {"ilvl", kw_ilvl},
        {"pnlvlbody", kw_pnlvlbody}, {"pnlvlblt", kw_pnlvlblt}, {"vertal", kw_vertal},
        {"vertalc", kw_vertalc}, {"u", kw_u},
        {"ansi", kw_ansi}, {"ansicpg", kw_ansicpg}, {"mac", kw_mac}, {"pc", kw_pc}, {"pca", kw_pca},
        {"deff", kw_deff}, {"uc", kw_uc}, {"v", kw_v}, {"strike", kw_strike}, {"striked", kw_striked},
        {"footnote", kw_footnote}, {"listtext", kw_listtext}, {"pntext", kw_pntext},
        {"headerl", kw_headerl}, {"headerr", kw_headerr}, {"footerl", kw_footerl}, {"footerr", kw_footerr},
        {"chftn", kw_chftn}, {"cpg", kw_cpg}, {"listtable", kw_listtable},
        {"listoverridetable", kw_listoverridetable}, {"ls", kw_ls},
    };
    for (const auto& [word, type] : words)
        emplace(word, type);
}

const rtf_keyword::keyword_map rtf_keyword::keymap;

// Copies the name into a string of its own, so the object does not depend on the input staying
// alive, as a reading does.
rtf_keyword::rtf_keyword(rtf_position& p, rtf_position end)
{
    const reading word = read(p, end);
    name = word.name;
    type = word.type;
    param = word.param;
    ctrl_char = word.ctrl_char;
    is_control_symbol = word.is_control_symbol;
}

rtf_keyword::reading rtf_keyword::read(rtf_position& p, rtf_position end)
{
    reading word;
    if (p == end) {
        // A backslash as the input's last byte: a control symbol without a character.
        word.is_control_symbol = true;
        return word;
    }
    // One character is taken, and a space behind it stays text. For "\'e4" p ends on the "e",
    // where hex_byte() starts.
    if (!isAsciiLetter(*p)) {
        word.is_control_symbol = true;
        word.ctrl_char = *p;
        ++p;
        return word;
    }
    const rtf_position letters = p;
    while (p != end && isAsciiLetter(*p))
        ++p;
    word.name = std::string_view(letters, size_t(p - letters));
    // Without a number param stays -1, so "\b" gives -1 and "\b0" gives 0.
    if (const Parameter parameter = readParameter(p, end); parameter.present)
        word.param = parameter.value;
    // One space ends the word and belongs to it; a second one is text.
    if (p != end && *p == ' ')
        ++p;
    word.type = keywordBuckets().find(word.name);
    return word;
}

unsigned char hex_byte(rtf_position& p, rtf_position end)
{
    // Filled with zeros so that strtol finds the string's end after two digits, one or none. Both
    // bytes are consumed even when they are not digits: "4g" gives 4 and the "g" is gone.
    char digits[3] = {0, 0, 0};
    for (int i = 0; i < 2 && p != end; ++i, ++p)
        digits[i] = *p;
    return static_cast<unsigned char>(std::strtol(digits, nullptr, 16) & 0xFF);
}

std::string char_by_code(rtf_position& p, rtf_position end)
{
    const unsigned char code = hex_byte(p, end);
    switch (code) {
    case 0x93:
        return "&ldquo;";
    case 0x94:
        return "&rdquo;";
    case 0xA7:
        return "&sect;";
    case 0xBC:
        return "&frac14;";
    // The byte stays in the input's code page, and 0 gives a string of one null character, not an
    // empty one.
    default:
        return std::string(1, char(code));
    }
}
