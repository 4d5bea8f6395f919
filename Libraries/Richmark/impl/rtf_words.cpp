// What the control words do: character and paragraph formatting, the characters some words stand
// for, the document's settings, and the groups that are not running text.

#include "rtf_converter.h"

#include "rtf_header.h"

#include <algorithm>
#include <climits>

// The groups of words are tried in turn, and the first that returns true has handled the word, so
// a type belongs in one switch alone. The cell word is taken before m_table because endCell must
// first move the paragraph's text into the cell and then have the table complete it.
void RtfConverter::applyWord(const rtf_keyword::reading& word)
{
    if (characterWord(word) || paragraphWord(word) || textWord(word) || documentWord(word) || destinationWord(word))
        return;
    if (word.type == rtf_keyword::kw_cell)
        endCell();
    else
        m_table.word(word); // the table words; every other word has no effect
}

// Changes nothing but m_options, apart from the entry a font lookup may add. For the on/off words
// 0 switches off and every other number on: "\b0" ends bold, "\b1" starts it. False means the word
// is of another kind.
bool RtfConverter::characterWord(const rtf_keyword::reading& word)
{
    const int32_t n = word.param;
    formatting_options& o = m_options;
    switch (word.type) {
    case rtf_keyword::kw_b:
        o.bold = n != 0;
        break;
    case rtf_keyword::kw_i:
        o.italic = n != 0;
        break;
    case rtf_keyword::kw_ul:
        o.underline = n != 0;
        break;
    case rtf_keyword::kw_caps:
        o.all_caps = n != 0;
        break;
    case rtf_keyword::kw_ulnone:
        o.underline = false;
        break;
    case rtf_keyword::kw_sub:
        // Subscript and superscript share one field, so the later word wins and "\super0" ends a
        // subscript too.
        o.vert_align = n != 0 ? 1 : 0;
        break;
    case rtf_keyword::kw_super:
        o.vert_align = n != 0 ? 2 : 0;
        break;
    case rtf_keyword::kw_up:
        o.vert_offset = n == -1 ? -6 : saturated(-int64_t(n));
        break;
    case rtf_keyword::kw_dn:
        o.vert_offset = n == -1 ? 6 : n;
        break;
    case rtf_keyword::kw_fs:
        o.font_size = n;
        break;
    case rtf_keyword::kw_f:
        // A number without an entry adds a default font to m_fonts.
        o.font = m_fonts[n];
        break;
    case rtf_keyword::kw_cf:
        // The sign is tested before the cast, which would turn a negative number into a huge
        // index. A number outside the table keeps the current colour: with three colours read,
        // "\cf3" changes nothing.
        if (n >= 0 && size_t(n) < m_colors.size())
            o.fore_color = m_colors[size_t(n)];
        break;
    case rtf_keyword::kw_cb:
        if (n >= 0 && size_t(n) < m_colors.size())
            o.back_color = m_colors[size_t(n)];
        break;
    case rtf_keyword::kw_highlight:
        o.highlight = n;
        break;
    case rtf_keyword::kw_plain:
        // Only character settings go back to their zero or default values; indents, alignment and
        // list membership are left to "\pard".
        o.bold = o.all_caps = o.italic = o.underline = o.strike = o.hidden = false;
        o.vert_align = o.font_size = o.highlight = 0;
        o.fore_color = o.back_color = color();
        o.font = font();
        break;
    case rtf_keyword::kw_uc:
        o.unicode_skip = std::max(n, 0);
        break;
    case rtf_keyword::kw_v:
        o.hidden = n != 0;
        break;
    case rtf_keyword::kw_strike:
    case rtf_keyword::kw_striked:
        o.strike = n != 0;
        break;
    default:
        return false;
    }
    return true;
}

