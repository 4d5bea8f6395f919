/*
 * Exercises the document exporter with collaborators a test can take away, then the marking of
 * items with a variable z, then the rule checker itself. The exporter tests build a small scene
 * and run either a whole export or a single step: preparing, numbering nodes, cleaning reset
 * lists. The connector here only records, so these exports leave plain values in the scene and add
 * no references. The checker comes last: it gets an export it accepts, then copies with one change
 * each.
 */
#include "BehaviorSupport.h"
#include "GraphTestSupport.h"
#include "InteractiveDocumentChecks.h"
#include "SceneTestSupport.h"

#include <Kinetra/graphCreation/ISceneBehaviorConnector.h>
#include <Kinetra/graphCreation/impl/BehaviorGraphExporter.h>
#include <Kinetra/graphCreation/impl/GraphOptimizer.h>
#include <Kinetra/graphCreation/InteractiveDocumentExporter.h>
#include <Kinetra/graphCreation/VariableZLayerItemSetter.h>

#include <cmath>

using namespace JXV;
using namespace JXV::Kinetra;
using namespace JXV::Kinetra::Testing;

namespace {

using Format = IBehaviorGraphExporter::TargetFormat;

// Records each call with the graph's top-level node count.
class RecordingConnector : public ISceneBehaviorConnector
{
public:
    // Leaves the document untouched and keeps a count, so a test can tell how often an export
    // reached this step. The method is const, hence the mutable list.
    void addNodeReferences(const std::shared_ptr<IDocument>&, const std::shared_ptr<const BehaviorGraph>& graph) const override
    {
        calls.push_back(graph->nodes().size());
    }
    mutable std::vector<std::size_t> calls;
};

// One set per test, which may reset a member before calling exporter(). Members are handed over as
// they are, nulls included, so a gap shows when the exporter is used and not when it is built.
struct Collaborators
{
    std::shared_ptr<const IVariableZLayerItemSetter> setter = std::make_shared<VariableZLayerItemSetter>();
    std::shared_ptr<const IGraphOptimizer> optimizer = std::make_shared<GraphOptimizer>();
    // Held by its concrete type so that a test can read calls afterwards; the exporter works on
    // this same object.
    std::shared_ptr<RecordingConnector> connector = std::make_shared<RecordingConnector>();
    std::shared_ptr<const IBehaviorGraphExporter> graphExporter = std::make_shared<BehaviorGraphExporter>();

    std::shared_ptr<InteractiveDocumentExporter> exporter() const
    {
        return std::make_shared<InteractiveDocumentExporter>(setter, optimizer, connector, graphExporter);
    }
};

// Every item of the scene gets bounds, placement and visibility, so the scene can be written.
void setPlainValues(SmallScene& scene)
{
    for (const auto& item : {scene.a, scene.a1, scene.a2, scene.b}) {
        item->setRelBounds(Rectangle(10, 20));
        item->setRelTrafo(Mat44{});
        item->setVisibilityFlag(true);
    }
}

const std::string kUninitialized = "Trying to use uninitialized InteractiveDocumentExporter";

std::optional<std::string> persistentIdOf(const INode& node)
{
    const auto id = node.persistentID();
    return id ? std::optional<std::string>(id->toUtf8StdString()) : std::nullopt;
}

} // namespace

// Runs one exporter through a full export and then through preparation alone. The export needs all
// four collaborators and must refuse before it marks an item, while preparation gets by without
// the graph exporter.
TEST(InteractiveDocumentExporter, AMissingCollaboratorFailsBeforeTheDocumentChanges)
{
    const struct
    {
        const char* label;
        std::function<void(Collaborators&)> remove;
        bool preparable;
    } cases[] = {
        {"z-layer item setter", [](Collaborators& c) { c.setter.reset(); }, false},
        {"optimiser", [](Collaborators& c) { c.optimizer.reset(); }, false},
        {"connector", [](Collaborators& c) { c.connector.reset(); }, false},
        {"graph exporter", [](Collaborators& c) { c.graphExporter.reset(); }, true},
    };
    for (const auto& [label, remove, preparable] : cases) {
        SCOPED_TRACE(label);
        Collaborators collaborators;
        remove(collaborators);
        const auto exporter = collaborators.exporter();
        SmallScene scene;
        // A is movable and B follows it, so the z-layer step would mark A if it ran. An unmarked A
        // after the failed export therefore shows that the step had not begun.
        scene.a->addBehavior(std::make_shared<IdOnlyBehavior>("MoveItem"));
        LogCapture log;
        EXPECT_EQ(messageOf([&] { exporter->exportDocument(scene.document); }), kUninitialized);
        EXPECT_FALSE(scene.a->hasVariableZValue());
        // Counted before the preparation below, so the one warning belongs to the failed export.
        EXPECT_EQ(log.warnings().size(), 1u);
        if (preparable) {
            EXPECT_TRUE(exporter->prepareDocument(scene.document));
            EXPECT_TRUE(scene.a->hasVariableZValue());
        } else {
            EXPECT_EQ(messageOf([&] { exporter->prepareDocument(scene.document); }), kUninitialized);
        }
    }
}

