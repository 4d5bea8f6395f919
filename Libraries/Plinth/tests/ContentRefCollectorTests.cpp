/*
 * Checks how collectors count content references and pass changes up a tree of nodes. The tests
 * attach fake providers to nodes, alter the providers or the tree, and compare the counts, the
 * listed references and the changes recorded by a ChangeLog. A recorded change is a pair: the
 * references added, then those removed. Later tests fix the order in which listeners are called,
 * the lifetimes of sources and receivers, and the behaviour of collectors made on demand.
 */
#include "TestSupport.h"

#include <Core/LogCapture.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;
using content::ContentRefList;

namespace {

using Change = ChangeLog::Change;

// A node whose own content is the given provider.
std::shared_ptr<TestNode> nodeWithContent(const std::shared_ptr<content::IContentRefProvider>& provider)
{
    // The collector does not keep the provider alive. A test that passes a temporary still gets
    // its references counted, but must hold the provider itself if it wants later changes or
    // wrappers from it.
    auto node = makeNode();
    node->contentRefCollector()->addRefProvider(provider);
    return node;
}

} // namespace

TEST(ContentRefCollector, SharedReferenceIsListedOnceAndCountedPerSource)
{
    // The local variable keeps the reference alive for the whole test; the collectors hold
    // references weakly.
    const auto r = makeRef("R");
    auto document = makeNode();
    auto page = makeNode();
    document->hierarchy()->appendChild(page);
    auto first = nodeWithContent(std::make_shared<FakeProvider>(ContentRefList{r}));
    auto second = nodeWithContent(std::make_shared<FakeProvider>(ContentRefList{r}));

    // Connected before any content arrives, so the log holds the complete history of the document.
    ChangeLog log(*document->contentRefProvider());
    page->hierarchy()->appendChild(first);
    page->hierarchy()->appendChild(second);
    const auto collector = collectorOf(page);
    EXPECT_EQ(collector->refCount(r), 2);
    EXPECT_EQ(collector->contentRefs(), ContentRefList{r});
    // The document sees the page's collector as one source.
    EXPECT_EQ(collectorOf(document)->refCount(r), 1);
    // Only the first child shows up here: it takes the page's count from 0 to 1, while the second
    // takes it from 1 to 2 and changes no list.
    EXPECT_EQ(log.changes(), (std::vector<Change>{{{r}, {}}}));
    EXPECT_TRUE(document->contentRefProvider()->isReferenced(r->path()));

    log.clear();
    page->hierarchy()->removeChild(first);
    EXPECT_EQ(collector->refCount(r), 1);
    EXPECT_EQ(collector->contentRefs(), ContentRefList{r});
    // The count falls from 2 to 1, so the page still lists the reference and has nothing to tell
    // the document.
    EXPECT_TRUE(log.changes().empty());

    page->hierarchy()->removeChild(second);
    EXPECT_EQ(collector->refCount(r), 0);
    EXPECT_TRUE(document->contentRefProvider()->contentRefs().empty());
    // The last source takes the count from 1 to 0, and that reaches the document as a single
    // removal.
    EXPECT_EQ(log.changes(), (std::vector<Change>{{{}, {r}}}));
}

TEST(ContentRefCollector, ChangesOfASourceTravelUpTheTree)
{
    const auto a = makeRef("A");
    const auto b = makeRef("B");
    auto document = makeNode();
    auto page = makeNode();
    auto item = makeNode();
    page->hierarchy()->appendChild(item);
    document->hierarchy()->appendChild(page);
    // Starts empty and is held by the test, so that its references can be changed after it has
    // been attached two levels below the document.
    const auto provider = std::make_shared<FakeProvider>();
    item->contentRefCollector()->addRefProvider(provider);

    ChangeLog log(*document->contentRefProvider());
    provider->setReferences({a, b});
    provider->setReferences({b});
    // The second call replaces the list a, b by b, and what travels up is the difference: a
    // removed, with b not mentioned.
    EXPECT_EQ(log.changes(), (std::vector<Change>{{{a, b}, {}}, {{}, {a}}}));
    EXPECT_EQ(document->contentRefProvider()->contentRefs(), ContentRefList{b});

    // A subtree that arrives with content brings it along.
    auto otherPage = makeNode();
    otherPage->hierarchy()->appendChild(nodeWithContent(std::make_shared<FakeProvider>(ContentRefList{a})));
    log.clear();
    document->hierarchy()->appendChild(otherPage);
    EXPECT_EQ(log.changes(), (std::vector<Change>{{{a}, {}}}));
    // a was dropped earlier and is counted anew, so it now stands behind b.
    EXPECT_EQ(document->contentRefProvider()->contentRefs(), (ContentRefList{b, a}));
}

