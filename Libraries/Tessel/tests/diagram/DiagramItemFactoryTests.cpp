/*
 * Makes chart items through their factory and takes them through JSON, both sound and damaged.
 * ChartServices fills a registry that notes each id looked up, and its create() makes a chart from
 * it, so tests can check which services are fetched and in what order. sampleChart turns such a
 * chart into the one behind the golden files, and reading goes through the factory manager of the
 * same ChartServices. The last test repeats the round trip with the libraries loaded and their own
 * services instead of these.
 */
#include "../ItemModelTestSupport.h"
#include "DiagramTestSupport.h"

#include <Tessel/IFontManagerProvider.h>
#include <Tessel/diagram/DiagramData.h>
#include <Tessel/diagram/IDiagramLegend.h>
#include <Tessel/diagram/IDiagramSubItem.h>
#include <Tessel/diagram/impl/DiagramItem.h>
#include <Tessel/diagram/impl/DiagramItemFactory.h>

#include <Plinth/IGenericNodeFactory.h>

#include <Core/BaseException.h>
#include <Core/ClassName.h>
#include <Core/ILocalization.h>
#include <Core/impl/Localization.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace JXV::worksheet::model::diagram {
// Named apart: the test files are built together in one unit.
namespace chartItemFactoryTests {

using model::test::keysOf;
using model::test::ModelServices;
using serialization::Json;

// A fixed font, so a test can compare a chart's fonts with those of a fresh TestFonts object.
class TestFonts : public IFontManagerProvider, public AbstractRegisteredObject
{
public:
    Font defaultFont() const override
    {
        Font font("Test Sans");
        font.setPointSize(10);
        return font;
    }
};

// Records every id looked up, in order.
class RecordingRegistry : public ObjectRegistry
{
public:
    // The id is noted before the lookup runs, so one that finds nothing is recorded as well; the
    // test of the missing provider depends on that.
    std::shared_ptr<IRegisteredObject> getRegisteredObject(const std::string& id) const override
    {
        lookups.push_back(id);
        return ObjectRegistry::getRegisteredObject(id);
    }
    // mutable, because the lookup that fills it is const.
    mutable std::vector<std::string> lookups;
};

// The model's services, and those a chart fetches, in one recording registry.
struct ChartServices
{
    std::shared_ptr<RecordingRegistry> registry = std::make_shared<RecordingRegistry>();
    std::shared_ptr<ApplicationMemory> memory = std::make_shared<ApplicationMemory>();
    // Registered under its own id and also kept here, so the tests can hand it to readItem
    // directly.
    std::shared_ptr<serialization::SerializationFactoryManager> factoryManager;

    // Passing false leaves out the font metrics provider alone, which makes a chart's creation
    // fail at a known service.
    explicit ChartServices(bool withFontMetrics = true)
    {
        // The services every item's reading reaches, as the model's tests register them.
        registry->addRegisteredObject(IInteractiveAssistanceSettingsFactory::ID,
                                      std::make_shared<InteractiveAssistanceSettingsFactory>(registry));
        registry->addRegisteredObject(IInternalLinkManager::ID, std::make_shared<InternalLinkManager>());
        registry->addRegisteredObject(IVisualFrameFactory::ID, std::make_shared<VisualFrameFactory>(registry));
        registry->addRegisteredObject(IItemColorThemeFactory::ID, std::make_shared<ItemColorThemeFactory>(registry));
        registry->addRegisteredObject(content::IContentRefFactory::ID, std::make_shared<content::ContentRefFactory>(registry));
        registry->addRegisteredObject(IApplicationMemory::ID, memory);
        registry->addRegisteredObject(ILocalization::ID, std::make_shared<Localization>());
        registry->addRegisteredObject(IFontManagerProvider::ID, std::make_shared<TestFonts>());
        registry->addRegisteredObject(IApplicationConfiguration::ID, std::make_shared<ApplicationConfiguration>());
        if (withFontMetrics)
            registry->addRegisteredObject(DiagramItemFactory::VIEW_FONT_METRICS_PROVIDER_ID,
                                          std::make_shared<test::FakeFontMetricsProvider>());
        factoryManager = std::make_shared<serialization::SerializationFactoryManager>(registry);
        registry->addRegisteredObject(serialization::ISerializationFactoryManager::ID, factoryManager);
    }