// The values are only collected here. They take effect when paragraphEnd or endCell writes the
// paragraph, so the last word before that point decides for the whole paragraph.
bool RtfConverter::paragraphWord(const rtf_keyword::reading& word)
{
    const int32_t n = word.param;
    formatting_options& o = m_options;
    switch (word.type) {
    case rtf_keyword::kw_li:
        // Twips become whole points, and the division drops the fraction towards zero: 720 gives
        // 36, and both 30 and 39 give 1. The other indents and spaces work alike.
        o.left_indent = n / 20;
        break;
    case rtf_keyword::kw_ri:
        o.right_indent = n / 20;
        break;
    case rtf_keyword::kw_fi:
        o.first_indent = n / 20;
        break;
    case rtf_keyword::kw_sb:
        o.space_before = n / 20;
        break;
    case rtf_keyword::kw_sa:
        o.space_after = n / 20;
        break;
    case rtf_keyword::kw_ql:
        o.align = 0;
        break;
    case rtf_keyword::kw_qr:
        o.align = 1;
        break;
    case rtf_keyword::kw_qc:
        o.align = 2;
        break;
    case rtf_keyword::kw_qj:
        o.align = 3;
        break;
    case rtf_keyword::kw_intbl:
        // paragraphEnd reads this to choose between the cell and the body; without it, a paragraph
        // after table rows causes the table to be written out first. resetParagraph clears it, so
        // it has to be set again after "\pard".
        o.in_table = true;
        break;
    case rtf_keyword::kw_pard:
        resetParagraph();
        break;
    case rtf_keyword::kw_ilvl:
        o.list_item = true; // the list itself is opened by the paragraph's end
        // Keeps the level within the nine that the format knows, 0 to 8.
        o.list_level = std::clamp(n, 0, 8);
        break;
    case rtf_keyword::kw_ls:
        // Word writes its lists' first level with "\ls" alone.
        o.list_item = o.list_item || n > 0;
        // Stored even when it is 0, and "\ls0" does not undo a list_item set by "\ilvl".
        // enterListItem looks up the level and the override by this number.
        o.list_id = n;
        break;
    case rtf_keyword::kw_pnlvlblt:
        // This type is a fallback: enterListItem uses it only when the list number has neither a
        // known level nor an override. resetParagraph leaves it alone.
        o.list_type = ListType::bullet;
        break;
    case rtf_keyword::kw_pnlvlbody:
        o.list_type = ListType::numbered;
        break;
    default:
        return false;
    }
    return true;
}

// Words that end a paragraph or stand for characters.
bool RtfConverter::textWord(const rtf_keyword::reading& word)
{
    switch (word.type) {
    case rtf_keyword::kw_par:
    case rtf_keyword::kw_sect:
        // A section end counts as a paragraph end. Inside a marker text paragraphEnd does nothing,
        // and inside a footnote it adds to the notes instead of the body.
        paragraphEnd();
        break;
    case rtf_keyword::kw_line:
    case rtf_keyword::kw_softline:
        write("<br>");
        break;
    case rtf_keyword::kw_tab:
        // Passed as a character rather than markup: plainMarker trims tabs around a marker, and
        // paragraphHtml looks for one behind a list number.
        write('\t');
        break;
    case rtf_keyword::kw_bullet:
        write("&bull;");
        break;
    case rtf_keyword::kw_emdash:
        write("&mdash;");
        break;
    case rtf_keyword::kw_endash:
        write("&ndash;");
        break;
    case rtf_keyword::kw_emspace:
    case rtf_keyword::kw_enspace:
        write("&nbsp;");
        break;
    case rtf_keyword::kw_thinsp:
        write("&thinsp;");
        break;
    case rtf_keyword::kw_lquote:
        write("&lsquo;");
        break;
    case rtf_keyword::kw_rquote:
        write("&rsquo;");
        break;
    case rtf_keyword::kw_ldblquote:
        write("&ldquo;");
        break;
    case rtf_keyword::kw_rdblquote:
        write("&rdquo;");
        break;
    case rtf_keyword::kw_u:
        unicodeCharacter(word.param);
        break;
    case rtf_keyword::kw_chftn:
        footnoteMark();
        break;
    default:
        return false;
    }
    return true;
}

