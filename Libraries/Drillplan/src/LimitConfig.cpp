/*
 * Holds the limits in plain fields and two maps, one from node to minimum and one from overrun
 * level to margin. Lookups treat a missing map entry as 0 and an unknown level or digit position
 * as Random or 0, so numbers kept from an archive do no harm to the getters. The archive form is
 * written in one pass and read back field by field in the same order, stopping at the first
 * failure. The conversion copies enumerations by number into the current record.
 */
#include <Drillplan/GraphBasedLimitConfig.h>

#include "ArchiveFields.h"

#include <Drillforge/GraphBased/LimitConfig.h>

#include <utility>

namespace JXV::drillforge::model::GraphBasedGenerator {

namespace {

constexpr int NODE_COUNT = 3;

bool isNodePosition(int node) { return node >= 0 && node < NODE_COUNT; }

} // namespace

// The map is still empty here, so each of the three nodes reads as 0, falls below 1 and gets the
// minimum 1.
LimitConfig::LimitConfig() { setZeroValuesValid(false); }

void LimitConfig::setZeroValuesValid(bool valid)
{
    // With false, minima {0: 0, 1: 5, 2: -3} become {0: 1, 1: 5, 2: 1}. With true, each one is
    // overwritten, so switching on and off again turns the 5 into 1.
    for (int node = 0; node < NODE_COUNT; ++node) {
        if (valid)
            minimumValuesOfNodes[node] = 0;
        else if (minimumValuesOfNodes.value(node, 0) < 1)
            minimumValuesOfNodes[node] = 1;
    }
}

bool LimitConfig::areZeroValuesValid() const
{
    const auto it = minimumValuesOfNodes.constFind(0);
    return it == minimumValuesOfNodes.constEnd() || it.value() == 0;
}

int LimitConfig::minimumValueOfNode(int node) const { return minimumValuesOfNodes.value(node, 0); }

// Any node number is accepted, also one outside 0 to 2; such an entry is compared, printed and
// archived like the others.
void LimitConfig::setMinimumValueOfNode(int node, int value) { minimumValuesOfNodes[node] = value; }

void LimitConfig::swapNodes(int a, int b)
{
    // The formulas are a fixed array of three, so a position outside it must not reach the index
    // below.
    if (!isNodePosition(a) || !isNodePosition(b))
        return;
    std::swap(limitingFormulas[a], limitingFormulas[b]);
    // Both minima are read before either is written. A missing entry reads as 0 and is then
    // stored: {0: 5} with nodes 0 and 1 swapped becomes {0: 0, 1: 5}.
    const int minimumA = minimumValueOfNode(a);
    const int minimumB = minimumValueOfNode(b);
    minimumValuesOfNodes[a] = minimumB;
    minimumValuesOfNodes[b] = minimumA;
}

DecadicOverrunStatus LimitConfig::overrunAtDigitPos(int pos) const
{
    switch (pos) {
    case 0:
        return tenOverrunState;
    case 1:
        return hundredOverrunState;
    case 2:
        return thousandOverrunState;
    default:
        return DecadicOverrunStatus::Random;
    }
}

DecadicOverrunStatus LimitConfig::overrunAtOverrunLevel(DecadicOverrunLevel level) const
{
    switch (level) {
    case DecadicOverrunLevel::Ten:
        return tenOverrunState;
    case DecadicOverrunLevel::Hundred:
        return hundredOverrunState;
    case DecadicOverrunLevel::Thousand:
        return thousandOverrunState;
    }
    // Reached for a level outside the enumeration, which a cast from a stored number can produce.
    return DecadicOverrunStatus::Random;
}

void LimitConfig::setOverrunAtLevel(DecadicOverrunLevel level, DecadicOverrunStatus status)
{
    // An unknown level matches no case and changes nothing.
    switch (level) {
    case DecadicOverrunLevel::Ten:
        tenOverrunState = status;
        break;
    case DecadicOverrunLevel::Hundred:
        hundredOverrunState = status;
        break;
    case DecadicOverrunLevel::Thousand:
        thousandOverrunState = status;
        break;
    }
}

int LimitConfig::minMarginToOverrunForLevel(DecadicOverrunLevel level) const
{
    return minMarginToOverrun.value(level, 0);
}

int LimitConfig::minMarginToOverrunForDigitPos(int pos) const
{
    // The order matters, because the digit position is the index: position 1 gives Hundred.
    static constexpr DecadicOverrunLevel levels[] = {DecadicOverrunLevel::Ten, DecadicOverrunLevel::Hundred,
                                                     DecadicOverrunLevel::Thousand};
    // The node check doubles as the digit position check, since there are three of each. A
    // different NODE_COUNT would also move this bound.
    return isNodePosition(pos) ? minMarginToOverrunForLevel(levels[pos]) : 0;
}

void LimitConfig::mergeAllExceptFormulasFrom(const LimitConfig& other)
{
    if (&other == this)
        return;
    min = other.min;
    max = other.max;
    minimumValuesOfNodes = other.minimumValuesOfNodes;
    tenOverrunState = other.tenOverrunState;
    hundredOverrunState = other.hundredOverrunState;
    thousandOverrunState = other.thousandOverrunState;
    minMarginToOverrun = other.minMarginToOverrun;
}

bool LimitConfig::operator==(const LimitConfig& other) const
{
    // The maps compare by their entries, so a stored 0 differs from a missing entry although
    // minimumValueOfNode returns 0 for both.
    return min == other.min && max == other.max && tenOverrunState == other.tenOverrunState &&
           hundredOverrunState == other.hundredOverrunState && thousandOverrunState == other.thousandOverrunState &&
           minimumValuesOfNodes == other.minimumValuesOfNodes && minMarginToOverrun == other.minMarginToOverrun &&
           limitingFormulas[0] == other.limitingFormulas[0] && limitingFormulas[1] == other.limitingFormulas[1] &&
           limitingFormulas[2] == other.limitingFormulas[2];
}

// Each template is filled one value at a time, so a formula holding a placeholder is filled by the
// next value, as older logs show it.
QString LimitConfig::toString() const
{
    QString text = QStringLiteral("Min: %1, Max: %2").arg(min).arg(max);
    text += QStringLiteral(", TenOverrun: %1, HundredOverrun: %2, ThousandOverrun: %3")
                .arg(static_cast<qint32>(tenOverrunState))
                .arg(static_cast<qint32>(hundredOverrunState))
                .arg(static_cast<qint32>(thousandOverrunState));
    // With formulas "x%2" and "y" the first step leaves %2 in two places, and the second fills
    // both: formulaA shows "xy" and formulaB "y".
    text += QStringLiteral(", formulaA: %1, formulaB: %2, formulaC: %3")
                .arg(limitingFormulas[0])
                .arg(limitingFormulas[1])
                .arg(limitingFormulas[2]);
    // The map runs by ascending key, so equal records give equal text whatever the order of
    // insertion.
    for (auto it = minMarginToOverrun.constBegin(); it != minMarginToOverrun.constEnd(); ++it)
        text += QStringLiteral(", overrunMargin for %1 = %2").arg(static_cast<qint32>(it.key())).arg(it.value());
    for (auto it = minimumValuesOfNodes.constBegin(); it != minimumValuesOfNodes.constEnd(); ++it)
        text += QStringLiteral(", minNodeValue for node #%1 = %2").arg(it.key()).arg(it.value());
    return text;
}

void LimitConfig::serialize(CBinaryArchive& archive)
{
    if (detail::isWriting(archive)) {
        // The node map goes out through Qt's own map operator, as a count followed by key and
        // value pairs, while the margins are written by hand with a signed count. The reading code
        // below follows the same sequence, so a field added to one side has to be added to the
        // other at the same place.
        archive << qint32(1) << min << max << minimumValuesOfNodes << static_cast<qint32>(tenOverrunState)
                << static_cast<qint32>(hundredOverrunState) << static_cast<qint32>(thousandOverrunState)
                << static_cast<qint32>(minMarginToOverrun.size());
        for (auto it = minMarginToOverrun.constBegin(); it != minMarginToOverrun.constEnd(); ++it)
            archive << static_cast<qint32>(it.key()) << it.value();
        archive << limitingFormulas[0] << limitingFormulas[1] << limitingFormulas[2];
        return;
    }

    // The version only moves the stream forward; no later step depends on it.
    qint32 version = 0;
    if (!detail::streamOk(archive) || !detail::readInt(archive, version) || !detail::readInt(archive, min) ||
        !detail::readInt(archive, max))
        return;

    quint32 nodeCount = 0;
    archive >> nodeCount;
    if (!detail::streamOk(archive))
        return;
    // The old entries go only once the count has arrived, so an earlier failure leaves the map as
    // it was. A failure inside the loop leaves the pairs read so far.
    minimumValuesOfNodes.clear();
    for (quint32 i = 0; i < nodeCount && i < quint32(MAX_MAP_ENTRIES); ++i) {
        qint32 node = 0;
        qint32 minimum = 0;
        if (!detail::readInt(archive, node) || !detail::readInt(archive, minimum))
            return;
        // A node that occurs twice keeps its later minimum.
        minimumValuesOfNodes.insert(node, minimum);
    }

    qint32 marginCount = 0;
    if (!detail::readInt(archive, tenOverrunState) || !detail::readInt(archive, hundredOverrunState) ||
        !detail::readInt(archive, thousandOverrunState) || !detail::readInt(archive, marginCount))
        return;
    minMarginToOverrun.clear();
    // This count is signed, unlike the node count, so a negative one gives no rounds and an empty
    // map.
    for (qint32 i = 0; i < marginCount && i < MAX_MAP_ENTRIES; ++i) {
        qint32 level = 0;
        qint32 margin = 0;
        if (!detail::readInt(archive, level) || !detail::readInt(archive, margin))
            return;
        // A level outside the enumeration is kept under its number and written out again.
        minMarginToOverrun.insert(static_cast<DecadicOverrunLevel>(level), margin);
    }

    // A formula that cannot be read becomes null, and those after it keep their previous text.
    for (QString& formula : limitingFormulas) {
        if (!detail::readText(archive, formula))
            return;
    }
}

LimitConfig::operator generator::GraphBasedGeneratorTypes::LimitConfig() const
{
    generator::GraphBasedGeneratorTypes::LimitConfig current;
    current.minMaxRange = {min, max};
    // The current record holds UTF-8 text, in which a null and an empty formula are the same.
    for (std::size_t i = 0; i < limitingFormulas.size(); ++i)
        current.limitingFormulas[i] = limitingFormulas[i].toUtf8().toStdString();
    current.tenOverrunState = static_cast<exercise::DecadicOverrunStatus>(tenOverrunState);
    current.hundredOverrunState = static_cast<exercise::DecadicOverrunStatus>(hundredOverrunState);
    current.thousandOverrunState = static_cast<exercise::DecadicOverrunStatus>(thousandOverrunState);
    for (auto it = minMarginToOverrun.constBegin(); it != minMarginToOverrun.constEnd(); ++it)
        current.minMarginToOverrun[static_cast<exercise::DecadicOverrunLevel>(it.key())] = it.value();
    for (auto it = minimumValuesOfNodes.constBegin(); it != minimumValuesOfNodes.constEnd(); ++it)
        current.minimumValuesOfNodes[it.key()] = it.value();
    return current;
}

} // namespace JXV::drillforge::model::GraphBasedGenerator
