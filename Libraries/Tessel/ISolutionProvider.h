// ISolutionProvider, which lists the solution texts that belong to an item and candidate wrong answers.
#pragma once

#include <QString>

#include <vector>

namespace JXV::worksheet::model {

// Lists the solution texts that belong to an item, and candidate wrong answers.
class ISolutionProvider
{
public:
    virtual ~ISolutionProvider() = default;

    virtual std::vector<QString> solutions() const = 0;
    virtual std::vector<QString> createIncorrectSolutions(int count, const std::vector<QString>& solutions) const = 0;
};

} // namespace JXV::worksheet::model