    std::shared_ptr<DiagramItem> create() const
    {
        // Clears the record first, so it shows what making the factory and the chart asks for and
        // not the lookups made while the services were set up.
        registry->lookups.clear();
        // The result is null if the node is not a DiagramItem; errors raised while making it pass
        // through to the caller.
        return std::dynamic_pointer_cast<DiagramItem>(DiagramItemFactory(registry).createNode("DIAGRAM_ITEM"));
    }
};

TEST(DiagramItemFactory, MakesAChartWithItsServicesRectangleAndFonts)
{
    ChartServices services;
    const auto item = services.create();
    ASSERT_TRUE(item);
    const std::vector<std::string> expected = {"APPLICATION_MEMORY_ID", "LOCALIZATION_ID", "FONT_MANAGER_PROVIDER",
                                               "APPLICATION_CONFIGURATION_ID", "VIEW_FONT_METRICS_PROVIDER"};
    // Guards the iterator arithmetic below, which reads five entries. Further lookups may follow
    // these; just the first five and their order are fixed.
    ASSERT_GE(services.registry->lookups.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(services.registry->lookups.begin(), services.registry->lookups.begin() + 5),
              expected);

    EXPECT_EQ(item->diagramData().numDataPoints(), 1u);
    ASSERT_TRUE(item->legendEnabled());
    EXPECT_EQ(item->graph().shape(), (exercise::Rectangle{{0, 0}, 10000, 6000}));
    EXPECT_EQ(item->shape(), (exercise::Rectangle{{0, 0}, 10000, 6000}));
    EXPECT_EQ(item->graph().font(), TestFonts().defaultFont());
    EXPECT_EQ(item->legend()->font(), TestFonts().defaultFont());
    // The base item's default components.
    EXPECT_TRUE(item->contentRefCollector());
    // The pen parameter reaches the graph.
    EXPECT_EQ(dynamic_cast<const DiagramGraph&>(item->graph()).penThickness(),
              ModelServices().penThickness()->value());
}

TEST(DiagramItemFactory, AMissingFontMetricsProviderRaisesAfterTheOtherFourServices)
{
    ChartServices services(false);
    try {
        services.create();
        ADD_FAILURE() << "no error";
    } catch (const BaseException& e) {
        // The message has to contain the id, so that a wrong setup can be traced to the service it
        // lacks.
        EXPECT_NE(std::string(e.what()).find("VIEW_FONT_METRICS_PROVIDER"), std::string::npos) << e.what();
    }
    // The failing id stands last: the other four were fetched before it, and nothing was looked up
    // after the failure.
    EXPECT_EQ(services.registry->lookups,
              (std::vector<std::string>{"APPLICATION_MEMORY_ID", "LOCALIZATION_ID", "FONT_MANAGER_PROVIDER",
                                        "APPLICATION_CONFIGURATION_ID", "VIEW_FONT_METRICS_PROVIDER"}));
}

TEST(DiagramItemFactory, AnswersOnlyItsOwnIds)
{
    ChartServices services;
    DiagramItemFactory factory(services.registry);
    // Drops whatever making the factory looked up, so the empty record below proves that a foreign
    // id is refused before any service is fetched.
    services.registry->lookups.clear();
    for (const char* type : {"DIAGRAM_GRAPH_SUB_ITEM", "DIAGRAM_LEGEND_SUB_ITEM", "DiagramItem", "diagram_item", ""})
        EXPECT_FALSE(factory.createNode(type)) << type;
    EXPECT_TRUE(services.registry->lookups.empty());
    // Two sets of ids are in play. createNode knows the node id "DIAGRAM_ITEM", while
    // serialization knows the type name "DiagramItem", and each refuses the other's. The
    // comparison is exact, so case and a trailing blank count.
    EXPECT_TRUE(factory.isTypeSupported("DiagramItem"));
    for (const std::string& type : std::vector<std::string>{"DIAGRAM_ITEM", "diagramitem", "DIAGRAMITEM", "DiagramItem ",
                                                            "", className(typeid(DiagramItem))})
        EXPECT_FALSE(factory.isTypeSupported(type)) << type;
    // Another kind in the value gives the standard error.
    EXPECT_THROW(factory.extractObject(typeid(DiagramItem), Json(), std::any(5)), std::bad_any_cast);
    // An empty pointer of the right type is not an error, unlike the int above: it comes back as
    // null.
    EXPECT_EQ(factory.deserialize(typeid(DiagramItem), std::any(std::shared_ptr<DiagramItem>()),
                                  serialization::JsonPointer(), Json(), nullptr),
              nullptr);
}

// A chart as a teacher makes one: sample rows, a column chart with titles, a moved legend.
std::shared_ptr<DiagramItem> sampleChart(const ChartServices& services, bool legend)
{
    auto item = services.create();
    // Must come before the colour is set: a new chart has one row, so index 1 would be out of
    // range without the sample rows.
    item->applyDefaults();
    item->graph().setDiagramType(DiagramType::ColumnChart);
    item->diagramData().setColorName(1, "green");
    // The legend is touched further down only if it is switched on. Its top at 6100 then lies just
    // below a graph that is 6000 high.
    item->setLegendEnabled(legend);
    if (legend)
        item->legend()->setShape({{0, 6100}, 10000, 500});
    return item;
}

TEST(DiagramItemJson, GoldenChartsReadBackThroughTheFactoryManager)
{
    ChartServices services;
    for (const bool legend : {true, false}) {
        SCOPED_TRACE(legend ? "with legend" : "without legend");
        const auto item = sampleChart(services, legend);
        const Json written = model::test::save(*item);
        const std::vector<std::string> keys = keysOf(written);
        // At least four keys are needed, since the tail taken from the end below is up to three
        // long and the type stands in front.
        ASSERT_GE(keys.size(), 4u);
        EXPECT_EQ(keys.front(), "$(type)");
        // A chart without a legend leaves the key out altogether instead of writing null.
        const std::vector<std::string> expectedTail =
            legend ? std::vector<std::string>{"diagramData", "diagramGraphObject", "diagramLegendObject"}
                   : std::vector<std::string>{"diagramData", "diagramGraphObject"};
        EXPECT_EQ(std::vector<std::string>(keys.end() - static_cast<long>(expectedTail.size()), keys.end()),
                  expectedTail);
        model::test::expectGolden(written, legend ? "diagram/DiagramItem.json" : "diagram/DiagramItemWithoutLegend.json");

        const auto read = std::dynamic_pointer_cast<DiagramItem>(model::test::readItem(written, services.factoryManager));
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->equals(*item));
        EXPECT_EQ(read->shape(), item->shape());
        // Writing the chart a second time has to give the same JSON, which also catches a
        // difference that equals would not look at.
        EXPECT_EQ(model::test::save(*read), written);
    }
}

