/*
 * Exercises the signal classes through recorded calls: slots note what they receive, a sequence of
 * emissions and holds runs, and the record is compared at the end. A hold acts as long as a shared
 * pointer to it lives, so scopes, reset() and map erasure decide when a stored emission goes out,
 * from the destructor of the last hold. Tables drive the plain, value-change and failing-slot
 * cases, while single tests cover threads, lifetimes, merged sets and copied signalers. Holds need
 * a signal owned by a std::shared_ptr, hence the make_shared calls.
 */
#include <Core/IChangedSignaler.h>
#include <Core/LogCapture.h>
#include <Core/Signals/CollectingSetSignal.h>
#include <Core/Signals/Signal.h>
#include <Core/Signals/SignalBlocker.h>
#include <Core/Signals/SignalDelayer.h>
#include <Core/Signals/ValuesChangedSignal.h>
#include <Core/AbstractChangedSignaler.h>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace JXV;
using namespace JXV::Signals;

namespace {

// One step of a delay/block script: take or release a named hold, emit a value, or check
// how many calls the slot has had so far.
struct Step
{
    enum class Kind { Delay, Block, Release, Emit, ExpectCalls } kind;
    std::string hold;
    // The argument to send for Emit, the expected number of calls for ExpectCalls, and unused for
    // the other kinds.
    int value = 0;
};

Step delay(const std::string& hold) { return {Step::Kind::Delay, hold}; }
Step block(const std::string& hold) { return {Step::Kind::Block, hold}; }
Step release(const std::string& hold) { return {Step::Kind::Release, hold}; }
Step emitValue(int value) { return {Step::Kind::Emit, {}, value}; }
Step expectCalls(int count) { return {Step::Kind::ExpectCalls, {}, count}; }

struct HoldCase
{
    std::string name;
    std::vector<Step> steps;
    // The arguments the slot must have seen, in order, once all steps have run. Each script has to
    // release its own holds, because the test also expects both hold counts to be back at zero.
    std::vector<int> received;
};

class SignalHoldTest : public testing::TestWithParam<HoldCase>
{
};

TEST_P(SignalHoldTest, DeliversWhatTheHoldsLetThrough)
{
    const auto signal = std::make_shared<Signal<int>>();
    std::vector<int> received;
    signal->connect([&received](int value) { received.push_back(value); });

    // Declared after received, so it is destroyed first: if a failed ASSERT ends the test early, a
    // hold released here can still deliver into a living vector.
    std::map<std::string, std::shared_ptr<SignalHold>> holds;
    for (const auto& step : GetParam().steps) {
        switch (step.kind) {
        case Step::Kind::Delay:
            holds[step.hold] = SignalDelayer::create(*signal);
            break;
        case Step::Kind::Block:
            holds[step.hold] = SignalBlocker::create(*signal);
            break;
        case Step::Kind::Release:
            // Erasing drops the only pointer to the hold, so a pending emission reaches the slot
            // inside this call.
            holds.erase(step.hold);
            break;
        case Step::Kind::Emit:
            signal->emit(step.value);
            break;
        case Step::Kind::ExpectCalls:
            ASSERT_EQ(received.size(), static_cast<std::size_t>(step.value));
            break;
        }
    }
    EXPECT_EQ(received, GetParam().received);
    EXPECT_EQ(signal->blockCount(), 0);
    EXPECT_EQ(signal->delayCount(), 0);
}

// A block drops what is emitted while it lasts, but only postpones what a delay has already
// stored. In DelayedEmissionSurvivesALaterBlock, 1 is stored under d and 2 is dropped by b;
// releasing d sends nothing because b still holds, and releasing b then sends 1. With the block
// taken first, 1 is never stored, so nothing arrives.
INSTANTIATE_TEST_SUITE_P(
    Sequences, SignalHoldTest,
    testing::Values(
        HoldCase{"NoHoldEmitsAtOnce", {emitValue(1), expectCalls(1), emitValue(2)}, {1, 2}},
        HoldCase{"DelayerKeepsOnlyTheLastArguments",
                 {delay("d"), emitValue(1), emitValue(2), emitValue(3), expectCalls(0), release("d")},
                 {3}},
        HoldCase{"DelayerWithoutEmissionEmitsNothing", {delay("d"), release("d")}, {}},
        HoldCase{"InnerDelayerDoesNotEmit",
                 {delay("outer"), delay("inner"), emitValue(1), release("inner"), expectCalls(0), release("outer")},
                 {1}},
        HoldCase{"OuterDelayerReleasedFirst",
                 {delay("outer"), delay("inner"), emitValue(1), release("outer"), expectCalls(0), release("inner")},
                 {1}},
        HoldCase{"BlockerDropsEmissions", {block("b"), emitValue(1), emitValue(2), release("b")}, {}},
        HoldCase{"DelayedEmissionSurvivesALaterBlock",
                 {delay("d"), emitValue(1), block("b"), emitValue(2), release("d"), expectCalls(0), release("b")},
                 {1}},
        HoldCase{"EmissionDuringBlockIsLostEvenWhenDelayed",
                 {block("b"), delay("d"), emitValue(1), release("d"), release("b")},
                 {}},
        HoldCase{"EmissionAfterTheLastHoldGoesOutAtOnce",
                 {delay("d"), emitValue(1), release("d"), emitValue(2), expectCalls(2)},
                 {1, 2}},
        HoldCase{"PendingIsSentOnlyOnce",
                 {delay("d1"), emitValue(1), release("d1"), delay("d2"), release("d2")},
                 {1}}),
    [](const testing::TestParamInfo<HoldCase>& info) { return info.param.name; });

TEST(SignalTest, SignalWithoutArgumentsSendsOneDelayedEmission)
{
    const auto signal = std::make_shared<Signal<>>();
    int calls = 0;
    signal->connect([&calls] { ++calls; });
    {
        const auto delayer = SignalDelayer::create(*signal);
        signal->emit();
        signal->emit();
        signal->emit();
        EXPECT_EQ(calls, 0);
    }
    EXPECT_EQ(calls, 1);
}

TEST(SignalTest, PendingArgumentsOutliveTheEmittedReferences)
{
    const auto signal = std::make_shared<Signal<const std::string&, int>>();
    std::vector<std::string> received;
    signal->connect([&received](const std::string& text, int number) { received.push_back(text + std::to_string(number)); });
    {
        const auto delayer = SignalDelayer::create(*signal);
        // Both strings are temporaries that die at the end of their statement, so the signal has
        // to store copies although its parameter is a reference. Forty characters exceed the
        // inline buffer of common std::string implementations, so a kept reference would point to
        // freed memory.
        signal->emit(std::string(40, 'a'), 1);
        signal->emit(std::string(40, 'b'), 2);
    }
    EXPECT_EQ(received, std::vector<std::string>{std::string(40, 'b') + "2"});
}

TEST(SignalTest, SlotsRunOnACopyOfTheSlotList)
{
    const auto signal = std::make_shared<Signal<int>>();
    std::vector<std::string> calls;
    nod::scoped_connection late;
    // Declared ahead of the first slot, which captures it by reference, and assigned only once the
    // second slot is connected.
    nod::connection second;
    signal->connect([&](int) {
        calls.push_back("first");
        second.disconnect();
        // Without this check the second emission would assign a new connection to late, which
        // disconnects the old slot before its turn, and "late" would be missing from the calls.
        if (!late.connected())
            late = signal->connect([&](int) { calls.push_back("late"); });
    });
    second = signal->connect([&](int) { calls.push_back("second"); });

    signal->emit(1);
    // Connected during the emission: not called by it; disconnected before its turn: skipped.
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    signal->emit(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST(SignalTest, EmissionsFromSeveralThreadsMeetConnectionsChangingMeanwhile)
{
    const auto signal = std::make_shared<Signal<int>>();
    std::atomic<int> steady{0};
    // How often a passing slot gets called depends on timing, so this count is only compared with
    // itself later, never with a fixed number.
    std::atomic<int> passing{0};
    const nod::scoped_connection kept = signal->connect([&steady](int) { ++steady; });

    constexpr int emitters = 4;
    constexpr int emissions = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < emitters; ++t)
        threads.emplace_back([&signal] {
            for (int i = 0; i < emissions; ++i)
                signal->emit(i);
        });
    // Changes the slot list from this thread while the four emitters run; a slot may be called
    // between its connection and its disconnection, or not at all.
    for (int i = 0; i < 1000; ++i) {
        nod::connection connection = signal->connect([&passing](int) { ++passing; });
        connection.disconnect();
    }
    for (std::thread& thread : threads)
        thread.join();

    // The slot that stays connected may miss no emission: 4 threads times 20000 make 80000 calls.
    EXPECT_EQ(steady.load(), emitters * emissions);
    const int before = passing.load();
    // All threads have ended and each passing slot is disconnected, so one more emission must
    // leave their count as it was.
    signal->emit(0);
    EXPECT_EQ(passing.load(), before);
}

TEST(SignalTest, ConnectingAndHoldingWorkThroughAConstantReference)
{
    const auto signal = std::make_shared<Signal<int>>();
    const Signal<int>& constSignal = *signal;
    std::vector<int> received;
    nod::scoped_connection connection = constSignal.connect([&received](int value) { received.push_back(value); });
    {
        // Taking a hold changes the hold count but needs no mutable access to the signal. The 7
        // goes out when this scope ends; the 8 comes after the disconnection and is not received.
        const auto delayer = SignalDelayer::create(constSignal);
        signal->emit(7);
    }
    connection.disconnect();
    signal->emit(8);
    EXPECT_EQ(received, std::vector<int>{7});
}

TEST(SignalTest, HoldsOnANonSharedSignalThrowBadWeakPtr)
{
    // No shared_ptr owns this object, so a hold cannot get the weak reference it needs to outlive
    // the signal. A null shared_ptr is refused with the same exception.
    Signal<int> onStack;
    EXPECT_THROW(SignalDelayer::create(onStack), std::bad_weak_ptr);
    EXPECT_THROW(SignalBlocker::create(onStack), std::bad_weak_ptr);
    EXPECT_THROW(SignalDelayer::create(std::shared_ptr<Signal<int>>()), std::bad_weak_ptr);
    EXPECT_THROW(SignalBlocker::create(std::shared_ptr<Signal<int>>()), std::bad_weak_ptr);
    // A refused hold must not leave its count raised, since no destructor would ever lower it
    // again.
    EXPECT_EQ(onStack.delayCount(), 0);
    EXPECT_EQ(onStack.blockCount(), 0);
}

TEST(SignalTest, HoldsMayOutliveTheirSignal)
{
    auto signal = std::make_shared<Signal<int>>();
    int calls = 0;
    auto connection = signal->connect([&calls](int) { ++calls; });
    // Both holds live until the end of the test, so their destructors run after the signal is
    // gone. They must not own it, or the reset() below would not destroy it.
    const auto delayer = SignalDelayer::create(signal);
    const auto blocker = SignalBlocker::create(signal);
    EXPECT_EQ(signal->delayCount(), 1);
    EXPECT_EQ(signal->blockCount(), 1);
    signal->emit(1);
    signal.reset();
    // The holds and the handle find the signal gone and do nothing.
    connection.disconnect();
    EXPECT_EQ(calls, 0);
}

struct ValuesCase
{
    std::string name;
    // Old and new value of each change, in the order they are emitted.
    std::vector<std::pair<char, char>> changes;
    std::vector<char> received;
};

class ValuesChangedSignalTest : public testing::TestWithParam<ValuesCase>
{
};

TEST_P(ValuesChangedSignalTest, DelayedChangeIsSentOnlyWhenTheValueMoved)
{
    const auto signal = std::make_shared<ValuesChangedSignal<char>>();
    std::vector<char> received;
    signal->connect([&received](char value) { received.push_back(value); });
    {
        // At release, the old value of the first change is compared with the new value of the
        // last. A to B and B to C gives A against C, so C is sent once; A to B and B to A gives A
        // against A, so nothing is sent.
        const auto delayer = SignalDelayer::create(*signal);
        for (const auto& [oldValue, newValue] : GetParam().changes)
            signal->emit(oldValue, newValue);
    }
    EXPECT_EQ(received, GetParam().received);
}

INSTANTIATE_TEST_SUITE_P(Changes, ValuesChangedSignalTest,
                         testing::Values(ValuesCase{"BackToTheStart", {{'A', 'B'}, {'B', 'A'}}, {}},
                                         ValuesCase{"OnToAThirdValue", {{'A', 'B'}, {'B', 'C'}}, {'C'}},
                                         ValuesCase{"OneChange", {{'A', 'B'}}, {'B'}},
                                         ValuesCase{"AwayAndBackAndAwayAgain", {{'A', 'B'}, {'B', 'A'}, {'A', 'C'}}, {'C'}},
                                         ValuesCase{"NoChange", {}, {}}),
                         [](const testing::TestParamInfo<ValuesCase>& info) { return info.param.name; });

TEST(ValuesChangedSignalTest, UndelayedEmissionsGoOutEvenWithoutChange)
{
    const auto signal = std::make_shared<ValuesChangedSignal<int>>();
    std::vector<int> received;
    signal->connect([&received](int value) { received.push_back(value); });
    // Without a delay the two values are not compared: 3 to 3 still calls the slot.
    signal->emit(3, 3);
    EXPECT_EQ(received, std::vector<int>{3});
}

TEST(ValuesChangedSignalTest, EachDelayStartsFromItsOwnFirstValue)
{
    const auto signal = std::make_shared<ValuesChangedSignal<int>>();
    std::vector<int> received;
    signal->connect([&received](int value) { received.push_back(value); });
    {
        const auto delayer = SignalDelayer::create(*signal);
        // Start 1 and end 2 differ, so 2 is sent when the scope ends.
        signal->emit(1, 2);
    }
    {
        // A stale start value 1 from the first delay would suppress this.
        const auto delayer = SignalDelayer::create(*signal);
        signal->emit(2, 1);
    }
    {
        const auto delayer = SignalDelayer::create(*signal);
        // This delay starts at 1 and ends at 1 again, so it adds nothing and the received values
        // stay 2 and 1.
        signal->emit(1, 5);
        signal->emit(5, 1);
    }
    EXPECT_EQ(received, (std::vector<int>{2, 1}));
}

TEST(ValuesChangedSignalTest, SharedPointersCompareByObject)
{
    const auto signal = std::make_shared<ValuesChangedSignal<std::shared_ptr<int>>>();
    std::vector<std::shared_ptr<int>> received;
    signal->connect([&received](std::shared_ptr<int> value) { received.push_back(value); });
    const auto first = std::make_shared<int>(1);
    // A second object holding the same number, to tell comparison of pointers from comparison of
    // what they point to.
    const auto equalValue = std::make_shared<int>(1);
    {
        const auto delayer = SignalDelayer::create(*signal);
        // The two changes lead back to the first object, so nothing is sent. In the next scope the
        // single change ends at the other object and is sent, although both hold 1.
        signal->emit(first, equalValue);
        signal->emit(equalValue, first);
    }
    EXPECT_TRUE(received.empty());
    {
        const auto delayer = SignalDelayer::create(*signal);
        signal->emit(first, equalValue);
    }
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], equalValue);
}

