/*
 * Exercises a chart item that joins a graph, an optional legend and shared data rows behind one
 * rectangle. The fixture holds the services and one item, and turns the item's signals into a
 * single text log, so a test can compare both what was emitted and in which order. Tests change
 * the graph, the legend or the rows, then look at the resulting rectangle, the log and the
 * settings text kept in the application memory. The log gathers entries until it is taken, so
 * setup steps have to be cleared before the step under test. Tables of cases cover scaling and
 * stored defaults, and the remaining tests cover reading from JSON, lost services and equality.
 */
#include "../ItemModelTestSupport.h"
#include "DiagramTestSupport.h"

#include <Tessel/AbstractItemFactory.h>
#include <Tessel/diagram/DiagramData.h>
#include <Tessel/diagram/IDiagramLegend.h>
#include <Tessel/diagram/impl/DiagramItem.h>


#include <Core/ILocalization.h>
#include <Core/Signals/SignalBlocker.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace JXV::worksheet::model::diagram {
// Named apart: the test files are built together in one unit.
namespace chartItemTests {

using model::test::keysOf;
using model::test::ModelServices;
using serialization::Json;
using serialization::JsonPointer;
using CP = IDiagramItem::ChangedProperty;
using Changes = std::set<CP>;

exercise::Rectangle rect(int x, int y, int width, int height)
{
    exercise::Rectangle result;
    result.topLeft.x = x;
    result.topLeft.y = y;
    result.width = width;
    result.height = height;
    return result;
}

// This is the form in which shape entries appear in the log, so the expected strings in the tests
// must match it to the space.
std::string text(const exercise::Rectangle& r)
{
    return "(" + std::to_string(r.topLeft.x) + ", " + std::to_string(r.topLeft.y) + ", " + std::to_string(r.width) +
           ", " + std::to_string(r.height) + ")";
}

// Marks every translation, so that a test sees which texts were translated and in which context.
class MarkingLocalization : public ILocalization, public AbstractRegisteredObject
{
public:
    QString translate(const QString& context, const QString& source) const override
    {
        // The context is put in front, so "fox" in the context "DiagramItem" comes back as
        // "DiagramItem:fox" and a text that skipped translation shows no prefix.
        return context + QStringLiteral(":") + source;
    }
    QString languageCode() const override { return QStringLiteral("xx"); }
};

// A chart item made directly, with the measuring fake (line height 10 per point), recording its
// sets, shapes at each shape emission and legend emissions in one ordered log.
struct ItemFixture : ::testing::Test
{
    std::shared_ptr<ApplicationMemory> memory = std::make_shared<ApplicationMemory>();
    std::shared_ptr<MarkingLocalization> localization = std::make_shared<MarkingLocalization>();
    std::shared_ptr<test::FakeFontMetricsProvider> metrics = std::make_shared<test::FakeFontMetricsProvider>();
    std::shared_ptr<DiagramItem> item = std::make_shared<DiagramItem>(memory, localization, metrics, nullptr);
    std::vector<std::string> log;
    // Declared after the log and the item, and therefore destroyed before them: no handler can run
    // on a log that is already gone.
    std::vector<nod::scoped_connection> connections;

    ItemFixture() { watch(*item); }

    void watch(DiagramItem& watched)
    {
        // The changed properties arrive as an ordered set, so their numbers are written in
        // ascending order however they were collected. In the expectations below 7 goes with the
        // legend switch, 6 with the rows, 4 and 5 with the axis titles and 0 with the diagram
        // type.
        connections.emplace_back(watched.changedPropertiesSignal().connect([this](const Changes& changes) {
            std::string entry = "set";
            for (const CP property : changes)
                entry.append(" ").append(std::to_string(static_cast<int>(property)));
            log.push_back(entry);
        }));
        // The rectangle is read while the signal runs, so the entry shows what a listener would
        // see at that moment, including values that a later step replaces. The handler keeps a
        // reference to the watched item, which must outlive the connection.
        connections.emplace_back(
            watched.shapeChangedSignal().connect([this, &watched] { log.push_back("shape " + text(watched.shape())); }));
        connections.emplace_back(watched.legendChangedSignal().connect([this] { log.push_back("legend"); }));
    }