// Damage done to a written chart, and the key the error must name.
struct Damage
{
    const char* name;
    // Changes the copy it is given, so the damages do not add up from case to case.
    std::function<void(Json&)> apply;
    // Names the chart's top-level part, even where the damage lies deeper: a bad font inside the
    // graph is reported under "diagramGraphObject".
    const char* key;
};

TEST(DiagramItemJson, HostileChartsGiveTheContainersErrorNamingTheKey)
{
    ChartServices services;
    const Json good = model::test::save(*sampleChart(services, true));
    Json deep = Json::array();
    // Each pass wraps the value so far in one more array, so the shape ends up 200 levels deeper
    // than the empty array it began as.
    for (int i = 0; i < 200; ++i)
        deep = Json::array({deep});
    Json manyRows = Json::array();
    // 1001 rows are one more than a chart holds, and each is valid by itself, so the number of
    // rows is the one thing wrong.
    for (int i = 0; i < 1001; ++i)
        manyRows.push_back({{"value", "1"}, {"label", "x"}, {"colorName", "red"}});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    // A shape is written as [[x, y], width, height], so shape[1] is the width and shape[0][0] is
    // x. The large values are captured by reference and must therefore outlive this list; the two
    // doubles are captured by value.
    const std::vector<Damage> damages = {
        {"graph a number", [](Json& j) { j["diagramGraphObject"] = 5; }, "diagramGraphObject"},
        {"graph null", [](Json& j) { j["diagramGraphObject"] = nullptr; }, "diagramGraphObject"},
        {"graph an array", [](Json& j) { j["diagramGraphObject"] = Json::array(); }, "diagramGraphObject"},
        {"rows a text", [](Json& j) { j["diagramData"] = "rows"; }, "diagramData"},
        {"rows null", [](Json& j) { j["diagramData"] = nullptr; }, "diagramData"},
        {"legend a number", [](Json& j) { j["diagramLegendObject"] = 1; }, "diagramLegendObject"},
        {"short graph shape", [](Json& j) { j["diagramGraphObject"]["shape"] = Json::array({Json::array({0, 0}), 5}); },
         "diagramGraphObject"},
        {"short legend shape", [](Json& j) { j["diagramLegendObject"]["shape"] = Json::array({Json::array({0})}); },
         "diagramLegendObject"},
        {"NaN width", [nan](Json& j) { j["diagramGraphObject"]["shape"][1] = nan; }, "diagramGraphObject"},
        {"infinite x", [inf](Json& j) { j["diagramLegendObject"]["shape"][0][0] = inf; }, "diagramLegendObject"},
        {"title a number", [](Json& j) { j["diagramGraphObject"]["valueAxisLabel"] = 5; }, "diagramGraphObject"},
        {"font a text", [](Json& j) { j["diagramGraphObject"]["font"] = "big"; }, "diagramGraphObject"},
        {"too many rows", [&manyRows](Json& j) { j["diagramData"]["data"] = manyRows; }, "diagramData"},
        {"deep shape", [&deep](Json& j) { j["diagramGraphObject"]["shape"] = deep; }, "diagramGraphObject"},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // A fresh copy for each case keeps the sound chart unchanged for the cases and checks that
        // follow.
        Json json = good;
        damage.apply(json);
        try {
            model::test::readItem(json, services.factoryManager);
            ADD_FAILURE() << "read without error";
        } catch (const BaseException& e) {
            // The quotes around the key belong to the searched text, so a longer key that merely
            // begins the same way does not match.
            EXPECT_NE(std::string(e.what()).find(std::string("Framework B property '") + damage.key + "'"),
                      std::string::npos)
                << e.what();
        }
    }

    // Missing parts keep what a new chart holds.
    Json partial = good;
    // A key that is absent differs from one that is null: the cases above show null being refused,
    // while here the parts of a new chart simply stay.
    partial.erase("diagramGraphObject");
    partial.erase("diagramData");
    const auto read = std::dynamic_pointer_cast<DiagramItem>(model::test::readItem(partial, services.factoryManager));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->diagramData().numDataPoints(), 1u);
    EXPECT_EQ(read->graph().shape(), (exercise::Rectangle{{0, 0}, 10000, 6000}));

    // A font size near INT_MAX reads, lays out and measures without overflow.
    Json huge = good;
    huge["diagramGraphObject"]["font"]["pointSize"] = INT_MAX - 1;
    huge["diagramLegendObject"]["font"]["pointSize"] = INT_MAX;
    const auto big = std::dynamic_pointer_cast<DiagramItem>(model::test::readItem(huge, services.factoryManager));
    ASSERT_TRUE(big);
    EXPECT_TRUE(big->graph().layout());
    // One bullet for each of the three sample rows, so the layout was really made in spite of the
    // font size.
    EXPECT_EQ(big->legend()->layout()->bulletRects.size(), 3u);
    big->legend()->setIdealShapeforWidth({{0, 0}, 10000, 0});
    // The corner and the size are at the ends of the int range, but their sum still fits: INT_MIN
    // + INT_MAX is -1.
    big->setShape({{INT_MIN, INT_MIN}, INT_MAX, INT_MAX});

    // Deeper than the reader allows: refused while parsing, before any chart is made.
    std::string text = R"json({"$(type)":"DiagramItem","diagramGraphObject":{"shape":)json";
    // A hundred thousand opening brackets and as many closing ones form the shape, and the two
    // braces close the graph and the chart. The text is well formed, so its depth is the reason
    // for the refusal.
    text += std::string(100000, '[') + std::string(100000, ']') + "}}";
    EXPECT_THROW(serialization::parseJson(text), std::exception);
}