TEST(ContentRefCollector, ProvidersAreCountedOnceAndUnknownOnesChangeNothing)
{
    const auto r = makeRef("R");
    const auto s = makeRef("S");
    auto node = makeNode();
    const auto collector = collectorOf(node);
    const auto provider = std::make_shared<FakeProvider>(ContentRefList{r});
    collector->addRefProvider(provider);
    // The second call finds the provider already known, so the count stays at 1 instead of
    // becoming 2.
    collector->addRefProvider(provider);
    EXPECT_EQ(collector->refCount(r), 1);

    // Never added: nothing is subtracted and nothing is reported, though it reports r and s.
    ChangeLog log(*collector);
    // r is counted here through another provider. Subtracting on behalf of this stranger would
    // take r to 0 although it is still in use.
    collector->removeRefProvider(std::make_shared<FakeProvider>(ContentRefList{r, s}));
    EXPECT_EQ(collector->refCount(r), 1);
    EXPECT_EQ(collector->contentRefs(), ContentRefList{r});
    EXPECT_TRUE(log.changes().empty());

    collector->removeRefProvider(provider);
    collector->removeRefProvider(provider);
    EXPECT_EQ(collector->refCount(r), 0);
    // Two removals leave one recorded change, because the second finds the provider already gone.
    EXPECT_EQ(log.changes(), (std::vector<Change>{{{}, {r}}}));

    // A removed provider is no longer listened to.
    log.clear();
    provider->setReferences({s});
    EXPECT_TRUE(log.changes().empty());
}

TEST(ContentRefCollector, AddAndRemoveReferenceByCount)
{
    const auto r = makeRef("R");
    auto node = makeNode();
    const auto collector = collectorOf(node);
    ChangeLog log(*collector);

    // The result tells whether the reference became listed: true for 0 to 1, false for 1 to 2 just
    // below.
    EXPECT_TRUE(collector->addReference(r, 1));
    EXPECT_EQ(log.changes(), (std::vector<Change>{{{r}, {}}}));
    EXPECT_FALSE(collector->addReference(r, 1));
    EXPECT_EQ(collector->refCount(r), 2);
    // Removal mirrors this: 2 to 1 gives false and reports nothing, 1 to 0 gives true and reports
    // the reference.
    EXPECT_FALSE(collector->removeReference(r, 1));
    EXPECT_EQ(log.changes().size(), 1u);
    EXPECT_TRUE(collector->removeReference(r, 1));
    EXPECT_EQ(log.changes(), (std::vector<Change>{{{r}, {}}, {{}, {r}}}));
    EXPECT_TRUE(collector->contentRefs().empty());

    // Never counted: true, and reported as removed.
    log.clear();
    const auto never = makeRef("N");
    EXPECT_TRUE(collector->removeReference(never, 1));
    EXPECT_EQ(log.changes(), (std::vector<Change>{{{}, {never}}}));

    // Counted by more than one at once: counted, but neither listed nor reported.
    log.clear();
    // r is back at 0 here, so the count jumps straight to 3 without the step to 1 that listing
    // goes by.
    EXPECT_FALSE(collector->addReference(r, 3));
    EXPECT_EQ(collector->refCount(r), 3);
    EXPECT_TRUE(collector->contentRefs().empty());
    EXPECT_TRUE(log.changes().empty());

    // Empty references count nothing.
    EXPECT_FALSE(collector->addReference(nullptr, 1));
    // A null reference can be asked about and updated without a prior test by the caller; the
    // count given is 0.
    EXPECT_EQ(collector->refCount(nullptr), 0);
    EXPECT_EQ(collector->updateReference(nullptr, 1, true), 0);
}