TEST(InteractiveDocumentExporter, ExportWritesBehaviorsThenSceneAndNothingElse)
{
    Collaborators collaborators;
    SmallScene scene;
    setPlainValues(scene);
    const Json exported = collaborators.exporter()->exportDocument(scene.document);
    ASSERT_TRUE(exported.is_object());
    std::vector<std::string> keys;
    for (const auto& [key, value] : exported.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"behaviors", "scene"}));
    EXPECT_EQ(exported["scene"], written(*scene.document));
    EXPECT_EQ(collaborators.connector->calls.size(), 1u);
}

// A system node uses up its list position: at 0 it gets its type as ID, and the nodes at 1 and 2
// become N:1 and N:2, not N:0 and N:1.
TEST(InteractiveDocumentExporter, NumberingCountsSystemNodesButGivesThemNoNumber)
{
    const auto exporter = Collaborators().exporter();
    const auto system = TestSystemNode::create();
    const auto counter = TestSourceNode::create();
    const auto flag = TestSinkNode::create();
    exporter->setPersistentIDs(graphOf({system, counter, flag}), Format::AtomicNodesOnly);
    EXPECT_EQ(persistentIdOf(*system), "S:testSystem");
    EXPECT_EQ(persistentIdOf(*counter), "N:1");
    EXPECT_EQ(persistentIdOf(*flag), "N:2");

    // The top-level list numbers a virtual node itself; the atomic list numbers what is inside it.
    const auto inner = TestSourceNode::create();
    const auto outer = TestVirtualNode::create();
    outer->addNode(inner);
    const auto plain = TestSinkNode::create();
    const auto graph = graphOf({outer, plain});
    exporter->setPersistentIDs(graph, Format::WithComplexNodes);
    EXPECT_EQ(persistentIdOf(*outer), "N:0");
    // N:0 went to the virtual node around it and N:1 to the plain node after that, so an inner
    // node uses up no number in this format.
    EXPECT_EQ(persistentIdOf(*inner), std::nullopt);
    EXPECT_EQ(persistentIdOf(*plain), "N:1");

    // A format outside the table changes nothing.
    const auto untouched = TestSourceNode::create();
    exporter->setPersistentIDs(graphOf({untouched}), static_cast<Format>(2));
    exporter->setPersistentIDs(graphOf({untouched}), static_cast<Format>(-1));
    EXPECT_EQ(persistentIdOf(*untouched), std::nullopt);
}

// Cleaning filters the list of both pages and keeps the order of what remains. A node without a
// persistent ID was left out of the numbering, so an entry for it would have nothing to name.
TEST(InteractiveDocumentExporter, ResetListsKeepOnlyNumberedNodesThatAreNotSystemNodes)
{
    SmallScene scene;
    const auto second = Page::create(scene.document);
    const auto numbered = TestSourceNode::create();
    numbered->setPersistentID(UniString("N:4"));
    const auto alsoNumbered = TestSinkNode::create();
    // A lower number placed later: N:4 stays ahead of N:0 in the result, so this step filters and
    // does not sort.
    alsoNumbered->setPersistentID(UniString("N:0"));
    const auto folded = TestSinkNode::create();
    const auto system = TestSystemNode::create();
    scene.page->setNodesForReset({system, numbered, folded, alsoNumbered});
    second->setNodesForReset({folded, system});
    Collaborators().exporter()->cleanUpNodesForReset(scene.document);
    EXPECT_EQ(scene.page->nodesForReset(), (std::vector<std::shared_ptr<INode>>{numbered, alsoNumbered}));
    EXPECT_TRUE(second->nodesForReset().empty());
}

