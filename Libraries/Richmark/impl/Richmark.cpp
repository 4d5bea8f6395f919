#include <Richmark/Richmark.h>

#include "code_page.h"
#include "html_text.h"
#include "rtf_header.h"
#include "rtf_keyword.h"
#include "rtf_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstring>
#include <deque>
#include <locale>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The caller's buffer as a stream buffer: writing past its end fails, so the stream turns bad.
class BoundedBuffer : public std::streambuf
{
public:
    BoundedBuffer(char* begin, size_t size) { setp(begin, begin + size); }
};

int32_t saturated(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// A point value as the default floating-point format writes it.
std::string pointsText(int32_t twips)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << double(int64_t(twips) / 20);
    return text.str();
}

std::string escapedMarkup(const std::string& text)
{
    std::string result;
    for (const char c : text) {
        if (c == '<')
            result += "&lt;";
        else if (c == '>')
            result += "&gt;";
        else if (c == '&')
            result += "&amp;";
        else
            result += c;
    }
    return result;
}

std::string upToFirstZero(const std::string& text)
{
    return text.substr(0, std::min(text.size(), std::strlen(text.c_str())));
}

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    std::string result;
    size_t start = 0;
    for (size_t found; (found = text.find(from, start)) != std::string::npos; start = found + from.size())
        result.append(text, start, found - start).append(to);
    result.append(text, start, std::string::npos);
    text = std::move(result);
}

// The state of one conversion: the formatting in force, the groups it was saved for, the paragraph
// and document being written and the table being collected.
class RtfConverter
{
    // What is read into a buffer of its own: a list item's marker text or a footnote.
    enum class Aside
    {
        none,
        marker,
        footnote,
    };

public:
    // The input is read where the caller keeps it: every reader stops at its end.
    RtfConverter(std::string_view input, bool keepFontSize, RichmarkVertAlign& vertAlign)
        : m_input(input)
        , m_vertAlign(vertAlign)
        , m_paragraph(&m_options)
    {
        m_options.keep_font_size = keepFontSize;
        m_vertAlign = RichmarkVertAlignTop;
        // Formatted text comes out about twice as long as it went in.
        m_body.reserve(std::min<size_t>(m_input.size() * 2, size_t(1) << 30));
    }

    void convert(std::ostream& output)
    {
        m_position = m_input.data();
        const rtf_position end = m_input.data() + m_input.size();
        while (m_position != end) {
            const char c = *m_position++;
            switch (c) {
            case '\n':
            case '\r':
                break;
            case '<':
                write("&lt;");
                break;
            case '>':
                write("&gt;");
                break;
            case '{':
                openGroup();
                break;
            case '}':
                closeGroup();
                break;
            case '\\':
                controlWord();
                break;
            case '\0':
                break; // zero bytes never reach the document, which would end at them
            default:
                if (static_cast<unsigned char>(c) >= 0x80)
                    codePageByte(static_cast<unsigned char>(c));
                else
                    writeText(m_position - 1);
                break;
            }
        }
        finishInput();
        writeDocument(output);
    }

private:
    rtf_position end() const { return m_input.data() + m_input.size(); }

    static bool isPlainText(char c)
    {
        static constexpr auto plain = [] {
            std::array<bool, 256> table{};
            table.fill(true);
            for (const char special : {'\n', '\r', '<', '>', '{', '}', '\\', '\0'})
                table[static_cast<unsigned char>(special)] = false;
            for (size_t byte = 0x80; byte < 0x100; ++byte)
                table[byte] = false; // decoded by the code page
            return table;
        }();
        return plain[static_cast<unsigned char>(c)];
    }

    // A run of ordinary bytes has one formatting: written in one piece.
    void writeText(rtf_position begin)
    {
        rtf_position position = m_position;
        const rtf_position last = end();
        while (position != last && isPlainText(*position))
            ++position;
        m_position = position;
        write(std::string_view(begin, size_t(position - begin)));
    }

    // Hidden text is read but not written.
    void write(std::string_view text)
    {
        if (!m_options.hidden)
            m_paragraph.write(text);
    }

