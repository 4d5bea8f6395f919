/*
 * Pins down the legacy limit configuration: its archive form, text form, node and overrun rules,
 * and conversion to the current record. The archive tests compare written() with stored fixtures,
 * read them back with readInto(), and then go on to shortened and damaged input, where reading has
 * to fail without filling the maps beyond the data. The remaining tests change a configuration in
 * memory and compare the node map, the formulas or the overrun rules. Their case tables hold the
 * input next to the expected outcome, so a new rule usually needs just another row.
 */
#include "RecordArchive.h"

#include <Drillplan/GraphBasedLimitConfig.h>

#include <Drillforge/GraphBased/LimitConfig.h>

#include <QMap>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>

namespace JXV::drillforge::model::test {
namespace {

using GraphBasedGenerator::LimitConfig;
using CurrentLimitConfig = generator::GraphBasedGeneratorTypes::LimitConfig;

// Inserting a node a second time replaces its minimum, so the last entry for a repeated node
// counts.
QMap<qint32, qint32> nodes(std::initializer_list<std::pair<const qint32, qint32>> entries)
{
    QMap<qint32, qint32> map;
    for (const auto& [node, minimum] : entries)
        map.insert(node, minimum);
    return map;
}

TEST(LegacyLimitConfig, DefaultsWriteTheSixtyEightByteForm)
{
    const LimitConfig config;
    EXPECT_EQ(config.min, 1);
    EXPECT_EQ(config.max, 1000000);
    for (const QString& formula : config.limitingFormulas)
        EXPECT_TRUE(formula.isNull());
    EXPECT_EQ(config.minimumValuesOfNodes, nodes({{0, 1}, {1, 1}, {2, 1}}));
    EXPECT_TRUE(config.minMarginToOverrun.isEmpty());
    EXPECT_FALSE(config.areZeroValuesValid());

    const QByteArray bytes = written(config);
    // One leading word, min, max and the node count take 16 bytes, three node pairs 24, the three
    // overrun rules 12, the margin count 4, and three null formulas 12, as a null string is stored
    // as a 4-byte marker: 68 together.
    EXPECT_EQ(bytes.size(), 68);
    EXPECT_EQ(bytes, fixture("limit-default.bin"));
}

// The node map goes out last key first, the margins first level first; both read back in any order.
TEST(LegacyLimitConfig, FullRecordMatchesTheGoldenBytesAndRoundTrips)
{
    LimitConfig config;
    config.min = -5;
    config.max = 999;
    // Node 9 and the minimum -2 show that the archive carries nodes beyond 0 to 2 and negative
    // minimums unchanged.
    config.minimumValuesOfNodes = nodes({{0, 0}, {1, 7}, {2, 3}, {9, -2}});
    config.tenOverrunState = DecadicOverrunStatus::OnlyWithOverrun;
    config.hundredOverrunState = DecadicOverrunStatus::OnlyWithoutOverrun;
    config.minMarginToOverrun = {{DecadicOverrunLevel::Ten, 2}, {DecadicOverrunLevel::Hundred, 3},
                                 {DecadicOverrunLevel::Thousand, 4}};
    // One formula outside ASCII, one empty and one null: the three forms a stored string can take
    // here.
    config.limitingFormulas = {QString::fromUtf8("a\u00b7b"), QStringLiteral(""), QString()};

    const QByteArray bytes = written(config);
    ASSERT_EQ(bytes, fixture("limit-full.bin"));

    LimitConfig read;
    // Old text in the target shows that reading overwrites each formula, also when the stored one
    // is empty or null.
    read.limitingFormulas = {QStringLiteral("old"), QStringLiteral("old"), QStringLiteral("old")};
    const ReadOutcome outcome = readInto(read, bytes);
    EXPECT_EQ(outcome.status, QDataStream::Ok);
    EXPECT_EQ(outcome.consumed, bytes.size());
    EXPECT_TRUE(read == config);
    // Null and empty compare equal but each comes back as it was written.
    EXPECT_FALSE(read.limitingFormulas[1].isNull());
    EXPECT_TRUE(read.limitingFormulas[1].isEmpty());
    EXPECT_TRUE(read.limitingFormulas[2].isNull());
    // Comparing bytes is stricter than the comparison of records above, which would accept a null
    // formula that came back empty.
    EXPECT_EQ(written(read), bytes);
}

TEST(LegacyLimitConfig, NullAndEmptyFormulasCompareEqual)
{
    LimitConfig a;
    LimitConfig b;
    b.limitingFormulas[0] = QStringLiteral("");
    EXPECT_TRUE(a == b);
    b.limitingFormulas[0] = QStringLiteral("1x");
    EXPECT_FALSE(a == b);
}

TEST(LegacyLimitConfig, ToStringFillsOneValueAtATime)
{
    struct Case
    {
        const char* name;
        std::array<QString, 3> formulas;
        QMap<qint32, qint32> nodeMap;
        QMap<DecadicOverrunLevel, qint32> margins;
        const char* expected;
    };
    // In the second case formula A becomes "%2", so the next value, x, fills that spot and formula
    // B's own; y is left for formula C. In the third case Thousand is listed first, but the map
    // sorts by key and 10 is printed before 1000.
    const Case cases[] = {
        {"default", {}, nodes({{0, 1}, {1, 1}, {2, 1}}), {},
         "Min: 1, Max: 1000000, TenOverrun: 0, HundredOverrun: 0, ThousandOverrun: 0, formulaA: , formulaB: , "
         "formulaC: , minNodeValue for node #0 = 1, minNodeValue for node #1 = 1, minNodeValue for node #2 = 1"},
        // A formula holding a placeholder is filled by the next value, with every copy of it.
        {"placeholder", {QStringLiteral("%2"), QStringLiteral("x"), QStringLiteral("y")}, {}, {},
         "Min: 1, Max: 1000000, TenOverrun: 0, HundredOverrun: 0, ThousandOverrun: 0, formulaA: x, formulaB: x, "
         "formulaC: y"},
        {"margins before nodes", {}, nodes({{-3, -1}}), {{DecadicOverrunLevel::Thousand, 5}, {DecadicOverrunLevel::Ten, 2}},
         "Min: 1, Max: 1000000, TenOverrun: 0, HundredOverrun: 0, ThousandOverrun: 0, formulaA: , formulaB: , "
         "formulaC: , overrunMargin for 10 = 2, overrunMargin for 1000 = 5, minNodeValue for node #-3 = -1"},
    };
    for (const Case& c : cases) {
        // The node map is replaced in each case, since a new configuration already holds nodes 0
        // to 2 and would print them.
        LimitConfig config;
        config.limitingFormulas = c.formulas;
        config.minimumValuesOfNodes = c.nodeMap;
        config.minMarginToOverrun = c.margins;
        EXPECT_EQ(config.toString().toStdString(), c.expected) << c.name;
    }
}

TEST(LegacyLimitConfig, ZeroValuesAndSwapping)
{
    struct Case
    {
        const char* name;
        QMap<qint32, qint32> before;
        std::function<void(LimitConfig&)> change;
        QMap<qint32, qint32> after;
    };
    // Forbidding zero raises nodes 0 to 2 to at least 1 and adds the missing ones: {0: 0, 1: 5}
    // becomes {0: 1, 1: 5, 2: 1}. Allowing zero sets these three to 0 whatever they held, so
    // earlier minimums are not restored by switching back and forth. A swap with a node outside 0
    // to 2 does nothing; inside, a missing node counts as 0 and gets an entry.
    const Case cases[] = {
        {"invalid lifts 0 and missing", nodes({{0, 0}, {1, 5}}), [](LimitConfig& c) { c.setZeroValuesValid(false); },
         nodes({{0, 1}, {1, 5}, {2, 1}})},
        {"invalid lifts negatives", nodes({{0, -4}, {1, 1}, {2, 2}}), [](LimitConfig& c) { c.setZeroValuesValid(false); },
         nodes({{0, 1}, {1, 1}, {2, 2}})},
        {"valid zeroes nodes 0-2 only", nodes({{0, 4}, {1, 5}, {2, 6}, {3, 7}}),
         [](LimitConfig& c) { c.setZeroValuesValid(true); }, nodes({{0, 0}, {1, 0}, {2, 0}, {3, 7}})},
        {"swap outside", nodes({{0, 2}}), [](LimitConfig& c) { c.swapNodes(0, 3); }, nodes({{0, 2}})},
        {"swap negative", nodes({{0, 2}}), [](LimitConfig& c) { c.swapNodes(-1, 1); }, nodes({{0, 2}})},
        {"swap creates entries", nodes({{0, 2}}), [](LimitConfig& c) { c.swapNodes(0, 1); }, nodes({{0, 0}, {1, 2}})},
    };
    for (const Case& c : cases) {
        LimitConfig config;
        config.limitingFormulas = {QStringLiteral("p"), QStringLiteral("q"), QStringLiteral("r")};
        config.minimumValuesOfNodes = c.before;
        c.change(config);
        EXPECT_EQ(config.minimumValuesOfNodes, c.after) << c.name;
    }

    // Formulas move along with their nodes. The second swap names node 5, so node 2 has to keep
    // its formula too.
    LimitConfig swapped;
    swapped.limitingFormulas = {QStringLiteral("p"), QStringLiteral("q"), QStringLiteral("r")};
    swapped.swapNodes(0, 1);
    EXPECT_EQ(swapped.limitingFormulas, (std::array<QString, 3>{"q", "p", "r"}));
    swapped.swapNodes(2, 5);
    EXPECT_EQ(swapped.limitingFormulas, (std::array<QString, 3>{"q", "p", "r"}));

    // Node 0 settles these cases: the 9 at node 1 does no harm, and a 0 at node 1 does not make up
    // for the 2 at node 0. A minimum of -1 does not count as allowing zero.
    const std::pair<QMap<qint32, qint32>, bool> validity[] = {
        {{}, true}, {nodes({{0, 0}, {1, 9}}), true}, {nodes({{0, -1}}), false}, {nodes({{1, 0}, {0, 2}}), false}};
    for (const auto& [map, expected] : validity) {
        LimitConfig config;
        config.minimumValuesOfNodes = map;
        EXPECT_EQ(config.areZeroValuesValid(), expected);
    }
}

TEST(LegacyLimitConfig, LevelsPositionsAndMerging)
{
    LimitConfig config;
    config.setOverrunAtLevel(DecadicOverrunLevel::Hundred, DecadicOverrunStatus::OnlyWithoutOverrun);
    // 50 is not a level with a rule of its own, so setting it changes nothing and asking for it
    // gives Random.
    config.setOverrunAtLevel(static_cast<DecadicOverrunLevel>(50), DecadicOverrunStatus::OnlyWithOverrun);
    EXPECT_EQ(config.overrunAtOverrunLevel(DecadicOverrunLevel::Hundred), DecadicOverrunStatus::OnlyWithoutOverrun);
    // Digit position 1 is the Hundred level. Positions without a level answer Random for the rule
    // and 0 for the margin, so callers may ask beyond the ends.
    EXPECT_EQ(config.overrunAtDigitPos(1), DecadicOverrunStatus::OnlyWithoutOverrun);
    EXPECT_EQ(config.overrunAtDigitPos(3), DecadicOverrunStatus::Random);
    EXPECT_EQ(config.overrunAtOverrunLevel(static_cast<DecadicOverrunLevel>(50)), DecadicOverrunStatus::Random);
    EXPECT_EQ(config.tenOverrunState, DecadicOverrunStatus::Random);
    EXPECT_EQ(config.thousandOverrunState, DecadicOverrunStatus::Random);

    EXPECT_EQ(config.minMarginToOverrunForDigitPos(1), 0);
    config.minMarginToOverrun.insert(DecadicOverrunLevel::Hundred, 3);
    EXPECT_EQ(config.minMarginToOverrunForDigitPos(1), 3);
    EXPECT_EQ(config.minMarginToOverrunForDigitPos(5), 0);
    EXPECT_EQ(config.minMarginToOverrunForDigitPos(-1), 0);
    EXPECT_EQ(config.minMarginToOverrunForLevel(DecadicOverrunLevel::Ten), 0);

    LimitConfig other;
    other.min = 7;
    other.minimumValuesOfNodes = nodes({{5, 5}});
    other.limitingFormulas[0] = QStringLiteral("other");
    config.limitingFormulas[0] = QStringLiteral("mine");
    // Merging replaces and does not combine: the node map becomes {5: 5}, the Hundred margin
    // disappears and its rule falls back to Random. The formula stays "mine".
    config.mergeAllExceptFormulasFrom(other);
    EXPECT_EQ(config.min, 7);
    EXPECT_EQ(config.minimumValuesOfNodes, nodes({{5, 5}}));
    EXPECT_TRUE(config.minMarginToOverrun.isEmpty());
    EXPECT_EQ(config.hundredOverrunState, DecadicOverrunStatus::Random);
    EXPECT_EQ(config.limitingFormulas[0], QStringLiteral("mine"));
    const LimitConfig before = config;
    // Merging a configuration into itself has to leave it whole, so nothing may be cleared before
    // it is copied.
    config.mergeAllExceptFormulasFrom(config);
    EXPECT_TRUE(config == before);
}

TEST(LegacyLimitConfig, ConvertsToTheCurrentRecord)
{
    LimitConfig config;
    ASSERT_TRUE(readInto(config, fixture("limit-full.bin")).status == QDataStream::Ok);
    const CurrentLimitConfig current = config;
    EXPECT_EQ(current.minMaxRange, (generator::ValueRange{-5, 999}));
    // The literal is split because b is a hexadecimal digit and would otherwise be taken into the
    // \xB7 escape.
    EXPECT_EQ(current.limitingFormulas[0], "a\xC2\xB7"
                                           "b");
    EXPECT_EQ(QByteArray::fromStdString(current.limitingFormulas[0]).toHex(), "61c2b762");
    // A standard string has no null state, so the empty and the null formula both arrive as "".
    EXPECT_EQ(current.limitingFormulas[1], "");
    EXPECT_EQ(current.limitingFormulas[2], "");
    EXPECT_EQ(current.tenOverrunState, exercise::DecadicOverrunStatus::OnlyWithOverrun);
    EXPECT_EQ(current.hundredOverrunState, exercise::DecadicOverrunStatus::OnlyWithoutOverrun);
    EXPECT_EQ(current.thousandOverrunState, exercise::DecadicOverrunStatus::Random);
    EXPECT_EQ(current.minimumValuesOfNodes, (std::map<int, int>{{0, 0}, {1, 7}, {2, 3}, {9, -2}}));
    EXPECT_EQ(current.minMarginToOverrun, (std::map<exercise::DecadicOverrunLevel, int>{
                                              {exercise::DecadicOverrunLevel::Ten, 2},
                                              {exercise::DecadicOverrunLevel::Hundred, 3},
                                              {exercise::DecadicOverrunLevel::Thousand, 4}}));
}

// Count 0 empties the node map (zero values then count as valid), yet the converted record keeps
// the generator's minimum 1 for nodes 0 to 2; a negative margin count reads no margins.
TEST(LegacyLimitConfig, EmptyNodeMapAndNegativeMarginCount)
{
    LimitConfig config;
    // A margin set beforehand shows that a negative count clears the map and does not merely skip
    // it. Reading then continues, as the formulas x, y and z still arrive.
    config.minMarginToOverrun.insert(DecadicOverrunLevel::Ten, 9);
    const QByteArray bytes = fixture("limit-count0-negative.bin");
    const ReadOutcome outcome = readInto(config, bytes);
    EXPECT_EQ(outcome.status, QDataStream::Ok);
    EXPECT_EQ(outcome.consumed, bytes.size());
    EXPECT_TRUE(config.minimumValuesOfNodes.isEmpty());
    EXPECT_TRUE(config.areZeroValuesValid());
    EXPECT_TRUE(config.minMarginToOverrun.isEmpty());
    EXPECT_EQ(config.max, 50);
    EXPECT_EQ(config.tenOverrunState, DecadicOverrunStatus::OnlyWithoutOverrun);
    EXPECT_EQ(config.limitingFormulas, (std::array<QString, 3>{"x", "y", "z"}));

    const CurrentLimitConfig current = config;
    EXPECT_EQ(current.minimumValuesOfNodes, (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}}));
}