TEST(ValuesChangedSignalTest, BlockedChangesAreNotRemembered)
{
    const auto signal = std::make_shared<ValuesChangedSignal<int>>();
    std::vector<int> received;
    signal->connect([&received](int value) { received.push_back(value); });
    {
        const auto delayer = SignalDelayer::create(*signal);
        {
            // Ends inside the delay: the change from 1 to 2 is lost, and the release sends nothing
            // because the delayer still holds. Only the change from 2 to 3 is stored.
            const auto blocker = SignalBlocker::create(signal);
            signal->emit(1, 2);
        }
        signal->emit(2, 3);
    }
    EXPECT_EQ(received, std::vector<int>{3});
}

enum class Property { Size, Color, Name, Text };
using PropertySet = std::set<Property>;

TEST(CollectingSetSignalTest, DelayedSetsAreMergedIntoOneEmission)
{
    const auto signal = std::make_shared<CollectingSetSignal<Property>>();
    std::vector<PropertySet> received;
    signal->connect([&received](const PropertySet& set) { received.push_back(set); });

    signal->emit({Property::Size});
    {
        const auto delayer = SignalDelayer::create(*signal);
        // The delayed sets are united: {Color} and {Name, Color} become {Color, Name} in a single
        // call. {Text} is emitted under the block and does not join them.
        signal->emit({Property::Color});
        signal->emit({Property::Name, Property::Color});
        {
            const auto blocker = SignalBlocker::create(signal);
            signal->emit({Property::Text});
        }
        EXPECT_EQ(received.size(), 1u);
    }
    EXPECT_EQ(received, (std::vector<PropertySet>{{Property::Size}, {Property::Color, Property::Name}}));
}

