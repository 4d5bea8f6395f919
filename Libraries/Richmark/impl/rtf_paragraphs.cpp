// How paragraphs are written: into the body, a table cell or a footnote, inside the lists they
// belong to, with the marker texts and footnotes read aside.

#include "rtf_converter.h"

#include "rtf_header.h"

#include <algorithm>

namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    std::string result;
    size_t start = 0;
    for (size_t found; (found = text.find(from, start)) != std::string::npos; start = found + from.size())
        result.append(text, start, found - start).append(to);
    result.append(text, start, std::string::npos);
    text = std::move(result);
}

// A marker text as a reader sees it: without its markup and the space around it.
std::string plainMarker(const std::string& html)
{
    std::string text;
    bool inTag = false;
    for (const char c : html) {
        if (c == '<' || c == '>')
            inTag = c == '<';
        else if (!inTag)
            text += c;
    }
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

std::string escapedText(const std::string& text)
{
    std::string escaped;
    for (const char c : text)
        escaped += c == '<' ? std::string("&lt;") : c == '>' ? std::string("&gt;") : std::string(1, c);
    return escaped;
}

} // namespace

void RtfConverter::resetParagraph()
{
    formatting_options& o = m_options;
    o.left_indent = o.right_indent = o.first_indent = o.space_before = o.space_after = 0;
    o.align = 0;
    o.in_table = false;
    o.list_item = false;
    o.list_level = 0;
    o.list_id = 0;
}

void RtfConverter::paragraphEnd()
{
    if (m_aside == Aside::marker)
        return; // a marker text ends no paragraph
    if (m_aside == Aside::footnote) {
        settleMarker(true);
        m_notes += paragraphHtml(false);
        return;
    }
    // Into the cell, or after the table it ends, or into the body.
    std::string* target = &m_body;
    if (m_table.active()) {
        if (m_options.in_table)
            target = &m_table.cell().text;
        else
            writeTable();
    }
    bool listed = false;
    if (target == &m_body)
        listed = enterListItem();
    else
        settleMarker(true);
    target->append(paragraphHtml(listed));
    writeNotes(*target);
}

void RtfConverter::endCell()
{
    if (m_aside != Aside::none)
        return; // a cell ends in the running text only
    settleMarker(true);
    std::string& text = m_table.cell().text;
    text += paragraphOpening(false) + m_paragraph.str + "&nbsp;" + m_paragraph.fmt.close() + "</p>\n";
    m_paragraph.clear();
    writeNotes(text);
    m_table.end_cell();
}

// The paragraph as a list item when its list can show its marker; otherwise it keeps its marker
// as text (one the list's format makes when the writer gave none) and closes the lists.
bool RtfConverter::enterListItem()
{
    const formatting_options& o = m_options;
    if (!o.list_item || m_paragraph.str.empty()) {
        settleMarker(true);
        closeList();
        return false;
    }
    list_item item;
    item.list = o.list_id;
    item.level = o.list_level;
    if (const list_level* level = m_lists.level(o.list_id, o.list_level)) {
        item.format = *level;
        item.format_known = true;
    } else if (m_lists.overrides.count(o.list_id)) {
        item.format_known = true; // a level the document's list leaves out numbers as the first would
    } else {
        item.format.format = o.list_type == ListType::numbered ? level_format::decimal : level_format::bullet;
    }
    if (m_hasMarker)
        item.marker = m_markerText;
    std::string made;
    const bool listed = m_listWriter.enter(item, m_body, made);
    settleMarker(!listed);
    if (!made.empty())
        m_paragraph.str.insert(0, escapedText(made) + "\t");
    return listed;
}

void RtfConverter::closeList()
{
    m_listWriter.close_all(m_body);
}

void RtfConverter::writeTable()
{
    closeList();
    m_body += m_table.finish();
}

// The HTML of the paragraph read so far; the buffer is cleared.
std::string RtfConverter::paragraphHtml(bool listItem)
{
    std::string& text = m_paragraph.str;
    if (listItem) {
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
        html.append(paragraphOpening(listItem)).append(text);
        for (size_t open = m_paragraph.fmt.open_spans.size(); open > 0; --open)
            html.append(std::string_view("</span>"));
        html.append(listItem ? "</li>\n" : "</p>\n");
    }
    m_paragraph.clear();
    return html;
}

// The opening tag of a paragraph with the current geometry. Paragraphs of a document mostly share
// theirs, so the last one is kept.
const std::string& RtfConverter::paragraphOpening(bool listItem)
{
    const formatting_options& o = m_options;
    const std::array<int32_t, 7> geometry{o.align,        o.first_indent, o.left_indent,   o.right_indent,
                                          o.space_before, o.space_after,  int32_t(listItem)};
    if (!m_hasOpening || geometry != m_openingGeometry) {
        formatting_options paragraph = o;
        paragraph.list_item = listItem;
        m_opening = paragraph.get_par_str();
        m_openingGeometry = geometry;
        m_hasOpening = true;
    }
    return m_opening;
}

// A marker text stays where it was written unless the list shows it.
void RtfConverter::settleMarker(bool keep)
{
    if (!m_hasMarker)
        return;
    if (keep)
        m_paragraph.str.insert(std::min(m_markerAt, m_paragraph.str.size()), m_marker);
    m_marker.clear();
    m_markerText.clear();
    m_hasMarker = false;
}

// A marker text or a footnote is read into a buffer of its own until its group ends.
void RtfConverter::beginAside(Aside kind)
{
    if (m_aside != Aside::none || m_groups.empty()) {
        if (kind == Aside::footnote)
            skipDestination();
        return;
    }
    if (kind == Aside::marker) {
        settleMarker(!m_options.list_item);
        m_markerAt = m_paragraph.str.size();
    }
    m_aside = kind;
    m_asideDepth = m_groups.size();
    std::swap(m_paragraph.str, m_asideText.str);
    std::swap(m_paragraph.fmt, m_asideText.fmt);
}

void RtfConverter::endAside()
{
    if (m_aside == Aside::footnote && !m_paragraph.str.empty())
        m_notes += paragraphHtml(false);
    std::swap(m_paragraph.str, m_asideText.str);
    std::swap(m_paragraph.fmt, m_asideText.fmt);
    if (m_aside == Aside::marker && !m_asideText.str.empty()) {
        m_marker = m_asideText.str + m_asideText.fmt.close();
        m_markerText = plainMarker(m_asideText.str);
        m_hasMarker = true;
    }
    m_asideText.clear();
    m_aside = Aside::none;
}

// Footnotes follow the paragraph (or the cell) they were read in, as paragraphs of their own.
void RtfConverter::writeNotes(std::string& target)
{
    if (m_notes.empty())
        return;
    if (&target == &m_body)
        closeList();
    target += m_notes;
    m_notes.clear();
}

// Text after the last paragraph end is a paragraph of its own, and a table still being collected
// is written.
void RtfConverter::finishInput()
{
    if (m_aside != Aside::none)
        endAside();
    if (!m_paragraph.str.empty() || m_hasMarker)
        paragraphEnd();
    if (m_table.active() && !m_table.empty())
        writeTable();
    writeNotes(m_body);
    closeList();
}