// An archive cut inside any field leaves the record with what came before it and never reads on.
TEST(LegacyLimitConfig, TruncatedArchivesStopAtTheFailedField)
{
    const QByteArray full = fixture("limit-full.bin");
    for (int length = 0; length < full.size(); ++length) {
        LimitConfig config;
        const ReadOutcome outcome = readInto(config, full.left(length));
        EXPECT_NE(outcome.status, QDataStream::Ok) << length;
        EXPECT_LE(outcome.consumed, length);
        // Without the complete leading word no field is touched, so the defaults remain.
        if (length < 4) {
            EXPECT_TRUE(config == LimitConfig()) << length;
        }
        // The leading word, min and max end at byte 12, so max has been read from there on.
        if (length >= 12) {
            EXPECT_EQ(config.max, 999) << length;
        }
        // The formulas are the last fields: a cut before them leaves them as they were.
        if (length < full.size() - 22) {
            EXPECT_TRUE(config.limitingFormulas[0].isNull()) << length;
        }
    }
}

TEST(LegacyLimitConfig, DamagedCountsAndLengthsStayBounded)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // A leading word of 1, then min 1 and max 2, in little-endian order. Each case appends its
    // damaged part to this valid start, so the failure comes from that part.
    const QByteArray head = hex("01000000" "01000000" "02000000");
    const QByteArray rules = hex("00000000" "00000000" "00000000");
    // The first and third case announce 2^31-1 pairs but supply one. The odd length 3 cannot hold
    // whole UTF-16 units of two bytes. The last length reads as 0x10000000, about 268 million
    // bytes, with four present.
    const Case cases[] = {
        {"node count 2^31-1", head + hex("ffffff7f") + hex("0000000001000000")},
        {"node count 2^32-1", head + hex("ffffffff")},
        {"margin count 2^31-1", head + hex("00000000") + rules + hex("ffffff7f") + hex("0a00000001000000")},
        {"text length 2^31-1", head + hex("00000000") + rules + hex("00000000") + hex("ffffff7f") + "abcd"},
        {"text length odd", head + hex("00000000") + rules + hex("00000000") + hex("03000000") + "abcd"},
        {"text length beyond the bytes", head + hex("00000000") + rules + hex("00000000") + hex("00000010") + "abcd"},
    };
    for (const Case& c : cases) {
        LimitConfig config;
        const ReadOutcome outcome = readInto(config, c.bytes);
        EXPECT_NE(outcome.status, QDataStream::Ok) << c.name;
        // A new configuration has three nodes, so a size of at most 1 also shows that the defaults
        // were dropped before reading.
        EXPECT_LE(config.minimumValuesOfNodes.size(), 1) << c.name;
        EXPECT_LE(config.minMarginToOverrun.size(), 1) << c.name;
    }

    // More pairs than the cap: reading stops at the cap.
    QByteArray many = head + hex("00000000") + rules;
    many += QByteArray::fromHex("20a10700"); // 500,000 margins
    // The keys differ, so the map's size equals the number of pairs taken in. Five pairs beyond
    // the cap make sure that reading ends because of the cap and not for lack of bytes.
    for (int i = 0; i < LimitConfig::MAX_MAP_ENTRIES + 5; ++i)
        many += QByteArray(reinterpret_cast<const char*>(&i), 4) + hex("01000000");
    LimitConfig config;
    readInto(config, many);
    EXPECT_EQ(config.minMarginToOverrun.size(), LimitConfig::MAX_MAP_ENTRIES);
}

} // namespace
} // namespace JXV::drillforge::model::test
