#include "html_text.h"

namespace {

const char* highlightName(int32_t index)
{
    static const char* const names[] = {"Window", "black", "blue", "aqua", "lime", "fuchsia",
                                        "red", "yellow", "", "navy", "teal", "green", "purple",
                                        "maroon", "olive", "gray", "silver"};
    if (index < 0 || index > 16)
        return "";
    return names[index];
}

std::string colorValue(const color& value, const char* automatic)
{
    if (value.r < 0)
        return automatic;
    return "#" + hex(unsigned(value.r) & 0xFF) + hex(unsigned(value.g) & 0xFF)
        + hex(unsigned(value.b) & 0xFF);
}

// Sub- and superscript text is set smaller; a missing size counts as 12 pt.
int32_t reducedFontSize(int32_t fontSize)
{
    return int32_t((fontSize != 0 ? fontSize : 24) * 0.7);
}

std::string fontSizeValue(const formatting_options& options)
{
    const int64_t points = int64_t(options.font_size) / 2;
    return std::to_string(options.keep_font_size ? points : points - 1);
}

// The declarations that take text from the enclosing span's options to the new ones.
std::string styleDifferences(const formatting_options& now, const formatting_options& outer)
{
    std::string style;
    if (now.bold != outer.bold)
        style += std::string("font-weight:") + (now.bold ? "bold" : "normal") + ";";
    if (now.all_caps != outer.all_caps)
        style += std::string("text-transform:") + (now.all_caps ? "uppercase" : "none") + ";";
    if (now.italic != outer.italic)
        style += std::string("font-style:") + (now.italic ? "italic" : "normal") + ";";
    if (now.underline != outer.underline)
        style += std::string("text-decoration:") + (now.underline ? "underline" : "none") + ";";
    if (now.font_size != outer.font_size)
        style += "font-size:" + fontSizeValue(now) + "pt;";
    if (now.vert_align != outer.vert_align)
        style += std::string("vertical-align:") + (now.vert_align == 1 ? "sub" : "super") + ";";
    if (!(now.fore_color == outer.fore_color))
        style += "color:" + colorValue(now.fore_color, "WindowText") + ";";
    if (!(now.back_color == outer.back_color))
        style += "background-color:" + colorValue(now.back_color, "Window") + ";";
    if (now.highlight != outer.highlight)
        style += std::string("background-color:") + highlightName(now.highlight) + ";";
    if (now.vert_offset != outer.vert_offset)
        style += "position:relative;top:" + std::to_string(now.vert_offset / 2) + "pt;";
    if (!(now.font == outer.font))
        style += "font-family:'" + (now.font.name.empty() ? std::string("serif") : now.font.name)
            + "';";
    return style;
}

} // namespace

size_t span_options_hash::operator()(const formatting_options& o) const
{
    size_t seed = std::hash<std::string>()(o.font.name);
    const int64_t values[] = {o.bold, o.all_caps, o.italic, o.underline, o.vert_align, o.font_size,
                              o.fore_color.r, o.fore_color.g, o.fore_color.b, o.back_color.r,
                              o.back_color.g, o.back_color.b, o.highlight, o.font.family,
                              o.list_item, o.vert_offset, int64_t(o.list_type)};
    for (const int64_t value : values)
        seed ^= std::hash<int64_t>()(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
}

std::string formatter::format(const formatting_options& options)
{
    // The size reduction comes first, so a run of sub- or superscript text finds its own span
    // again instead of nesting one more per character.
    formatting_options wanted = options;
    if (wanted.vert_align != 0)
        wanted.font_size = reducedFontSize(wanted.font_size);

    // Back to an open span: close the ones inside it.
    std::string result;
    if (const auto open = m_depths.find(wanted); open != m_depths.end()) {
        const size_t depth = open->second;
        while (open_spans.size() > depth + 1) {
            result += "</span>";
            pop();
        }
        return result;
    }
    formatting_options outer = open_spans.empty() ? formatting_options() : open_spans.back();

    // Leaving sub- or superscript closes every raised or lowered span first.
    if (outer.vert_align != 0 && outer.vert_align != wanted.vert_align) {
        while (!open_spans.empty() && open_spans.back().vert_align != 0) {
            result += "</span>";
            pop();
        }
        outer = open_spans.empty() ? formatting_options() : open_spans.back();
    }

    const std::string style = styleDifferences(wanted, outer);
    push(wanted);
    return result + "<span class=\"" + formatting_options::get_style_id(style) + "\">";
}

void formatter::push(const formatting_options& options)
{
    m_depths.emplace(options, open_spans.size());
    open_spans.push_back(options);
}

void formatter::pop()
{
    m_depths.erase(open_spans.back());
    open_spans.pop_back();
}

std::string formatter::close() const
{
    std::string result;
    result.reserve(open_spans.size() * 7);
    for (size_t index = 0; index < open_spans.size(); ++index)
        result += "</span>";
    return result;
}

void formatter::clear()
{
    open_spans.clear();
    m_depths.clear();
}

void html_text::write(char c)
{
    str += fmt.format(*opts);
    str += c;
}

void html_text::write(const char* text)
{
    str += fmt.format(*opts);
    str += text;
}

void html_text::write(const std::string& text)
{
    str += fmt.format(*opts);
    str += text;
}

void html_text::clear()
{
    str.clear();
    fmt.clear();
}

std::string hex(unsigned value)
{
    static const char digits[] = "0123456789abcdef";
    std::string result;
    do {
        result.insert(result.begin(), digits[value % 16]);
        value /= 16;
    } while (value != 0);
    if (result.size() < 2)
        result.insert(result.begin(), '0');
    return result;
}
