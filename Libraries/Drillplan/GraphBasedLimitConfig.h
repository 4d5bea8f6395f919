// LimitConfig, the older limit record of the graph-based term generator.
#pragma once

#include <Drillplan/DrillplanExport.h>
#include <Drillplan/LegacyEnums.h>

#include <QMap>
#include <QString>

#include <array>

class CBinaryArchive;

namespace JXV::generator::GraphBasedGeneratorTypes {
class LimitConfig;
}

namespace JXV::drillforge::model::GraphBasedGenerator {

// The older limit record of the graph-based term generator: range, three limiting formulas (nodes
// 0, 1, 2), the overrun rule per level, node minima and margins to an overrun. Read and written in
// place inside an archive's data stream; converts to the current record.
class JXV_DRILLPLAN_EXPORT LimitConfig
{
public:
    // Range 1 to 1000000, null formulas, rules 0, no margins, node minima {0: 1, 1: 1, 2: 1}.
    LimitConfig();

    // True puts nodes 0 to 2 at 0; false puts each of them without a positive minimum at 1.
    void setZeroValuesValid(bool valid);
    // Node 0 alone decides: no entry or exactly 0.
    bool areZeroValuesValid() const;
    int minimumValueOfNode(int node) const;
    void setMinimumValueOfNode(int node, int value);
    // Exchanges formulas and minima of two of the nodes 0 to 2; other nodes change nothing.
    void swapNodes(int a, int b);

    DecadicOverrunStatus overrunAtDigitPos(int pos) const;
    DecadicOverrunStatus overrunAtOverrunLevel(DecadicOverrunLevel level) const;
    void setOverrunAtLevel(DecadicOverrunLevel level, DecadicOverrunStatus status);
    int minMarginToOverrunForLevel(DecadicOverrunLevel level) const;
    int minMarginToOverrunForDigitPos(int pos) const;

    void mergeAllExceptFormulasFrom(const LimitConfig& other);
    // Formulas compare as texts: null equals empty.
    bool operator==(const LimitConfig& other) const;
    QString toString() const;

    // Reading stops at the first field the stream cannot deliver; the map loops also stop after
    // MAX_MAP_ENTRIES pairs.
    void serialize(CBinaryArchive& archive);
    operator generator::GraphBasedGeneratorTypes::LimitConfig() const;

    static constexpr int MAX_MAP_ENTRIES = 10000;

    qint32 min = 1;
    qint32 max = 1000000;
    std::array<QString, 3> limitingFormulas;
    DecadicOverrunStatus tenOverrunState = DecadicOverrunStatus::Random;
    DecadicOverrunStatus hundredOverrunState = DecadicOverrunStatus::Random;
    DecadicOverrunStatus thousandOverrunState = DecadicOverrunStatus::Random;
    QMap<qint32, qint32> minimumValuesOfNodes;
    QMap<DecadicOverrunLevel, qint32> minMarginToOverrun;
};

} // namespace JXV::drillforge::model::GraphBasedGenerator
