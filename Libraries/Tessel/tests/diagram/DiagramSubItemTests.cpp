// The chart sub-items: made by type id, linked weakly to their chart, compared by their base items,
// written without a type.

#include "../ItemModelTestSupport.h"

#include <Tessel/BaseItem.h>
#include <Tessel/diagram/IDiagramItem.h>
#include <Tessel/diagram/impl/DiagramSubItems.h>

#include <Plinth/Comparable.h>
#include <Plinth/NodeFactoryRegistry.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace JXV::worksheet::model::diagram {
namespace {

using model::test::ModelServices;
using model::test::save;
using model::test::SignalCounter;
using serialization::Json;

// Just enough of a chart item to be linked to; its chart operations are never called here.
class LinkedChart : public virtual IDiagramItem, public BaseItem, public Comparable<LinkedChart, INode>
{
public:
    LinkedChart() : BaseItem(NoGeneratorMode) {}

    const QString& type() const override { return kType; }
    // Compares the base item's part alone. The using declarations below are needed because the
    // operator overrides for IDiagramItem further down would otherwise hide the operators
    // inherited from Comparable.
    bool equals(const LinkedChart& other) const { return BaseItem::equals(other); }
    using Comparable<LinkedChart, INode>::operator==;
    using Comparable<LinkedChart, INode>::operator!=;

    void applyDefaults() override { unused(); }
    bool equals(const IDiagramItem&) const override { unused(); }
    bool operator==(const IDiagramItem&) const override { unused(); }
    bool operator!=(const IDiagramItem&) const override { unused(); }
    Signals::CollectingSetSignal<ChangedProperty>& changedPropertiesSignal() override { unused(); }
    Signals::Signal<>& shapeChangedSignal() override { unused(); }
    Signals::Signal<>& legendChangedSignal() override { unused(); }
    bool legendEnabled() const override { unused(); }
    void setLegendEnabled(bool) override { unused(); }
    const exercise::Rectangle& shape() const override { unused(); }
    void setShape(const exercise::Rectangle&) override { unused(); }
    const DiagramData& diagramData() const override { unused(); }
    DiagramData& diagramData() override { unused(); }
    const IDiagramGraph& graph() const override { unused(); }
    IDiagramGraph& graph() override { unused(); }
    std::shared_ptr<const IDiagramLegend> legend() const override { unused(); }
    std::shared_ptr<IDiagramLegend> legend() override { unused(); }

private:
    // Because it never returns, overrides that return a reference or a value need no return
    // statement. A test that strays into a chart operation gets a std::logic_error instead of a
    // made-up result.
    [[noreturn]] static void unused() { throw std::logic_error("not part of the link"); }

    // Static storage lets type() return a reference that stays valid after the item is gone.
    inline static const QString kType = QStringLiteral("LINKED_CHART");
};

// Each test runs on its own fixture object, so the services and items of one test are not handed
// on to the next.
class DiagramSubItemTest : public ::testing::Test
{
protected:
    ModelServices services;

    std::shared_ptr<IDiagramSubItem> make(const QString& type) const
    {
        // The cast yields null when the node factory gives nothing or a node that is no sub-item.
        // Most tests dereference the result at once, so pass only a registered sub-item id.
        return std::dynamic_pointer_cast<IDiagramSubItem>(services.nodeFactory->createNode(type));
    }
};

TEST_F(DiagramSubItemTest, TheFactoryMakesBothKindsUnlinkedAndNothingElse)
{
    // Built directly on the registry, so the checks up to the loop see this factory alone, without
    // the generic node factory in between.
    const DiagramSubItemFactory factory(services.registry);
    const auto graph = std::dynamic_pointer_cast<DiagramGraphSubItem>(factory.createNode("DIAGRAM_GRAPH_SUB_ITEM"));
    const auto legend = std::dynamic_pointer_cast<DiagramLegendSubItem>(factory.createNode("DIAGRAM_LEGEND_SUB_ITEM"));
    // Asserts, not expectations: the lines below dereference both pointers, so the test has to
    // stop here on null.
    ASSERT_TRUE(graph);
    ASSERT_TRUE(legend);
    EXPECT_EQ(graph->type(), "DIAGRAM_GRAPH_SUB_ITEM");
    EXPECT_EQ(legend->type(), "DIAGRAM_LEGEND_SUB_ITEM");
    EXPECT_FALSE(graph->itemContent());
    // std::as_const picks the const overload of itemContent(), while the line above goes through
    // the non-const one.
    EXPECT_FALSE(std::as_const(*legend).itemContent());
    // The default components of every item.
    EXPECT_TRUE(graph->baseFontProperties());
    EXPECT_TRUE(legend->contentRefCollector());
    EXPECT_FALSE(graph->isResultGeneratorSupported());
    EXPECT_FALSE(graph->isManualModeSupported());
    // Ids must match exactly: lower case or one trailing space is enough to get null.
    for (const QString type : {"DIAGRAM_ITEM", "", "diagram_graph_sub_item", "DIAGRAM_GRAPH_SUB_ITEM "})
        EXPECT_FALSE(factory.createNode(type)) << type.toStdString();

    // The generic node factory reaches both through the registry.
    EXPECT_TRUE(std::dynamic_pointer_cast<DiagramGraphSubItem>(make("DIAGRAM_GRAPH_SUB_ITEM")));
    EXPECT_TRUE(std::dynamic_pointer_cast<DiagramLegendSubItem>(make("DIAGRAM_LEGEND_SUB_ITEM")));
}

// Loaded as the host loads the model, the registry holds the graph id right before the legend id.
TEST_F(DiagramSubItemTest, TheRegistryHoldsGraphThenLegendAfterTheModelLoads)
{
    // Load before looking at the entries, as the checks below are about the registry in its loaded
    // state.
    const auto handler = model::test::loadModelLibraries();
    const auto& entries = NodeFactoryRegistry::instance().entries();
    const auto graph = std::find_if(entries.begin(), entries.end(),
                                    [](const auto& entry) { return entry.first == "DIAGRAM_GRAPH_SUB_ITEM"; });
    // Both asserts guard the next lines: an end iterator may be neither advanced nor dereferenced.
    ASSERT_NE(graph, entries.end());
    ASSERT_NE(graph + 1, entries.end());
    EXPECT_EQ((graph + 1)->first, "DIAGRAM_LEGEND_SUB_ITEM");
    // The neighbour check alone would miss a second registration further on; that would make this
    // count 2.
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const auto& entry) { return entry.first == "DIAGRAM_LEGEND_SUB_ITEM"; }),
              1);
}