TEST(ContentRefCollector, AReferenceInBothListsKeepsItsCountAndIsReportedBoth)
{
    const auto r = makeRef("R");
    auto node = makeNode();
    const auto collector = collectorOf(node);
    collector->addReference(r, 1);
    ChangeLog log(*collector);
    // Adding and removing cancel out in the count, 1 before and 1 after, yet listeners are told of
    // both halves. A listener must therefore accept the same reference on both sides of one
    // change.
    collector->adaptReferences({r}, {r});
    EXPECT_EQ(collector->refCount(r), 1);
    EXPECT_EQ(collector->contentRefs(), ContentRefList{r});
    EXPECT_EQ(log.changes(), (std::vector<Change>{{{r}, {r}}}));
}

TEST(ContentRefCollector, ResetForgetsEveryCount)
{
    const auto a = makeRef("A");
    const auto b = makeRef("B");
    const auto provider = std::make_shared<FakeProvider>(ContentRefList{a, b});
    auto node = nodeWithContent(provider);
    const auto collector = collectorOf(node);
    ChangeLog log(*collector);
    // Both references go in a single change instead of one change each.
    collector->reset();
    EXPECT_EQ(log.changes(), (std::vector<Change>{{{}, {a, b}}}));
    EXPECT_TRUE(collector->contentRefs().empty());
    EXPECT_EQ(collector->refCount(a), 0);

    // The sources stay: their later changes count from zero.
    provider->setReferences({b});
    // b was in the provider's list before and after this call, so the change names only a and
    // nothing counts b again.
    EXPECT_EQ(collector->refCount(b), 0);
    provider->setReferences({b, a});
    // The removal of a in the step before met a count of 0 and left it there; had it gone to -1,
    // this addition would give 0 instead of 1.
    EXPECT_EQ(collector->refCount(a), 1);
}

TEST(ContentRefCollector, DestroyedReferenceIsSkippedWithAWarning)
{
    auto node = makeNode();
    const auto collector = collectorOf(node);
    auto doomed = makeRef("D");
    const auto kept = makeRef("K");
    collector->addReference(doomed, 1);
    collector->addReference(kept, 1);
    // Drops the last owner, which leaves the collector with an entry for an object that no longer
    // exists.
    doomed.reset();

    // Must exist before contentRefs is called, since it has to catch the warning given there.
    LogCapture capture;
    EXPECT_EQ(collector->contentRefs(), ContentRefList{kept});
    // The whole text is compared, including the position and function name, so a change to either
    // in the collector must be followed here.
    EXPECT_EQ(capture.warnings(), std::vector<std::string>{
                                      "Libraries/Plinth/impl/ContentRefCollector.cpp(70): [contentRefs] Invalid content reference"});

    // Removing the empty reference clears the dead entries.
    EXPECT_TRUE(collector->removeReference(nullptr, 1, false));
    // Empties the capture, so that the next check sees only warnings given after the dead entry
    // was cleared.
    capture.clear();
    EXPECT_EQ(collector->contentRefs(), ContentRefList{kept});
    EXPECT_TRUE(capture.warnings().empty());
}

TEST(ContentRefCollector, EqualReferenceStillInUseStaysListed)
{
    // Two distinct objects for one file: dropping one must not hide the other.
    const auto first = makeRef("same.png");
    const auto second = makeRef("same.png");
    // Guards the premise: if the two references did not compare equal, the rest of the test would
    // prove nothing.
    ASSERT_TRUE(first->isEqual(second));
    const auto firstProvider = std::make_shared<FakeProvider>(ContentRefList{first});
    auto node = nodeWithContent(firstProvider);
    node->contentRefCollector()->addRefProvider(std::make_shared<FakeProvider>(ContentRefList{second}));
    const auto collector = collectorOf(node);
    // Both are listed, which shows that entries are told apart by object and not by isEqual.
    EXPECT_EQ(collector->contentRefs(), (ContentRefList{first, second}));

    collector->removeRefProvider(firstProvider);
    EXPECT_EQ(collector->contentRefs(), ContentRefList{second});
    EXPECT_EQ(collector->refCount(second), 1);
    // Asking by path still succeeds, since the remaining object names the same file.
    EXPECT_TRUE(collector->isReferenced(second->path()));
}

