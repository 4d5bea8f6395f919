#include <Richmark/Richmark.h>

#include "rtf_converter.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <locale>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <streambuf>

namespace {

// The caller's buffer as a stream buffer: writing past its end fails, so the stream turns bad.
class BoundedBuffer : public std::streambuf
{
public:
    BoundedBuffer(char* begin, size_t size) { setp(begin, begin + size); }
};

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

bool isPlainText(char c)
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

bool isTrailText(char c)
{
    return c != '\\' && c != '{' && c != '}' && c != '\r' && c != '\n' && c != '\0';
}

bool isHighSurrogate(int64_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(int64_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The style classes are shared by every conversion; conversions take turns.
std::mutex s_conversionMutex;

} // namespace

RtfConverter::RtfConverter(std::string_view input, bool keepFontSize, RichmarkVertAlign& vertAlign)
    : m_input(input)
    , m_vertAlign(vertAlign)
    , m_paragraph(&m_options)
{
    m_options.keep_font_size = keepFontSize;
    m_vertAlign = RichmarkVertAlignTop;
    // Formatted text comes out about twice as long as it went in.
    m_body.reserve(std::min<size_t>(m_input.size() * 2, size_t(1) << 30));
}

int RtfConverter::convert(std::ostream& output, std::vector<std::string>& warnings)
{
    m_position = m_input.data();
    const rtf_position last = end();
    while (m_position != last && !m_documentEnded)
        readByte(*m_position++);
    const int openGroups = int(m_groups.size());
    finishInput();
    writeDocument(output);
    warnings = m_warnings;
    return openGroups;
}

void RtfConverter::readByte(char c)
{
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

// A run of ordinary bytes has one formatting: written in one piece.
void RtfConverter::writeText(rtf_position begin)
{
    rtf_position position = m_position;
    const rtf_position last = end();
    while (position != last && isPlainText(*position))
        ++position;
    m_position = position;
    write(std::string_view(begin, size_t(position - begin)));
}

// Hidden text is read but not written.
void RtfConverter::write(std::string_view text)
{
    if (!m_options.hidden)
        m_paragraph.write(text);
}

void RtfConverter::write(char c)
{
    if (!m_options.hidden)
        m_paragraph.write(c);
}

void RtfConverter::writeCharacter(char32_t c)
{
    std::string text;
    append_utf8(text, c);
    write(text);
}

// The page a font names: its own code page, else its character set's; 0 when it names none.
int32_t RtfConverter::fontPage(const font& f) const
{
    if (f.code_page > 0)
        return f.code_page;
    return f.charset >= 0 ? code_page::of_charset(f.charset) : 0;
}

// The code page of the font in use, else of the default font, else of the document. A page that
// cannot be read is named in one warning.
const code_page& RtfConverter::page()
{
    const font& current = m_options.font;
    int32_t number = fontPage(current);
    if (current.charset < 0 && current.code_page <= 0 && m_defaultFont >= 0)
        if (const auto found = m_fonts.find(m_defaultFont); found != m_fonts.end())
            number = fontPage(found->second);
    if (number == 0)
        number = m_codePage;
    if (!m_page || number != m_pageNumber) {
        m_page = &code_page::numbered(number);
        m_pageNumber = number;
        if (!m_page->readable() && m_unreadPages.insert(number).second)
            m_warnings.push_back("code page " + std::to_string(number)
                                 + " cannot be read: its characters are shown as U+FFFD");
    }
    return *m_page;
}

// The byte of text at at, escaped ("\'hh") or plain (past ASCII only, for a continuation byte),
// and at moved past it; -1 when none is there.
int RtfConverter::nextTextByte(rtf_position& at, bool continuation) const
{
    if (end() - at >= 2 && at[0] == '\\' && at[1] == '\'') {
        at += 2;
        return hex_byte(at, end());
    }
    if (at == end() || !isTrailText(*at) || (continuation && static_cast<unsigned char>(*at) < 0x80))
        return -1;
    return static_cast<unsigned char>(*at++);
}

// A byte of text past ASCII, plain or escaped. The lead byte of a two-byte character takes the
// byte after it, escaped or plain, when the two make a character.
void RtfConverter::codePageByte(unsigned char byte)
{
    const code_page& codePage = page();
    if (codePage.is_utf8()) {
        utf8Byte(byte);
        return;
    }
    if (!codePage.is_lead(byte)) {
        writeCharacter(codePage.single(byte));
        return;
    }
    rtf_position trailEnd = m_position;
    const int trail = nextTextByte(trailEnd, false);
    if (trail >= 0)
        if (const char32_t c = codePage.pair(byte, static_cast<unsigned char>(trail))) {
            m_position = trailEnd;
            writeCharacter(c);
            return;
        }
    writeCharacter(0xFFFD);
}

// The lead byte of a UTF-8 sequence takes its continuation bytes, escaped or plain; a sequence cut
// short is one U+FFFD, and what follows it is read as usual.
void RtfConverter::utf8Byte(unsigned char lead)
{
    unsigned char bytes[4] = {lead};
    const int length = utf8_length(lead);
    int taken = 1;
    while (taken < length) {
        rtf_position after = m_position;
        const int byte = nextTextByte(after, true);
        if (byte < 0x80 || byte > 0xBF)
            break;
        bytes[taken++] = static_cast<unsigned char>(byte);
        m_position = after;
    }
    writeCharacter(length > 0 && taken == length ? utf8_character(bytes, length) : char32_t(0xFFFD));
}

// Each open group keeps a copy of the formatting: nesting far deeper than any document's is
// refused before it can take memory without bound.
void RtfConverter::openGroup()
{
    if (m_groups.size() >= size_t(RichmarkMaxGroupDepth))
        throw std::logic_error("Groups are nested deeper than " + std::to_string(RichmarkMaxGroupDepth) +
                               " levels!");
    m_groups.push_back(m_options);
}

// A closing brace with no group open is ignored. The brace that closes the first group ends the
// document: what follows it is not read.
void RtfConverter::closeGroup()
{
    if (m_groups.empty())
        return;
    if (m_aside != Aside::none && m_groups.size() == m_asideDepth)
        endAside();
    m_options = std::move(m_groups.back());
    m_groups.pop_back();
    m_documentEnded = m_groups.empty();
}

void RtfConverter::controlWord()
{
    const rtf_keyword::reading word = rtf_keyword::read(m_position, end());
    if (word.is_control_symbol) {
        controlSymbol(word.ctrl_char);
        return;
    }
    if (m_ignorableDestination) {
        m_ignorableDestination = false;
        // The list tables are marked ignorable for readers without lists; this one reads them.
        if (word.type != rtf_keyword::kw_listtable && word.type != rtf_keyword::kw_listoverridetable) {
            skipIgnorableDestination();
            return;
        }
    }
    applyWord(word);
}

void RtfConverter::controlSymbol(char c)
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

// "\'hh": a byte of the code page in force; what follows is read as usual.
void RtfConverter::hexCharacter()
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
void RtfConverter::skipFallback()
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

// "\uN" is a UTF-16 unit, negative values standing for N + 65536; a high surrogate takes the
// low one of the "\uN" behind its fallback. A surrogate without its partner reads as U+FFFD.
void RtfConverter::unicodeCharacter(int32_t n)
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

// Written only once the whole input has been read. The body holds no zero byte (text drops
// them, "\'00" writes nothing, and markup and class names have none), so it is written whole.
void RtfConverter::writeDocument(std::ostream& output) const
{
    std::string head =
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">"
        "<html>\n<head>\n<meta name=\"qrichtext\" content=\"1\" /><STYLE type=\"text/css\">\n"
        "p, li { white-space: pre-wrap; }\n";
    head += "body {padding-left:" + pointsText(m_leftMargin) + "pt;width:" + pointsText(m_paperWidth)
        + "pt}\n";
    head += "p {margin-top:0pt;margin-bottom:0pt}\n";
    head += formatting_options::get_styles();
    head += "</STYLE>\n<title>" + escapedMarkup(code_page::numbered(m_codePage).decode(upToFirstZero(m_title)))
        + "</title>\n</head>\n<body>\n";
    output.write(head.data(), std::streamsize(head.size()));
    output.write(m_body.data(), std::streamsize(m_body.size()));
    const std::string tail = "</body>\n</html>";
    output.write(tail.data(), std::streamsize(tail.size()));
}


int Richmark(char* rtf, int length, char* out, int outSize, bool keepFontSize, RichmarkVertAlign& vertAlign,
             std::vector<std::string>* warnings)
{
    if (length < 0)
        throw std::invalid_argument("Richmark: negative input length");
    std::lock_guard<std::mutex> lock(s_conversionMutex);

    const std::string_view input(rtf, length == 0 ? std::strlen(rtf) : size_t(length));
    BoundedBuffer buffer(out, size_t(std::max(outSize, 0)));
    std::ostream output(&buffer);
    output.exceptions(std::ios_base::badbit);
    std::vector<std::string> noticed;
    const int openGroups = RtfConverter(input, keepFontSize, vertAlign).convert(output, noticed);
    if (warnings)
        *warnings = std::move(noticed);
    return openGroups;
}

int Richmark(char* rtf, int length, char* out, int outSize, bool keepFontSize, RichmarkVertAlign& vertAlign)
{
    return Richmark(rtf, length, out, outSize, keepFontSize, vertAlign, nullptr);
}