TEST_F(DiagramSubItemTest, TheLinkNeverKeepsTheChartAlive)
{
    const auto subItem = make("DIAGRAM_LEGEND_SUB_ITEM");
    auto chart = std::make_shared<LinkedChart>();
    // A weak pointer adds no owner, so it can later tell whether the sub-item held one.
    const std::weak_ptr<LinkedChart> watch = chart;
    // Connected before the first link, so the final count covers every setItemContent() call in
    // this test.
    SignalCounter changes(subItem->changedSignal());

    subItem->setItemContent(chart);
    EXPECT_EQ(subItem->itemContent(), chart);
    subItem->setItemContent(chart);
    EXPECT_EQ(std::as_const(*subItem).itemContent(), chart);

    // This chart stays alive to the end of the test, so when the link is empty after nullptr, that
    // comes from the call and not from an expired chart.
    auto other = std::make_shared<LinkedChart>();
    subItem->setItemContent(other);
    EXPECT_EQ(subItem->itemContent(), other);
    subItem->setItemContent(nullptr);
    EXPECT_FALSE(subItem->itemContent());

    subItem->setItemContent(chart);
    // Drops the test's only strong reference. Had the sub-item kept one of its own, watch would
    // not expire.
    chart.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(subItem->itemContent());
    // An expired link counts as empty: linking to nothing changes nothing.
    subItem->setItemContent(nullptr);
    EXPECT_FALSE(subItem->itemContent());
    // Linking, relinking the same chart, replacing, clearing and expiry all leave the changed
    // signal silent.
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(DiagramSubItemTest, SubItemsCompareByTheirBaseItemsOnly)
{
    const auto graph = make("DIAGRAM_GRAPH_SUB_ITEM");
    const auto legend = make("DIAGRAM_LEGEND_SUB_ITEM");
    // The two differ in type yet are equal, since their base values are still the same.
    EXPECT_TRUE(*graph == *legend);
    EXPECT_FALSE(*graph != *legend);

    // The link takes no part.
    const auto chart = std::make_shared<LinkedChart>();
    // Only the graph is linked; the legend's link stays empty, so the links differ while equality
    // holds.
    graph->setItemContent(chart);
    EXPECT_TRUE(*graph == *legend);

    // A base property does.
    auto& base = dynamic_cast<BaseItem&>(*legend);
    // Flipping the current value makes the two differ whatever the default is; a fixed value might
    // equal it and prove nothing.
    base.setEditable(!base.editable());
    EXPECT_FALSE(*graph == *legend);
    EXPECT_TRUE(*graph != *legend);

    // Another kind of item never equals a sub-item.
    EXPECT_FALSE(*graph == static_cast<const INode&>(*chart));
}

TEST_F(DiagramSubItemTest, SubItemsWriteTheBaseItemsKeysWithoutAType)
{
    const auto graph = make("DIAGRAM_GRAPH_SUB_ITEM");
    const auto legend = make("DIAGRAM_LEGEND_SUB_ITEM");
    const auto chart = std::make_shared<LinkedChart>();
    // Taken before any property changes, so it holds the defaults that the legend's output is
    // compared with below.
    const Json written = save(*graph);
    EXPECT_FALSE(written.contains("$(type)")) << written.dump();
    EXPECT_EQ(model::test::keysOf(written), model::test::keysOf(save(*chart)));
    // Here the whole output has to match, values included.
    EXPECT_EQ(save(*legend), written);

    // Read back into a fresh sub-item, the base values come back.
    dynamic_cast<BaseItem&>(*graph).setSelectable(false);
    const auto read = make("DIAGRAM_GRAPH_SUB_ITEM");
    // Saves the graph anew, because the earlier output predates the setSelectable() call.
    model::test::load(*read, save(*graph), services);
    // Equality looks at base values only, so this shows that they survived the round trip and says
    // nothing about the link.
    EXPECT_TRUE(*read == *graph);
}

} // namespace
} // namespace JXV::worksheet::model::diagram