TEST(ContentRefCollector, ObjectsThatDiedAreNotMistakenForNewOnesAtTheirAddress)
{
    auto node = makeNode();
    const auto collector = collectorOf(node);

    // Two owners in turn of one object give the same address with different identities, as a
    // freed and reused address would.
    FakeContentRef storage(FakeContentRef::Options{"R", {}, FakePath::Place::Elsewhere, true});
    // The integer only provides a separate ownership record. The next line uses the aliasing
    // constructor of shared_ptr, so the pointer leads to storage while its lifetime follows this
    // owner.
    auto oldOwner = std::make_shared<int>(0);
    std::shared_ptr<content::IContentRef> oldRef(oldOwner, &storage);
    EXPECT_TRUE(collector->addReference(oldRef, 1));
    oldRef.reset();
    // Both owners must be let go before weak pointers to the old reference expire; storage itself
    // lives on.
    oldOwner.reset();
    auto newOwner = std::make_shared<int>(0);
    std::shared_ptr<content::IContentRef> newRef(newOwner, &storage);
    // The address equals that of the counted reference, so a lookup by address alone would give 1
    // here.
    EXPECT_EQ(collector->refCount(newRef), 0);
    EXPECT_TRUE(collector->addReference(newRef, 1));
    EXPECT_EQ(collector->refCount(newRef), 1);

    FakeProvider providerStorage(ContentRefList{makeRef("P")});
    auto oldProviderOwner = std::make_shared<int>(0);
    std::shared_ptr<content::IContentRefProvider> oldProvider(oldProviderOwner, &providerStorage);
    collector->addRefProvider(oldProvider);
    oldProvider.reset();
    // From here the provider counts as dead for the collector, although providerStorage still
    // exists and keeps its reference P alive.
    oldProviderOwner.reset();
    // The dead provider is skipped, not called.
    EXPECT_TRUE(collector->contentWrappers().empty());

    auto newProviderOwner = std::make_shared<int>(0);
    std::shared_ptr<content::IContentRefProvider> newProvider(newProviderOwner, &providerStorage);
    // The reference is the one counted through the old provider; that count of 1 outlived the
    // provider.
    const auto p = providerStorage.contentRefs().front();
    // Never added under this identity: removing it changes nothing.
    collector->removeRefProvider(newProvider);
    EXPECT_EQ(collector->refCount(p), 1);
    // Adding it counts it anew.
    collector->addRefProvider(newProvider);
    // The old count of 1 and the new provider's 1 add up to 2, and removing the new provider takes
    // away just its own share.
    EXPECT_EQ(collector->refCount(p), 2);
    collector->removeRefProvider(newProvider);
    EXPECT_EQ(collector->refCount(p), 1);
}

TEST(ContentRefCollector, WrappersComeFromLiveProviders)
{
    const auto wrapper = std::make_shared<FakeWrapper>(makeRef("O"), makeRef("F"));
    auto node = makeNode();
    const auto collector = collectorOf(node);
    auto provider = std::make_shared<FakeProvider>(ContentRefList{}, content::ContentWrapperList{wrapper});
    collector->addRefProvider(provider);
    EXPECT_EQ(collector->contentWrappers(), content::ContentWrapperList{wrapper});
    // Wrappers are asked of the providers on each call, so they vanish with the provider, without
    // a removal and unlike counts already made.
    provider.reset();
    EXPECT_TRUE(collector->contentWrappers().empty());
}

