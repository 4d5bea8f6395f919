/*
 * Checks how a view node binds to a model node: the steps connectToModel runs, their order, what
 * stays behind when one throws, and what the view's destructor undoes. The recording nodes and the
 * slots made by logging() append to Log lists, so an order that spans several objects shows up as
 * one list compared whole. Which objects share a log decides what a test can see, because a node
 * made without one writes to a private log and stays out of the comparison. The threaded test
 * counts calls instead of comparing a log.
 */
#include "PanoraTestSupport.h"

#include <Core/BaseException.h>
#include <Core/LogCapture.h>
#include <Core/Hierarchy.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>

using namespace JXV;
using namespace JXV::worksheet;
using namespace JXV::worksheet::view;
using namespace JXV::worksheet::view::test;

namespace {

// A slot that logs its name.
std::function<void()> logging(const std::shared_ptr<Log>& log, std::string name)
{
    // The log is captured as a shared pointer, so a slot may outlive the scope that made it and
    // still have a valid list to write to.
    return [log, name] { log->push_back(name); };
}

} // namespace

TEST(ViewNode, ANewViewNodeHoldsNothing)
{
    const auto view = std::make_shared<RecordingViewNode>();
    EXPECT_EQ(view->modelNode(), nullptr);
    // std::as_const selects the const overload, which is a separate function from the one called
    // on the line above.
    EXPECT_EQ(std::as_const(*view).modelNode(), nullptr);
    EXPECT_EQ(view->editableNode(), nullptr);
    EXPECT_EQ(view->hierarchy(), nullptr);
    EXPECT_EQ(std::as_const(*view).hierarchy(), nullptr);
}

TEST(ViewNode, BindingRegistersRunsTheHookThenTheSlotsInOrder)
{
    // Model node, view node and slots all write to this one log; with separate logs the order of
    // "register" against "hook" could not be checked.
    auto log = std::make_shared<Log>();
    auto model = makeModelNode(QStringLiteral("TEST_NODE"), log);
    auto view = std::make_shared<RecordingViewNode>(log);
    view->connectConnectedToModelSignal(logging(log, "slot 1"));
    view->connectConnectedToModelSignal(logging(log, "slot 2"));
    view->connectConnectedToModelSignal(logging(log, "slot 3"));

    view->connectToModel(model);

    EXPECT_EQ(*log, (Log{"register", "hook", "slot 1", "slot 2", "slot 3"}));
    EXPECT_EQ(view->editableNode(), model);
    // The same object, seen as a model::INode.
    EXPECT_EQ(view->modelNode().get(), static_cast<model::INode*>(model.get()));
    EXPECT_EQ(model->viewNode(), static_cast<view::INode*>(view.get()));
    // The view node keeps the model node alive.
    const std::weak_ptr<RecordingModelNode> watched = model;
    // Drops the test's own reference, so only the one held by the view node can keep the weak
    // pointer from expiring.
    model.reset();
    EXPECT_FALSE(watched.expired());
}

