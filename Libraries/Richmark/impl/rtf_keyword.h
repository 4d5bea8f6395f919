#pragma once

#include <Richmark/Richmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// A read position into the converter's input; every reader also gets the input's end.
using rtf_position = const char*;

// A value computed from parameters in 64 bits, as a parameter holds it.
inline int32_t saturated(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// One control word (letters and an optional number) or control symbol read behind a backslash.
class RICHMARK_EXPORT rtf_keyword
{
public:
    enum keyword_type : int
    {
        kw_unknown = 0,
        kw_b, kw_bin, kw_blue, kw_brdrnone, kw_bullet, kw_caps, kw_cb, kw_cell, kw_cellx, kw_cf,
        kw_clbrdrb, kw_clbrdrl, kw_clbrdrr, kw_clbrdrt, kw_clvertalb, kw_clvertalc, kw_clvertalt,
        kw_clvmgf, kw_clvmrg, kw_colortbl, kw_dn, kw_emdash, kw_emspace, kw_endash, kw_enspace,
        kw_fi, // no control word selects it
        kw_field, kw_filetbl, kw_f, kw_fprq, kw_fcharset, kw_fnil, kw_froman, kw_fswiss, kw_fmodern,
        kw_fscript, kw_fdecor, kw_ftech, kw_fbidi, kw_fldrslt, kw_fonttbl, kw_footer, kw_footerf,
        kw_fs, kw_green, kw_header, kw_headerf, kw_highlight, kw_i, kw_info, kw_intbl, kw_ldblquote,
        kw_li, kw_line, kw_lquote, kw_margl, kw_object, kw_paperw, kw_par, kw_pard, kw_pict,
        kw_plain, kw_qc, kw_qj, kw_ql,
        kw_thinsp, // no control word selects it
        kw_qr, kw_rdblquote, kw_red, kw_ri, kw_row, kw_rquote, kw_sa, kw_sb, kw_sect, kw_softline,
        kw_stylesheet, kw_sub, kw_super, kw_tab, kw_title, kw_trleft, kw_trowd, kw_trrh, kw_ul,
        kw_ulnone, kw_up, kw_pn, kw_ilvl, kw_pnlvlbody, kw_pnlvlblt, kw_vertal, kw_vertalc, kw_u,
        // What word processors write beyond the words above: the code page, the length of Unicode
        // fallbacks, hidden and struck-out text, footnotes and the marker texts of list items.
        kw_ansi, kw_ansicpg, kw_mac, kw_pc, kw_pca, kw_deff, kw_uc, kw_v, kw_strike, kw_striked,
        kw_footnote, kw_listtext, kw_pntext,
        // Headers and footers of left and right pages, the footnote mark, a font's own code page,
        // and the lists of Word 97 and later: their tables and a paragraph's list.
        kw_headerl, kw_headerr, kw_footerl, kw_footerr, kw_chftn, kw_cpg, kw_listtable,
        kw_listoverridetable, kw_ls,
    };

    class RICHMARK_EXPORT keyword_map : public std::map<std::string, keyword_type>
    {
    public:
        keyword_map();
    };

    static const keyword_map keymap;

    // What a word reads as, its name left in the input: the converter reads one behind every
    // backslash and wants no copy of the name.
    struct reading
    {
        std::string_view name;
        keyword_type type = kw_unknown;
        int32_t param = -1;
        char ctrl_char = 0;
        bool is_control_symbol = false;
    };

    // Reads behind the backslash at p and leaves p on the first byte of what follows. Never reads
    // at or past end.
    rtf_keyword(rtf_position& p, rtf_position end);
    static reading read(rtf_position& p, rtf_position end);

    std::string name;
    keyword_type type = kw_unknown;
    int32_t param = -1;
    char ctrl_char = 0;
    bool is_control_symbol = false;
};

// The two hexadecimal digits of a "\'hh" escape at p, read as strtol with base 16 reads them (a
// non-digit ends the number); p moves past them, never past end.
RICHMARK_EXPORT unsigned char hex_byte(rtf_position& p, rtf_position end);

// The same byte as a text: four entities for bytes of Windows-1252, else the byte itself.
RICHMARK_EXPORT std::string char_by_code(rtf_position& p, rtf_position end);