// A collector hears of its hierarchy's children and tells the collector it reports to without
// connections when it can; the order listeners are called in stays the order they connected in.
class ContentRefCollectorListenerOrderTest : public testing::TestWithParam<bool>
{
protected:
    // True connects the test's listener before the collector or receiver under test, false after
    // it.
    bool listenerFirst() const { return GetParam(); }
};

TEST_P(ContentRefCollectorListenerOrderTest, AHierarchysListenersAndTheCollectorHearOfChildrenInTurn)
{
    const auto r = makeRef("R");
    const auto holder = makeNode();
    // A hierarchy made separately from the holder's own, so the test decides when a collector
    // starts to watch it.
    const auto hierarchy = std::make_shared<Hierarchy<INode>>(holder);
    std::shared_ptr<ContentRefCollector> collector;
    std::vector<std::int32_t> seen;
    nod::scoped_connection added;
    nod::scoped_connection removed;
    // The handlers take collector by reference, so they may be connected while it is still null;
    // they first run when a child is added, after it has been set.
    const auto listen = [&] {
        added = hierarchy->connectChildAdded([&](const INodePtr&, std::size_t, bool) { seen.push_back(collector->refCount(r)); });
        removed = hierarchy->connectChildRemoved([&](const INodePtr&, bool) { seen.push_back(collector->refCount(r)); });
    };
    if (listenerFirst())
        listen();
    collector = std::make_shared<ContentRefCollector>(hierarchy);
    if (!listenerFirst())
        listen();

    const auto child = nodeWithContent(std::make_shared<FakeProvider>(ContentRefList{r}));
    hierarchy->appendChild(child);
    EXPECT_EQ(collector->refCount(r), 1);
    hierarchy->removeChild(child);
    EXPECT_EQ(collector->refCount(r), 0);
    // A listener connected first runs before the collector has counted: it sees 0 when the child
    // is added and still 1 when it is removed. Connected later, it sees the finished counts 1 and
    // 0.
    EXPECT_EQ(seen, listenerFirst() ? (std::vector<std::int32_t>{0, 1}) : (std::vector<std::int32_t>{1, 0}));
}

TEST_P(ContentRefCollectorListenerOrderTest, ASourcesListenersAndItsReceiverHearOfChangesInTurn)
{
    const auto r = makeRef("R");
    auto parent = makeNode();
    // Empty at first, so attaching the child causes no calls and the first change comes from
    // setReferences.
    const auto provider = std::make_shared<FakeProvider>();
    auto child = nodeWithContent(provider);
    std::vector<std::string> calls;
    const auto log = [&calls](const char* who) {
        return [&calls, who](const ContentRefList&, const ContentRefList&) { calls.emplace_back(who); };
    };
    nod::scoped_connection parentListener = parent->contentRefProvider()->connectContentRefsChanged(log("parent"));
    nod::scoped_connection childListener;
    if (listenerFirst())
        childListener = child->contentRefProvider()->connectContentRefsChanged(log("child"));
    // Appending makes the parent's collector a receiver of the child's, which fixes its place
    // among the child's listeners.
    parent->hierarchy()->appendChild(child);
    if (!listenerFirst())
        childListener = child->contentRefProvider()->connectContentRefsChanged(log("child"));

    provider->setReferences({r});
    // "parent" is logged when the parent's own list changes, which happens inside the child's
    // notification, so the order shows when the receiver had its turn.
    EXPECT_EQ(calls, listenerFirst() ? (std::vector<std::string>{"child", "parent"})
                                     : (std::vector<std::string>{"parent", "child"}));
    EXPECT_EQ(parent->contentRefProvider()->contentRefs(), ContentRefList{r});
    calls.clear();
    parent->hierarchy()->removeChild(child);
    // Removing the child changes what the parent lists, but the child's own content stays as it
    // was, so its listener is silent.
    EXPECT_EQ(calls, std::vector<std::string>{"parent"});
    // A removed source no longer reaches its former receiver.
    calls.clear();
    provider->setReferences({});
    EXPECT_EQ(calls, std::vector<std::string>{"child"});
    EXPECT_TRUE(parent->contentRefProvider()->contentRefs().empty());
}

