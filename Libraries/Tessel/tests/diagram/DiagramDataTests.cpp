/*
 * Checks a chart's row container: how row texts turn into numbers, how new rows get their colours,
 * when the change signal fires and how rows pass through JSON. A default DiagramData already holds
 * one row, so the indexes and counts in the tests start from that row. Signal expectations go
 * through EmissionCounter, whose count is set back by hand between steps. The rows built by
 * threeRows must agree with the golden file they are compared to.
 */
#include <Serialization/testing/ValueTestSupport.h>
#include "DiagramTestSupport.h"

#include <Tessel/diagram/DiagramAxisLayout.h>
#include <Tessel/diagram/DiagramData.h>

#include <Serialization/ISerializationFactory.h>
#include <Serialization/SerializationFactoryRegistry.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace JXV::worksheet::model::diagram {
namespace {

using test::text;
using model::test::readGolden;
using model::test::readJson;
using model::test::writeJson;
using serialization::Json;

// Counts emissions from its construction on, so rows prepared earlier do not show. The slot holds
// this, so a counter must stay where it was made. count is declared before connection: it exists
// when the slot is connected, and the slot is cut before count goes away.
struct EmissionCounter
{
    explicit EmissionCounter(const DiagramData& data)
        : connection(data.changedSignal().connect([this] { ++count; }))
    {
    }
    int count = 0;
    nod::scoped_connection connection;
};

TEST(DiagramDataTest, NewDataHoldsOneEmptyRowInTheFirstPaletteColour)
{
    const DiagramData data;
    ASSERT_EQ(data.numDataPoints(), 1u);
    EXPECT_TRUE(data.getValue(0).isEmpty());
    EXPECT_TRUE(data.getLabel(0).isEmpty());
    EXPECT_EQ(data.getNumericValue(0), 0.0);
    EXPECT_EQ(data.getColorName(0), "#ed0000");
}

TEST(DiagramDataTest, RowValuesKeepDigitsAndTakeTheLastSeparatorAsDecimalMark)
{
    // In "1.234,5" the comma comes last, so the dot is dropped and 1234.5 remains. A lone
    // separator is a decimal mark too, which makes "1,000" read as 1.000, that is 1. Signs and
    // letters are dropped, so "-3" gives 3 and "1e3" joins its digits to 13.
    const struct
    {
        std::string text;
        double value;
    } cases[] = {
        {"12", 12},         {"4.5 m", 4.5},          {"4,5", 4.5},  {"1.234,5", 1234.5}, {"1,234.5", 1234.5},
        {"1,000", 1},       {"1.000.000", 1000},     {".5", 0.5},   {"5.", 5},           {"-3", 3},
        {"1e3", 13},        {"abc", 0},              {"", 0},       {",", 0},
        // Bytes of other characters vanish too, and a number past the double range reads as 0.
        {"4\xC2\xBD", 4},   {std::string(400, '9'), 0}, {"0." + std::string(400, '0') + "1", 0},
    };
    DiagramData data;
    for (const auto& c : cases) {
        data.setValue(0, text(c.text));
        EXPECT_DOUBLE_EQ(data.getNumericValue(0), c.value) << "'" << c.text << "'";
        // Tick labels are read back the same way.
        EXPECT_DOUBLE_EQ(tickLabelValue(text(c.text)), c.value) << "'" << c.text << "'";
    }
}

TEST(DiagramDataTest, AppendedRowsTakeTheFirstFreePaletteColourThenBlack)
{
    DiagramData data;
    // Row 0 exists already, so twelve appends give thirteen rows, and the last one, index 12,
    // finds no free palette colour.
    for (int i = 1; i < 13; ++i)
        data.appendDataElement();
    ASSERT_EQ(data.numDataPoints(), 13u);
    for (std::size_t i = 0; i < DiagramData::s_defaultPalette.size(); ++i)
        EXPECT_EQ(data.getColorName(i), DiagramData::s_defaultPalette[i]) << i;
    EXPECT_EQ(data.getColorName(1), "#ffbb00");
    EXPECT_EQ(data.getColorName(12), "#000000");
}

TEST(DiagramDataTest, FreeColoursAreComparedByteForByte)
{
    DiagramData data;
    data.appendDataElement();
    // Row 1 had "#ffbb00"; recolouring it frees that entry, and the next appended row takes it.
    data.setColorName(1, "#8073da");
    data.appendDataElement();
    EXPECT_EQ(data.getColorName(2), "#ffbb00");
    // The same colour in capitals does not equal the palette's "#ed0000", so that entry counts as
    // free and row 3 receives it.
    data.setColorName(0, "#ED0000");
    data.appendDataElement();
    EXPECT_EQ(data.getColorName(3), "#ed0000");
}

TEST(DiagramDataTest, EachChangeOfTheRowsEmitsOnce)
{
    DiagramData data;
    EmissionCounter counter(data);

    data.appendDataElement();
    EXPECT_EQ(counter.count, 1) << "append";

    counter.count = 0;
    data.setValue(0, text("3 m"));
    data.setValue(0, text("3 m"));
    data.setLabel(0, text("fox"));
    data.setLabel(0, text("fox"));
    // Row 0 already has this colour, so the five setter calls amount to two changes: one value and
    // one label.
    data.setColorName(0, "#ed0000");
    EXPECT_EQ(counter.count, 2) << "only real changes";
    EXPECT_EQ(data.getNumericValue(0), 3.0);

    counter.count = 0;
    data.removeDataElement(5);
    EXPECT_EQ(counter.count, 0) << "remove beyond the rows";
    // Row 1 was given "#ffbb00" when it was appended, which is how the check below recognises it
    // as the new row 0.
    data.removeDataElement(0);
    EXPECT_EQ(counter.count, 1) << "remove";
    ASSERT_EQ(data.numDataPoints(), 1u);
    EXPECT_EQ(data.getColorName(0), "#ffbb00") << "later rows move up";

    // Nine more rows give reset several to discard, so one emission per discarded row would show
    // in the count.
    for (int i = 0; i < 9; ++i)
        data.appendDataElement();
    counter.count = 0;
    data.reset();
    EXPECT_EQ(counter.count, 1) << "reset";
    ASSERT_EQ(data.numDataPoints(), 1u);
    EXPECT_EQ(data.getColorName(0), "#ed0000");
    EXPECT_TRUE(data.getValue(0).isEmpty());

    counter.count = 0;
    DiagramData same;
    // Both sides hold one default row here. The counter stays connected across the assignments and
    // sees the later one, so assigning takes over rows but leaves the target's signal and its
    // listeners in place.
    data = same;
    EXPECT_EQ(counter.count, 0) << "assigning equal rows";
    same.appendDataElement();
    same.setValue(1, text("4,5"));
    data = same;
    EXPECT_EQ(counter.count, 1) << "assigning other rows";
    ASSERT_EQ(data.numDataPoints(), 2u);
    EXPECT_EQ(data.getNumericValue(1), 4.5);
}

TEST(DiagramDataTest, RemovingTheOnlyRowLeavesNoneAndAppendingStartsAgain)
{
    DiagramData data;
    // Unlike reset, which leaves one fresh row, removal can empty the chart. With no rows left the
    // whole palette is free, so the append starts at its first colour again.
    data.removeDataElement(0);
    EXPECT_EQ(data.numDataPoints(), 0u);
    data.appendDataElement();
    ASSERT_EQ(data.numDataPoints(), 1u);
    EXPECT_EQ(data.getColorName(0), "#ed0000");
}

TEST(DiagramDataTest, IndexesBeyondTheRowsThrowAndChangeNothing)
{
    DiagramData data;
    EmissionCounter counter(data);
    // Passes when the call throws std::out_of_range with exactly this text. A call that returns is
    // recorded as a failure, and any other exception escapes and fails the test.
    const auto expectVector = [](const auto& call) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), "vector");
        }
    };
    expectVector([&] { data.getValue(1); });
    expectVector([&] { data.getNumericValue(1); });
    expectVector([&] { data.getLabel(1); });
    expectVector([&] { data.getColorName(1); });
    expectVector([&] { data.setValue(1, text("1")); });
    expectVector([&] { data.setLabel(1, text("a")); });
    expectVector([&] { data.setColorName(1, "#000000"); });
    expectVector([&] { data.setFreeDefaultColorName(1); });
    EXPECT_EQ(data.numDataPoints(), 1u);
    EXPECT_EQ(counter.count, 0);
}

