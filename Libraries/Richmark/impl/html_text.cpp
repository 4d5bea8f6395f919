/*
 * Wraps runs of text in nested spans whose classes carry only what changes from the enclosing
 * span. Each write hands the current options to the formatter, which goes on in the innermost
 * span, closes back to an outer span with equal options, or opens a new one. Style texts are
 * registered in the process-wide table of formatting_options, and the opening tags built from them
 * are cached for reuse across paragraphs. The list of open spans and its hash index must change
 * together, so both go through push, pop and clear.
 */
#include "html_text.h"

#include <iterator>

namespace {

constexpr std::string_view spanEnd = "</span>";

// Index 8 and numbers outside 0 to 16 give an empty name, which leaves the caller's declaration
// without a value.
const char* highlightName(int32_t index)
{
    static const char* const names[] = {"Window", "black", "blue", "aqua", "lime", "fuchsia",
                                        "red", "yellow", "", "navy", "teal", "green", "purple",
                                        "maroon", "olive", "gray", "silver"};
    if (index < 0 || index > 16)
        return "";
    return names[index];
}

// Takes the low eight bits only and writes exactly two digits: 10 gives "0a".
void appendHexByte(std::string& text, unsigned value)
{
    static const char digits[] = "0123456789abcdef";
    text += digits[(value >> 4) & 0xF];
    text += digits[value & 0xF];
}

// A negative red alone selects the automatic name. Otherwise each component is cut to a byte, so
// 255, 0, 128 gives "#ff0080" and a component of 300 gives "2c".
void appendColorValue(std::string& text, const color& value, const char* automatic)
{
    if (value.r < 0) {
        text += automatic;
        return;
    }
    text += '#';
    appendHexByte(text, unsigned(value.r) & 0xFF);
    appendHexByte(text, unsigned(value.g) & 0xFF);
    appendHexByte(text, unsigned(value.b) & 0xFF);
}

// Sub- and superscript text is set smaller; a missing size counts as 12 pt.
int32_t reducedFontSize(int32_t fontSize)
{
    // The product is truncated to whole half-points: a missing size counts as 24, and 24 * 0.7 =
    // 16.8 gives 16.
    return int32_t((fontSize != 0 ? fontSize : 24) * 0.7);
}

std::string fontSizeValue(const formatting_options& options)
{
    // Half-points are halved with the odd one dropped, and unless sizes are kept one point is
    // taken off: 24 gives 12 when kept and 11 otherwise.
    const int64_t points = int64_t(options.font_size) / 2;
    return std::to_string(options.keep_font_size ? points : points - 1);
}

// The declarations that take text from the enclosing span's options to the new ones.
std::string styleDifferences(const formatting_options& now, const formatting_options& outer)
{
    std::string style;
    if (now.bold != outer.bold)
        style.append("font-weight:").append(now.bold ? "bold" : "normal").append(";");
    if (now.all_caps != outer.all_caps)
        style.append("text-transform:").append(now.all_caps ? "uppercase" : "none").append(";");
    if (now.italic != outer.italic)
        style.append("font-style:").append(now.italic ? "italic" : "normal").append(";");
    // A change in either line restates both, because the new declaration replaces the old value:
    // when strike joins a standing underline, "underline line-through" is written.
    if (now.underline != outer.underline || now.strike != outer.strike) {
        // One property carries both lines.
        const char* const decoration = now.underline && now.strike ? "underline line-through"
            : now.underline                                         ? "underline"
            : now.strike                                            ? "line-through"
                                                                    : "none";
        style.append("text-decoration:").append(decoration).append(";");
    }
    if (now.font_size != outer.font_size)
        style.append("font-size:").append(fontSizeValue(now)).append("pt;");
    // Zero does not arrive here as a change: format_into closes the raised and lowered spans
    // before it opens one with another alignment. What is left is 1 for sub and the rest for
    // super.
    if (now.vert_align != outer.vert_align)
        style.append("vertical-align:").append(now.vert_align == 1 ? "sub" : "super").append(";");
    if (!(now.fore_color == outer.fore_color)) {
        style.append("color:");
        appendColorValue(style, now.fore_color, "WindowText");
        style.append(";");
    }
    if (!(now.back_color == outer.back_color)) {
        style.append("background-color:");
        appendColorValue(style, now.back_color, "Window");
        style.append(";");
    }
    // Written after the background colour on purpose of order: in CSS the later valid declaration
    // of a property wins, so a named highlight covers back_color when both change.
    if (now.highlight != outer.highlight)
        style.append("background-color:").append(highlightName(now.highlight)).append(";");
    // Half-points become points, truncated toward zero: 5 gives 2pt. A positive top moves the text
    // down, matching the sign of vert_offset.
    if (now.vert_offset != outer.vert_offset)
        style.append("position:relative;top:").append(std::to_string(now.vert_offset / 2)).append("pt;");
    // Font equality looks at family and name only, so a change of character set alone opens no
    // span.
    if (!(now.font == outer.font))
        style.append("font-family:'").append(now.font.name.empty() ? std::string_view("serif") : now.font.name).append("';");
    return style;
}

} // namespace

