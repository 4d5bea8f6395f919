// SimplePlaceholderExerciseResolver, which solves a op b = c for the four basic operations.
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/Resolver/IExerciseResolver.h>

#include <Exercise/ArithmeticOperation.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace JXV::resolver {

// Solves a op b = c for the four basic operations: the empty one of the three texts is computed from
// the other two (an inverse operation must come out exact). Used by the graph-based term generator
// for the third value of every term and by the number triangle to test its tasks.
class JXV_DRILLFORGE_EXPORT SimplePlaceholderExerciseResolver : public IExerciseResolver
{
public:
    explicit SimplePlaceholderExerciseResolver(exercise::ArithmeticOperation operation);
    ~SimplePlaceholderExerciseResolver() override;

    // True when exactly one of three valid texts is empty and its value follows from the others: a
    // product or quotient must be exact, nothing is divided by 0, and the value fits in int. On true
    // the solution text and index are the found value and its place.
    bool execute(std::vector<std::string> task) override;
    std::vector<std::string> reservedFirst() const override { return {}; }
    std::vector<std::string> reservedSecond() const override { return {}; }
    // -1 before the first solution.
    int solutionIndex() const override { return m_solutionIndex; }
    std::string solutionValue() const override { return m_solutionValue; }
    // 0 while there is no solution text.
    int solutionValueAsInt() const override;
    std::string reservedText() const override { return {}; }
    // Always false: a plain task has nothing to check.
    bool validate(std::vector<std::string> task) override;

    // Empty (the placeholder), or a whole decimal number of int as strtol reads it: leading blanks
    // and a sign accepted, nothing after the digits.
    static bool isValidInput(const std::string& text);
    // Addition, Subtraction, Multiplication and Division.
    bool isArOpSupported() const;

protected:
    // The number a valid non-empty text holds.
    static std::optional<std::int64_t> valueOf(const std::string& text);
    void setSolution(int index, std::int64_t value);

    exercise::ArithmeticOperation m_operation;
    std::string m_solutionValue;
    int m_solutionIndex = -1;
};

} // namespace JXV::resolver