    // Returns the entries since the last call and leaves the log empty, so each expectation covers
    // just the steps between two calls.
    std::vector<std::string> take() { return std::exchange(log, {}); }

    // The fallback text tells a missing entry apart from one that was stored as an empty string.
    QString stored() const { return memory->readString(DiagramItem::DEFAULTS_KEY, QStringLiteral("<none>")); }

    // Graph and legend where a test wants them, with the chart rectangle their union.
    void place(const exercise::Rectangle& graph, const std::optional<exercise::Rectangle>& legend)
    {
        // The switch comes first because legend() is null while the legend is off, and the pointer
        // is used below.
        item->setLegendEnabled(legend.has_value());
        item->graph().setShape(graph);
        if (legend)
            item->legend()->setShape(*legend);
        // Drops the emissions of the setup, so that the log starts empty for the step under test.
        take();
    }
};

TEST_F(ItemFixture, ANewItemHasOneRowALegendAndAnEmptyRectangle)
{
    EXPECT_TRUE(item->legendEnabled());
    ASSERT_TRUE(item->legend());
    EXPECT_EQ(item->diagramData().numDataPoints(), 1u);
    // The rectangle is empty since neither graph nor legend has been given a place yet.
    EXPECT_EQ(item->shape(), rect(0, 0, 0, 0));
    EXPECT_EQ(item->type(), "DIAGRAM_ITEM");
    EXPECT_EQ(item->objectTypeID(), "DiagramItem");
    // The constructor stores nothing.
    EXPECT_FALSE(memory->hasValue(DiagramItem::DEFAULTS_KEY));
    // Graph and legend read the item's own rows.
    EXPECT_EQ(item->graph().diagramData().get(), &item->diagramData());
    // The addresses are compared, not the contents: a copy with equal rows would fail here.
    EXPECT_EQ(item->legend()->diagramData().get(), &item->diagramData());
}

TEST_F(ItemFixture, TheChartRectangleIsTheUnionOfGraphAndLegend)
{
    // The first union spans the graph and the empty legend at the origin: right edge 100 + 400 =
    // 500, bottom edge 50 + 300 = 350. Once the legend moves, the union starts at the graph's top,
    // 50, and ends at the legend's bottom, 400 + 80 = 480, which gives the height 430.
    item->graph().setShape(rect(100, 50, 400, 300));
    item->legend()->setShape(rect(0, 400, 600, 80));
    EXPECT_EQ(item->shape(), rect(0, 50, 600, 430));
    // The new legend still lies at the origin until it is moved.
    EXPECT_EQ(take(), (std::vector<std::string>{"shape (0, 0, 500, 350)", "shape (0, 50, 600, 430)"}));

    // Rectangles at the edges of int do not overflow the union.
    item->graph().setShape(rect(INT_MAX - 10, 0, 100, 10));
    // The graph's right edge, INT_MAX - 10 + 100, lies beyond int and is held at INT_MAX. The
    // legend still sets the left edge 0 and the bottom edge 480.
    EXPECT_EQ(item->shape(), rect(0, 0, INT_MAX, 480));
}

struct ShapeCase
{
    const char* name;
    exercise::Rectangle graph;
    // Without a value the legend is switched off for the case.
    std::optional<exercise::Rectangle> legend;
    // Where the graph goes unseen by the chart, so that the chart keeps the rectangle above.
    std::optional<exercise::Rectangle> graphUnseen;
    exercise::Rectangle target;
    exercise::Rectangle graphAfter;
    std::optional<exercise::Rectangle> legendAfter;
    exercise::Rectangle chartAfter;
    // The exact log of the setShape call, in order; an empty list demands that nothing was
    // emitted.
    std::vector<std::string> emitted;
};

TEST_F(ItemFixture, SetShapeMovesAndScalesGraphAndLegend)
{
    // The font gives a line height of 120: the legend placed below a graph needs one line.
    item->graph().setFont(test::fontOf(12));
    // Edges are scaled and truncated, not sizes. In "truncated" the chart goes from 4 x 4 to 3 x
    // 3, a factor of 0.75: the graph's left edge 1 becomes 0 and its right edge 3 becomes 2, so
    // its width stays 2, while scaling the width itself would give 1. The first emission carries
    // the requested rectangle, the second the union of the scaled parts. In "from zero size" the
    // legend is added below the target, so the chart ends at 600 + 120 = 720, taller than
    // requested.
    const std::vector<ShapeCase> cases = {
        {"scaled by two", rect(0, 0, 100, 40), rect(0, 40, 100, 10), std::nullopt, rect(10, 20, 200, 100), rect(10, 20, 200, 80),
         rect(10, 100, 200, 20), rect(10, 20, 200, 100), {"shape (10, 20, 200, 100)"}},
        // 1 x 0.75 and 3 x 0.75 truncate to 0 and 2: the union shrinks once the delays end.
        {"truncated", rect(1, 1, 2, 3), rect(0, 0, 4, 1), rect(1, 1, 2, 2), rect(0, 0, 3, 3), rect(0, 0, 2, 2), rect(0, 0, 3, 0),
         rect(0, 0, 3, 2), {"shape (0, 0, 3, 3)", "shape (0, 0, 3, 2)"}},
        {"without legend", rect(0, 0, 100, 40), std::nullopt, std::nullopt, rect(-50, 0, 50, 20), rect(-50, 0, 50, 20),
         std::nullopt, rect(-50, 0, 50, 20), {"shape (-50, 0, 50, 20)"}},
        {"same rectangle", rect(0, 0, 100, 40), rect(0, 40, 100, 10), std::nullopt, rect(0, 0, 100, 50), rect(0, 0, 100, 40),
         rect(0, 40, 100, 10), rect(0, 0, 100, 50), {}},
        // Nothing to scale from: the graph takes the rectangle, the legend goes below it.
        {"from zero size", rect(0, 0, 0, 0), rect(0, 0, 0, 0), std::nullopt, rect(0, 0, 1000, 600), rect(0, 0, 1000, 600),
         rect(0, 600, 1000, 120), rect(0, 0, 1000, 720), {"shape (0, 0, 1000, 600)", "shape (0, 0, 1000, 720)"}},
        {"from zero width", rect(5, 5, 0, 40), std::nullopt, std::nullopt, rect(0, 0, 30, 30), rect(0, 0, 30, 30), std::nullopt,
         rect(0, 0, 30, 30), {"shape (0, 0, 30, 30)"}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One item serves all cases, so graph, legend and log are set anew before each of them.
        place(c.graph, c.legend);
        if (c.graphUnseen) {
            // The blocker lasts until the end of this block, so the chart misses this one move but
            // hears the graph again during setShape.
            const auto blocker = Signals::SignalBlocker::create(item->graph().shapeChangedSignal());
            item->graph().setShape(*c.graphUnseen);
        }
        item->setShape(c.target);
        EXPECT_EQ(text(item->graph().shape()), text(c.graphAfter));
        if (c.legendAfter) {
            ASSERT_TRUE(item->legend());
            EXPECT_EQ(text(item->legend()->shape()), text(*c.legendAfter));
        }
        EXPECT_EQ(text(item->shape()), text(c.chartAfter));
        EXPECT_EQ(take(), c.emitted);
    }
}

TEST_F(ItemFixture, ScalingBeyondIntClampsInsteadOfWrapping)
{
    // The factor is INT_MAX / 10, so the scaled edge lands at the end of the int range; the check
    // leaves one unit for rounding.
    place(rect(0, 0, 10, 10), std::nullopt);
    item->setShape(rect(0, 0, INT_MAX, INT_MAX));
    EXPECT_GE(item->graph().shape().width, INT_MAX - 1);
    // The union is 1010 wide and starts at -1000. Scaled to a width of INT_MAX from INT_MAX - 5
    // on, the graph's right edge would lie about 21 million past the int range. A wrapped edge
    // would fall left of the start and show up as a negative width.
    place(rect(-1000, 0, 10, 10), rect(0, 0, 10, 10));
    item->setShape(rect(INT_MAX - 5, 0, INT_MAX, 10));
    EXPECT_GE(item->graph().shape().width, 0);
    EXPECT_GE(item->legend()->shape().width, 0);
}

TEST_F(ItemFixture, SwitchingTheLegendOffAndOn)
{
    item->graph().setShape(rect(0, 0, 10000, 6000));
    item->graph().setFont(test::fontOf(80));
    take();

    item->setLegendEnabled(false);
    EXPECT_FALSE(item->legend());
    // The empty legend at the origin lay inside the graph's rectangle, so dropping it leaves the
    // union as it was. That is why the log below has no shape entry.
    EXPECT_EQ(item->shape(), rect(0, 0, 10000, 6000));
    EXPECT_EQ(take(), (std::vector<std::string>{"set 7"}));
    // Compared as text, so the order of the keys counts too. The legend switch comes last, which
    // the endsWith check further down relies on.
    EXPECT_EQ(stored(), R"({"axes":"XY","gridLines":"WithoutIntermediateStep","diagramType":"BarChart",)"
                        R"("valueLabelsPosition":"Inside","legendEnabled":false})");
    const Json written = model::test::save(*item);
    EXPECT_FALSE(written.contains("diagramLegendObject"));

    // Below the graph at its width, one row of line height 800, in the graph's font.
    item->setLegendEnabled(true);
    ASSERT_TRUE(item->legend());
    EXPECT_EQ(item->legend()->shape(), rect(0, 6000, 10000, 800));
    EXPECT_EQ(item->legend()->font(), test::fontOf(80));
    EXPECT_EQ(item->shape(), rect(0, 0, 10000, 6800));
    // The order matters to listeners: the switch is reported first, then the larger rectangle,
    // then the new legend.
    EXPECT_EQ(take(), (std::vector<std::string>{"set 7", "shape (0, 0, 10000, 6800)", "legend"}));
    EXPECT_TRUE(stored().endsWith(R"("legendEnabled":true})"));

    // Already on: the same legend, nothing stored, nothing emitted.
    memory->writeString(DiagramItem::DEFAULTS_KEY, "untouched");
    // Keeps the legend alive after the item lets go of it, so that it can still be moved at the
    // end of the test.
    const auto legend = item->legend();
    item->setLegendEnabled(true);
    EXPECT_EQ(item->legend(), legend);
    EXPECT_EQ(stored(), "untouched");
    EXPECT_TRUE(take().empty());

    // The new legend's moves reach the chart rectangle; the dropped one's no longer do.
    item->setLegendEnabled(false);
    take();
    legend->setShape(rect(0, 0, 1, 1));
    EXPECT_TRUE(take().empty());
}

TEST_F(ItemFixture, GraphChangesAreStoredAndForwarded)
{
    // A pie has no axes, so choosing it also turns axes and grid lines to None, and the stored
    // text shows all three changes.
    item->graph().setDiagramType(DiagramType::PieChart);
    EXPECT_EQ(stored(), R"({"axes":"None","gridLines":"None","diagramType":"PieChart",)"
                        R"("valueLabelsPosition":"Inside","legendEnabled":true})");
    ASSERT_EQ(log.size(), 1u);
    // Just the start is compared: the set begins with its smallest number, 0, and may hold further
    // properties that changed along with the type.
    EXPECT_EQ(log[0].substr(0, 5), "set 0");
    take();
    item->diagramData().appendDataElement();
    EXPECT_EQ(take(), (std::vector<std::string>{"set 6"}));
}

struct DefaultsCase
{
    const char* name;
    // No value means that nothing is written to the memory, which is a different case from writing
    // an empty string.
    std::optional<QString> stored;
    DiagramType type;
    // True when both axis titles are expected to be set, false when both must be empty.
    bool titles;
    bool legend;
    // The error's kind and part of its message, when applyDefaults throws.
    std::function<bool(const std::exception&)> error;
};

bool isParseError(const std::exception& e)
{
    // The cast of a pointer gives null for another kind of exception, so a wrong error fails the
    // check instead of throwing a second one.
    return dynamic_cast<const nlohmann::json::parse_error*>(&e) != nullptr;
}

bool isBooleanTypeError(const std::exception& e)
{
    // The message is checked as well, because the library uses the same class for other type
    // mismatches.
    return dynamic_cast<const nlohmann::json::type_error*>(&e) &&
           std::string(e.what()).find("type must be boolean, but is string") != std::string::npos;
}

TEST(DiagramItemDefaults, StoredSettingsAreAppliedByName)
{
    // A name that is not known leaves the bar chart in place, and valid JSON that is not an object
    // is ignored. The axis titles depend on the axes in the end: a pie gets none even when "XY" is
    // stored, and "X" alone is not enough for either title. In "string switch" the diagram type is
    // taken before the legend switch fails, so the column chart stays while the titles are
    // missing.
    const std::vector<DefaultsCase> cases = {
        {"no entry", std::nullopt, DiagramType::BarChart, true, true, nullptr},
        {"empty entry", QString(), DiagramType::BarChart, true, true, nullptr},
        {"pie", R"({"diagramType":"PieChart"})", DiagramType::PieChart, false, true, nullptr},
        {"unknown name", R"({"diagramType":"Pie"})", DiagramType::BarChart, true, true, nullptr},
        {"column, no legend", R"({"legendEnabled":false,"diagramType":"ColumnChart"})", DiagramType::ColumnChart,
         true, false, nullptr},
        {"axes the kind forbids", R"({"diagramType":"PieChart","axes":"XY"})", DiagramType::PieChart, false, true,
         nullptr},
        {"no axes: no titles", R"({"axes":"X"})", DiagramType::BarChart, false, true, nullptr},
        {"array", "[]", DiagramType::BarChart, true, true, nullptr},
        {"number", "5", DiagramType::BarChart, true, true, nullptr},
        // The error leaves before the sample titles.
        {"broken", "{", DiagramType::BarChart, false, true, isParseError},
        {"comments are not JSON", R"({"diagramType":"PieChart"} // last)", DiagramType::BarChart, false, true,
         isParseError},
        // The keys taken before the failing one stay applied.
        {"string switch", R"({"diagramType":"ColumnChart","legendEnabled":"true"})", DiagramType::ColumnChart, false,
         true, isBooleanTypeError},
    };
    for (const DefaultsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own memory, so no settings carry over from the case before.
        auto memory = std::make_shared<ApplicationMemory>();
        if (c.stored)
            memory->writeString(DiagramItem::DEFAULTS_KEY, *c.stored);
        // The item links its services weakly: the test keeps them.
        const auto localization = std::make_shared<MarkingLocalization>();
        const auto metrics = std::make_shared<test::FakeFontMetricsProvider>();
        DiagramItem item(memory, localization, metrics, nullptr);
        if (c.error) {
            try {
                item.applyDefaults();
                // Without this line a call that does not throw would pass unnoticed.
                ADD_FAILURE() << "no error";
            } catch (const std::exception& e) {
                EXPECT_TRUE(c.error(e)) << e.what();
                // The JSON library's own exception must come through, not one wrapped in the
                // project's base class.
                EXPECT_FALSE(dynamic_cast<const BaseException*>(&e));
            }
        } else {
            item.applyDefaults();
        }
        EXPECT_EQ(item.graph().diagramType(), c.type);
        EXPECT_EQ(item.legendEnabled(), c.legend);
        // The axis titles are read through the concrete graph class; a graph of another class
        // would make this cast throw.
        const auto& graph = dynamic_cast<const DiagramGraph&>(item.graph());
        EXPECT_EQ(graph.valueAxisLabel().toUtf8StdString(), c.titles ? "DiagramItem:jump width in m" : "");
        EXPECT_EQ(graph.nameAxisLabel().toUtf8StdString(), c.titles ? "DiagramItem:animals" : "");
        // The sample rows are there whatever the stored text holds.
        ASSERT_EQ(item.diagramData().numDataPoints(), 3u);
        // The values "3 m" and "9 m" are taken as they are, while "4.5 m" below goes through the
        // translation and carries the context.
        EXPECT_EQ(item.diagramData().getValue(0).toUtf8StdString(), "3 m");
        EXPECT_EQ(item.diagramData().getLabel(0).toUtf8StdString(), "DiagramItem:fox");
        EXPECT_EQ(item.diagramData().getValue(1).toUtf8StdString(), "9 m");
        EXPECT_EQ(item.diagramData().getLabel(1).toUtf8StdString(), "DiagramItem:red deer");
        EXPECT_EQ(item.diagramData().getValue(2).toUtf8StdString(), "DiagramItem:4.5 m");
        EXPECT_EQ(item.diagramData().getLabel(2).toUtf8StdString(), "DiagramItem:wild boar");
    }
}

TEST_F(ItemFixture, ApplyingDefaultsEmitsRowsAtOnceAndSettingsOnceEach)
{
    memory->writeString(DiagramItem::DEFAULTS_KEY, R"({"legendEnabled":false})");
    item->applyDefaults();
    // Rows one by one; then the item's collected set, then the graph's titles forwarded once.
    std::vector<std::string> expected(8, "set 6");
    expected.insert(expected.end(), {"set 7", "set 4 5"});
    EXPECT_EQ(take(), expected);
    // The partial entry written above has been replaced by the full settings.
    EXPECT_EQ(stored(), R"({"axes":"XY","gridLines":"WithoutIntermediateStep","diagramType":"BarChart",)"
                        R"("valueLabelsPosition":"Inside","legendEnabled":false})");
}

TEST_F(ItemFixture, ApplyingDefaultsKeepsFurtherRowsAndFillsAChartWithoutRows)
{
    item->diagramData().appendDataElement();
    item->diagramData().appendDataElement();
    item->diagramData().setLabel(2, test::text("kept"));
    item->applyDefaults();
    // Two rows are appended to those already there: 1 + 2 + 2 = 5. The samples fill the indices 0
    // to 2, so "kept" is overwritten and the last two rows stay empty.
    ASSERT_EQ(item->diagramData().numDataPoints(), 5u);
    EXPECT_EQ(item->diagramData().getLabel(2).toUtf8StdString(), "DiagramItem:wild boar");
    EXPECT_EQ(item->diagramData().getLabel(3).toUtf8StdString(), "");
    EXPECT_EQ(item->diagramData().getValue(4).toUtf8StdString(), "");

    // reset() leaves one row, which has to be removed as well to reach a chart with none.
    item->diagramData().reset();
    item->diagramData().removeDataElement(0);
    ASSERT_EQ(item->diagramData().numDataPoints(), 0u);
    item->applyDefaults();
    EXPECT_EQ(item->diagramData().numDataPoints(), 3u);
}

TEST(DiagramItemDefaults, WithoutServicesTheSamplesStayUntranslatedAndNothingIsStored)
{
    auto memory = std::make_shared<ApplicationMemory>();
    auto localization = std::make_shared<MarkingLocalization>();
    DiagramItem item(memory, localization, nullptr, nullptr);
    localization.reset();
    memory->writeString(DiagramItem::DEFAULTS_KEY, R"({"diagramType":"PieChart"})");
    // Watches the memory without owning it; that it expires below proves that the item does not
    // keep it alive.
    std::weak_ptr<ApplicationMemory> gone = memory;
    memory.reset();
    ASSERT_TRUE(gone.expired());
    item.applyDefaults();
    // Must pass without a place to store the setting.
    item.setLegendEnabled(false);
    EXPECT_EQ(item.graph().diagramType(), DiagramType::BarChart);
    // With the localization gone the source text is used as it is, without a context in front.
    EXPECT_EQ(item.diagramData().getLabel(1).toUtf8StdString(), "red deer");
    // A legend made without a provider lays out as empty.
    item.setLegendEnabled(true);
    // There is one rectangle for each of the three sample rows, even though nothing can be
    // measured.
    EXPECT_EQ(item.legend()->layout()->textRects.size(), 3u);
}

TEST_F(ItemFixture, ReadingSwitchesTheLegendAsTheJsonShowsAndStoresTheGraphSettings)
{
    ModelServices services;
    // The source shares the memory with the item under test, so its changes are stored there too.
    // The entry is removed before reading, and what is found afterwards comes from the load.
    auto source = std::make_shared<DiagramItem>(memory, localization, metrics, nullptr);
    source->graph().setDiagramType(DiagramType::PieChart);
    source->setLegendEnabled(false);
    const Json withoutLegend = model::test::save(*source);
    source->setLegendEnabled(true);
    source->legend()->setShape(rect(0, 100, 50, 20));
    const Json withLegend = model::test::save(*source);
    memory->removeValue(DiagramItem::DEFAULTS_KEY);
    take();

    // The graph's settings are stored with the legend switch as it stood before the legend was read.
    model::test::load(*item, withoutLegend, services);
    EXPECT_FALSE(item->legendEnabled());
    std::vector<std::string> emitted = take();
    // The new state of the legend is reported through the changed property alone, once, and not
    // through the legend signal.
    EXPECT_EQ(std::count(emitted.begin(), emitted.end(), "legend"), 0);
    EXPECT_EQ(std::count(emitted.begin(), emitted.end(), "set 7"), 1);
    EXPECT_EQ(stored(), R"({"axes":"None","gridLines":"None","diagramType":"PieChart",)"
                        R"("valueLabelsPosition":"Inside","legendEnabled":true})");

    model::test::load(*item, withLegend, services);
    ASSERT_TRUE(item->legendEnabled());
    emitted = take();
    EXPECT_EQ(std::count(emitted.begin(), emitted.end(), "legend"), 0);
    EXPECT_EQ(std::count(emitted.begin(), emitted.end(), "set 7"), 1);
    EXPECT_EQ(item->legend()->shape(), rect(0, 100, 50, 20));
    EXPECT_TRUE(item->equals(*source));
    // The read legend's moves reach the chart rectangle.
    item->legend()->setShape(rect(0, 100, 5000, 20));
    // The graph is empty at the origin, so the width of the union is that of the legend.
    EXPECT_EQ(item->shape().width, 5000);
}

TEST_F(ItemFixture, EqualityTakesTheLegendSwitchIntoAccount)
{
    auto other = std::make_shared<DiagramItem>(memory, localization, metrics, nullptr);
    EXPECT_TRUE(item->equals(*other));
    // Comparing through each base interface must give the same answer as equals().
    EXPECT_TRUE(*item == static_cast<const INode&>(*other));
    other->setLegendEnabled(false);
    // Checked from both sides, since each item has to notice that one of them has no legend.
    EXPECT_FALSE(item->equals(*other));
    EXPECT_FALSE(other->equals(*item));
    item->setLegendEnabled(false);
    EXPECT_TRUE(*item == static_cast<const IDiagramItem&>(*other));
    item->diagramData().setLabel(0, test::text("x"));
    EXPECT_TRUE(*item != static_cast<const IDiagramItem&>(*other));
    // An item of another type is unequal, not an error.
    EXPECT_FALSE(*item == static_cast<const INode&>(*AbstractItemFactory::s_createItem()));
}

} // namespace chartItemTests
} // namespace JXV::worksheet::model::diagram
