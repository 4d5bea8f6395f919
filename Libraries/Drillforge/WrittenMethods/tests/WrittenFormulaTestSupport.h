#pragma once

// Whether written-calculation values keep the teacher's digit formulas.

#include <algorithm>
#include <cctype>
#include <string>

namespace JXV::exercise::test {

// The formula as the generator's numbers read it: "X" is a wildcard too, and leading zeros fix
// nothing.
inline std::string formulaAsRead(std::string formula)
{
    std::transform(formula.begin(), formula.end(), formula.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::size_t first = formula.find_first_not_of('0');
    if (first == std::string::npos)
        return formula.empty() ? formula : std::string("0");
    return formula.substr(first);
}

// The decimal text of value ends in a completion of the formula (leading wildcards may be added when
// the bounds ask for more digits).
inline bool fitsFormula(int value, const std::string& written)
{
    if (written.empty())
        return true;
    const std::string formula = formulaAsRead(written);
    const std::string text = std::to_string(value);
    if (value < 0 || text.size() < formula.size())
        return false;
    const std::string tail = text.substr(text.size() - formula.size());
    for (std::size_t i = 0; i < formula.size(); ++i)
        if (formula[i] != 'x' && formula[i] != tail[i])
            return false;
    return text.size() == formula.size() || formula.front() != '0';
}

} // namespace JXV::exercise::test