TEST(DiagramDataTest, AChartHoldsAtMostAThousandRows)
{
    DiagramData data;
    while (data.numDataPoints() < DiagramData::kMaxRows)
        data.appendDataElement();
    // Connected after the filling loop, so the count covers just the append that is refused at the
    // limit.
    EmissionCounter counter(data);
    data.appendDataElement();
    EXPECT_EQ(data.numDataPoints(), DiagramData::kMaxRows);
    EXPECT_EQ(counter.count, 0);

    // What it holds reads back; one row more is refused and the rows are kept.
    DiagramData read;
    readJson(read, writeJson(data));
    EXPECT_EQ(read.numDataPoints(), DiagramData::kMaxRows);

    Json tooMany = {{"data", Json::array()}};
    // The bound is inclusive on purpose: indexes 0 to kMaxRows give one row more than allowed.
    for (std::size_t i = 0; i <= DiagramData::kMaxRows; ++i)
        tooMany["data"].push_back({{"value", "1"}, {"label", ""}, {"colorName", "#000000"}});
    DiagramData refused;
    // A value unlike the default marks the old row, so a reader that cleared or replaced rows
    // before failing would be noticed below.
    refused.setValue(0, text("7"));
    try {
        readJson(refused, tooMany);
        ADD_FAILURE() << "no exception";
    } catch (const BaseException& error) {
        EXPECT_NE(std::string(error.what()).find("data"), std::string::npos) << error.what();
    }
    ASSERT_EQ(refused.numDataPoints(), 1u);
    EXPECT_EQ(refused.getNumericValue(0), 7.0);
}