TEST(CollectingSetSignalTest, PendingSetSurvivesABlockThatOutlivesTheDelay)
{
    const auto signal = std::make_shared<CollectingSetSignal<Property>>();
    std::vector<PropertySet> received;
    signal->connect([&received](const PropertySet& set) { received.push_back(set); });

    auto delayer = SignalDelayer::create(*signal);
    signal->emit({Property::Color});
    auto blocker = SignalBlocker::create(signal);
    signal->emit({Property::Text});
    // The delay ends while the block still holds, so {Color} has to stay stored until the blocker
    // goes.
    delayer.reset();
    EXPECT_TRUE(received.empty());
    blocker.reset();
    EXPECT_EQ(received, (std::vector<PropertySet>{{Property::Color}}));
}

TEST(CollectingSetSignalTest, SetHeldBackDuringItsOwnEmissionIsDropped)
{
    const auto signal = std::make_shared<CollectingSetSignal<Property>>();
    std::vector<PropertySet> received;
    // Lets the slot keep a hold beyond its own call; being empty also marks the first call, so
    // that the slot takes only one.
    std::shared_ptr<SignalDelayer> keptBySlot;
    signal->connect([&](const PropertySet& set) {
        received.push_back(set);
        if (!keptBySlot) {
            keptBySlot = SignalDelayer::create(*signal);
            signal->emit({Property::Text});
        }
    });
    {
        const auto delayer = SignalDelayer::create(*signal);
        signal->emit({Property::Size});
    }
    // reset() empties the pointer before the hold's destructor runs. If {Text} were delivered
    // here, the slot would find keptBySlot empty, take a new hold and emit again.
    keptBySlot.reset();
    EXPECT_EQ(received, (std::vector<PropertySet>{{Property::Size}}));
}

