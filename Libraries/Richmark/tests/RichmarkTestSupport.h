/*
 * Helpers for the tests: they run RTF text through Richmark in memory, cut the body out of the
 * resulting HTML and load files as raw bytes.
 */
#pragma once

#include <Richmark/Richmark.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace richmark_test {

struct Conversion
{
    std::string html;
    RichmarkVertAlign vertAlign = RichmarkVertAlignTop;
};

// The document up to the first byte the conversion left untouched in a zero-filled buffer.
inline Conversion convert(std::string rtf, bool keepFontSize = false, size_t outSize = 1 << 20)
{
    Conversion result;
    std::vector<char> out(outSize, '\0');
    Richmark(rtf.data(), int(rtf.size()), out.data(), int(out.size()), keepFontSize, result.vertAlign);
    result.html.assign(out.begin(), std::find(out.begin(), out.end(), '\0'));
    return result;
}

// Cuts at the last closing tag, and gives a marker text instead of throwing when either tag is
// missing.
inline std::string body(const std::string& html)
{
    const std::string open = "<body>\n";
    const auto begin = html.find(open);
    const auto end = html.rfind("</body>");
    if (begin == std::string::npos || end == std::string::npos)
        return "<no body>";
    return html.substr(begin + open.size(), end - begin - open.size());
}

// A file that cannot be opened gives an empty string, not an error, so callers check for
// emptiness.
inline std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace richmark_test