// Row 0 comes with the new object, so two appends are enough. The colours are left to the palette,
// and the comma in "4,5 m" makes the last number depend on the decimal mark rule after reading,
// too.
DiagramData threeRows()
{
    DiagramData data;
    data.setValue(0, text("3 m"));
    data.setLabel(0, text("fox"));
    data.appendDataElement();
    data.setValue(1, text("9 m"));
    data.setLabel(1, text("red deer"));
    data.appendDataElement();
    data.setValue(2, text("4,5 m"));
    data.setLabel(2, text("wild boar"));
    return data;
}

TEST(DiagramDataTest, WritesItsRowsInOrderAndReadsThemBackWithTheirNumbers)
{
    const DiagramData data = threeRows();
    const Json written = writeJson(data);
    const Json golden = readGolden("diagram/DiagramData.json");
    EXPECT_EQ(written, golden) << written.dump(2);

    DiagramData read;
    EmissionCounter counter(read);
    readJson(read, golden);
    EXPECT_EQ(counter.count, 0) << "reading replaces the rows silently";
    ASSERT_EQ(read.numDataPoints(), 3u);
    EXPECT_TRUE(read == data);
    EXPECT_EQ(read.getNumericValue(0), 3.0);
    EXPECT_EQ(read.getNumericValue(1), 9.0);
    EXPECT_EQ(read.getNumericValue(2), 4.5);
    EXPECT_EQ(read.getLabel(2), text("wild boar"));
    EXPECT_EQ(read.getColorName(1), "#ffbb00");

    DiagramData empty;
    // An empty array is valid input and replaces the default row, so a chart read from JSON can
    // have no rows at all.
    readJson(empty, Json{{"data", Json::array()}});
    EXPECT_EQ(empty.numDataPoints(), 0u);

    // A copy has the rows and a signal of its own.
    const DiagramData copy(data);
    EXPECT_TRUE(copy == data);
    EXPECT_NE(&copy.changedSignal(), &data.changedSignal());
    EXPECT_EQ(copy.getNumericValue(2), 4.5);
}

TEST(DiagramDataTest, ItsFactoryAnswersToItsTypeIdAndClassName)
{
    // Goes through the creators in the registry with a null argument and skips those that give no
    // factory or one for other types. The final count of one catches both a missing registration
    // and a second factory answering to the same name.
    int matching = 0;
    for (const auto& creator : serialization::SerializationFactoryRegistry::instance().creators()) {
        const auto factory = creator(nullptr);
        if (!factory || !factory->isTypeSupported("DiagramData"))
            continue;
        ++matching;
        EXPECT_TRUE(factory->isTypeSupported(typeid(DiagramData).name()));
        // The cast needs exactly this shared_ptr type in the std::any; anything else throws
        // std::bad_any_cast and fails the test.
        const auto object = std::any_cast<std::shared_ptr<DiagramData>>(
            factory->createDefaultObject(typeid(DiagramData), Json::object()));
        ASSERT_TRUE(object);
        EXPECT_EQ(object->numDataPoints(), 1u);
        // The data is known by its place in the chart: it writes no type.
        EXPECT_FALSE(writeJson(*object).contains("$(type)"));
    }
    EXPECT_EQ(matching, 1);
}

} // namespace
} // namespace JXV::worksheet::model::diagram