TEST(CollectingSetSignalTest, DestroyingTheSignalDisconnectsEverySlot)
{
    auto signal = std::make_shared<CollectingSetSignal<Property>>();
    // Its use count shows whether a copy of the second slot is still alive: the slot captures the
    // pointer by value, so the count returns to 1 only when the signal's slots and the emission's
    // copy of them are gone.
    const auto token = std::make_shared<int>(0);
    std::vector<std::string> calls;
    nod::connection second;
    // The first slot destroys the signal while its emission still holds a copy of both slots.
    const nod::connection first = signal->connect([&](const PropertySet&) {
        calls.push_back("first");
        // Destroys the signal whose emit() is still on the call stack. The second slot, though
        // part of the running emission's copy, now counts as disconnected and is skipped.
        signal.reset();
        EXPECT_FALSE(second.connected());
    });
    second = signal->connect([&calls, token](const PropertySet&) { calls.push_back("second"); });
    // A raw pointer adds no owner, so the reset() in the slot really destroys the signal. It
    // dangles once emit() returns and must not be used again.
    CollectingSetSignal<Property>* const emitting = signal.get();

    emitting->emit({Property::Name});

    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    EXPECT_FALSE(first.connected());
    EXPECT_EQ(token.use_count(), 1) << "the ended slot still holds what it captured";
}