    void write(char c)
    {
        if (!m_options.hidden)
            m_paragraph.write(c);
    }

    void writeCharacter(char32_t c)
    {
        std::string text;
        append_utf8(text, c);
        write(text);
    }

    // The code page of the font in use, else of the default font, else of the document.
    const code_page& page()
    {
        int32_t charset = m_options.font.charset;
        if (charset < 0 && m_defaultFont >= 0)
            if (const auto found = m_fonts.find(m_defaultFont); found != m_fonts.end())
                charset = found->second.charset;
        int32_t number = charset >= 0 ? code_page::of_charset(charset) : 0;
        if (number == 0)
            number = m_codePage;
        if (!m_page || number != m_pageNumber) {
            m_page = &code_page::windows(number);
            m_pageNumber = number;
        }
        return *m_page;
    }

    static bool isTrailText(char c)
    {
        return c != '\\' && c != '{' && c != '}' && c != '\r' && c != '\n' && c != '\0';
    }

    // A byte of text past ASCII, plain or escaped. The lead byte of a two-byte character takes the
    // byte after it, escaped or plain, when the two make a character.
    void codePageByte(unsigned char byte)
    {
        const code_page& codePage = page();
        if (!codePage.is_lead(byte)) {
            writeCharacter(codePage.single(byte));
            return;
        }
        rtf_position trailEnd = m_position;
        int trail = -1;
        if (end() - trailEnd >= 2 && trailEnd[0] == '\\' && trailEnd[1] == '\'') {
            trailEnd += 2;
            trail = hex_byte(trailEnd, end());
        } else if (trailEnd != end() && isTrailText(*trailEnd)) {
            trail = static_cast<unsigned char>(*trailEnd++);
        }
        if (trail >= 0)
            if (const char32_t c = codePage.pair(byte, static_cast<unsigned char>(trail))) {
                m_position = trailEnd;
                writeCharacter(c);
                return;
            }
        writeCharacter(0xFFFD);
    }

    // Text read in the header (a font name, the title) in one code page.
    static std::string decodedText(std::string_view bytes, const code_page& codePage)
    {
        std::string text;
        for (size_t i = 0; i < bytes.size(); ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            if (byte < 0x80) {
                text += char(byte);
            } else if (!codePage.is_lead(byte)) {
                append_utf8(text, codePage.single(byte));
            } else if (const char32_t c = i + 1 < bytes.size() ? codePage.pair(byte, static_cast<unsigned char>(bytes[i + 1])) : 0) {
                append_utf8(text, c);
                ++i;
            } else {
                append_utf8(text, 0xFFFD);
            }
        }
        return text;
    }

    // Each open group keeps a copy of the formatting: nesting far deeper than any document's is
    // refused before it can take memory without bound.
    void openGroup()
    {
        if (m_groups.size() >= size_t(RichmarkMaxGroupDepth))
            throw std::logic_error("Groups are nested deeper than " + std::to_string(RichmarkMaxGroupDepth) +
                                   " levels!");
        m_groups.push_back(m_options);
    }

    // A closing brace with no group open is ignored.
    void closeGroup()
    {
        if (m_groups.empty())
            return;
        if (m_aside != Aside::none && m_groups.size() == m_asideDepth)
            endAside();
        m_options = std::move(m_groups.back());
        m_groups.pop_back();
    }

    void controlWord()
    {
        const rtf_keyword::reading word = rtf_keyword::read(m_position, end());
        if (word.is_control_symbol) {
            controlSymbol(word.ctrl_char);
            return;
        }
        if (m_ignorableDestination) {
            m_ignorableDestination = false;
            skipIgnorableDestination();
            return;
        }
        applyWord(word);
    }

