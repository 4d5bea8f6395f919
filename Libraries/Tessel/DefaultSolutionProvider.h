// DefaultSolutionProvider, the solution texts of the text lines below an item, depth first.
#pragma once

#include <Tessel/AbstractSolutionProvider.h>
#include <Tessel/TesselExport.h>

namespace JXV::worksheet::model {

// The texts of the text lines with solutions anywhere below the item, depth first in child order.
class JXV_TESSEL_EXPORT DefaultSolutionProvider : public AbstractSolutionProvider
{
public:
    explicit DefaultSolutionProvider(const IItem& item);
    ~DefaultSolutionProvider() override;

    std::vector<QString> solutions() const override;
    // The item itself is not asked, only its descendants.
    std::vector<QString> solutionsForItemRecursive(const IItem& item) const;
};

} // namespace JXV::worksheet::model