// Names the signals of its own in the warnings of failed slots.
struct SignalOwner
{
};

struct ReleaseCase
{
    std::string name;
    // Whether a blocker outlasts the delayer, so that the stored emission leaves from the
    // blocker's destructor instead.
    bool releasedByBlocker;
    bool ownerKnown;
};

class HeldEmissionFailureTest : public testing::TestWithParam<ReleaseCase>
{
};

// A held emission runs inside a destructor, where an escaping exception would normally end the
// program. The failure therefore has to be caught and logged for each slot, so that "after 1" and
// the other signal's 2 still arrive.
TEST_P(HeldEmissionFailureTest, ASlotThatThrowsIsLoggedAndEveryOtherHeldEmissionStillRuns)
{
    const auto failing = std::make_shared<Signal<int>>();
    const auto other = std::make_shared<Signal<int>>();
    if (GetParam().ownerKnown)
        failing->setOwnerType(typeid(SignalOwner));
    std::vector<std::string> calls;
    failing->connect([&calls](int) {
        calls.push_back("throws");
        throw std::runtime_error("slot broke");
    });
    failing->connect([&calls](int value) { calls.push_back("after " + std::to_string(value)); });
    other->connect([&calls](int value) { calls.push_back("other " + std::to_string(value)); });
    LogCapture capture;

    auto otherDelayer = SignalDelayer::create(*other);
    auto delayer = SignalDelayer::create(*failing);
    failing->emit(1);
    other->emit(2);
    // Taken only after the emission, because a block taken earlier would drop the 1 instead of
    // postponing it.
    auto blocker = GetParam().releasedByBlocker ? SignalBlocker::create(*failing) : nullptr;
    // Whichever hold is last lets the emission go, from its destructor.
    delayer.reset();
    // Sends the 1 in the ByBlocker case; in the others the pointer is null and this does nothing.
    blocker.reset();
    otherDelayer.reset();

    EXPECT_EQ(calls, (std::vector<std::string>{"throws", "after 1", "other 2"}));
    const auto warnings = capture.warnings();
    // One failing slot gives exactly one warning, which must hold both the exception's text and
    // the owner, as the checks below show.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("slot broke"), std::string::npos) << warnings[0];
    const std::string owner = GetParam().ownerKnown ? "SignalOwner" : "an unknown owner";
    EXPECT_NE(warnings[0].find(owner), std::string::npos) << warnings[0];
}

