/*
 * Pins down how a tree of nodes joined by Hierarchy objects answers queries, changes its shape and
 * reports the changes. A test builds a tree from the bottom up, connects an EventLog to the nodes
 * it cares about, makes one change and compares the children's names and the exact sequence of
 * signals. The log must be connected after the tree is built, or the signals of building it are
 * recorded too. Later tests let listeners throw, remove nodes or destroy them in the middle of a
 * change, and the last one bounds the time a wide tree takes.
 */
#include <Core/BaseException.h>
#include <Core/IHierarchyElement.h>
#include <Core/LogCapture.h>
#include <Core/Hierarchy.h>
#include <Core/HierarchyElement.h>
#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

using namespace JXV;

namespace {

// Shaped like the model's nodes: the interface and the element share a virtual base.
class ITestNode : public virtual IHierarchyElement<ITestNode>
{
public:
    virtual const std::string& name() const = 0;
};

// The smallest concrete node: HierarchyElement supplies the hierarchy part, so just the name is
// left to implement. A test below looks for this class's name in a logged warning, so renaming it
// means changing that test.
class TestNode : public virtual ITestNode, public HierarchyElement<ITestNode>
{
public:
    explicit TestNode(std::string name) : m_name(std::move(name)) {}
    const std::string& name() const override { return m_name; }

private:
    std::string m_name;
};

using NodePtr = std::shared_ptr<ITestNode>;
using NodeList = std::vector<NodePtr>;

// Takes two steps because the hierarchy is given a shared pointer to its owner, which exists only
// after the node has been made. The hierarchy does not keep its owner alive; the tests that expect
// nodes to be destroyed rely on this.
NodePtr makeNode(const std::string& name)
{
    auto node = std::make_shared<TestNode>(name);
    node->setHierarchy(std::make_shared<Hierarchy<ITestNode>>(node));
    return node;
}

// Appends the children in list order. They may bring subtrees of their own, so nested calls build
// a tree from its leaves upwards.
NodePtr makeTree(const std::string& name, const NodeList& children)
{
    auto node = makeNode(name);
    for (const auto& child : children)
        node->hierarchy()->appendChild(child);
    return node;
}

// An empty pointer becomes "-", so a detached node is logged as "x.parent=-".
std::string nameOf(const NodePtr& node) { return node ? node->name() : "-"; }

// Joins the names with commas and no spaces: nodes x and y give "x,y", an empty list gives an
// empty text.
std::string names(const NodeList& nodes)
{
    std::string text;
    for (const auto& node : nodes) {
        if (!text.empty())
            text += ',';
        text += nameOf(node);
    }
    return text;
}

// Reads the children through childCount and child, so a comparison checks their order as well as
// their number.
std::string childNames(const NodePtr& node)
{
    NodeList children;
    for (std::size_t i = 0; i < node->hierarchy()->childCount(); ++i)
        children.push_back(node->hierarchy()->child(i));
    return names(children);
}

// Every signal of the watched nodes' hierarchies, in the order they fire.
class EventLog
{
public:
    void watch(const NodeList& nodes)
    {
        for (const auto& node : nodes)
            watch(node);
    }

    // Connects one listener to each of eight signals. Asking for a node's root and ancestry
    // signals links the children it already has ahead of these listeners, which is why a
    // descendant is logged before its ancestor, as in "y.ancestry" before "x.ancestry".
    void watch(const NodePtr& node)
    {
        const auto hierarchy = node->hierarchy();
        const std::string n = node->name();
        // Holds the name by value, so the lambdas do not refer to the local string after watch
        // returns. The captured this pointer means that a log must stay where it is while its
        // connections live.
        auto add = [this, n](const std::string& event) { m_events.push_back(n + "." + event); };
        m_connections.emplace_back(
            hierarchy->parentChangedSignal().connect([add](const NodePtr& parent) { add("parent=" + nameOf(parent)); }));
        m_connections.emplace_back(hierarchy->ancestryChangedSignal().connect([add] { add("ancestry"); }));
        m_connections.emplace_back(
            hierarchy->rootChangedSignal().connect([add](const NodePtr& root) { add("root=" + nameOf(root)); }));
        m_connections.emplace_back(hierarchy->connectChildAdded([add](const NodePtr& child, std::size_t index, bool replace) {
            add("added(" + nameOf(child) + "," + std::to_string(index) + "," + (replace ? "true" : "false") + ")");
        }));
        m_connections.emplace_back(hierarchy->connectChildMoved([add](const NodePtr& child, std::size_t index) {
            add("moved(" + nameOf(child) + "," + std::to_string(index) + ")");
        }));
        m_connections.emplace_back(hierarchy->connectChildRemoved([add](const NodePtr& child, bool replace) {
            add("removed(" + nameOf(child) + "," + (replace ? "true" : "false") + ")");
        }));
        m_connections.emplace_back(hierarchy->connectChildReplaced([add](const NodePtr& oldChild, const NodePtr& newChild) {
            add("replaced(" + nameOf(oldChild) + "," + nameOf(newChild) + ")");
        }));
        m_connections.emplace_back(
            hierarchy->connectDescendantsAdded([add](const NodeList& added) { add("descendants(" + names(added) + ")"); }));
    }