// JSON cannot write NaN or infinity, so the export has to stop and say where. Items are named by
// their index path: '0:0:1' is page 0, item 0, child 1, which is A2, and '0:1' is B.
TEST(InteractiveDocumentExporter, NonFiniteSceneValuesFailNamingItemAndProperty)
{
    const double nan = std::nan("");
    const double infinity = HUGE_VAL;
    const struct
    {
        const char* label;
        std::function<void(SmallScene&)> spoil;
        const char* named;
    } cases[] = {
        {"bounds of a child", [&](SmallScene& s) { s.a2->setRelBounds(Rectangle(nan, 1)); },
         "Cannot export item '0:0:1' property 'relativeBounds'"},
        {"placement of a top-level item", [&](SmallScene& s) { s.b->setRelTrafo(Mat44{Vec2{1, infinity}, 0}); },
         "Cannot export item '0:1' property 'relativeTrafo'"},
        {"rotation", [&](SmallScene& s) { s.a->setRelTrafo(Mat44{Vec2{0, 0}, -infinity}); },
         "Cannot export item '0:0' property 'relativeTrafo'"},
        {"page bounds", [&](SmallScene& s) { s.page->setBounds(Rectangle(infinity, 600)); },
         "Cannot export page 0 property 'bounds'"},
    };
    for (const auto& [label, spoil, named] : cases) {
        SCOPED_TRACE(label);
        SmallScene scene;
        setPlainValues(scene);
        // Has to come after the plain values, which would otherwise overwrite a bad item value and
        // let the export succeed.
        spoil(scene);
        LogCapture log;
        const std::string message = messageOf([&] { Collaborators().exporter()->exportDocument(scene.document); });
        // With position 0, rfind can match at the start alone, so this is a prefix test; the
        // message may go on after the property name.
        EXPECT_EQ(message.rfind(named, 0), 0u) << message;
    }
}

// The first movable item decides, provided something follows it in its list. For {1} that is B, so
// B, C and D are marked; for {0, 2} A already marks the whole page and C adds nothing; for {3} D
// is last, so nothing is marked.
TEST(VariableZLayerItemSetter, TheFirstMovableItemThatIsNotLastAndAllAfterItGetVariableZ)
{
    // Each page holds A, B, C, D, each with one child; the row names the items that carry "MoveItem".
    const struct
    {
        std::vector<int> movable;
        std::vector<int> variable;
        // Equal to the marked parents in each row: the mark passes down, though no child is
        // movable itself.
        std::vector<int> variableChildren;
    } cases[] = {
        {{}, {}, {}},
        {{1}, {1, 2, 3}, {1, 2, 3}},
        {{3}, {}, {}},
        {{0, 2}, {0, 1, 2, 3}, {0, 1, 2, 3}},
        {{2, 3}, {2, 3}, {2, 3}},
    };
    for (const auto& [movable, variable, variableChildren] : cases) {
        SCOPED_TRACE(::testing::PrintToString(movable));
        auto document = std::make_shared<Document>();
        auto page = Page::create(document);
        std::vector<std::shared_ptr<Item>> items, children;
        for (int index = 0; index < 4; ++index) {
            items.push_back(Item::create(page));
            children.push_back(Item::create(items.back()));
        }
        for (const int index : movable)
            items[static_cast<std::size_t>(index)]->addBehavior(std::make_shared<IdOnlyBehavior>("MoveItem"));
        VariableZLayerItemSetter().setVariableZValues(document);
        std::vector<int> marked, markedChildren;
        for (int index = 0; index < 4; ++index) {
            if (items[static_cast<std::size_t>(index)]->hasVariableZValue())
                marked.push_back(index);
            if (children[static_cast<std::size_t>(index)]->hasVariableZValue())
                markedChildren.push_back(index);
        }
        EXPECT_EQ(marked, variable);
        EXPECT_EQ(markedChildren, variableChildren);
    }
}

// A is not movable, so its children are judged as a list of their own. There A1 is movable and
// followed by A2, which marks both, and A1 passes the mark on to its child.
TEST(VariableZLayerItemSetter, ChildrenOfUnmarkedItemsAreTheirOwnListAndFlagsAreNeverCleared)
{
    SmallScene scene;
    // A2 is last among A's children, A1 is not.
    const auto a1Child = Item::create(scene.a1);
    scene.a1->addBehavior(std::make_shared<IdOnlyBehavior>("MoveItem"));
    scene.b->addBehavior(std::make_shared<IdOnlyBehavior>("moveitem"));
    // Set by hand beforehand. B is the last top-level item and gets no mark here, so a setter that
    // wrote false to unmarked items would lose this flag.
    scene.b->setVariableZValue(true);
    VariableZLayerItemSetter().setVariableZValues(scene.document);
    EXPECT_FALSE(scene.a->hasVariableZValue());
    EXPECT_TRUE(scene.a1->hasVariableZValue());
    EXPECT_TRUE(a1Child->hasVariableZValue());
    EXPECT_TRUE(scene.a2->hasVariableZValue());
    EXPECT_TRUE(scene.b->hasVariableZValue());

    SmallScene last;
    last.a2->addBehavior(std::make_shared<IdOnlyBehavior>("MoveItem"));
    // Goes in through the item list instead of the document. A2 is movable but last among its
    // siblings, so neither level has anything to mark.
    VariableZLayerItemSetter().setVariableZValues(std::vector<std::shared_ptr<IItem>>{last.a, last.b});
    for (const auto& item : {last.a, last.a1, last.a2, last.b})
        EXPECT_FALSE(item->hasVariableZValue());
}