INSTANTIATE_TEST_SUITE_P(Releases, HeldEmissionFailureTest,
                         testing::Values(ReleaseCase{"ByDelayer", false, true}, ReleaseCase{"ByBlocker", true, true},
                                         ReleaseCase{"OwnerUnknown", false, false}),
                         [](const testing::TestParamInfo<ReleaseCase>& info) { return info.param.name; });

TEST(HeldEmissionFailureTest, EveryKindOfSignalCallsItsOtherSlots)
{
    // Generic over the signal type, since the three emit() calls differ: one value, an old and a
    // new value, or a set. Each slot still receives a single argument, so const auto& fits all of
    // them.
    const auto check = [](const auto& signal, const auto& emitOnce) {
        int later = 0;
        // Connected before the counting slot, so later reaches 1 only if the exception stops this
        // slot alone.
        signal->connect([](const auto&) { throw std::logic_error("broke"); });
        signal->connect([&later](const auto&) { ++later; });
        LogCapture capture;
        {
            const auto delayer = SignalDelayer::create(*signal);
            emitOnce(*signal);
        }
        EXPECT_EQ(later, 1);
        EXPECT_EQ(capture.warnings().size(), 1u);
    };
    check(std::make_shared<Signal<int>>(), [](auto& signal) { signal.emit(1); });
    check(std::make_shared<ValuesChangedSignal<int>>(), [](auto& signal) { signal.emit(1, 2); });
    check(std::make_shared<CollectingSetSignal<Property>>(), [](auto& signal) { signal.emit({Property::Name}); });
}

TEST(SignalTest, ASlotThatThrowsOutsideAHoldReachesTheEmitter)
{
    const auto signal = std::make_shared<Signal<>>();
    int later = 0;
    signal->connect([] { throw std::runtime_error("broke"); });
    signal->connect([&later] { ++later; });
    // With no hold the emission runs in the caller's own emit(), so the exception passes straight
    // through and the slots after the failing one are not called, unlike in a held emission.
    EXPECT_THROW(signal->emit(), std::runtime_error);
    EXPECT_EQ(later, 0);
}

// Adds nothing of its own; it gives the signal an owner type that the last check can tell from the
// base class.
class Signaler : public AbstractChangedSignaler
{
};

TEST(AbstractChangedSignalerTest, CopiesGetTheirOwnSignalAndAssignmentKeepsIt)
{
    Signaler original;
    int originalCalls = 0;
    original.changedSignal().connect([&originalCalls] { ++originalCalls; });

    // A copy sharing the signal would notify the original's listeners of changes to another
    // object.
    Signaler copy(original);
    EXPECT_NE(&copy.changedSignal(), &original.changedSignal());
    copy.changedSignal().emit();
    EXPECT_EQ(originalCalls, 0);

    Signaler other;
    // The address is compared because assignment must leave the target's signal in place, along
    // with whatever is connected to it.
    const Signals::Signal<>* before = &other.changedSignal();
    other = original;
    EXPECT_EQ(&other.changedSignal(), before);

    const IChangedSignaler& constView = original;
    EXPECT_EQ(&constView.changedSignal(), &original.changedSignal());
    original.changedSignal().emit();
    EXPECT_EQ(originalCalls, 1);
    // Creating a hold succeeds only if the signaler keeps its signal in a shared_ptr; a plain
    // member would throw std::bad_weak_ptr.
    EXPECT_NO_THROW(SignalDelayer::create(constView.changedSignal()));
    // A failing slot's warning names the class that owns the signal.
    EXPECT_EQ(original.changedSignal().ownerType(), &typeid(Signaler));
}

} // namespace
