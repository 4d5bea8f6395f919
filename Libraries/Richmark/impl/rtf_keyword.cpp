#include "rtf_keyword.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

namespace {

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

// atoi's reading of the parameter text (one leading sign, digits up to the first non-digit),
// saturated to 32 bits instead of overflowing.
class ParameterReader
{
public:
    void take(char c)
    {
        ++m_length;
        if (m_stopped)
            return;
        if (m_length == 1 && c == '-') {
            m_negative = true;
            return;
        }
        if (!isDecimalDigit(c)) {
            m_stopped = true;
            return;
        }
        const int64_t limit = m_negative ? -int64_t(INT_MIN) : int64_t(INT_MAX);
        m_magnitude = std::min(limit, m_magnitude * 10 + (c - '0'));
    }

    bool empty() const { return m_length == 0; }
    int32_t value() const { return int32_t(m_negative ? -m_magnitude : m_magnitude); }

private:
    size_t m_length = 0;
    bool m_negative = false;
    bool m_stopped = false;
    int64_t m_magnitude = 0;
};

// The table again, by first letter and length: every backslash of the input looks a word up, and
// each such bucket holds at most a few words.
class KeywordBuckets
{
public:
    KeywordBuckets()
    {
        for (const auto& [name, type] : rtf_keyword::keymap)
            if (const auto bucket = indexOf(name))
                m_buckets[*bucket].emplace_back(name, type);
    }

    rtf_keyword::keyword_type find(std::string_view name) const
    {
        if (const auto bucket = indexOf(name))
            for (const auto& [word, type] : m_buckets[*bucket])
                if (word == name)
                    return type;
        return rtf_keyword::kw_unknown;
    }

private:
    static constexpr size_t s_lengths = 16;

    static std::optional<size_t> indexOf(std::string_view name)
    {
        if (name.empty() || name.size() >= s_lengths || name[0] < 'a' || name[0] > 'z')
            return std::nullopt;
        return size_t(name[0] - 'a') * s_lengths + name.size();
    }

    std::vector<std::pair<std::string_view, rtf_keyword::keyword_type>> m_buckets[26 * s_lengths];
};

const KeywordBuckets& keywordBuckets()
{
    static const KeywordBuckets buckets;
    return buckets;
}

} // namespace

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
    };
    for (const auto& [word, type] : words)
        emplace(word, type);
}

const rtf_keyword::keyword_map rtf_keyword::keymap;

rtf_keyword::rtf_keyword(rtf_position& p, rtf_position end)
{
    if (p == end) {
        // A backslash as the input's last byte: a control symbol without a character.
        is_control_symbol = true;
        return;
    }
    if (!isAsciiLetter(*p)) {
        is_control_symbol = true;
        ctrl_char = *p;
        ++p;
        return;
    }
    const rtf_position letters = p;
    while (p != end && isAsciiLetter(*p))
        ++p;
    name.assign(letters, p);
    ParameterReader parameter;
    while (p != end && (*p == '-' || isDecimalDigit(*p)))
        parameter.take(*p++);
    if (!parameter.empty())
        param = parameter.value();
    if (p != end && *p == ' ')
        ++p;
    type = keywordBuckets().find(name);
}

std::string char_by_code(rtf_position& p, rtf_position end)
{
    char digits[3] = {0, 0, 0};
    for (int i = 0; i < 2 && p != end; ++i, ++p)
        digits[i] = *p;
    const long code = std::strtol(digits, nullptr, 16);
    switch (code) {
    case 0x93:
        return "&ldquo;";
    case 0x94:
        return "&rdquo;";
    case 0xA7:
        return "&sect;";
    case 0xBC:
        return "&frac14;";
    default:
        return std::string(1, char(code & 0xFF));
    }
}
