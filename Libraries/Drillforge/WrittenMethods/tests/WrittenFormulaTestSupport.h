#pragma once

// Whether written-calculation values keep the teacher's digit formulas, worked out here on its own:
// the value has exactly the formula's length and its digits where the formula fixes one.

#include <Drillforge/WrittenMethods/WrittenMethodsExerciseConfig.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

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

// The value keeps the formula, widened with leading wildcards to width where it is shorter; no
// value of at least 1 keeps a formula of zeros.
inline bool keepsFormula(int value, const std::string& written, std::size_t width = 0)
{
    if (written.empty())
        return true;
    std::string formula = formulaAsRead(written);
    if (formula == "0")
        return false;
    if (formula.size() < width)
        formula.insert(0, width - formula.size(), 'x');
    const std::string text = std::to_string(value);
    if (value < 1 || text.size() != formula.size())
        return false;
    for (std::size_t i = 0; i < formula.size(); ++i)
        if (formula[i] != 'x' && formula[i] != text[i])
            return false;
    return true;
}

// Every value of the task keeps its formula. A dividend drawn with remainder is as wide as the
// smallest dividend its draw allows: twice the divisor, or the divisor once the bounds relax.
inline bool taskKeepsFormulas(const std::vector<int>& values, const WrittenMethodsExerciseConfig& config)
{
    for (std::size_t k = 0; k < values.size(); ++k) {
        const std::string formula = k == 0 ? config.firstValueFormula() : config.followingValuesFormula();
        bool kept = keepsFormula(values[k], formula);
        if (k == 0 && values.size() == 2 && config.arithmeticOperation() == ArithmeticOperation::Division &&
            config.divisionWithRemainder()) {
            for (const long long low : {2LL * values[1], 1LL * values[1]})
                kept = kept || keepsFormula(values[0], formula, std::to_string(low).size());
        }
        if (!kept)
            return false;
    }
    return true;
}

} // namespace JXV::exercise::test