// The model's libraries loaded as the host loads them: the chart made by type id through the
// generic node factory, with the host's services.
TEST(DiagramItemFactory, TheGenericNodeFactoryMakesChartsOnceTesselIsLoaded)
{
    const auto handler = model::test::loadModelLibraries();
    const auto registry = handler->getObjectRegistry();
    const auto nodes = registry->getObject<IGenericNodeFactory>("GENERIC_MODEL_NODE_FACTORY");
    const auto item = std::dynamic_pointer_cast<IDiagramItem>(nodes->createNode("DIAGRAM_ITEM"));
    ASSERT_TRUE(item);
    // This font comes from the loaded services and not from TestFonts, which shows that the chart
    // was made with the host's registry.
    EXPECT_EQ(item->graph().font().family(), "DejaVu Sans");
    item->applyDefaults();
    EXPECT_EQ(item->diagramData().getLabel(2).toUtf8StdString(), "wild boar");
    // DiagramItemFactory refuses this id, yet the generic factory makes the node, so it reaches
    // further than the chart's own factory.
    EXPECT_TRUE(std::dynamic_pointer_cast<IDiagramSubItem>(nodes->createNode("DIAGRAM_LEGEND_SUB_ITEM")));

    // Reading uses the manager from the same registry as the chart, so both halves of the round
    // trip run on the loaded services.
    const auto manager = registry->getObject<serialization::ISerializationFactoryManager>(
        serialization::ISerializationFactoryManager::ID);
    const Json written = model::test::save(*item);
    const auto read = std::dynamic_pointer_cast<IDiagramItem>(model::test::readItem(written, manager));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->equals(*item));
}

} // namespace chartItemFactoryTests
} // namespace JXV::worksheet::model::diagram