// The page, its alignment and the code pages of the whole document.
bool RtfConverter::documentWord(const rtf_keyword::reading& word)
{
    const int32_t n = word.param;
    switch (word.type) {
    case rtf_keyword::kw_margl:
        m_leftMargin = n;
        break;
    case rtf_keyword::kw_paperw:
        m_paperWidth = n;
        break;
    case rtf_keyword::kw_vertal:
        m_vertAlign = RichmarkVertAlignBottom;
        break;
    case rtf_keyword::kw_vertalc:
        m_vertAlign = RichmarkVertAlignCenter;
        break;
    case rtf_keyword::kw_ansi:
        // The last code page word wins. "\ansi\ansicpg1251" ends with 1251, while the opposite
        // order would end with 1252.
        m_codePage = 1252;
        break;
    case rtf_keyword::kw_ansicpg:
        if (n > 0)
            m_codePage = n;
        break;
    case rtf_keyword::kw_mac:
        m_codePage = 10000;
        break;
    case rtf_keyword::kw_pc:
        m_codePage = 437;
        break;
    case rtf_keyword::kw_pca:
        m_codePage = 850;
        break;
    case rtf_keyword::kw_deff:
        // Only the number is kept, since the format puts this word before the font table.
        m_defaultFont = n;
        break;
    default:
        return false;
    }
    return true;
}

// The groups that are not running text: tables read into the conversion, footnotes and markers
// read aside, and the groups skipped whole.
bool RtfConverter::destinationWord(const rtf_keyword::reading& word)
{
    switch (word.type) {
    case rtf_keyword::kw_fonttbl:
        fontTable();
        break;
    case rtf_keyword::kw_colortbl:
        read_color_table(m_position, end(), m_colors);
        break;
    case rtf_keyword::kw_info:
        if (read_info(m_position, end(), m_title))
            closeGroup();
        break;
    case rtf_keyword::kw_listtable:
        if (read_list_table(m_position, end(), m_lists))
            closeGroup();
        break;
    case rtf_keyword::kw_listoverridetable:
        if (read_list_override_table(m_position, end(), m_lists))
            closeGroup();
        break;
    case rtf_keyword::kw_footnote:
        // A footnote met while another text is being read aside is skipped whole by beginAside, as
        // there is only one buffer for such texts.
        beginAside(Aside::footnote);
        break;
    case rtf_keyword::kw_listtext:
    case rtf_keyword::kw_pntext:
        beginAside(Aside::marker);
        break;
    case rtf_keyword::kw_filetbl:
    case rtf_keyword::kw_footer:
    case rtf_keyword::kw_footerf:
    case rtf_keyword::kw_footerl:
    case rtf_keyword::kw_footerr:
    case rtf_keyword::kw_header:
    case rtf_keyword::kw_headerf:
    case rtf_keyword::kw_headerl:
    case rtf_keyword::kw_headerr:
    case rtf_keyword::kw_object:
    case rtf_keyword::kw_pict:
    case rtf_keyword::kw_stylesheet:
        // Without the skip, the contents of these groups would be read on as running text.
        skipDestination();
        break;
    default:
        return false;
    }
    return true;
}

void RtfConverter::skipDestination()
{
    if (skip_group(m_position, end(), nullptr))
        closeGroup();
}

// ListType(0) stands for "no list type found" and leaves the current one unchanged. The type is
// stored after closeGroup so that it goes into m_options as the closed group leaves them.
void RtfConverter::skipIgnorableDestination()
{
    ListType listType = ListType(0);
    if (!skip_group(m_position, end(), &listType))
        return;
    closeGroup();
    if (listType != ListType(0))
        m_options.list_type = listType;
}

// Names are decoded once the whole table is read. A font without a page of its own, page 0, uses
// the document's code page, so that has to be set before the table comes. try_emplace keeps an
// entry that m_fonts already has for a number.
void RtfConverter::fontTable()
{
    std::map<int32_t, font> read;
    const bool closed = read_font_table(m_position, end(), read);
    for (auto& [number, entry] : read) {
        const int32_t page = fontPage(entry);
        entry.name = code_page::numbered(page != 0 ? page : m_codePage).decode(entry.name);
        m_fonts.try_emplace(number, std::move(entry));
    }
    if (closed)
        closeGroup();
}

// "\chftn" is the footnote's number: in the text it counts the footnote, in the footnote it repeats
// the number before the note.
void RtfConverter::footnoteMark()
{
    // The first mark in the text gives 1, and the mark inside its note gives 1 again. A note whose
    // text had no mark before it starts the count itself. The count stops at INT_MAX rather than
    // overflow.
    if (m_aside != Aside::footnote || m_footnoteNumber == 0)
        m_footnoteNumber = m_footnoteNumber < INT_MAX ? m_footnoteNumber + 1 : INT_MAX;
    write(std::to_string(m_footnoteNumber));
}