    // Hands over the events and leaves the log empty, so the next comparison sees just what
    // happened since this call.
    std::vector<std::string> take() { return std::exchange(m_events, {}); }

private:
    std::vector<std::string> m_events;
    // Declared after the events and therefore destroyed first: the listeners are disconnected
    // before the list they write to is gone.
    std::vector<nod::scoped_connection> m_connections;
};

using Events = std::vector<std::string>;

// A node without a parent is its own root; root() does not return an empty pointer for it.
TEST(HierarchyTest, NewHierarchyIsDetached)
{
    const auto node = makeNode("a");
    const auto hierarchy = node->hierarchy();
    EXPECT_EQ(hierarchy->owner(), node);
    EXPECT_EQ(hierarchy->root(), node);
    EXPECT_EQ(hierarchy->parent(), nullptr);
    EXPECT_EQ(hierarchy->childCount(), 0u);
}

TEST(HierarchyTest, AnswersQueriesAboutTheTree)
{
    const auto a1 = makeNode("a1");
    const auto a = makeTree("a", {a1, makeNode("a2")});
    const auto root = makeTree("r", {a, makeNode("b")});
    const auto hierarchy = root->hierarchy();

    EXPECT_EQ(childNames(root), "a,b");
    // childIndex looks at direct children only: the grandchild a1 gives -1, as does an empty
    // pointer.
    EXPECT_EQ(hierarchy->childIndex(a), 0);
    EXPECT_EQ(hierarchy->childIndex(a1), -1);
    EXPECT_EQ(hierarchy->childIndex(nullptr), -1);
    // The flag decides whether the search goes below the direct children. Even then a node does
    // not count as its own child.
    EXPECT_FALSE(hierarchy->hasChild(a1, false));
    EXPECT_TRUE(hierarchy->hasChild(a1, true));
    EXPECT_FALSE(hierarchy->hasChild(root, true));

    // The list is added to and not cleared, so "kept" stays in front. The order is depth first
    // with a node before its children: a, a1, a2, then b.
    NodeList descendants{makeNode("kept")};
    hierarchy->collectDescendants(descendants);
    EXPECT_EQ(names(descendants), "kept,a,a1,a2,b");

    EXPECT_EQ(a1->hierarchy()->parent(), a);
    EXPECT_EQ(a1->hierarchy()->root(), root);
}

// A node has one parent at most, so inserting it elsewhere takes it out of its old place first,
// with its subtree.
TEST(HierarchyTest, InsertingANodeOfAnotherParentMovesIt)
{
    const auto y = makeNode("y");
    const auto x = makeTree("x", {y});
    const auto p1 = makeTree("p1", {x});
    const auto r1 = makeTree("r1", {p1});
    const auto p2 = makeTree("p2", {makeNode("c")});
    const auto r2 = makeTree("r2", {p2});
    EventLog log;
    log.watch({x, y, p1, r1, p2, r2});

    p2->hierarchy()->insertChild(x, 0);

    // The moved nodes report first, the child y before x, then the old parent, then the new one.
    // The descendants report climbs from p2 to r2. y has no parent event because x is still its
    // parent, and r1 hears nothing although it lost two descendants.
    EXPECT_EQ(log.take(), (Events{"x.parent=p2", "y.ancestry", "x.ancestry", "y.root=r2", "x.root=r2", "p1.removed(x,false)",
                                  "p2.added(x,0,false)", "p2.descendants(x,y)", "r2.descendants(x,y)"}));
    EXPECT_EQ(childNames(p1), "");
    EXPECT_EQ(childNames(p2), "x,c");
    EXPECT_EQ(y->hierarchy()->root(), r2);
}

TEST(HierarchyTest, InsertingAnExistingChildOnlyMovesIt)
{
    const auto a = makeNode("a");
    const auto b = makeNode("b");
    const auto p = makeTree("p", {a, b, makeNode("c")});
    EventLog log;
    log.watch({a, b, p});

    // a is at index 0 already, so nothing changes and nothing is reported.
    p->hierarchy()->insertChild(a, 0);
    EXPECT_EQ(log.take(), Events{});

    // The index is the place in the list after the node has been taken out: a leaves b,c and goes
    // in at 2, which gives b,c,a.
    p->hierarchy()->insertChild(a, 2);
    EXPECT_EQ(log.take(), Events{"p.moved(a,2)"});
    EXPECT_EQ(childNames(p), "b,c,a");

    p->hierarchy()->appendChild(b);
    // Appending reports the number of children before the move, here 3, although b ends up at
    // index 2.
    EXPECT_EQ(log.take(), Events{"p.moved(b,3)"});
    EXPECT_EQ(childNames(p), "c,a,b");
}

// With one child present, index 7 puts x at index 1, yet the added event carries 7. A listener
// must not take the reported index for the child's actual place.
TEST(HierarchyTest, InsertingPastTheEndAppendsButReportsTheGivenIndex)
{
    const auto p = makeTree("p", {makeNode("a")});
    const auto x = makeNode("x");
    EventLog log;
    log.watch({p, x});

    p->hierarchy()->insertChild(x, 7);

    EXPECT_EQ(childNames(p), "a,x");
    EXPECT_EQ(log.take(), (Events{"x.parent=p", "x.ancestry", "x.root=p", "p.added(x,7,false)", "p.descendants(x)"}));
}

// One move in the children a,b,c: the node to move, the index to ask for, and the order and events
// expected afterwards.
struct MoveCase
{
    std::string node;
    std::size_t index;
    std::string order;
    Events events;
};

class HierarchyMoveTest : public testing::TestWithParam<MoveCase>
{
};

TEST_P(HierarchyMoveTest, MovesWithinTheChildren)
{
    const auto p = makeTree("p", {makeNode("a"), makeNode("b"), makeNode("c")});
    // The nodes are new for each case, so the parameter can give just a name, which is looked up
    // here.
    NodePtr node;
    for (std::size_t i = 0; i < p->hierarchy()->childCount(); ++i)
        if (p->hierarchy()->child(i)->name() == GetParam().node)
            node = p->hierarchy()->child(i);
    EventLog log;
    // Just the parent is watched here; the check below makes sure that the moved node still
    // belongs to it.
    log.watch(p);

    p->hierarchy()->moveChild(node, GetParam().index);

    EXPECT_EQ(childNames(p), GetParam().order);
    EXPECT_EQ(log.take(), GetParam().events);
    EXPECT_EQ(node->hierarchy()->parent(), p);
}

// Moving a to 1 leaves b,c and puts a between them, so b,a,c. Index 9 is past the end and acts
// like 2 but is reported as 9. Moving b to 1, where it already is, reports nothing.
INSTANTIATE_TEST_SUITE_P(Moves, HierarchyMoveTest,
                         testing::Values(MoveCase{"a", 2, "b,c,a", {"p.moved(a,2)"}},
                                         MoveCase{"a", 1, "b,a,c", {"p.moved(a,1)"}},
                                         MoveCase{"a", 9, "b,c,a", {"p.moved(a,9)"}},
                                         MoveCase{"c", 0, "c,a,b", {"p.moved(c,0)"}},
                                         MoveCase{"c", 1, "a,c,b", {"p.moved(c,1)"}},
                                         MoveCase{"b", 1, "a,b,c", {}}));

// The links inside the subtree stay: z remains below y and y below x, and x becomes the root of
// the three.
TEST(HierarchyTest, RemovingAChildDetachesItsWholeSubtree)
{
    const auto z = makeNode("z");
    const auto y = makeTree("y", {z});
    const auto x = makeTree("x", {y});
    const auto r = makeTree("r", {x});
    EventLog log;
    log.watch({r, x, y, z});

    r->hierarchy()->removeChild(x);

    // The parent signal comes first, then the ancestry signals from the deepest node up, then the
    // roots in the same order. r reports the removal last, when x is already detached.
    EXPECT_EQ(log.take(), (Events{"x.parent=-", "z.ancestry", "y.ancestry", "x.ancestry", "z.root=x", "y.root=x", "x.root=x",
                                  "r.removed(x,false)"}));
    EXPECT_EQ(x->hierarchy()->parent(), nullptr);
    EXPECT_EQ(x->hierarchy()->root(), x);
    EXPECT_EQ(z->hierarchy()->root(), x);
    EXPECT_EQ(r->hierarchy()->childCount(), 0u);
}

// Both children are detached, with their own signals, before p reports the first removal. A
// listener that hears of a's removal therefore finds b without a parent as well.
TEST(HierarchyTest, RemovingAllChildrenDetachesThemBeforeReporting)
{
    const auto a = makeNode("a");
    const auto b = makeNode("b");
    const auto p = makeTree("p", {a, b});
    EventLog log;
    log.watch({p, a, b});

    p->hierarchy()->removeAllChildren();

    EXPECT_EQ(log.take(), (Events{"a.parent=-", "a.ancestry", "a.root=a", "b.parent=-", "b.ancestry", "b.root=b",
                                  "p.removed(a,false)", "p.removed(b,false)"}));
}

// The order is the reverse of an insertion: the parents report first and the nodes' own signals
// are held back until the replacement is done. They then come as root, ancestry, parent, for the
// new child n before the old child a.
TEST(HierarchyTest, ReplacingAChildReportsBeforeTheNodesOwnSignals)
{
    const auto a = makeNode("a");
    const auto p = makeTree("p", {a, makeNode("b")});
    const auto r = makeTree("r", {p});
    const auto m = makeNode("m");
    const auto n = makeTree("n", {m});
    const auto q = makeTree("q", {n});
    EventLog log;
    log.watch({r, p, q, a, n, m});

    p->hierarchy()->replaceChild(a, n);

    // q loses n in an ordinary removal, with false, while p marks its removal and addition with
    // true as parts of one replacement. No descendants event follows, neither at p nor at r,
    // unlike after an insertion.
    EXPECT_EQ(log.take(),
              (Events{"q.removed(n,false)", "p.replaced(a,n)", "p.removed(a,true)", "p.added(n,0,true)", "m.root=r", "n.root=r",
                      "m.ancestry", "n.ancestry", "n.parent=p", "a.root=a", "a.ancestry", "a.parent=-"}));
    EXPECT_EQ(childNames(p), "n,b");
    EXPECT_EQ(childNames(q), "");
    EXPECT_EQ(a->hierarchy()->parent(), nullptr);
}

// The name becomes part of the GoogleTest name, so it must be unique in the suite and consist of
// letters and digits.
struct ReorderCase
{
    std::string name;
    std::vector<std::string> order;
    std::string result;
};

class HierarchyReorderTest : public testing::TestWithParam<ReorderCase>
{
};

// The nodes in the list come first, in its order, and the children not named follow in the order
// they had. The change sends no signal to the parent's listeners.
TEST_P(HierarchyReorderTest, NamedChildrenComeFirst)
{
    const auto stranger = makeNode("x");
    const auto p = makeTree("p", {makeNode("a"), makeNode("b"), makeNode("c"), makeNode("d")});
    NodeList order;
    for (const auto& name : GetParam().order) {
        // A name that is not among the children stands for the stranger, which is how "x" puts a
        // foreign node into the list.
        NodePtr node = stranger;
        for (std::size_t i = 0; i < p->hierarchy()->childCount(); ++i)
            if (p->hierarchy()->child(i)->name() == name)
                node = p->hierarchy()->child(i);
        order.push_back(node);
    }
    EventLog log;
    log.watch(p);

    p->hierarchy()->reorderChildren(order);

    EXPECT_EQ(childNames(p), GetParam().result);
    EXPECT_EQ(log.take(), Events{});
}

// In "Partial", c and a come first and the remaining b and d keep their order: c,a,b,d. A repeated
// b counts once, and an empty list changes nothing.
INSTANTIATE_TEST_SUITE_P(Orders, HierarchyReorderTest,
                         testing::Values(ReorderCase{"LastOnly", {"d"}, "d,a,b,c"},
                                         ReorderCase{"Partial", {"c", "a"}, "c,a,b,d"},
                                         ReorderCase{"StrangersAndRepeatsSkipped", {"x", "b", "b", "x"}, "b,a,c,d"},
                                         ReorderCase{"Reversed", {"d", "c", "b", "a"}, "d,c,b,a"},
                                         ReorderCase{"Empty", {}, "a,b,c,d"}),
                         [](const testing::TestParamInfo<ReorderCase>& info) { return info.param.name; });

// One refused call with the message and function name its exception must carry. The function is
// the one that throws, not always the one called: insertChild and appendChild report
// "internalAddChild".
struct FailureCase
{
    std::string name;
    std::function<void(const NodePtr& parent, const NodePtr& grandparent, const NodePtr& stranger)> action;
    std::string message;
    std::string function;
};

class HierarchyFailureTest : public testing::TestWithParam<FailureCase>
{
};

// A refused call must throw, log one warning with the same text, and leave the tree and its
// listeners alone. The checks in the hierarchy therefore have to come before its first change.
TEST_P(HierarchyFailureTest, WarnsThrowsAndChangesNothing)
{
    const auto stranger = makeNode("x");
    const auto p = makeTree("p", {makeNode("a"), makeNode("b"), makeNode("c")});
    const auto g = makeTree("g", {p});
    EventLog log;
    log.watch({g, p, stranger});
    // The children are watched too, so a node signalled before the refusal would be noticed.
    for (std::size_t i = 0; i < p->hierarchy()->childCount(); ++i)
        log.watch(p->hierarchy()->child(i));
    LogCapture capture;

    try {
        GetParam().action(p, g, stranger);
        // FAIL returns from the test and throws nothing, so the handler below does not catch it.
        FAIL() << "no exception";
    } catch (const BaseException& e) {
        EXPECT_EQ(e.what(), GetParam().message);
        EXPECT_EQ(e.functionName(), GetParam().function);
        EXPECT_EQ(e.sourceFile(), "Platform/Core/Hierarchy.h");
        // The line number comes from the exception itself, so the expected text stays right when
        // code in the header moves.
        EXPECT_EQ(capture.warnings(), std::vector<std::string>{"Platform/Core/Hierarchy.h(" + e.sourceLine() + "): [" +
                                                               GetParam().function + "] Exception thrown! " +
                                                               GetParam().message});
    }
    EXPECT_EQ(childNames(p), "a,b,c");
    EXPECT_EQ(p->hierarchy()->parent(), g);
    EXPECT_EQ(stranger->hierarchy()->parent(), nullptr);
    EXPECT_EQ(log.take(), Events{});
}

// A named empty pointer at namespace scope, which the lambdas below can use without capturing it.
const NodePtr none;

// Three children make 3 the first index out of range. The subtree cases would close a circle: g is
// the parent of p, so putting g below p's child b would make g its own ancestor. Replacing a child
// with g or with p itself is refused for the same reason.
INSTANTIATE_TEST_SUITE_P(
    Failures, HierarchyFailureTest,
    testing::Values(
        FailureCase{"ChildOutOfRange", [](auto& p, auto&, auto&) { p->hierarchy()->child(3); },
                    "Trying to access child by index that is out-of-range", "child"},
        FailureCase{"MoveEmpty", [](auto& p, auto&, auto&) { p->hierarchy()->moveChild(none, 0); },
                    "Trying to move non-existant child node", "moveChild"},
        FailureCase{"MoveStranger", [](auto& p, auto&, auto& x) { p->hierarchy()->moveChild(x, 0); },
                    "Trying to move an node that is no child-node", "moveChild"},
        FailureCase{"ReplaceStranger", [](auto& p, auto&, auto& x) { p->hierarchy()->replaceChild(x, makeNode("n")); },
                    "Trying to replace non-existant child", "replaceChild"},
        FailureCase{"InsertEmpty", [](auto& p, auto&, auto&) { p->hierarchy()->insertChild(none, 0); },
                    "Trying to add non-existant child node", "internalAddChild"},
        FailureCase{"AppendEmpty", [](auto& p, auto&, auto&) { p->hierarchy()->appendChild(none); },
                    "Trying to add non-existant child node", "internalAddChild"},
        FailureCase{"AppendItself", [](auto& p, auto&, auto&) { p->hierarchy()->appendChild(p); },
                    "Trying to add a node to its own subtree", "internalAddChild"},
        FailureCase{"InsertAncestor",
                    [](auto& p, auto& g, auto&) { p->hierarchy()->child(1)->hierarchy()->insertChild(g, 0); },
                    "Trying to add a node to its own subtree", "internalAddChild"},
        FailureCase{"ReplaceWithEmpty",
                    [](auto& p, auto&, auto&) { p->hierarchy()->replaceChild(p->hierarchy()->child(0), none); },
                    "Trying to replace a child with a non-existant node", "replaceChild"},
        FailureCase{"ReplaceWithAncestor",
                    [](auto& p, auto& g, auto&) { p->hierarchy()->replaceChild(p->hierarchy()->child(0), g); },
                    "Trying to add a node to its own subtree", "replaceChild"},
        FailureCase{"ReplaceWithOwner",
                    [](auto& p, auto&, auto&) { p->hierarchy()->replaceChild(p->hierarchy()->child(0), p); },
                    "Trying to add a node to its own subtree", "replaceChild"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// Removing is lenient where moving and replacing throw: a stranger, an empty pointer and index 1
// with a single child are ignored without a warning.
TEST(HierarchyTest, RemovingWhatIsNoChildDoesNothing)
{
    const auto stranger = makeNode("x");
    const auto p = makeTree("p", {makeNode("a")});
    EventLog log;
    log.watch({p, stranger});
    LogCapture capture;

    p->hierarchy()->removeChild(stranger);
    p->hierarchy()->removeChild(none);
    p->hierarchy()->removeChildAt(1);

    EXPECT_EQ(childNames(p), "a");
    EXPECT_EQ(log.take(), Events{});
    EXPECT_TRUE(capture.warnings().empty());
}

TEST(HierarchyTest, DestroyingANodeReleasesItsChildrenSilently)
{
    auto p = makeNode("p");
    const auto kept = makeNode("kept");
    std::weak_ptr<ITestNode> dropped;
    {
        // The block ends the test's own hold on the child, so afterwards p is the last to keep it
        // alive. The node "kept" is held by the test as well and must outlive p.
        const auto child = makeTree("dropped", {makeNode("grandchild")});
        dropped = child;
        p->hierarchy()->appendChild(child);
    }
    p->hierarchy()->appendChild(kept);
    EventLog log;
    log.watch(kept);

    // The destroyed parent clears the parent link of the child that lives on, so it does not point
    // to a dead node, and sends that child no signal.
    p.reset();

    EXPECT_TRUE(dropped.expired());
    EXPECT_EQ(kept->hierarchy()->parent(), nullptr);
    EXPECT_EQ(log.take(), Events{});
    // The orphan can join another tree.
    const auto q = makeNode("q");
    q->hierarchy()->appendChild(kept);
    EXPECT_EQ(kept->hierarchy()->root(), q);
}

// A change in the tree p1 {x {y}, z}, p2 {c} while one listener throws.
enum class Change { Move, RemoveAll, Replace };
// The signal the throwing listener is connected to; listen() turns the value into the matching
// connection.
enum class Listened { Parent, Ancestry, Root, ChildRemoved, ChildReplaced, DescendantsAdded };

// Connects a callback without arguments to the chosen signal and drops what the signal passes on.
// The plain connection returned does not disconnect by itself, so the caller puts it into a scoped
// one.
nod::connection listen(const NodePtr& node, Listened listened, const std::function<void()>& fail)
{
    const auto hierarchy = node->hierarchy();
    switch (listened) {
    case Listened::Parent:
        return hierarchy->parentChangedSignal().connect([fail](const NodePtr&) { fail(); });
    case Listened::Ancestry:
        return hierarchy->ancestryChangedSignal().connect(fail);
    case Listened::Root:
        return hierarchy->rootChangedSignal().connect([fail](const NodePtr&) { fail(); });
    case Listened::ChildRemoved:
        return hierarchy->connectChildRemoved([fail](const NodePtr&, bool) { fail(); });
    case Listened::ChildReplaced:
        return hierarchy->connectChildReplaced([fail](const NodePtr&, const NodePtr&) { fail(); });
    case Listened::DescendantsAdded:
        return hierarchy->connectDescendantsAdded([fail](const NodeList&) { fail(); });
    }
    // The switch returns for each enumerator; this line gives the function a result for a value
    // outside the enumeration.
    return {};
}

// Picks one change and one node whose listener throws. reachesCaller tells whether the exception
// leaves the changing call; it is false for a signal sent from a destructor, where the exception
// is logged instead.
struct ThrowingListenerCase
{
    std::string name;
    Change change;
    std::string node;
    Listened listened;
    bool reachesCaller;
};

class HierarchyThrowingListenerTest : public testing::TestWithParam<ThrowingListenerCase>
{
};

// A throwing listener must not cut a change short: the outcome expected depends on the change
// alone, whichever listener throws. The event log shows that the signals due after the throw are
// still sent.
TEST_P(HierarchyThrowingListenerTest, TheChangeIsCompleteAndEveryListenerHearsOfIt)
{
    std::map<std::string, NodePtr> nodes;
    for (const char* name : {"x", "y", "z", "c"})
        nodes[name] = makeNode(name);
    nodes["x"]->hierarchy()->appendChild(nodes["y"]);
    nodes["p1"] = makeTree("p1", {nodes["x"], nodes["z"]});
    nodes["p2"] = makeTree("p2", {nodes["c"]});
    // The names refer to entries of the map, and std::map keeps such references valid while other
    // entries are looked up or added.
    const auto& [x, y, p1, p2] = std::tie(nodes["x"], nodes["y"], nodes["p1"], nodes["p2"]);
    EventLog log;
    // Connected before the failing listener, so the log has recorded a signal by the time that
    // listener throws on it.
    log.watch({x, y, nodes["z"], nodes["c"], p1, p2});
    const nod::scoped_connection failing =
        listen(nodes.at(GetParam().node), GetParam().listened, [] { throw std::runtime_error("listener broke"); });
    LogCapture capture;

    // Builds the three changes as functions, of which just the one named by the parameter is run.
    const std::map<Change, std::function<void()>> changes{
        {Change::Move, [&] { p2->hierarchy()->appendChild(x); }},
        {Change::RemoveAll, [&] { p1->hierarchy()->removeAllChildren(); }},
        {Change::Replace, [&] { p2->hierarchy()->replaceChild(nodes["c"], x); }}};
    if (GetParam().reachesCaller)
        EXPECT_THROW(changes.at(GetParam().change)(), std::runtime_error);
    else
        EXPECT_NO_THROW(changes.at(GetParam().change)());

    // The tree and the events are those of the same change without the failing listener.
    struct Outcome
    {
        std::string p1Children, p2Children;
        NodePtr xParent, yRoot;
        Events events;
    };
    // In the move, x goes behind c, so it is added at index 1; in the replacement it takes c's
    // place at 0. After RemoveAll x has no parent, yet y still has x as its root, because the
    // subtree is not taken apart.
    const std::map<Change, Outcome> outcomes{
        {Change::Move,
         {"z", "c,x", p2, p2,
          {"x.parent=p2", "y.ancestry", "x.ancestry", "y.root=p2", "x.root=p2", "p1.removed(x,false)", "p2.added(x,1,false)",
           "p2.descendants(x,y)"}}},
        {Change::RemoveAll,
         {"", "c", nullptr, x,
          {"x.parent=-", "y.ancestry", "x.ancestry", "y.root=x", "x.root=x", "z.parent=-", "z.ancestry", "z.root=z",
           "p1.removed(x,false)", "p1.removed(z,false)"}}},
        {Change::Replace,
         {"z", "x", p2, p2,
          {"p1.removed(x,false)", "p2.replaced(c,x)", "p2.removed(c,true)", "p2.added(x,0,true)", "y.root=p2", "x.root=p2",
           "y.ancestry", "x.ancestry", "x.parent=p2", "c.root=c", "c.ancestry", "c.parent=-"}}}};
    const Outcome& expected = outcomes.at(GetParam().change);
    EXPECT_EQ(childNames(p1), expected.p1Children);
    EXPECT_EQ(childNames(p2), expected.p2Children);
    EXPECT_EQ(x->hierarchy()->parent(), expected.xParent);
    EXPECT_EQ(y->hierarchy()->root(), expected.yRoot);
    EXPECT_EQ(log.take(), expected.events);

    // A listener of a held-back signal fails inside a destructor: it is logged, naming the node's class.
    const auto warnings = capture.warnings();
    // The exception is either thrown to the caller or logged, not both: no warning in the first
    // case, exactly one in the second.
    ASSERT_EQ(warnings.size(), GetParam().reachesCaller ? 0u : 1u);
    if (!warnings.empty()) {
        EXPECT_NE(warnings[0].find("TestNode"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("listener broke"), std::string::npos) << warnings[0];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Listeners, HierarchyThrowingListenerTest,
    testing::Values(ThrowingListenerCase{"MovedNodesParent", Change::Move, "x", Listened::Parent, true},
                    ThrowingListenerCase{"MovedNodesAncestry", Change::Move, "x", Listened::Ancestry, true},
                    // Held back until the move is done, so it fails in a destructor.
                    ThrowingListenerCase{"MovedNodesRoot", Change::Move, "x", Listened::Root, false},
                    ThrowingListenerCase{"OldParentsRemoval", Change::Move, "p1", Listened::ChildRemoved, true},
                    ThrowingListenerCase{"NewParentsDescendants", Change::Move, "p2", Listened::DescendantsAdded, true},
                    ThrowingListenerCase{"FirstRemovedChildsParent", Change::RemoveAll, "x", Listened::Parent, true},
                    ThrowingListenerCase{"ReplacedReport", Change::Replace, "p2", Listened::ChildReplaced, true},
                    ThrowingListenerCase{"ReplacingNodesRoot", Change::Replace, "x", Listened::Root, false}),
    [](const testing::TestParamInfo<ThrowingListenerCase>& info) { return info.param.name; });

// Just one exception can leave the call. The failure of a's listener is kept and passed on at the
// end, and that of b's listener goes to the log.
TEST(HierarchyTest, ListenersOfTwoStepsThatFailPassTheFirstFailureOnAndLogTheOther)
{
    const auto a = makeNode("a");
    const auto b = makeNode("b");
    const auto p = makeTree("p", {a, b});
    int told = 0;
    const nod::scoped_connection first =
        a->hierarchy()->parentChangedSignal().connect([](const NodePtr&) { throw std::runtime_error("first"); });
    const nod::scoped_connection second =
        b->hierarchy()->parentChangedSignal().connect([](const NodePtr&) { throw std::runtime_error("second"); });
    const nod::scoped_connection removed = p->hierarchy()->connectChildRemoved([&told](const NodePtr&, bool) { ++told; });
    LogCapture capture;

    try {
        p->hierarchy()->removeAllChildren();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "first");
    }
    // Both removals were still reported, although each child's parent listener had thrown before.
    EXPECT_EQ(told, 2);
    const auto warnings = capture.warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("second"), std::string::npos) << warnings[0];
}

// Changes the tree from inside a signal: while the new root q is passed down to p's children, the
// first child removes the second. The walk must neither give b the root q afterwards nor touch it
// once it is destroyed.
TEST(HierarchyTest, ANodeTakenOutWhileItsTreeGetsANewRootKeepsItsOwnRoot)
{
    for (const bool keepTheNode : {true, false}) {
        SCOPED_TRACE(keepTheNode ? "kept" : "destroyed");
        const auto a = makeNode("a");
        auto b = makeNode("b");
        // Tells whether b was destroyed without keeping it alive itself.
        const std::weak_ptr<ITestNode> watch = b;
        const auto p = makeTree("p", {a, b});
        NodePtr kept;
        // a hears of the new root before b and takes b out of the tree; b's hierarchy may die with it.
        const nod::scoped_connection remover = a->hierarchy()->rootChangedSignal().connect([&](const NodePtr&) {
            // b is empty once the listener has done its work, so a later call finds nothing to
            // remove.
            if (!b)
                return;
            p->hierarchy()->removeChild(b);
            if (keepTheNode)
                kept = b;
            // Drops the test's own pointer. Unless a copy went into kept, nothing in the test
            // holds b any longer.
            b.reset();
        });

        // Appending p to q gives a its new root, which sets off the listener above.
        const auto q = makeTree("q", {p});

        EXPECT_EQ(a->hierarchy()->root(), q);
        EXPECT_EQ(watch.expired(), !keepTheNode);
        if (kept) {
            // b left the tree before its turn came, so it is its own root and not below q.
            EXPECT_EQ(kept->hierarchy()->root(), kept);
        }
    }
}

// A node whose root and ancestry signals nobody asked for passes those changes on to its children
// itself; asked for later, the signals reach the children before any listener connected then.
TEST(HierarchyTest, RootAndAncestryReachEveryDescendantWhenEverTheSignalsAreAskedFor)
{
    enum class Asked { Never, BeforeTheChildren, AfterTheChildren };
    for (const Asked asked : {Asked::Never, Asked::BeforeTheChildren, Asked::AfterTheChildren}) {
        SCOPED_TRACE(static_cast<int>(asked));
        const auto mid = makeNode("mid");
        const auto leaf = makeNode("leaf");
        const auto sibling = makeNode("sibling");
        Events seen;
        std::vector<nod::scoped_connection> connections;
        // Records the root that the leaf has at the moment mid's listener runs, which shows
        // whether the news has reached the children by then.
        const auto listen = [&] {
            const auto hierarchy = mid->hierarchy();
            connections.emplace_back(hierarchy->rootChangedSignal().connect([&](const NodePtr& root) {
                seen.push_back("mid.root=" + nameOf(root) + " leaf.root=" + nameOf(leaf->hierarchy()->root()));
            }));
            connections.emplace_back(hierarchy->ancestryChangedSignal().connect([&] { seen.push_back("mid.ancestry"); }));
        };
        if (asked == Asked::BeforeTheChildren)
            listen();
        mid->hierarchy()->appendChild(leaf);
        mid->hierarchy()->appendChild(sibling);
        leaf->hierarchy()->appendChild(makeNode("grandchild"));
        if (asked == Asked::AfterTheChildren)
            listen();
        // Asked for in each of the three cases, so the leaf's event shows that mid passes the
        // change on even when its own signals were not requested.
        connections.emplace_back(leaf->hierarchy()->ancestryChangedSignal().connect([&] { seen.push_back("leaf.ancestry"); }));
        const auto grandchild = leaf->hierarchy()->child(0);

        const auto top = makeTree("top", {mid});
        for (const auto& node : {mid, leaf, sibling, grandchild})
            EXPECT_EQ(node->hierarchy()->root(), top) << node->name();
        // Listeners hear in the order they connected: the children connected when they came, or
        // when the signal was made after them.
        const std::map<Asked, Events> moved{
            {Asked::Never, {"leaf.ancestry"}},
            {Asked::BeforeTheChildren, {"mid.ancestry", "leaf.ancestry", "mid.root=top leaf.root=mid"}},
            {Asked::AfterTheChildren, {"leaf.ancestry", "mid.ancestry", "mid.root=top leaf.root=top"}}};
        EXPECT_EQ(seen, moved.at(asked));

        seen.clear();
        // The leaf goes first, so when mid leaves top the leaf is no longer below it and hears
        // nothing more: one "leaf.ancestry" in total, and "leaf.root=leaf" when mid's root
        // changes.
        mid->hierarchy()->removeChild(leaf);
        top->hierarchy()->removeChild(mid);
        EXPECT_EQ(grandchild->hierarchy()->root(), leaf);
        EXPECT_EQ(sibling->hierarchy()->root(), mid);
        const Events removed = asked == Asked::Never
                                   ? Events{"leaf.ancestry"}
                                   : Events{"leaf.ancestry", "mid.ancestry", "mid.root=mid leaf.root=leaf"};
        EXPECT_EQ(seen, removed);
    }
}

// Here the node that is passing on the new root goes away itself: the first child's listener
// removes p while p is still working through its children. p must not go on to the second child
// with members that are gone.
TEST(HierarchyTest, ANodeDestroyedWhileItPassesOnANewRootStopsThere)
{
    const auto first = makeNode("first");
    const auto second = makeNode("second");
    const auto q = makeNode("q");
    q->hierarchy()->appendChild(makeTree("p", {first, second}));
    // A weak pointer, so that q's child list is the only lasting owner of p.
    std::weak_ptr<ITestNode> p = q->hierarchy()->child(0);
    // first hears of the new root and takes p, held by nothing else, out of the tree.
    const nod::scoped_connection remover = first->hierarchy()->rootChangedSignal().connect([&](const NodePtr&) {
        // The locked pointer keeps p alive during the removal and lets go at the end of the block.
        // Once p is destroyed the lock fails and the listener does nothing.
        if (const auto node = p.lock())
            q->hierarchy()->removeChild(node);
    });

    // Gives q a new root, which travels by way of p to the first child and sets off the listener.
    const auto top = makeTree("top", {q});
    EXPECT_TRUE(p.expired());
    EXPECT_EQ(q->hierarchy()->root(), top);
    EXPECT_EQ(q->hierarchy()->childCount(), 0u);
    // Both children are held by the test and outlive p, so their parent links must have been
    // cleared.
    EXPECT_EQ(first->hierarchy()->parent(), nullptr);
    EXPECT_EQ(second->hierarchy()->parent(), nullptr);
}

TEST(HierarchyTest, AWideTreeIsBuiltMovedEmptiedAndDestroyedInLinearTime)
{
    // Every child follows its parent's root and ancestry. Dropping a child's connection used to scan
    // the parent's whole slot list: about 100 s for this width in the sanitizer build; now under one.
    constexpr int kWidth = 20000;
    // Measures the processor time of this thread and not the time of day, so waiting for other
    // work on the machine does not count towards the limit.
    const ThreadCpuTimer cpu;
    NodeList removed;
    {
        const auto wide = makeNode("wide");
        for (int i = 0; i < kWidth; ++i)
            wide->hierarchy()->appendChild(makeNode("n"));
        // The children are already there, so the new root has to travel to all 20000 of them; the
        // check on the last child shows that it arrived.
        const auto root = makeTree("root", {wide});
        EXPECT_EQ(wide->hierarchy()->child(kWidth - 1)->hierarchy()->root(), root);
        removed.reserve(kWidth);
        // Holds the children from outside the tree, or emptying it would destroy them and there
        // would be nothing to append again.
        for (std::size_t i = 0; i < wide->hierarchy()->childCount(); ++i)
            removed.push_back(wide->hierarchy()->child(i));
        wide->hierarchy()->removeAllChildren();
        EXPECT_EQ(removed.back()->hierarchy()->root(), removed.back());

        for (const auto& child : removed)
            wide->hierarchy()->appendChild(child);
        // Lets go of the children, so the tree holds them alone and the end of the block destroys
        // the parent together with its whole width.
        removed.clear();
    }
    // Ten seconds leave ample room for a slow build, while a cost that grows with the square of
    // the width would go well past them.
    EXPECT_LT(cpu.milliseconds(), 10'000.0);
}

} // namespace