// A few cheap fields: options that differ only elsewhere share a bucket, which equality settles.
size_t span_options_hash::operator()(const formatting_options& o) const
{
    // Only fields that operator== compares may be mixed in; otherwise equal options could hash
    // apart and m_depths would miss an open span. Leaving a compared field out, as with the font
    // name and list type, costs only collisions.
    uint64_t bits = uint64_t(o.bold) | uint64_t(o.all_caps) << 1 | uint64_t(o.italic) << 2
        | uint64_t(o.underline) << 3 | uint64_t(o.list_item) << 4 | uint64_t(uint32_t(o.vert_align) & 0xF) << 5
        | uint64_t(uint32_t(o.highlight) & 0xFF) << 9 | uint64_t(uint32_t(o.font.family) & 0xF) << 17
        | uint64_t(o.strike) << 63;
    bits ^= uint64_t(uint32_t(o.font_size)) << 21;
    bits ^= uint64_t(uint32_t(o.fore_color.r ^ o.fore_color.g << 8 ^ o.fore_color.b << 16)) << 29;
    bits ^= uint64_t(uint32_t(o.back_color.r ^ o.back_color.g << 8 ^ o.back_color.b << 16)) * 0x9e3779b97f4a7c15ULL;
    bits ^= uint64_t(uint32_t(o.vert_offset)) * 0xc2b2ae3d27d4eb4fULL;
    return size_t(bits ^ bits >> 29);
}

namespace {

// The size a span opened for text with these options holds.
int32_t spanFontSize(const formatting_options& options)
{
    return options.vert_align != 0 ? reducedFontSize(options.font_size) : options.font_size;
}

// Whether text with these options goes on in the span: its equality, with the size a sub- or
// superscript span holds (fontSize, from spanFontSize).
bool continuesSpan(const formatting_options& span, const formatting_options& options, int32_t fontSize)
{
    // Must list the same fields as formatting_options::operator==. The linear search uses this
    // test and the index uses that operator, so a field added to one alone would make shallow and
    // deep nesting behave differently.
    return span.font_size == fontSize && span.bold == options.bold && span.all_caps == options.all_caps
        && span.italic == options.italic && span.underline == options.underline && span.strike == options.strike
        && span.vert_align == options.vert_align && span.fore_color == options.fore_color
        && span.back_color == options.back_color && span.highlight == options.highlight
        && span.list_item == options.list_item && span.vert_offset == options.vert_offset
        && span.list_type == options.list_type && span.font == options.font;
}

} // namespace

std::string formatter::format(const formatting_options& options)
{
    std::string result;
    format_into(result, options);
    return result;
}

void formatter::format_into(std::string& result, const formatting_options& options)
{
    // Most text goes on in the innermost span: settled without a copy.
    const int32_t fontSize = spanFontSize(options);
    if (!open_spans.empty() && continuesSpan(open_spans.back(), options, fontSize))
        return;

    // Back to an open span: close the ones inside it. Spans hold the reduced size of sub- and
    // superscript text, so a run of it finds its own span again instead of nesting one more per
    // character.
    if (const int64_t depth = depthOf(options, fontSize); depth >= 0) {
        // Leaves the span at depth as the innermost: with four open and depth 1, two are closed.
        while (open_spans.size() > size_t(depth) + 1) {
            result.append(spanEnd);
            pop();
        }
        return;
    }
    // Default options stand in for the surroundings when no span is open. Text with default
    // options still gets a span then, with the class of an empty style.
    static const formatting_options none;
    const formatting_options* outer = open_spans.empty() ? &none : &open_spans.back();

    // Leaving sub- or superscript closes every raised or lowered span first.
    if (outer->vert_align != 0 && outer->vert_align != options.vert_align) {
        // Vertical alignment is relative to the parent, so a new span inside a raised one would be
        // shifted along with it.
        while (!open_spans.empty() && open_spans.back().vert_align != 0) {
            result.append(spanEnd);
            pop();
        }
        // The old pointer may refer to a span just popped, so it has to be taken again.
        outer = open_spans.empty() ? &none : &open_spans.back();
    }

    // Reached only when no open span matches, which is what keeps each options value open at most
    // once, as m_depths requires.
    const std::string& opening = spanOpening(*outer, options, fontSize);
    push(options, fontSize);
    result.append(opening);
}

// Expects the options of text, not of a span: applied twice it would shrink the size again, from
// 24 to 16 to 11.
formatting_options formatter::spanOptions(const formatting_options& options)
{
    formatting_options span = options;
    if (span.vert_align != 0)
        span.font_size = reducedFontSize(span.font_size);
    return span;
}

