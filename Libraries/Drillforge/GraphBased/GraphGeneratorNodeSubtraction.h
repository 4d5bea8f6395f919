// GraphGeneratorNodeSubtraction, the node of a - b = c with its borrows where the limits ask.
#pragma once

#include <Drillforge/GraphBased/IGraphGeneratorNode.h>

namespace JXV::generator {

// The node of a - b = c: keeps each value inside what the others allow and steers the digits so
// that a borrow happens exactly where the limits ask for one.
class JXV_DRILLFORGE_EXPORT GraphGeneratorNodeSubtraction : public IGraphGeneratorNode
{
public:
    GraphGeneratorNodeSubtraction();
    ~GraphGeneratorNodeSubtraction() override;

    DataStructures::PercentageValueRangeToUse percentageValueRangeToUse(bool relaxed) const override;

protected:
    int computeFirstNodeValue() override;
    int computeMiddleNodeValue() override;
    int computeLastNodeValue() override;
    void adjustMinimum(int& value) const override;
};

} // namespace JXV::generator
