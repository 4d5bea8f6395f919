#include <Richmark/Richmark.h>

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
                m_paragraph.write("&lt;");
                break;
            case '>':
                m_paragraph.write("&gt;");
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
        m_paragraph.write(std::string_view(begin, size_t(position - begin)));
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
            m_paragraph.write(c);
            break;
        case '~':
            m_paragraph.write("&nbsp;");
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
            o.bold = o.all_caps = o.italic = o.underline = false;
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
            o.list_item = true;
            m_body += o.list_type == ListType::numbered ? "<ol>" : "<ul>";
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
            m_paragraph.write("<br>");
            break;
        case rtf_keyword::kw_tab:
            m_paragraph.write('\t');
            break;
        case rtf_keyword::kw_bullet:
            m_paragraph.write("&bull;");
            break;
        case rtf_keyword::kw_emdash:
            m_paragraph.write("&mdash;");
            break;
        case rtf_keyword::kw_endash:
            m_paragraph.write("&ndash;");
            break;
        case rtf_keyword::kw_emspace:
        case rtf_keyword::kw_enspace:
            m_paragraph.write("&nbsp;");
            break;
        case rtf_keyword::kw_thinsp:
            m_paragraph.write("&thinsp;");
            break;
        case rtf_keyword::kw_lquote:
            m_paragraph.write("&lsquo;");
            break;
        case rtf_keyword::kw_rquote:
            m_paragraph.write("&rsquo;");
            break;
        case rtf_keyword::kw_ldblquote:
            m_paragraph.write("&ldquo;");
            break;
        case rtf_keyword::kw_rdblquote:
            m_paragraph.write("&rdquo;");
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
            if (read_font_table(m_position, end(), m_fonts))
                closeGroup();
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
        m_row->cell_defs = &rowDefinition();
        if (m_row->left == -1000)
            m_row->left = m_lastRowLeft;
        m_table->push_back(m_row.release());
        m_row = std::make_unique<table_row>();
    }

    void endCell()
    {
        rowDefinition();
        m_cell->text += paragraphOpening() + m_paragraph.str + "&nbsp;" + m_paragraph.fmt.close() + "</p>\n";
        m_paragraph.clear();
        m_row->cells.push_back(m_cell.release());
        m_cell = std::make_unique<table_cell>();
    }

    void resetParagraph()
    {
        formatting_options& o = m_options;
        if (o.list_item)
            m_body += o.list_type == ListType::numbered ? "</ol>" : "</ul>";
        o.left_indent = o.right_indent = o.first_indent = o.space_before = o.space_after = 0;
        o.align = 0;
        o.in_table = false;
        o.list_item = false;
    }

    void paragraphEnd()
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
        std::string empty;
        if (text.empty()) {
            m_paragraph.write("<br/>");
            empty = text + m_paragraph.fmt.close();
            replaceAll(empty, "<span", "<p style='-qt-paragraph-type:empty;'");
            replaceAll(empty, "</span>", "</p>");
        }
        // Into the cell, or after the table it ends, or into the body.
        std::string* target = &m_body;
        if (m_tableActive) {
            if (m_options.in_table) {
                target = &m_cell->text;
            } else {
                m_body += m_table->make();
                m_table = std::make_unique<table>();
                m_tableActive = false;
            }
        }
        if (empty.empty()) {
            target->append(paragraphOpening()).append(text);
            for (size_t open = m_paragraph.fmt.open_spans.size(); open > 0; --open)
                target->append(std::string_view("</span>"));
            target->append(m_options.get_par_str_closing_token());
        } else {
            target->append(empty);
        }
        m_paragraph.clear();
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
        if (!m_paragraph.str.empty())
            paragraphEnd();
        if (m_tableActive && !m_table->empty()) {
            m_body += m_table->make();
            m_table = std::make_unique<table>();
            m_tableActive = false;
        }
    }

    void hexCharacter()
    {
        const std::string text = char_by_code(m_position, end());
        // A Unicode character right behind stands for the same character.
        if (m_position != end() && m_position + 1 != end()) {
            rtf_position ahead = m_position + 1;
            if (rtf_keyword::read(ahead, end()).type == rtf_keyword::kw_u)
                return;
        }
        if (text == "\x95") {
            m_paragraph.write("&#x95;");
        } else if (text == "\xb7") {
            // A middle dot before the tab of a list text: both are dropped.
            if (m_position != end()) {
                ++m_position;
                rtf_keyword::read(m_position, end());
            }
        } else if (text != std::string(1, '\0')) {
            m_paragraph.write(text);
        }
    }

    void unicodeCharacter(int32_t n)
    {
        char text[16] = {'&', '#'};
        char* const digitsEnd = std::to_chars(text + 2, text + sizeof text - 1, n).ptr;
        *digitsEnd = ';';
        m_paragraph.write(std::string_view(text, size_t(digitsEnd + 1 - text)));
        // A "\'hh" fallback right behind is dropped; any other fallback stays as text.
        if (end() - m_position >= 2 && *(m_position + 1) == '\'')
            m_position += std::min<int64_t>(4, end() - m_position);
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
        head += "</STYLE>\n<title>" + escapedMarkup(upToFirstZero(m_title)) + "</title>\n</head>\n<body>\n";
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
