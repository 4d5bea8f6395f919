#pragma once

// Text helpers the graph-based generator and its component share.

#include <algorithm>
#include <cctype>
#include <string>

namespace JXV::generator {

// The text in lower case (option names and formulas are ASCII).
inline std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace JXV::generator