const std::string& formatter::spanOpening(const formatting_options& outer, const formatting_options& options,
                                          int32_t fontSize)
{
    // A changed registry size means entries came or went elsewhere, so the cached tags may name
    // classes that are no longer listed.
    if (formatting_options::styles.size() != m_registrySize) {
        m_opened.clear();
        m_lastOpened = 0;
    }
    // Paragraphs open their spans in the same order: the search starts behind the last one found.
    // The style text also depends on how sizes are written, which equality leaves out.
    for (size_t step = 0, index = m_lastOpened; step < m_opened.size(); ++step) {
        // Steps before it looks, so each entry is tried once and the last one found comes last:
        // with three entries and m_lastOpened 1 the order is 2, 0, 1.
        if (++index == m_opened.size())
            index = 0;
        const opened_span& opened = m_opened[index];
        // The outer options must match too, since the class holds only the differences from them.
        if (continuesSpan(opened.span, options, fontSize) && opened.outer == outer
            && opened.span.keep_font_size == options.keep_font_size) {
            m_lastOpened = index;
            return opened.opening;
        }
    }
    opened_span opened{outer, spanOptions(options), {}};
    opened.opening.append(std::string_view("<span class=\""))
        .append(formatting_options::get_style_id(styleDifferences(opened.span, outer)))
        .append(std::string_view("\">"));
    // Read after get_style_id, which may itself add a class; an earlier reading would make the
    // next call drop the cache.
    m_registrySize = formatting_options::styles.size();
    // The cache grows to s_openedKept entries, then the slot after the last used one is
    // overwritten, with 15 wrapping to 0.
    m_lastOpened = m_opened.size() < s_openedKept ? m_opened.size() : (m_lastOpened + 1) % s_openedKept;
    if (m_lastOpened == m_opened.size())
        m_opened.push_back(std::move(opened));
    else
        m_opened[m_lastOpened] = std::move(opened);
    return m_opened[m_lastOpened].opening;
}

int64_t formatter::depthOf(const formatting_options& options, int32_t fontSize) const
{
    if (m_indexed) {
        const auto open = m_depths.find(spanOptions(options));
        return open == m_depths.end() ? -1 : int64_t(open->second);
    }
    // The innermost span was asked already.
    if (open_spans.size() < 2)
        return -1;
    // Starts one outside the innermost span, in step with the iterator: with three open, depths 1
    // and 0 are tried.
    int64_t depth = int64_t(open_spans.size()) - 2;
    for (auto span = std::next(open_spans.rbegin()); span != open_spans.rend(); ++span, --depth)
        if (continuesSpan(*span, options, fontSize))
            return depth;
    return -1;
}

void formatter::push(const formatting_options& options, int32_t fontSize)
{
    // Built when a seventeenth span is about to open: the sixteen standing ones get depths 0 to 15
    // and the new one is added below. The index then stays in use until clear, even if pops bring
    // the nesting down again.
    if (!m_indexed && open_spans.size() == s_indexFrom) {
        for (size_t index = 0; index < open_spans.size(); ++index)
            m_depths.emplace(open_spans[index], index);
        m_indexed = true;
    }
    open_spans.push_back(options);
    open_spans.back().font_size = fontSize;
    if (m_indexed)
        m_depths.emplace(open_spans.back(), open_spans.size() - 1);
}

void formatter::pop()
{
    // The key is the span itself, so it must be erased while the span still exists.
    if (m_indexed)
        m_depths.erase(open_spans.back());
    open_spans.pop_back();
}

std::string formatter::close() const
{
    std::string result;
    result.reserve(open_spans.size() * 7);
    for (size_t index = 0; index < open_spans.size(); ++index)
        result.append(spanEnd);
    return result;
}

// Forgets the open spans without writing end tags, so close has to be called first if they are
// wanted. The cached opening tags survive for the next paragraph.
void formatter::clear()
{
    open_spans.clear();
    m_depths.clear();
    m_indexed = false;
}

void html_text::write(char c)
{
    fmt.format_into(str, *opts);
    str += c;
}

// The options are read through opts at the moment of writing. Text is appended unescaped, and even
// an empty text can open or close spans.
void html_text::write(std::string_view text)
{
    fmt.format_into(str, *opts);
    str += text;
}

// Both go together: a formatter that still counted spans as open would leave their opening tags
// out of the emptied string.
void html_text::clear()
{
    str.clear();
    fmt.clear();
}

// Fills the buffer from its end, two digits per byte being the most a value needs. The loop runs
// once even for 0, so 0 gives "00", 10 gives "0a" and 0x1234 gives "1234".
std::string hex(unsigned value)
{
    static const char digits[] = "0123456789abcdef";
    char text[2 * sizeof value];
    char* first = text + sizeof text;
    do {
        *--first = digits[value % 16];
        value /= 16;
    } while (value != 0);
    if (text + sizeof text - first < 2)
        *--first = '0';
    return std::string(first, text + sizeof text);
}
