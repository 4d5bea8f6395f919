#pragma once

#include "code_page.h"
#include "html_text.h"
#include "rtf_keyword.h"
#include "rtf_lists.h"
#include "table_builder.h"

#include <array>
#include <deque>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The state of one conversion: the formatting in force, the groups it was saved for, the paragraph
// and document being written and the table being collected. Reading is in Richmark.cpp, what the
// control words do in rtf_words.cpp, and how paragraphs, cells, lists and footnotes are written in
// rtf_paragraphs.cpp.
class RtfConverter
{
public:
    // The input is read where the caller keeps it: every reader stops at its end.
    RtfConverter(std::string_view input, bool keepFontSize, RichmarkVertAlign& vertAlign);

    // Reads the whole document and writes its HTML; returns the groups still open where the input
    // ended (0 for a whole document).
    int convert(std::ostream& output, std::vector<std::string>& warnings);

private:
    // What is read into a buffer of its own: a list item's marker text or a footnote.
    enum class Aside
    {
        none,
        marker,
        footnote,
    };

    rtf_position end() const { return m_input.data() + m_input.size(); }

    // Reading (Richmark.cpp).
    void readByte(char c);
    void writeText(rtf_position begin);
    void write(std::string_view text);
    void write(char c);
    void writeCharacter(char32_t c);
    const code_page& page();
    int32_t fontPage(const font& f) const;
    int nextTextByte(rtf_position& at, bool escapedOnly) const;
    void codePageByte(unsigned char byte);
    void utf8Byte(unsigned char lead);
    void openGroup();
    void closeGroup();
    void controlWord();
    void controlSymbol(char c);
    void hexCharacter();
    void skipFallback();
    void unicodeCharacter(int32_t n);
    void writeDocument(std::ostream& output) const;

    // Control words (rtf_words.cpp).
    void applyWord(const rtf_keyword::reading& word);
    bool characterWord(const rtf_keyword::reading& word);
    bool paragraphWord(const rtf_keyword::reading& word);
    bool textWord(const rtf_keyword::reading& word);
    bool documentWord(const rtf_keyword::reading& word);
    bool destinationWord(const rtf_keyword::reading& word);
    void skipDestination();
    void skipIgnorableDestination();
    void fontTable();
    void footnoteMark();

    // Paragraphs, cells, lists and footnotes (rtf_paragraphs.cpp).
    void resetParagraph();
    void paragraphEnd();
    void endCell();
    std::string paragraphHtml(bool listItem);
    const std::string& paragraphOpening(bool listItem);
    bool enterListItem();
    void closeList();
    void writeTable();
    void settleMarker(bool keep);
    void beginAside(Aside kind);
    void endAside();
    void writeNotes(std::string& target);
    void finishInput();

    const std::string_view m_input;
    rtf_position m_position = nullptr;
    RichmarkVertAlign& m_vertAlign;
    bool m_documentEnded = false; // the document's own group has closed: what follows is not read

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

    table_builder m_table;

    int32_t m_codePage = 1252; // the document's, "\ansicpg"
    int32_t m_defaultFont = -1;
    const code_page* m_page = nullptr;
    int32_t m_pageNumber = 0;
    std::set<int32_t> m_unreadPages; // warned about once each
    std::vector<std::string> m_warnings;

    list_table m_lists;
    list_writer m_listWriter;

    // The group a marker text or footnote being read ends with.
    Aside m_aside = Aside::none;
    size_t m_asideDepth = 0;
    html_text m_asideText{&m_options};
    std::string m_marker;     // the last marker text of the paragraph, its spans closed
    std::string m_markerText; // the same as plain text, trimmed
    size_t m_markerAt = 0;
    bool m_hasMarker = false;
    std::string m_notes; // footnotes waiting for the end of their paragraph
    int32_t m_footnoteNumber = 0;
};
