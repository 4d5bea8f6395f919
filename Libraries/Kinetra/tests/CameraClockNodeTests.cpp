/*
 * Drives the camera, clock and browser nodes from creation to constant folding. Nodes come from
 * JSON entries through the factories, or straight from make_shared where a test needs only the
 * node. StepHarness then sets an input, runs a step and reads the outputs back; its node lives
 * through a whole case, so a step starts from the state the step before it left. The folding
 * checks leave the harness aside and wire the node to a sink in a graph, because resolve acts on
 * outgoing connections.
 */
#include "MediaNodeTestSupport.h"

#include <Kinetra/nodes/BrowserNodeFactory.h>
#include <Kinetra/nodes/CameraNodeFactory.h>
#include <Kinetra/nodes/ClockNodeFactory.h>
#include <Kinetra/scene/IInputEvent.h>

#include <gtest/gtest.h>

#include <climits>

using namespace JXV;
using namespace JXV::Kinetra;
using namespace JXV::Kinetra::Testing;

namespace {

// A camera event the camera does not know.
class ZoomEvent : public virtual ICameraInputEvent
{
};

using Events = std::vector<std::shared_ptr<const IInputEvent>>;

// Returns the const base pointer so that one Events list can mix page events with clicks, drags
// and null entries.
std::shared_ptr<const IInputEvent> pageControl(int page) { return std::make_shared<PageControlEvent>(page); }

} // namespace

// The entry decides the page index and may override the page count, but never the identity: an
// entry with the id "cameraNode" still gives a camera with the id "camera".
TEST(CameraNodeTests, TheFactoryMakesTheOneCameraWithTheDocumentsPageCount)
{
    const struct
    {
        const char* label;
        // Page count of the document. It shows up as totalPageCount unless the entry brings its
        // own, as in the last row, where -4 replaces 1.
        int pages;
        Json entry;
        // Compared as a whole, so a key too many fails just like a wrong value. A default such as
        // "I:activePageIdx" is exported only if the entry had one.
        Json exported;
    } cases[] = {
        {"plain", 3, {{"type", "camera"}}, {{"type", "camera"}, {"id", "camera"}, {"activePageIdx", 0}, {"totalPageCount", 3}}},
        // The entry's id is not the camera's, and a suffix after the colon is ignored.
        {"id and suffix", 0, {{"type", "camera:x"}, {"id", "cameraNode"}},
         {{"type", "camera"}, {"id", "camera"}, {"activePageIdx", 0}, {"totalPageCount", 0}}},
        {"stored page and default", 2, {{"type", "camera"}, {"activePageIdx", 2}, {"I:activePageIdx", 2}},
         {{"type", "camera"}, {"id", "camera"}, {"activePageIdx", 2}, {"totalPageCount", 2}, {"I:activePageIdx", 2}}},
        // Page counts are whatever the entry says; only process compares nothing with them either.
        {"count from the entry", 1, {{"type", "camera"}, {"totalPageCount", -4}, {"activePageIdx", 9.7}},
         {{"type", "camera"}, {"id", "camera"}, {"activePageIdx", 9}, {"totalPageCount", -4}}},
    };
    for (const auto& [label, pages, entry, exported] : cases) {
        SCOPED_TRACE(label);
        const DocumentNodes nodes(pages);
        const auto camera = nodes.make<CameraNode>(entry);
        EXPECT_EQ(camera->persistentID(), UniString("S:camera"));
        EXPECT_TRUE(camera->isAtomic());
        EXPECT_TRUE(camera->isSystemNode());
        EXPECT_EQ(nodeToJson(*camera), exported);
        // The export is fed through the factory again and must give an equal node. In the last row
        // 9.7 was already cut to 9, so the second pass reads an integer.
        EXPECT_TRUE(nodes.make(nodeToJson(*camera))->equals(*camera));
        expectThrowWithWarning([&] { camera->setPersistentID(UniString("N:1")); },
                               "Persistent ID of system nodes are const", "setPersistentID");
    }
}