// The cases reach into the export by index and depend on its shape: node 0 is the camera, node 1
// the sink, with one connection between them. N:1 is thus the highest valid number, and N:2 is one
// past the end.
TEST(InteractiveDocumentChecks, EachBrokenRuleIsReported)
{
    Collaborators collaborators;
    SmallScene scene;
    setPlainValues(scene);
    // On two pages the camera cannot be folded, nor the sink it feeds.
    const auto second = Page::create(scene.document);
    second->setBounds(Rectangle(800, 600));
    second->setThumbnailContentIndex(1);
    scene.a->addBehavior(TestGraphBehavior::create(Json::parse(R"json({
        "nodes": [{"type": "camera", "id": "camera"}, {"type": "testSink", "name": "kept"}],
        "connections": [{"source": "N:0:activePageIdx", "target": "N:1:value"}]})json")));
    const Json exported = collaborators.exporter()->exportDocument(scene.document);
    ASSERT_EQ(exported["behaviors"]["nodes"].size(), 2u) << exported.dump();
    // The unspoiled export must pass first; otherwise a report further down could come from
    // something other than the change a case makes.
    EXPECT_EQ(interactiveDocumentProblems(exported, scene.document), std::vector<std::string>{});

    const struct
    {
        const char* label;
        std::function<void(Json&)> spoil;
    } cases[] = {
        {"a third key", [](Json& d) { d["extra"] = 1; }},
        {"scene first", [](Json& d) { d = Json{{"scene", d["scene"]}, {"behaviors", d["behaviors"]}}; }},
        {"a virtual node", [](Json& d) { d["behaviors"]["nodes"].push_back(Json{{"type", "item"}, {"id", "0:0"}}); }},
        {"a null value", [](Json& d) { d["behaviors"]["nodes"][1]["I:flag"] = nullptr; }},
        {"an end point out of range", [](Json& d) { d["behaviors"]["connections"][0]["target"] = "N:2:value"; }},
        {"a system node not exported", [](Json& d) { d["behaviors"]["connections"][0]["source"] = "S:clock:tick"; }},
        {"an end point without slot", [](Json& d) { d["behaviors"]["connections"][0]["target"] = "N:1"; }},
        {"a numeric flag", [](Json& d) { d["behaviors"]["connections"][0]["ignoreDuringNodeSequenceCalculation"] = 0; }},
        {"value and reference", [](Json& d) { d["scene"]["pages"][0]["items"][0]["zRef"] = "N:1:result"; }},
        {"neither value nor reference", [](Json& d) { d["scene"]["pages"][0]["items"][1].erase("visibilityFlag"); }},
        {"a reference to the wrong kind",
         [](Json& d) {
             auto& item = d["scene"]["pages"][0]["items"][0]["items"][1];
             // The plain value has to go, or the item would break the rule against value and
             // reference together and the wrong kind would not be tested on its own.
             item.erase("relativeBounds");
             item["relativeBoundsRef"] = "N:1:value";
         }},
        {"an unsorted reset list", [](Json& d) { d["scene"]["pages"][0]["nodesForPageReset"] = {"N:1", "N:0"}; }},
        {"a repeated reset entry", [](Json& d) { d["scene"]["pages"][0]["nodesForPageReset"] = {"N:1", "N:1"}; }},
        {"a graph that does not read back", [](Json& d) { d["behaviors"]["nodes"][1]["name"] = 5; }},
    };
    for (const auto& [label, spoil] : cases) {
        SCOPED_TRACE(label);
        Json broken = exported;
        spoil(broken);
        LogCapture quiet;
        // Asks for some problem, not for a certain text, so a case that breaks two rules passes as
        // soon as one is caught.
        EXPECT_FALSE(interactiveDocumentProblems(broken, scene.document).empty());
    }
}