// Runs both tests above once for each value of the flag.
INSTANTIATE_TEST_SUITE_P(Orders, ContentRefCollectorListenerOrderTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             // Gives the two runs readable names in place of the default index.
                             return info.param ? "ListenerFirst" : "ListenerLater";
                         });

TEST(ContentRefCollector, ASourceOfTwoCollectorsOutlivesEitherAndReportsToTheOther)
{
    const auto r = makeRef("R");
    const auto wrapper = std::make_shared<FakeWrapper>(makeRef("O"), makeRef("F"));
    auto parent = makeNode();
    auto other = makeNode();
    const auto provider = std::make_shared<FakeProvider>(ContentRefList{}, content::ContentWrapperList{wrapper});
    auto child = nodeWithContent(provider);
    parent->hierarchy()->appendChild(child);
    // The child's collector now has two receivers: its parent through the tree, and another node
    // it does not belong to.
    other->contentRefCollector()->addRefProvider(child->contentRefProvider());
    // Added again through either way, it is still one source.
    parent->contentRefCollector()->addRefProvider(child->contentRefProvider());
    other->contentRefCollector()->addRefProvider(child->contentRefProvider());

    provider->setReferences({r});
    // A count of 1 on both sides shows that the repeated additions above did not make the child a
    // second source.
    EXPECT_EQ(collectorOf(parent)->refCount(r), 1);
    EXPECT_EQ(collectorOf(other)->refCount(r), 1);
    EXPECT_EQ(parent->contentRefProvider()->contentWrappers(), content::ContentWrapperList{wrapper});
    EXPECT_EQ(other->contentRefProvider()->contentWrappers(), content::ContentWrapperList{wrapper});

    // The receivers go first, then the source: nothing reaches a collector that is gone.
    const std::weak_ptr<IContentRefCollector> parentCollector = parent->contentRefCollector();
    parent.reset();
    // Confirms that nothing else, including the child that reports to it, keeps the parent's
    // collector alive.
    EXPECT_TRUE(parentCollector.expired());
    provider->setReferences({});
    // The surviving receiver still gets the removal, so the loss of one receiver does not cut off
    // the other.
    EXPECT_EQ(collectorOf(other)->refCount(r), 0);

    // A receiver that joins after another has gone is served like the earlier ones.
    auto receiver = makeNode();
    receiver->contentRefCollector()->addRefProvider(child->contentRefProvider());
    provider->setReferences({r});
    EXPECT_EQ(collectorOf(receiver)->refCount(r), 1);
    // The provider with the wrapper is still held by the test, so the empty lists below come from
    // the loss of the child's collector between it and the receivers.
    child.reset();
    EXPECT_TRUE(receiver->contentRefProvider()->contentWrappers().empty());
    EXPECT_TRUE(other->contentRefProvider()->contentWrappers().empty());
}

