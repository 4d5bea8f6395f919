// GraphGeneratorNodeMultiplication, the node of a x b = c and of divisions drawn as products.
#pragma once

#include <Drillforge/GraphBased/IGraphGeneratorNode.h>

namespace JXV::generator {

// The node of a x b = c (and of divisions, drawn as products): factors against a set product are
// its divisors, a product against a set factor one of its multiples, a product alone a composite
// number. The first factor is drawn from the low end of its range.
class JXV_DRILLFORGE_EXPORT GraphGeneratorNodeMultiplication : public IGraphGeneratorNode
{
public:
    GraphGeneratorNodeMultiplication();
    ~GraphGeneratorNodeMultiplication() override;

    DataStructures::PercentageValueRangeToUse percentageValueRangeToUse(bool relaxed) const override;

protected:
    int computeFirstNodeValue() override;
    int computeMiddleNodeValue() override;
    int computeLastNodeValue() override;
    void adjustMinimum(int& value) const override;

private:
    // A divisor of product in [lo, hi] (at most product / 2), drawn among the candidates; a plain
    // draw from [lo, hi] when there is none.
    int randomFactorOfProduct(int lo, int hi, int product) const;
    // A multiple of factor in [lo, hi] matching the formula; a composite draw when there is none.
    int randomMultiple(int lo, int hi, int factor) const;
    int compositeValue(int lo, int hi) const;
    int computeFactor(bool first);
};

} // namespace JXV::generator
