// IExerciseResolver, which completes a task of three numbers given as texts, the empty one to find.
#pragma once

#include <string>
#include <vector>

namespace JXV::resolver {

// Completes a task of three numbers handed over as three texts (a, b, c of a op b = c), the empty
// text being the placeholder to find. Every failure is a false result.
class IExerciseResolver
{
public:
    virtual ~IExerciseResolver() = default;

    virtual bool execute(std::vector<std::string> task) = 0;
    // Two slots nothing calls; both resolvers answer an empty list.
    virtual std::vector<std::string> reservedFirst() const = 0;
    virtual std::vector<std::string> reservedSecond() const = 0;
    // The place (0 ... 2) and the value of the last solution.
    virtual int solutionIndex() const = 0;
    virtual std::string solutionValue() const = 0;
    virtual int solutionValueAsInt() const = 0;
    // A slot nothing calls; both resolvers answer an empty text.
    virtual std::string reservedText() const = 0;
    virtual bool validate(std::vector<std::string> task) = 0;
};

} // namespace JXV::resolver
