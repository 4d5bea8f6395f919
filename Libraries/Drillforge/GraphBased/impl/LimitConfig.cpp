/*
 * Holds the limits for one term of three nodes: value range, formulas, node minima, overrun states
 * and overrun margins. Overrun settings are stored by level, and lookups by digit position first
 * translate 0, 1 and 2 to the levels 10, 100 and 1000. Missing entries read as no restriction:
 * Random for a state and 0 for a margin or a minimum. The node minima also carry the setting for
 * zero values, so changing one can change the other.
 */
#include <Drillforge/GraphBased/LimitConfig.h>

#include <optional>
#include <utility>

namespace JXV::generator::GraphBasedGeneratorTypes {

using exercise::DecadicOverrunLevel;
using exercise::DecadicOverrunStatus;

namespace {

constexpr int kTermNodes = 3;

bool isTermNode(int node)
{
    return node >= 0 && node < kTermNodes;
}

std::string number(int value)
{
    return std::to_string(value);
}

std::string number(DecadicOverrunStatus status)
{
    return std::to_string(static_cast<int>(status));
}

// The level judged at digit position 0, 1 or 2; none for any other position.
std::optional<DecadicOverrunLevel> levelOfDigit(int digitPosition)
{
    switch (digitPosition) {
    case 0:
        return DecadicOverrunLevel::Ten;
    case 1:
        return DecadicOverrunLevel::Hundred;
    case 2:
        return DecadicOverrunLevel::Thousand;
    default:
        return std::nullopt;
    }
}

// The state field of level 10, 100 or 1000 (const or not, as the record); null for another level.
template <class Limits>
auto stateOfLevel(Limits& limits, DecadicOverrunLevel level) -> decltype(&limits.tenOverrunState)
{
    switch (level) {
    case DecadicOverrunLevel::Ten:
        return &limits.tenOverrunState;
    case DecadicOverrunLevel::Hundred:
        return &limits.hundredOverrunState;
    case DecadicOverrunLevel::Thousand:
        return &limits.thousandOverrunState;
    }
    return nullptr;
}

} // namespace

LimitConfig::LimitConfig()
{
    setZeroValuesValid(false);
}

LimitConfig::~LimitConfig() = default;

std::string LimitConfig::toString() const
{
    // The blanks before two of the colons belong to the established form of this line.
    std::string text = "Min: " + number(minMaxRange.min) + ", Max: " + number(minMaxRange.max);
    text += ", TenOverrun: " + number(tenOverrunState) + ", HundredOverrun: " + number(hundredOverrunState) +
            ", ThousandOverrun : " + number(thousandOverrunState);
    text += ", formulaA: " + limitingFormulas[0] + ", formulaB: " + limitingFormulas[1] +
            ", formulaC : " + limitingFormulas[2];
    for (const auto& [level, margin] : minMarginToOverrun)
        text += ", overrunMargin for " + number(static_cast<int>(level)) + " = " + number(margin);
    for (const auto& [node, minimum] : minimumValuesOfNodes)
        text += ", minNodeValue for node #" + number(node) + " = " + number(minimum);
    return text;
}

DecadicOverrunStatus LimitConfig::overrunAtDigitPos(int digitPosition) const
{
    const auto level = levelOfDigit(digitPosition);
    return level ? overrunAtOverrunLevel(*level) : DecadicOverrunStatus::Random;
}

void LimitConfig::setOverrunAtLevel(DecadicOverrunLevel level, DecadicOverrunStatus status)
{
    // A level without a field of its own is ignored, and reading it back gives Random.
    if (DecadicOverrunStatus* state = stateOfLevel(*this, level))
        *state = status;
}

DecadicOverrunStatus LimitConfig::overrunAtOverrunLevel(DecadicOverrunLevel level) const
{
    const DecadicOverrunStatus* state = stateOfLevel(*this, level);
    return state ? *state : DecadicOverrunStatus::Random;
}

int LimitConfig::minimumValueOfNode(int node) const
{
    const auto found = minimumValuesOfNodes.find(node);
    return found == minimumValuesOfNodes.end() ? 0 : found->second;
}

void LimitConfig::setMinimumValueOfNode(int node, int value)
{
    minimumValuesOfNodes[node] = value;
}

int LimitConfig::minMarginToOverrunForLevel(DecadicOverrunLevel level) const
{
    const auto found = minMarginToOverrun.find(level);
    return found == minMarginToOverrun.end() ? 0 : found->second;
}

int LimitConfig::minMarginToOverrunForDigitPos(int digitPosition) const
{
    const auto level = levelOfDigit(digitPosition);
    return level ? minMarginToOverrunForLevel(*level) : 0;
}

// The two directions are not symmetric: true resets all three minima to 0, even one of 30, while
// false lifts only those at or below 0 to 1 and keeps the 30.
void LimitConfig::setZeroValuesValid(bool valid)
{
    for (int node = 0; node < kTermNodes; ++node) {
        // A missing entry is inserted as 0 here, so after either call nodes 0 to 2 all have an
        // entry.
        int& minimum = minimumValuesOfNodes[node];
        if (valid)
            minimum = 0;
        else if (minimum <= 0)
            minimum = 1;
    }
}

bool LimitConfig::areZeroValuesValid() const
{
    // Node 0 alone decides. Minima of 1, 0 and 0 count as zero values barred, and so does a
    // negative minimum of node 0; with no entry zero is valid.
    const auto found = minimumValuesOfNodes.find(0);
    return found == minimumValuesOfNodes.end() || found->second == 0;
}

void LimitConfig::swapNodes(int a, int b)
{
    // Other indexes would reach past the three formulas, so they leave the record unchanged.
    if (!isTermNode(a) || !isTermNode(b))
        return;
    std::swap(limitingFormulas[static_cast<std::size_t>(a)], limitingFormulas[static_cast<std::size_t>(b)]);
    // Both minima are read before either is written. A missing one is read as 0 and becomes a real
    // entry; range, overrun states and margins belong to the whole term and stay.
    const int minimumOfA = minimumValueOfNode(a);
    const int minimumOfB = minimumValueOfNode(b);
    minimumValuesOfNodes[a] = minimumOfB;
    minimumValuesOfNodes[b] = minimumOfA;
}

void LimitConfig::mergeAllExceptFormulasFrom(const LimitConfig& other)
{
    // The copied minima bring the other record's zero setting with them. Entries that only this
    // record had are gone, since the containers are replaced and not joined.
    minMaxRange = other.minMaxRange;
    minimumValuesOfNodes = other.minimumValuesOfNodes;
    tenOverrunState = other.tenOverrunState;
    hundredOverrunState = other.hundredOverrunState;
    thousandOverrunState = other.thousandOverrunState;
    minMarginToOverrun = other.minMarginToOverrun;
}

} // namespace JXV::generator::GraphBasedGeneratorTypes