    void controlSymbol(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            write(c);
            break;
        case '~':
            write("&nbsp;");
            break;
        case '_':
            writeCharacter(0x2011); // non-breaking hyphen
            break;
        case '-':
            writeCharacter(0x00AD); // optional hyphen
            break;
        case '\n':
        case '\r':
            paragraphEnd(); // a backslash before a line break ends the paragraph, as "\par" does
            break;
        case '\'':
            hexCharacter();
            break;
        case '*':
            m_ignorableDestination = true;
            break;
        default:
            break;
        }
    }

    void applyWord(const rtf_keyword::reading& word)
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
            o.font = m_fonts[n];
            break;
        case rtf_keyword::kw_cf:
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
            o.bold = o.all_caps = o.italic = o.underline = o.strike = o.hidden = false;
            o.vert_align = o.font_size = o.highlight = 0;
            o.fore_color = o.back_color = color();
            o.font = font();
            break;
        case rtf_keyword::kw_li:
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
            o.in_table = true;
            break;
        case rtf_keyword::kw_pard:
            resetParagraph();
            break;
        case rtf_keyword::kw_ilvl:
            o.list_item = true; // the list itself is opened by the paragraph's end
            break;
        case rtf_keyword::kw_pnlvlblt:
            o.list_type = ListType::bullet;
            break;
        case rtf_keyword::kw_pnlvlbody:
            o.list_type = ListType::numbered;
            break;
        case rtf_keyword::kw_par:
        case rtf_keyword::kw_sect:
            paragraphEnd();
            break;
        case rtf_keyword::kw_line:
        case rtf_keyword::kw_softline:
            write("<br>");
            break;
        case rtf_keyword::kw_tab:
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
            unicodeCharacter(n);
            break;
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
        case rtf_keyword::kw_fonttbl:
            fontTable();
            break;
        case rtf_keyword::kw_ansi:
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
            m_defaultFont = n;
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
        case rtf_keyword::kw_footnote:
            beginAside(Aside::footnote);
            break;
        case rtf_keyword::kw_listtext:
        case rtf_keyword::kw_pntext:
            beginAside(Aside::marker);
            break;
        case rtf_keyword::kw_colortbl:
            read_color_table(m_position, end(), m_colors);
            break;
        case rtf_keyword::kw_info:
            if (read_info(m_position, end(), m_title))
                closeGroup();
            break;
        case rtf_keyword::kw_filetbl:
        case rtf_keyword::kw_footer:
        case rtf_keyword::kw_footerf:
        case rtf_keyword::kw_header:
        case rtf_keyword::kw_headerf:
        case rtf_keyword::kw_object:
        case rtf_keyword::kw_pict:
        case rtf_keyword::kw_stylesheet:
            if (skip_group(m_position, end(), nullptr))
                closeGroup();
            break;
        default:
            tableWord(word);
            break;
        }
    }

    void tableWord(const rtf_keyword::reading& word)
    {
        const int32_t n = word.param;
        switch (word.type) {
        case rtf_keyword::kw_trowd:
            m_rowDefinitions.push_back(std::make_unique<table_cell_defs>());
            m_rowDefinition = m_rowDefinitions.back().get();
            endRow();
            break;
        case rtf_keyword::kw_row:
            endRow();
            break;
        case rtf_keyword::kw_cellx:
            m_cellDef->right = n;
            rowDefinition().push_back(m_cellDef.release());
            m_cellDef = std::make_unique<table_cell_def>();
            break;
        case rtf_keyword::kw_clbrdrt:
            setBorder(m_cellDef->border_top);
            break;
        case rtf_keyword::kw_clbrdrb:
            setBorder(m_cellDef->border_bottom);
            break;
        case rtf_keyword::kw_clbrdrl:
            setBorder(m_cellDef->border_left);
            break;
        case rtf_keyword::kw_clbrdrr:
            setBorder(m_cellDef->border_right);
            break;
        case rtf_keyword::kw_brdrnone:
            if (m_cellDef->last_border)
                *m_cellDef->last_border = false;
            break;
        case rtf_keyword::kw_clvertalt:
            m_cellDef->valign = 0;
            break;
        case rtf_keyword::kw_clvertalb:
            m_cellDef->valign = 1;
            break;
        case rtf_keyword::kw_clvertalc:
            m_cellDef->valign = 2;
            break;
        case rtf_keyword::kw_clvmgf:
            m_cellDef->first_merged = true;
            break;
        case rtf_keyword::kw_clvmrg:
            m_cellDef->merged = true;
            break;
        case rtf_keyword::kw_trleft:
            m_lastRowLeft = n;
            m_row->left = n;
            break;
        case rtf_keyword::kw_cell:
            endCell();
            break;
        default:
            break; // words without an effect here, and every word not in the table
        }
    }

    void setBorder(bool& border)
    {
        border = true;
        m_cellDef->last_border = &border;
    }

    // Cell words before any row definition start one of their own.
    table_cell_defs& rowDefinition()
    {
        if (!m_rowDefinition) {
            m_rowDefinitions.push_back(std::make_unique<table_cell_defs>());
            m_rowDefinition = m_rowDefinitions.back().get();
        }
        return *m_rowDefinition;
    }

    void endRow()
    {
        m_tableActive = true;
        if (m_row->cells.empty())
            return;
        table_cell_defs* definition = &rowDefinition();
        if (m_row->cells.size() > definition->size())
            definition = &widenedDefinition(*definition, m_row->cells.size());
        m_row->cell_defs = definition;
        if (m_row->left == -1000)
            m_row->left = m_lastRowLeft;
        m_table->push_back(m_row.release());
        m_row = std::make_unique<table_row>();
    }

    // A row with more cells than definitions, as several writers paste them: the last definition's
    // width is shared equally by it and the extra cells, or, too narrow to share, each extra cell
    // is an inch wide behind it.
    table_cell_defs& widenedDefinition(const table_cell_defs& definition, size_t cells)
    {
        m_rowDefinitions.push_back(std::make_unique<table_cell_defs>());
        table_cell_defs& widened = *m_rowDefinitions.back();
        for (size_t i = 0; i < definition.size(); ++i)
            widened.push_back(copied(*definition[i]));
        const size_t defined = widened.size();
        const int64_t rowLeft = m_row->left == -1000 ? m_lastRowLeft : m_row->left;
        const int64_t lastLeft = defined >= 2 ? widened[defined - 2]->right : rowLeft;
        const int64_t lastRight = defined > 0 ? widened[defined - 1]->right : rowLeft;
        const int64_t shares = int64_t(cells - defined) + (defined > 0 ? 1 : 0);
        const bool shared = defined > 0 && lastRight - lastLeft >= 15 * shares;
        if (shared)
            widened[defined - 1]->right = saturated(lastLeft + (lastRight - lastLeft) / shares);
        for (int64_t extra = 1; widened.size() < cells; ++extra) {
            table_cell_def* def = defined > 0 ? copied(*widened[defined - 1]) : new table_cell_def();
            def->merged = def->first_merged = false;
            def->right = shared ? saturated(lastLeft + (lastRight - lastLeft) * (extra + 1) / shares)
                                : saturated(lastRight + 1440 * extra);
            widened.push_back(def);
        }
        return widened;
    }

    // A definition's borders, boundary, merging and alignment.
    static table_cell_def* copied(const table_cell_def& def)
    {
        auto* copy = new table_cell_def();
        copy->border_top = def.border_top;
        copy->border_bottom = def.border_bottom;
        copy->border_left = def.border_left;
        copy->border_right = def.border_right;
        copy->right = def.right;
        copy->merged = def.merged;
        copy->first_merged = def.first_merged;
        copy->valign = def.valign;
        return copy;
    }

    void endCell()
    {
        if (m_aside != Aside::none)
            return; // a cell ends in the running text only
        rowDefinition();
        settleMarker();
        m_cell->text += paragraphOpening() + m_paragraph.str + "&nbsp;" + m_paragraph.fmt.close() + "</p>\n";
        m_paragraph.clear();
        writeNotes(m_cell->text);
        m_row->cells.push_back(m_cell.release());
        m_cell = std::make_unique<table_cell>();
    }

    void resetParagraph()
    {
        formatting_options& o = m_options;
        o.left_indent = o.right_indent = o.first_indent = o.space_before = o.space_after = 0;
        o.align = 0;
        o.in_table = false;
        o.list_item = false;
    }

    // Lists are opened and closed around the paragraphs written into the body, so every list is
    // closed, in order, before the next block, whatever the groups and "\pard" words around it.
    void enterList(bool item, ListType type)
    {
        if (m_openList && (!item || *m_openList != type)) {
            m_body += *m_openList == ListType::numbered ? "</ol>" : "</ul>";
            m_openList.reset();
        }
        if (item && !m_openList) {
            m_body += type == ListType::numbered ? "<ol>" : "<ul>";
            m_openList = type;
        }
    }

    void closeList() { enterList(false, ListType::bullet); }

    // A list item's marker text ("1.", a bullet) is the list's own, so it is left out; before any
    // other paragraph it stays where it was written.
    void settleMarker()
    {
        if (!m_hasMarker)
            return;
        if (!m_options.list_item)
            m_paragraph.str.insert(std::min(m_markerAt, m_paragraph.str.size()), m_marker);
        m_marker.clear();
        m_hasMarker = false;
    }

    // A marker text or a footnote is read into a buffer of its own until its group ends.
    void beginAside(Aside kind)
    {
        if (m_aside != Aside::none || m_groups.empty()) {
            if (kind == Aside::footnote && skip_group(m_position, end(), nullptr))
                closeGroup();
            return;
        }
        if (kind == Aside::marker) {
            settleMarker();
            m_markerAt = m_paragraph.str.size();
        }
        m_aside = kind;
        m_asideDepth = m_groups.size();
        std::swap(m_paragraph.str, m_asideText.str);
        std::swap(m_paragraph.fmt, m_asideText.fmt);
    }

    void endAside()
    {
        if (m_aside == Aside::footnote && !m_paragraph.str.empty())
            m_notes += paragraphHtml();
        std::swap(m_paragraph.str, m_asideText.str);
        std::swap(m_paragraph.fmt, m_asideText.fmt);
        if (m_aside == Aside::marker && !m_asideText.str.empty()) {
            m_marker = m_asideText.str + m_asideText.fmt.close();
            m_hasMarker = true;
        }
        m_asideText.clear();
        m_aside = Aside::none;
    }

    // The HTML of the paragraph read so far; the buffer is cleared.
    std::string paragraphHtml()
    {
        std::string& text = m_paragraph.str;
        if (m_options.list_item) {
            // The word processor's own list numbers; the list element numbers the items.
            for (char digit = '0'; digit <= '9'; ++digit) {
                const size_t found = text.find(std::string{digit, '.', '\t'});
                if (found != std::string::npos)
                    text.erase(found, 3);
            }
        }
        std::string html;
        if (text.empty()) {
            m_paragraph.write("<br/>");
            html = text + m_paragraph.fmt.close();
            replaceAll(html, "<span", "<p style='-qt-paragraph-type:empty;'");
            replaceAll(html, "</span>", "</p>");
        } else {
            html.reserve(text.size() + 64);
            html.append(paragraphOpening()).append(text);
            for (size_t open = m_paragraph.fmt.open_spans.size(); open > 0; --open)
                html.append(std::string_view("</span>"));
            html.append(m_options.get_par_str_closing_token());
        }
        m_paragraph.clear();
        return html;
    }

    void paragraphEnd()
    {
        if (m_aside == Aside::marker)
            return; // a marker text ends no paragraph
        if (m_aside == Aside::footnote) {
            m_notes += paragraphHtml();
            return;
        }
        settleMarker();
        const bool item = m_options.list_item && !m_paragraph.str.empty();
        const std::string html = paragraphHtml();
        // Into the cell, or after the table it ends, or into the body.
        std::string* target = &m_body;
        if (m_tableActive) {
            if (m_options.in_table) {
                target = &m_cell->text;
            } else {
                closeList();
                m_body += m_table->make();
                m_table = std::make_unique<table>();
                m_tableActive = false;
            }
        }
        if (target == &m_body)
            enterList(item, m_options.list_type);
        target->append(html);
        writeNotes(*target);
    }

    // Footnotes follow the paragraph (or the cell) they were read in, as paragraphs of their own.
    void writeNotes(std::string& target)
    {
        if (m_notes.empty())
            return;
        if (&target == &m_body)
            closeList();
        target += m_notes;
        m_notes.clear();
    }

    // The opening tag of a paragraph with the current geometry. Paragraphs of a document mostly
    // share theirs, so the last one is kept.
    const std::string& paragraphOpening()
    {
        const formatting_options& o = m_options;
        const std::array<int32_t, 7> geometry{o.align,        o.first_indent, o.left_indent,      o.right_indent,
                                              o.space_before, o.space_after,  int32_t(o.list_item)};
        if (!m_hasOpening || geometry != m_openingGeometry) {
            m_opening = o.get_par_str();
            m_openingGeometry = geometry;
            m_hasOpening = true;
        }
        return m_opening;
    }

    // Text after the last paragraph end is a paragraph of its own, and a table still being
    // collected is written.
    void finishInput()
    {
        if (m_aside != Aside::none)
            endAside();
        if (!m_paragraph.str.empty() || m_hasMarker)
            paragraphEnd();
        if (m_tableActive && !m_table->empty()) {
            closeList();
            m_body += m_table->make();
            m_table = std::make_unique<table>();
            m_tableActive = false;
        }
        writeNotes(m_body);
        closeList();
    }

    void fontTable()
    {
        std::map<int32_t, font> read;
        const bool closed = read_font_table(m_position, end(), read);
        for (auto& [number, entry] : read) {
            const int32_t page = code_page::of_charset(entry.charset);
            entry.name = decodedText(entry.name, code_page::windows(page != 0 ? page : m_codePage));
            m_fonts.try_emplace(number, std::move(entry));
        }
        if (closed)
            closeGroup();
    }

    // "\'hh": a byte of the code page in force; what follows is read as usual.
    void hexCharacter()
    {
        const unsigned char byte = hex_byte(m_position, end());
        if (byte == '<')
            write("&lt;");
        else if (byte == '>')
            write("&gt;");
        else if (byte >= 0x80)
            codePageByte(byte);
        else if (byte != 0)
            write(char(byte));
    }

    // The fallback behind "\uN": as many characters as "\uc" says, an escape or a control word
    // counting as one; it ends early at a brace.
    void skipFallback()
    {
        for (int32_t left = m_options.unicode_skip; left > 0 && m_position != end();) {
            const char c = *m_position;
            if (c == '{' || c == '}')
                return;
            ++m_position;
            if (c == '\r' || c == '\n')
                continue;
            if (c == '\\') {
                const rtf_keyword::reading word = rtf_keyword::read(m_position, end());
                if (word.is_control_symbol && word.ctrl_char == '\'')
                    hex_byte(m_position, end());
            }
            --left;
        }
    }

    static bool isHighSurrogate(int64_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
    static bool isLowSurrogate(int64_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

    // "\uN" is a UTF-16 unit, negative values standing for N + 65536; a high surrogate takes the
    // low one of the "\uN" behind its fallback. A surrogate without its partner reads as U+FFFD.
    void unicodeCharacter(int32_t n)
    {
        const auto unit = [](int32_t value) { return value < 0 ? int64_t(value) + 65536 : int64_t(value); };
        int64_t value = unit(n);
        skipFallback();
        if (isHighSurrogate(value)) {
            rtf_position next = m_position;
            int64_t low = -1;
            if (end() - next >= 2 && next[0] == '\\' && next[1] == 'u') {
                ++next;
                const rtf_keyword::reading word = rtf_keyword::read(next, end());
                if (word.type == rtf_keyword::kw_u)
                    low = unit(word.param);
            }
            if (isLowSurrogate(low)) {
                m_position = next;
                skipFallback();
                value = 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00);
            } else {
                value = 0xFFFD;
            }
        } else if (isLowSurrogate(value) || value < 0 || value > 0x10FFFF) {
            value = 0xFFFD;
        }
        if (value == 0)
            return;
        char text[16] = {'&', '#'};
        char* const digitsEnd = std::to_chars(text + 2, text + sizeof text - 1, value).ptr;
        *digitsEnd = ';';
        write(std::string_view(text, size_t(digitsEnd + 1 - text)));
    }

    void skipIgnorableDestination()
    {
        ListType listType = ListType(0);
        if (!skip_group(m_position, end(), &listType))
            return;
        closeGroup();
        if (listType != ListType(0))
            m_options.list_type = listType;
    }

    // Written only once the whole input has been read. The body holds no zero byte (text drops
    // them, "\'00" writes nothing, and markup and class names have none), so it is written whole.
    void writeDocument(std::ostream& output) const
    {
        std::string head =
            "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">"
            "<html>\n<head>\n<meta name=\"qrichtext\" content=\"1\" /><STYLE type=\"text/css\">\n"
            "p, li { white-space: pre-wrap; }\n";
        head += "body {padding-left:" + pointsText(m_leftMargin) + "pt;width:" + pointsText(m_paperWidth)
            + "pt}\n";
        head += "p {margin-top:0pt;margin-bottom:0pt}\n";
        head += formatting_options::get_styles();
        head += "</STYLE>\n<title>" + escapedMarkup(decodedText(upToFirstZero(m_title), code_page::windows(m_codePage)))
            + "</title>\n</head>\n<body>\n";
        output.write(head.data(), std::streamsize(head.size()));
        output.write(m_body.data(), std::streamsize(m_body.size()));
        const std::string tail = "</body>\n</html>";
        output.write(tail.data(), std::streamsize(tail.size()));
    }

    const std::string_view m_input;
    rtf_position m_position;
    RichmarkVertAlign& m_vertAlign;

    formatting_options m_options;
    std::deque<formatting_options> m_groups;
    html_text m_paragraph;
    std::string m_body;
    std::string m_title;
    std::map<int32_t, font> m_fonts;
    std::vector<color> m_colors;
    int32_t m_paperWidth = 12240;
    int32_t m_leftMargin = 1800;
    bool m_ignorableDestination = false;
    std::string m_opening;
    std::array<int32_t, 7> m_openingGeometry{};
    bool m_hasOpening = false;

    std::unique_ptr<table_cell_def> m_cellDef = std::make_unique<table_cell_def>();
    std::unique_ptr<table_cell> m_cell = std::make_unique<table_cell>();
    std::unique_ptr<table_row> m_row = std::make_unique<table_row>();
    std::unique_ptr<table> m_table = std::make_unique<table>();
    std::deque<std::unique_ptr<table_cell_defs>> m_rowDefinitions;
    table_cell_defs* m_rowDefinition = nullptr;
    int32_t m_lastRowLeft = 0;
    bool m_tableActive = false;

    int32_t m_codePage = 1252; // the document's, "\ansicpg"
    int32_t m_defaultFont = -1;
    const code_page* m_page = nullptr;
    int32_t m_pageNumber = 0;

    std::optional<ListType> m_openList;

    // The group a marker text or footnote being read ends with.
    Aside m_aside = Aside::none;
    size_t m_asideDepth = 0;
    html_text m_asideText{&m_options};
    std::string m_marker; // the last marker text of the paragraph, its spans closed
    size_t m_markerAt = 0;
    bool m_hasMarker = false;
    std::string m_notes; // footnotes waiting for the end of their paragraph
};

// The style classes are shared by every conversion; conversions take turns.
std::mutex s_conversionMutex;

} // namespace

int Richmark(char* rtf, int length, char* out, int outSize, bool keepFontSize, RichmarkVertAlign& vertAlign)
{
    if (length < 0)
        throw std::invalid_argument("Richmark: negative input length");
    std::lock_guard<std::mutex> lock(s_conversionMutex);

    const std::string_view input(rtf, length == 0 ? std::strlen(rtf) : size_t(length));
    BoundedBuffer buffer(out, size_t(std::max(outSize, 0)));
    std::ostream output(&buffer);
    output.exceptions(std::ios_base::badbit);
    RtfConverter(input, keepFontSize, vertAlign).convert(output);
    return 0;
}