// Nodes made by a factory make their collector when first asked for, or when content arrives below
// them; the lists, their order and the order of listeners are those of collectors made at once.
TEST(ContentRefCollector, ACollectorMadeLateListsWhatArrivedInTheOrderItCame)
{
    const auto first = makeRef("First");
    const auto second = makeRef("Second");
    auto document = makeNode();
    auto page = makeNode();
    document->hierarchy()->appendChild(page);
    auto later = makeNode();
    auto earlier = makeNode();
    auto empty = makeNode();
    page->hierarchy()->appendChild(later);
    // Child order and content order are made to differ on purpose: earlier stands in front of
    // later, but gets its content after it.
    page->hierarchy()->insertChild(earlier, 0);
    page->hierarchy()->appendChild(empty);

    // Content arrives at the last child first.
    const auto laterProvider = std::make_shared<FakeProvider>();
    later->contentRefCollector()->addRefProvider(laterProvider);
    laterProvider->setReferences({first});
    earlier->contentRefCollector()->addRefProvider(std::make_shared<FakeProvider>(ContentRefList{second}));
    // The list follows the order of arrival, first before second, and not the order of the
    // children.
    EXPECT_EQ(document->contentRefProvider()->contentRefs(), (ContentRefList{first, second}));
    // The test had not asked the page for a collector before; content arriving below it was enough
    // for the count to be right.
    EXPECT_EQ(collectorOf(page)->refCount(first), 1);
    // A node nobody asked and without content below it has made none.
    EXPECT_EQ(empty->madeContentRefProvider(), nullptr);

    // A subtree asked for nothing arrives and leaves without a trace; one with content reports it.
    ChangeLog log(*document->contentRefProvider());
    // This subtree has two levels without content, so neither its arrival nor its departure has
    // anything to report.
    auto plain = makeNode();
    plain->hierarchy()->appendChild(makeNode());
    page->hierarchy()->appendChild(plain);
    page->hierarchy()->removeChild(plain);
    EXPECT_TRUE(log.changes().empty());
    // madeContentRefProvider looks without making one, which is why it is used for this check.
    EXPECT_EQ(plain->madeContentRefProvider(), nullptr);
    page->hierarchy()->removeChild(later);
    // The record starts with later's reference, so moving the plain subtree in and out left no
    // change in front of it.
    EXPECT_EQ(log.changes(), (std::vector<Change>{{{}, {first}}}));
    EXPECT_EQ(document->contentRefProvider()->contentRefs(), ContentRefList{second});
}

TEST(ContentRefCollector, AHierarchyListenerConnectedBeforeTheCollectorIsMadeStillHearsAfterIt)
{
    const auto r = makeRef("R");
    auto node = makeNode();
    std::vector<std::int32_t> seen;
    std::shared_ptr<ContentRefCollector> collector;
    // The handlers note -1 if they run while collector is still null, which keeps that case
    // distinct from a count of 0.
    nod::scoped_connection added = node->hierarchy()->connectChildAdded(
        [&](const INodePtr&, std::size_t, bool) { seen.push_back(collector ? collector->refCount(r) : -1); });
    nod::scoped_connection removed = node->hierarchy()->connectChildRemoved(
        [&](const INodePtr&, bool) { seen.push_back(collector ? collector->refCount(r) : -1); });
    // The first request for the node's collector, made on purpose after both listeners are
    // connected.
    collector = collectorOf(node);

    const auto child = nodeWithContent(std::make_shared<FakeProvider>(ContentRefList{r}));
    node->hierarchy()->appendChild(child);
    node->hierarchy()->removeChild(child);
    // The listener finds the counts finished, 1 after adding and 0 after removing, although it
    // connected first. A collector made on request thus keeps its turn ahead of such listeners,
    // unlike the separately built one in the parameterized test, where this order gives 0 and 1.
    EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 0}));
}

TEST(ContentRefCollector, AHeldCollectorAndHierarchyGoOnTogetherAfterTheirNodeIsGone)
{
    const auto r = makeRef("R");
    auto node = makeNode();
    const auto collector = collectorOf(node);
    // Holding both parts separately lets them outlive the node, which is dropped below.
    const auto hierarchy = node->hierarchy();
    auto unasked = makeNode();
    const auto unaskedHierarchy = unasked->hierarchy();
    node.reset();
    unasked.reset();

    // The child is a temporary owned by the hierarchy alone from here on, and the hierarchy must
    // still reach the collector without going through the node.
    hierarchy->appendChild(nodeWithContent(std::make_shared<FakeProvider>(ContentRefList{r})));
    EXPECT_EQ(collector->refCount(r), 1);
    hierarchy->removeAllChildren();
    // Removing all children at once must subtract their references just as removing a single child
    // does.
    EXPECT_EQ(collector->refCount(r), 0);
    // Nobody watches the hierarchy of a node that never made its collector.
    unaskedHierarchy->appendChild(nodeWithContent(std::make_shared<FakeProvider>(ContentRefList{r})));
    // With neither node nor collector behind it, the hierarchy still takes the child, even one
    // that brings content.
    EXPECT_EQ(unaskedHierarchy->childCount(), 1u);
}