TEST(CameraNodeTests, TheFactoriesRefuseOtherKindsAndAGoneDocument)
{
    DocumentNodes nodes(2);
    expectThrowWithWarning([&] { nodes.make({{"type", "cameras"}}); },
                           "No factory found for type 'cameras' could not be created.");
    for (const char* kind : {"camera", "clock"}) {
        SCOPED_TRACE(kind);
        auto document = std::make_shared<Document>();
        GenericNodeFactory factory;
        factory.init(document, nullptr);
        // Drops the only reference the test holds. The factory was initialised while the document
        // lived and must not keep it alive, otherwise createNode would succeed here.
        document.reset();
        expectThrowWithWarning([&] { factory.createNode({{"type", kind}}); },
                               "The document the node factory was made for has gone", "internalCreateNode");
    }
    // Nothing of the document is needed to make a browser.
    auto document = std::make_shared<Document>();
    GenericNodeFactory factory;
    factory.init(document, nullptr);
    document.reset();
    // The same sequence that fails for camera and clock has to succeed for this kind.
    EXPECT_NE(std::dynamic_pointer_cast<BrowserNode>(factory.createNode({{"type", "browser"}})), nullptr);

    // A factory asked directly for another kind names the kind it expected.
    const CameraNodeFactory camera(nodes.document, nullptr);
    expectThrowWithWarning([&] { camera.createNode({{"type", "clock"}}); },
                           "Node type 'clock' is not of expected type 'camera'.", "internalCreateNode");
    const ClockNodeFactory clock(nodes.document, nullptr);
    expectThrowWithWarning([&] { clock.createNode({{"type", "camera"}}); },
                           "Node type 'camera' is not of expected type 'clock'.", "internalCreateNode");
}

TEST(CameraNodeTests, TheLastPageControlEventOfAStepWinsOverTheInputAndAnyIndexIsKept)
{
    struct Step
    {
        Json input; // the page index offered at "activePageIdx", null for none
        Events events;
        // Index expected after the step, both in the node and on its output. With input 1 and
        // events 4 and 2, the input is taken first, then 4, then 2, so 2 is left.
        int page;
    };
    const struct
    {
        const char* label;
        std::vector<Step> steps;
    } cases[] = {
        {"nothing asked", {{nullptr, {}, 0}, {nullptr, {}, 0}}},
        {"input", {{2, {}, 2}, {2, {}, 2}, {nullptr, {}, 2}}},
        {"events after the input", {{1, {pageControl(4), pageControl(2)}, 2}, {nullptr, {}, 2}}},
        // The input is read at every step, so it wins again once no event comes.
        {"input again next step", {{1, {pageControl(4)}, 4}, {1, {}, 1}}},
        {"other events and empty entries skipped",
         {{nullptr, {nullptr, std::make_shared<ClickInputEvent>(Vec2(1, 1)), pageControl(1),
                     std::make_shared<DragInputEvent>(Vec2(0, 0), Vec2(5, 5), true, false)},
           1}}},
        {"outside the pages", {{7, {}, 7}, {nullptr, {pageControl(-1)}, -1}, {INT_MIN, {}, INT_MIN}}},
    };
    for (const auto& [label, steps] : cases) {
        // One camera serves all steps of a case, which lets a step without input or events show
        // that the index is kept: in the "input" case the third step offers nothing and still
        // reads 2.
        StepHarness harness;
        harness.source<int>("page");
        const auto camera = harness.add(std::make_shared<CameraNode>(3));
        harness.connect("page", camera, "activePageIdx");
        for (std::size_t index = 0; index < steps.size(); ++index) {
            SCOPED_TRACE(std::string(label) + " step " + std::to_string(index));
            harness.set("page", steps[index].input);
            // Has to be filled anew for every step, because a step empties the list even if it
            // skipped some of the entries.
            camera->pendingEvents = steps[index].events;
            harness.step();
            EXPECT_TRUE(camera->pendingEvents.empty());
            EXPECT_EQ(camera->activePageIdx(), steps[index].page);
            // Read in addition to the property: a step must both store the index and publish it.
            EXPECT_EQ(harness.readOutput(camera, "activePageIdx"), steps[index].page);
            // Stays 3 even when the index is 7, -1 or INT_MIN, so users of these outputs cannot
            // take the index to be within the page count.
            EXPECT_EQ(harness.readOutput(camera, "totalPageCount"), 3);
        }
    }
}