TEST(ViewNode, EmissionUsesTheSlotsConnectedWhenItStarted)
{
    // What each slot does to the signal while it runs, and the slots called by the first and the
    // second binding.
    struct Case
    {
        const char* name;
        // Runs once per case, before the first binding, so the second binding meets whatever slots
        // the first one left. The handle is passed by reference because slots use it while the
        // signal is being emitted.
        std::function<void(RecordingViewNode&, const std::shared_ptr<Log>&, nod::connection& later)> setUp;
        Log firstBinding;
        Log secondBinding;
    };
    const Case cases[] = {
        {"a slot connected during an emission waits for the next one",
         [](RecordingViewNode& view, const std::shared_ptr<Log>& log, nod::connection&) {
             // Lets only the first run of slot "a" connect "added". Without the flag each binding
             // would connect one more copy, and the number of slots would keep growing.
             auto connected = std::make_shared<bool>(false);
             // The view is captured by reference: the slot is stored in the view's own signal, so
             // a shared pointer here would be a cycle that keeps the view alive for good.
             view.connectConnectedToModelSignal([&view, log, connected] {
                 log->push_back("a");
                 if (!*connected) {
                     *connected = true;
                     view.connectConnectedToModelSignal(logging(log, "added"));
                 }
             });
             view.connectConnectedToModelSignal(logging(log, "b"));
         },
         {"a", "b"},
         {"a", "b", "added"}},
        // The signal kit skips a slot ended before its turn: a slot whose owner went away with the
        // connection is never called.
        {"a slot disconnected during an emission before its turn is skipped",
         [](RecordingViewNode& view, const std::shared_ptr<Log>& log, nod::connection& later) {
             // The slot takes the handle by reference because the handle is only filled two
             // statements further on, when "b" is connected. "b" has to be connected after this
             // slot, or it would already have run when the disconnect comes.
             view.connectConnectedToModelSignal([log, &later] {
                 log->push_back("a");
                 later.disconnect();
             });
             later = view.connectConnectedToModelSignal(logging(log, "b"));
             view.connectConnectedToModelSignal(logging(log, "c"));
         },
         {"a", "c"},
         {"a", "c"}},
        {"a slot that disconnects itself runs once",
         [](RecordingViewNode& view, const std::shared_ptr<Log>& log, nod::connection& later) {
             // The handle is assigned after the lambda has been built, so the lambda must refer to
             // the variable rather than hold a copy of its still empty value.
             later = view.connectConnectedToModelSignal([log, &later] {
                 log->push_back("once");
                 later.disconnect();
             });
             view.connectConnectedToModelSignal(logging(log, "b"));
         },
         {"once", "b"},
         {"b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto log = std::make_shared<Log>();
        // Made without the shared log, so "hook" goes elsewhere and the expected lists hold slot
        // names only.
        auto view = std::make_shared<RecordingViewNode>();
        nod::connection later;
        c.setUp(*view, log, later);
        view->connectToModel(makeModelNode());
        EXPECT_EQ(*log, c.firstBinding);
        log->clear();
        // The second model node is a new one, yet the slots carry over: they belong to the view
        // node and not to a particular binding.
        view->connectToModel(makeModelNode());
        EXPECT_EQ(*log, c.secondBinding);
    }
}

TEST(ViewNode, ASlotConnectedAfterBindingWaitsForTheNextBinding)
{
    auto log = std::make_shared<Log>();
    // Keeps its own log, which is why no "register" appears in the lists below.
    auto model = makeModelNode();
    auto view = std::make_shared<RecordingViewNode>(log);
    view->connectToModel(model);
    view->connectConnectedToModelSignal(logging(log, "slot"));
    EXPECT_EQ(*log, (Log{"hook"}));

    // Binding the same node again runs every step again.
    view->connectToModel(model);
    // The first "hook" is from the first binding; the second "hook" and "slot" are from the
    // repeat, so binding an already bound node is not skipped.
    EXPECT_EQ(*log, (Log{"hook", "hook", "slot"}));
    EXPECT_EQ(model->viewNode(), static_cast<view::INode*>(view.get()));
}

TEST(ViewNode, DestructionClearsTheLinkThenEndsTheSignalThenReleasesTheModelNodeThenTheHierarchy)
{
    auto log = std::make_shared<Log>();
    auto view = std::make_shared<RecordingViewNode>();
    // The hierarchy gets only a weak pointer to the view, so the two do not keep each other alive
    // once the view holds the hierarchy.
    auto hierarchy = std::make_shared<Hierarchy<view::INode>>(std::weak_ptr<view::INode>(view));
    view->setHierarchy(hierarchy);
    EXPECT_EQ(view->hierarchy(), hierarchy);
    const std::weak_ptr<IHierarchy<view::INode>> watchedHierarchy = hierarchy;
    // From here the view node is the only owner, so the weak pointer tells when the view lets go.
    hierarchy.reset();

    auto model = makeModelNode(QStringLiteral("TEST_NODE"), log);
    view->connectToModel(model);
    const nod::connection handle = view->connectConnectedToModelSignal([] {});
    // Runs at the start of the model node's destructor and takes a snapshot of what the dying view
    // still has at that moment. It holds the hierarchy weakly, since a strong reference would keep
    // alive the very thing it observes.
    model->onRelease = [log, handle, watchedHierarchy] {
        log->push_back(handle.connected() ? "signal alive" : "signal gone");
        log->push_back(watchedHierarchy.expired() ? "hierarchy gone" : "hierarchy alive");
    };
    // Leaves the view as the model node's last owner, so that destroying the view also destroys
    // the model node. Clearing the log then removes the "register" entry of the binding.
    model.reset();
    log->clear();

    view.reset();
    // "clear" comes first because the link is a plain pointer to the view and must be gone before
    // the view is. The last entry would read "model released, still linked" if the model node died
    // with the link in place.
    EXPECT_EQ(*log, (Log{"clear", "signal gone", "hierarchy alive", "model released"}));
    EXPECT_TRUE(watchedHierarchy.expired());
}

TEST(ViewNode, AModelNodeOutlivingItsViewLinksNothing)
{
    auto log = std::make_shared<Log>();
    auto model = makeModelNode(QStringLiteral("TEST_NODE"), log);
    {
        auto view = std::make_shared<RecordingViewNode>();
        view->connectToModel(model);
        ASSERT_NE(model->viewNode(), nullptr);
    }
    EXPECT_EQ(model->viewNode(), nullptr);
    // No "model released" here, as the test still owns the model node.
    EXPECT_EQ(*log, (Log{"register", "clear"}));

    // An unbound view node calls nothing on any model node when it dies.
    log->clear();
    std::make_shared<RecordingViewNode>().reset();
    EXPECT_TRUE(log->empty());
}

TEST(ViewNode, AHandleOutlivingItsViewNodeDoesNothing)
{
    auto log = std::make_shared<Log>();
    nod::connection handle;
    {
        auto view = std::make_shared<RecordingViewNode>();
        handle = view->connectConnectedToModelSignal(logging(log, "slot"));
        EXPECT_TRUE(handle.connected());
    }
    // The handle does not keep the signal alive; once the view is gone it reports itself as not
    // connected, and disconnecting it, even twice, has no effect.
    EXPECT_FALSE(handle.connected());
    handle.disconnect();
    handle.disconnect();
    EXPECT_TRUE(log->empty());
}

TEST(ViewNode, BindingAnotherModelNodeClearsTheFirstLink)
{
    auto first = makeModelNode();
    auto second = makeModelNode();
    auto view = std::make_shared<RecordingViewNode>();
    view->connectToModel(first);
    view->connectToModel(second);
    EXPECT_EQ(first->viewNode(), nullptr);
    EXPECT_EQ(second->viewNode(), static_cast<view::INode*>(view.get()));
    // Each model node has a private log here, so this list shows the first node being linked once
    // and cleared once, with nothing from the second mixed in.
    EXPECT_EQ(*first->log(), (Log{"register", "clear"}));
    view.reset();
    EXPECT_EQ(second->viewNode(), nullptr);
}

TEST(ViewNode, AnEmptyModelNodeIsRefusedAndChangesNothing)
{
    auto log = std::make_shared<Log>();
    auto model = makeModelNode(QStringLiteral("TEST_NODE"), log);
    auto view = std::make_shared<RecordingViewNode>(log);
    view->connectToModel(model);
    view->connectConnectedToModelSignal(logging(log, "slot"));
    // Removes "register" and "hook" from the valid binding, so that any entry found later must
    // come from the refused call.
    log->clear();

    LogCapture capture;
    try {
        view->connectToModel(nullptr);
        // FAIL() records the failure and returns from the test; it throws nothing, so the catch
        // below cannot swallow it.
        FAIL() << "no exception";
    } catch (const BaseException& e) {
        EXPECT_EQ(std::string(e.what()), "connectToModel requires a model node, but the given one is empty");
        EXPECT_EQ(e.functionName(), "connectToModel");
    }
    EXPECT_EQ(capture.warnings().size(), 1u);
    // No "clear", "hook" or "slot" was logged, so the empty node is turned down before the
    // existing link is touched.
    EXPECT_TRUE(log->empty());
    EXPECT_EQ(view->editableNode(), model);
    EXPECT_EQ(model->viewNode(), static_cast<view::INode*>(view.get()));
}

TEST(ViewNode, AThrowingStepEndsTheBindingThereWithTheNodeStored)
{
    struct Case
    {
        const char* name;
        bool hookThrows;
        Log expected;
    };
    const Case cases[] = {
        {"the hook throws: no slot runs", true, {"register", "hook"}},
        {"a slot throws: the later slots do not run", false, {"register", "hook", "slot 1", "throwing slot"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto log = std::make_shared<Log>();
        auto model = makeModelNode(QStringLiteral("TEST_NODE"), log);
        auto view = std::make_shared<RecordingViewNode>(log);
        // The view logs "hook" before it calls onHook, so the entry is expected even in the case
        // where the hook throws.
        if (c.hookThrows)
            view->onHook = [] { throw std::runtime_error("hook failed"); };
        view->connectConnectedToModelSignal(logging(log, "slot 1"));
        view->connectConnectedToModelSignal([log] {
            log->push_back("throwing slot");
            throw std::runtime_error("slot failed");
        });
        view->connectConnectedToModelSignal(logging(log, "slot 3"));
        // The exception passes through connectToModel to the caller and nothing is rolled back:
        // the node stays stored and linked, as the checks below show.
        EXPECT_THROW(view->connectToModel(model), std::runtime_error);
        EXPECT_EQ(*log, c.expected);
        EXPECT_EQ(view->editableNode(), model);
        EXPECT_EQ(model->viewNode(), static_cast<view::INode*>(view.get()));
    }
}

TEST(ViewNode, SlotsComeAndGoFromOtherThreadsWhileItBinds)
{
    auto view = std::make_shared<RecordingViewNode>();
    auto model = makeModelNode();
    std::atomic<int> calls{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    // Up to 3 x 300 = 900 short-lived connections overlap with the bindings. The threads use the
    // test's locals by reference, so they must be joined before the test returns.
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 300 && !stop; ++i) {
                auto connection = view->connectConnectedToModelSignal([&calls] { ++calls; });
                connection.disconnect();
            }
        });
    const auto steady = view->connectConnectedToModelSignal([&calls] { ++calls; });
    // All bindings happen on this thread, so the unsynchronised logs of both nodes have a single
    // writer; the other threads touch only the signal.
    for (int i = 0; i < 200; ++i)
        view->connectToModel(model);
    stop = true;
    for (auto& thread : threads)
        thread.join();
    // The slot connected throughout ran once per binding; the others at most as often.
    EXPECT_GE(calls.load(), 200);
}
