#include "formatting_options.h"

#include <string_view>
#include <unordered_map>

std::map<std::string, std::string> formatting_options::styles;

std::string formatting_options::get_par_str() const
{
    std::string style;
    std::string attributes;
    switch (align) {
    case 1:
        style += "text-align:right;";
        attributes += " align=\"right\"";
        break;
    case 2:
        style += "text-align:center;";
        attributes += " align=\"center\"";
        break;
    case 3:
        style += "text-align:justify;";
        attributes += " align=\"justify\"";
        break;
    default:
        break;
    }
    if (first_indent != 0)
        style += "text-indent:" + std::to_string(first_indent) + "pt;";
    if (left_indent != 0) {
        style += "margin-left:" + std::to_string(left_indent) + "pt;";
        style += "-qt-block-indent:" + std::to_string(left_indent / 36) + ";";
    }
    if (right_indent != 0)
        style += "margin-right:" + std::to_string(right_indent) + "pt;";
    if (space_before != 0)
        style += "margin-top:" + std::to_string(space_before) + "pt;";
    if (space_after != 0)
        style += "margin-bottom:" + std::to_string(space_after) + "pt;";
    if (list_item)
        style += "-qt-list-indent: 1;";
    if (style.empty() && attributes.empty())
        return "<p>";
    // The tag name's own space plus the leading spaces of the attributes: two after the name.
    return std::string(list_item ? "<li " : "<p ") + attributes + " class=\"" + get_style_id(style)
        + "\">";
}

std::string_view formatting_options::get_par_str_closing_token() const
{
    return list_item ? "</li>\n" : "</p>\n";
}

namespace {

// The registry's entries by hash as well: a span or paragraph looks its class up each time it
// opens, the listing wants them ordered.
std::unordered_map<std::string_view, const std::string*>& stylesByHash()
{
    static std::unordered_map<std::string_view, const std::string*> entries;
    return entries;
}

} // namespace

const std::string& formatting_options::get_style_id(const std::string& style)
{
    auto& byHash = stylesByHash();
    if (byHash.size() != styles.size()) {
        // Entries added or removed past this function: the mirror is made again.
        byHash.clear();
        for (const auto& [text, id] : styles)
            byHash.emplace(text, &id);
    }
    if (const auto found = byHash.find(style); found != byHash.end())
        return *found->second;
    const auto [entry, added] = styles.emplace(style, "cls" + std::to_string(styles.size()));
    byHash.emplace(entry->first, &entry->second);
    return entry->second;
}

std::string formatting_options::get_styles()
{
    std::string result;
    for (const auto& [style, id] : styles)
        result += "." + id + " {" + style + "}\n";
    return result;
}