TEST(CameraNodeTests, AnUnknownCameraEventFailsItsStepOnlyAndIsNotMetAgain)
{
    StepHarness harness;
    const auto camera = harness.add(std::make_shared<CameraNode>(3));
    // Puts 1 on the output first, so that a value left over from this step can be told from the 2
    // set by the failing one.
    camera->pendingEvents = {pageControl(1)};
    harness.step();

    // The failing event stands in the middle on purpose: 2 is applied before it, and 0 behind it
    // must never be.
    camera->pendingEvents = {pageControl(2), std::make_shared<ZoomEvent>(), pageControl(0)};
    expectThrowWithWarning([&] { camera->process(); }, "Unknown camera input event", "process");
    // The change before the failing event stays; the outputs keep the last step's values.
    EXPECT_EQ(camera->activePageIdx(), 2);
    EXPECT_EQ(harness.readOutput(camera, "activePageIdx"), 1);
    // The list is emptied although process threw. If the unknown event stayed in it, the following
    // steps would fail as well.
    EXPECT_TRUE(camera->pendingEvents.empty());

    // No new events are given, so this step only publishes the stored index. Reading 2 and not 0
    // shows that the event behind the failing one was dropped, not postponed.
    harness.step();
    EXPECT_EQ(harness.readOutput(camera, "activePageIdx"), 2);
}

TEST(CameraNodeTests, OnlyASinglePageCameraFoldsIntoConstants)
{
    // Zero pages is not a constant case either: only a count of exactly 1 fixes the index.
    for (const int pages : {0, 1, 2, 3}) {
        SCOPED_TRACE(pages);
        const auto camera = std::make_shared<CameraNode>(pages);
        camera->setActivePageIdx(0);
        const auto sink = TestSinkNode::create();
        const auto graph = graphOf({camera, sink});
        graph->addConnection(camera, {"activePageIdx"}, sink, "value", false);
        EXPECT_EQ(camera->resolve(), pages == 1);
        EXPECT_EQ(camera->outgoingConnections().size(), pages == 1 ? 0u : 1u);
        // When the camera folds, its index 0 becomes the sink's default and the connection goes.
        // Otherwise the default stays null and the sink keeps reading through the connection.
        EXPECT_EQ(sink->inputSlot("value")->defaultValueToJson(), pages == 1 ? Json(0) : Json(nullptr));
    }
}

TEST(SystemNodeTests, SystemNodesEqualTheirOwnKindOnly)
{
    const DocumentNodes nodes(2);
    const std::vector<std::shared_ptr<INode>> kinds = {nodes.make({{"type", "camera"}}), nodes.make({{"type", "clock"}}),
                                                       nodes.make({{"type", "browser"}})};
    // The clock is built with 5 while the entry above names no time, and the pair is still
    // expected to be equal.
    const std::vector<std::shared_ptr<INode>> again = {std::make_shared<CameraNode>(2), std::make_shared<ClockNode>(5),
                                                       std::make_shared<BrowserNode>()};
    // All nine ordered pairs are compared, so an equals that works in one direction only is
    // noticed. Just the three pairs on the diagonal may match.
    for (std::size_t left = 0; left < kinds.size(); ++left)
        for (std::size_t right = 0; right < again.size(); ++right)
            EXPECT_EQ(kinds[left]->equals(*again[right]), left == right) << left << " " << right;
}

TEST(ClockNodeTests, TheClockOffersItsPropertyAtEveryStepAndNeverFolds)
{
    const DocumentNodes nodes(3);
    const struct
    {
        Json entry;
        // Time expected on the output after the first step. Fractions are cut towards zero, so
        // -1.5 gives -1, and a missing entry gives 0.
        int time;
    } cases[] = {
        {{{"type", "clock"}}, 0},
        {{{"type", "clock"}, {"currentTime", 1500}}, 1500},
        {{{"type", "clock:ms"}, {"id", "other"}, {"currentTime", -1.5}}, -1},
    };
    for (const auto& [entry, time] : cases) {
        SCOPED_TRACE(entry.dump());
        const auto clock = nodes.make<ClockNode>(entry);
        EXPECT_EQ(clock->persistentID(), UniString("S:clock"));
        StepHarness harness;
        harness.add(clock);
        harness.step();
        EXPECT_EQ(harness.readOutput(clock, "currentTime"), time);
        // A changed property must reach the output with the next step, without any input or event:
        // the last row goes from -1 to 39.
        clock->setCurrentTime(time + 40);
        harness.step();
        EXPECT_EQ(harness.readOutput(clock, "currentTime"), time + 40);

        const auto sink = TestSinkNode::create();
        graphOf({clock, sink})->addConnection(clock, {"currentTime"}, sink, "value", false);
        // False means the connection was kept, so the sink goes on reading the running time
        // instead of one frozen value.
        EXPECT_FALSE(clock->resolve());
        EXPECT_EQ(clock->outgoingConnections().size(), 1u);
    }
}
