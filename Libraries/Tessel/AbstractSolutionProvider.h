// AbstractSolutionProvider, the base of the solution providers, serving one item it does not own.
#pragma once

#include <Tessel/IItem.h>
#include <Tessel/ISolutionProvider.h>
#include <Tessel/TesselExport.h>

namespace JXV::worksheet::model {

// Serves one item, which it neither owns nor keeps alive: it must not outlive the item.
class JXV_TESSEL_EXPORT AbstractSolutionProvider : public ISolutionProvider
{
public:
    explicit AbstractSolutionProvider(const IItem& item);
    ~AbstractSolutionProvider() override;

    const IItem& item() const;
    // No wrong answers are made up: always empty.
    std::vector<QString> createIncorrectSolutions(int count, const std::vector<QString>& solutions) const override;

private:
    const IItem& m_item;
};

} // namespace JXV::worksheet::model
