/*
 * Checks how input slots pick a value from their sources and their default, how they keep a list
 * of connections, and what equality, compatibility and typed lookup accept. Some tests link source
 * nodes to a sink node with attach, set a value on the source's output and read it back through
 * the sink's slot. Others make slots, properties or connections on their own, without a node
 * around them. Where a test runs over a table, each row has a label or a trace that names it when
 * an expectation fails.
 */
#include "KinetraTestSupport.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace JXV::Kinetra;
using JXV::Kinetra::Testing::attach;
using JXV::Kinetra::Testing::TestSinkNode;
using JXV::Kinetra::Testing::TestSourceNode;

namespace {

// Gives back no slot for an unknown name instead of failing.
class LenientSlotNode : public AtomicNode<LenientSlotNode>
{
public:
    using AbstractNode::inputSlot;
    std::string type() const override { return "lenient"; }
    void process() override {}
    // The typed lookups of the base class call this override, so an unknown name reaches their
    // check for an empty result, which TypedLookupsCheckTheSlotClass needs. Declaring it would
    // hide the base class overloads of the same name, the typed template among them, so the using
    // declaration above has to stay.
    std::shared_ptr<IInputSlot> inputSlot(const std::string& name) override { return searchInputSlot(name, true); }
};

// An empty optional gives a node that can be connected but whose output holds no value, which is a
// different case from having no source at all.
std::shared_ptr<TestSourceNode> intSource(std::optional<int> value)
{
    auto node = TestSourceNode::create();
    node->outputSlot<int>({"value"})->setValue(value);
    return node;
}

std::shared_ptr<TestSourceNode> boolSource(std::optional<bool> value)
{
    auto node = TestSourceNode::create();
    node->outputSlot<bool>({"flag"})->setValue(value);
    return node;
}

} // namespace

// Sources are asked in the order they were attached, and the first one that holds a value ends the
// search. With default 5 and sources unset and 7 the result is 7; with both sources unset it falls
// back to 5, and without a default to no value.
TEST(SlotTest, InputTakesTheFirstSourceHoldingAValueElseItsDefault)
{
    const struct
    {
        const char* what;
        std::optional<int> defaultValue;
        std::vector<std::optional<int>> sources;
        std::optional<int> expected;
    } cases[] = {
        {"nothing", std::nullopt, {}, std::nullopt},
        {"default only", 5, {}, 5},
        {"first source wins", 5, {3, 7}, 3},
        {"unset first source is skipped", 5, {std::nullopt, 7}, 7},
        {"all sources unset", 5, {std::nullopt, std::nullopt}, 5},
        {"all unset, no default", std::nullopt, {std::nullopt, std::nullopt}, std::nullopt},
        {"source beats default zero", 0, {std::nullopt, -4}, -4},
    };
    for (const auto& [what, defaultValue, sources, expected] : cases)
    {
        auto target = TestSinkNode::create();
        // The default is left alone when the row has none, since a slot without a default must
        // yield nothing, while a default of 0 is a real value.
        if (defaultValue)
            target->inputSlot("value")->setDefaultValue(*defaultValue);
        std::vector<std::shared_ptr<TestSourceNode>> sourceNodes;
        for (const auto& value : sources)
        {
            // Attaching inside the loop makes the order of the row the order of the connections,
            // and the expected winner depends on that.
            sourceNodes.push_back(intSource(value));
            attach(sourceNodes.back(), {"value"}, target, "value");
        }
        EXPECT_EQ(target->inputSlot<int>("value")->value(), expected) << what;
    }
}

// Unlike a single input, this slot does not let a source replace the default. It lists the
// default's elements first and then adds one element for each source that holds a value, in the
// order of attachment.
TEST(SlotTest, AllInputsAppendSetSourcesToTheDefaults)
{
    auto target = TestSinkNode::create();
    const auto slot = target->allInputSlot<bool>("all");
    EXPECT_TRUE(slot->values().empty());

    slot->setDefaultValue(Json::array({true}));
    // The second source stays unset and must leave no gap: the default gives true, the first
    // source true and the third false, so three elements come out of one default and three
    // connections.
    const auto first = boolSource(true);
    const auto second = boolSource(std::nullopt);
    const auto third = boolSource(false);
    for (const auto& source : {first, second, third})
        attach(source, {"flag"}, target, "all");
    EXPECT_EQ(slot->values(), (std::vector<bool>{true, true, false}));

    // Sub-slots feed all-input slots like any other output.
    auto numbers = TestSinkNode::create();
    // The first source holds true, so its negation gives false. The third holds false, but it does
    // hold something, so its "hasValue" gives true. This sink has no default, so the two values
    // are the whole list.
    attach(first, {"flag", "not"}, numbers, "all");
    attach(third, {"flag", "hasValue"}, numbers, "all");
    EXPECT_EQ(numbers->allInputSlot<bool>("all")->values(), (std::vector<bool>{false, true}));
}

// Resolving takes the source's present value as the new default and drops the connection at both
// ends. It reports false and changes nothing if the slot has more than one connection or does not
// hold the one it was given.
TEST(SlotTest, ResolveBakesASingleConnectionIntoTheDefault)
{
    {
        auto target = TestSinkNode::create();
        const auto slot = target->inputSlot<int>("value");
        slot->setDefaultValue(4);
        const auto first = intSource(1);
        const auto second = intSource(2);
        const auto connection = attach(first, {"value"}, target, "value");
        // The second connection is what makes the slot refuse. Afterwards both connections and the
        // default of 4 must still be there, so a refused call leaves nothing half done.
        attach(second, {"value"}, target, "value");
        EXPECT_FALSE(slot->resolve(connection)) << "two connections";
        EXPECT_EQ(slot->connections().size(), 2u);
        EXPECT_EQ(slot->defaultValueToJson(), Json(4));
    }
    {
        auto target = TestSinkNode::create();
        const auto slot = target->inputSlot<int>("value");
        slot->setDefaultValue(4);
        const auto source = intSource(std::nullopt);
        const auto connection = attach(source, {"value"}, target, "value");
        // This connection was never added to the slot. The refusal must leave the real one in
        // place, because the next call still resolves it.
        const auto stranger = std::make_shared<Connection>();
        EXPECT_FALSE(slot->resolve(stranger)) << "a connection the slot does not hold";

        // Success here means the default of 4 is gone as well, since the source had nothing to
        // give. The checks that follow look at all three parties: the slot's list, the source's
        // outgoing list and the connection's own two ends.
        EXPECT_TRUE(slot->resolve(connection));
        EXPECT_EQ(slot->value(), std::nullopt) << "an unset source clears the default";
        EXPECT_TRUE(slot->connections().empty());
        EXPECT_TRUE(source->outgoingConnections().empty());
        EXPECT_TRUE(connection->sourcePaths().empty());
        EXPECT_TRUE(connection->targetSlotNames().empty());
    }
    {
        auto target = TestSinkNode::create();
        const auto slot = target->inputSlot<int>("value");
        const auto source = intSource(6);
        const auto connection = attach(source, {"value"}, target, "value");
        EXPECT_TRUE(slot->resolve(connection));
        // The source changes only after the connection was resolved, so a slot that still followed
        // it would read 9 instead of 6.
        source->outputSlot<int>({"value"})->setValue(9);
        EXPECT_EQ(slot->value(), 6) << "the value is baked, not followed";
    }
}

// With a list of defaults there is room for every source's value, so several connections are no
// obstacle here. Each call appends the value of one source to the defaults and leaves the other
// connections attached.
TEST(SlotTest, ResolveOnAllInputsDetachesOnlyTheGivenConnection)
{
    auto target = TestSinkNode::create();
    const auto slot = target->allInputSlot<bool>("all");
    slot->setDefaultValue(Json::array({false}));
    const auto sources = std::vector{boolSource(true), boolSource(std::nullopt), boolSource(true)};
    std::vector<std::shared_ptr<Connection>> connections;
    for (const auto& source : sources)
        connections.push_back(attach(source, {"flag"}, target, "all"));

    // The default starts as [false] and the first source holds true, so it becomes [false, true].
    // The other two connections keep their order.
    EXPECT_TRUE(slot->resolve(connections[0]));
    EXPECT_EQ(slot->defaultValueToJson(), Json::array({false, true}));
    EXPECT_EQ(slot->connections(), (std::vector{connections[1], connections[2]}));

    // The return value tells whether the connection was held and detached, not whether a value was
    // added. That is why an unset source still gives true, and why a second call with the same
    // connection gives false.
    EXPECT_TRUE(slot->resolve(connections[1])) << "an unset source appends nothing";
    EXPECT_EQ(slot->defaultValueToJson(), Json::array({false, true}));
    EXPECT_EQ(slot->connections(), (std::vector{connections[2]}));
    EXPECT_FALSE(slot->resolve(connections[1])) << "no longer held";

    // The last source is still connected, so its change to false shows up behind the baked
    // defaults [false, true].
    sources[2]->outputSlot<bool>({"flag"})->setValue(false);
    EXPECT_EQ(slot->values(), (std::vector<bool>{false, true, false}));
}

TEST(SlotTest, ConnectionListHoldsEachConnectionOnce)
{
    auto slot = std::make_shared<InputSlot<int>>();
    const auto first = std::make_shared<Connection>();
    const auto second = std::make_shared<Connection>();
    const auto third = std::make_shared<Connection>();
    // The first connection is offered again after the second. It must keep its place at the front,
    // not move behind the second or appear twice.
    for (const auto& connection : {first, second, first, third})
        slot->addConnection(connection);
    EXPECT_EQ(slot->connections(), (std::vector{first, second, third}));
    slot->removeConnection(second);
    EXPECT_EQ(slot->connections(), (std::vector{first, third}));

    // The null connection has to be rejected before the list is touched, which the size of 2
    // afterwards confirms.
    JXV::Kinetra::Testing::expectThrowWithWarning([&] { slot->addConnection(nullptr); }, "invalid node",
                                                   "addConnection");
    EXPECT_EQ(slot->connections().size(), 2u);
}

TEST(SlotTest, ConnectionListsShortAndLongKeepOrderAndMembership)
{
    // Lengths on both sides of where a list starts to be keyed, and one that crosses it while holes remain.
    for (const std::size_t length : {std::size_t{3}, std::size_t{16}, std::size_t{17}, std::size_t{40}}) {
        SCOPED_TRACE(length);
        auto slot = std::make_shared<InputSlot<int>>();
        std::vector<std::shared_ptr<Connection>> all;
        for (std::size_t index = 0; index < length; ++index)
            all.push_back(std::make_shared<Connection>());
        // Compares the list itself and then the order numbers, which must rise from one connection
        // to the next. Gaps between the numbers are allowed, as removed connections may leave
        // some. The assertion comes before the dereference because an unknown connection has no
        // number.
        const auto expectHeldInOrder = [&slot](const std::vector<std::shared_ptr<Connection>>& expected) {
            EXPECT_EQ(slot->connections(), expected);
            std::optional<std::uint64_t> previous;
            for (const auto& connection : expected) {
                const auto order = slot->attachmentOrder(connection.get());
                ASSERT_TRUE(order.has_value());
                if (previous) {
                    EXPECT_LT(*previous, *order);
                }
                previous = order;
            }
        };

        // The front connection is added again after each new one, so the check for duplicates runs
        // at every length the list passes through, on the short side as well as the long one.
        for (const auto& connection : all) {
            slot->addConnection(connection);
            slot->addConnection(all.front());
        }
        expectHeldInOrder(all);

        // Every third goes; the holes are closed up on the next read.
        std::vector<std::shared_ptr<Connection>> kept;
        // Indexes 1, 4, 7 and so on are removed. Of 3 connections 2 remain, of 16 and of 17 there
        // remain 11, and of 40 there remain 27.
        for (std::size_t index = 0; index < length; ++index) {
            if (index % 3 == 1)
                slot->removeConnection(all[index]);
            else
                kept.push_back(all[index]);
        }
        // This one is already gone, since index 1 is in the removed set at every length, so a
        // second removal must be harmless. Neither it nor a null pointer has an order number.
        slot->removeConnection(all[1]);
        EXPECT_FALSE(slot->attachmentOrder(all[1].get()).has_value());
        EXPECT_FALSE(slot->attachmentOrder(nullptr).has_value());
        expectHeldInOrder(kept);

        // Re-attached, a connection comes last; new ones may push a short list past the keyed length.
        slot->addConnection(all[1]);
        kept.push_back(all[1]);
        // As many new connections are added as the list had at the start. From 16, the 11 kept,
        // the one attached again and 16 new ones make 28 before the front one is taken out.
        for (std::size_t index = 0; index < length; ++index) {
            kept.push_back(std::make_shared<Connection>());
            slot->addConnection(kept.back());
        }
        slot->removeConnection(kept.front());
        kept.erase(kept.begin());
        expectHeldInOrder(kept);

        // Emptied, the list starts again.
        for (const auto& connection : kept)
            slot->removeConnection(connection);
        EXPECT_TRUE(slot->connections().empty());
        // The last of the original connections was attached before and has been removed since. It
        // must be accepted as new, so no trace of its earlier membership may survive the emptying.
        slot->addConnection(all.back());
        expectHeldInOrder({all.back()});
    }
}

TEST(SlotTest, EqualityComparesValueTypesAndDefaultsNeverConnections)
{
    const auto intSlot = [](std::optional<int> value) {
        auto slot = std::make_shared<InputSlot<int>>();
        if (value)
            slot->setDefaultValue(*value);
        return std::shared_ptr<IInputSlot>(slot);
    };
    // The braced bools in the table turn into a JSON array, the form in which this slot takes its
    // default.
    const auto boolList = [](Json values) {
        auto slot = std::make_shared<AllInputSlot<bool>>();
        slot->setDefaultValue(values);
        return std::shared_ptr<IInputSlot>(slot);
    };
    // The mixed pair of single and all-input slots stands in both orders, because the comparison
    // is a method of the left slot and each class must reject the other. An unset default also
    // differs from a default of 0.
    const struct
    {
        const char* what;
        std::shared_ptr<IInputSlot> left;
        std::shared_ptr<IInputSlot> right;
        bool equal;
    } inputCases[] = {
        {"both unset", intSlot(std::nullopt), intSlot(std::nullopt), true},
        {"one unset", intSlot(std::nullopt), intSlot(0), false},
        {"same default", intSlot(3), intSlot(3), true},
        {"other default", intSlot(3), intSlot(4), false},
        {"other value type", intSlot(std::nullopt), std::make_shared<InputSlot<double>>(), false},
        {"single and all inputs", std::make_shared<InputSlot<bool>>(), std::make_shared<AllInputSlot<bool>>(), false},
        {"all inputs and single", std::make_shared<AllInputSlot<bool>>(), std::make_shared<InputSlot<bool>>(), false},
        {"same lists", boolList({true, false}), boolList({true, false}), true},
        {"other order", boolList({true, false}), boolList({false, true}), false},
        {"longer list", boolList({true}), boolList({true, true}), false},
    };
    for (const auto& [what, left, right, equal] : inputCases)
        EXPECT_EQ(left->equals(*right), equal) << what;

    // Connections take no part.
    auto connected = TestSinkNode::create();
    // The slot now has a source that yields 1 but still no default, so it must equal an
    // unconnected slot without a default.
    attach(intSource(1), {"value"}, connected, "value");
    EXPECT_TRUE(connected->inputSlot("value")->equals(*intSlot(std::nullopt)));

    // Current values take no part; the sub-slot tree is compared from the left slot's map only.
    const auto three = OutputSlot<int>::create(true);
    const auto seven = OutputSlot<int>::create(true);
    three->setValue(3);
    seven->setValue(7);
    const auto flag = OutputSlot<bool>::create(true);
    // A top-level bool slot has "not", "int" and "hasValue", while its "hasValue" sub-slot has
    // only "not" and "int". Seen from the larger slot a name is missing on the right, so the
    // result is false; seen from the smaller one everything is found, so it is true.
    const auto hasValue = flag->subSlot("hasValue");
    const struct
    {
        const char* what;
        std::shared_ptr<const IOutputSlot> left;
        std::shared_ptr<const IOutputSlot> right;
        bool equal;
    } outputCases[] = {
        {"other values", three, seven, true},
        {"other value type", three, flag, false},
        {"a slot with hasValue against a sub-slot without", flag, hasValue, false},
        {"a sub-slot against a slot with more sub-slots", hasValue, flag, true},
        {"the two negations", flag->subSlot("not"), hasValue->subSlot("not"), true},
    };
    for (const auto& [what, left, right, equal] : outputCases)
        EXPECT_EQ(left->equals(*right), equal) << what;
}

// The type is compared before the value counts: int 1 and bool true are unequal, and so are an
// optional bool holding true and a plain true. Two unset optionals of the same type are equal, but
// unset differs from 0.
TEST(SlotTest, PropertiesCompareTypeAndValue)
{
    const struct
    {
        const char* what;
        std::shared_ptr<IProperty> left;
        std::shared_ptr<IProperty> right;
        bool equal;
    } cases[] = {
        {"same int", std::make_shared<Property<int>>(1), std::make_shared<Property<int>>(1), true},
        {"other int", std::make_shared<Property<int>>(1), std::make_shared<Property<int>>(2), false},
        {"int and bool", std::make_shared<Property<int>>(1), std::make_shared<Property<bool>>(true), false},
        {"both unset", std::make_shared<Property<std::optional<int>>>(), std::make_shared<Property<std::optional<int>>>(),
         true},
        {"unset and zero", std::make_shared<Property<std::optional<int>>>(),
         std::make_shared<Property<std::optional<int>>>(0), false},
        {"optional and plain", std::make_shared<Property<std::optional<bool>>>(true),
         std::make_shared<Property<bool>>(true), false},
    };
    for (const auto& [what, left, right, equal] : cases)
        EXPECT_EQ(left->equals(*right), equal) << what;
}

// Whether the input is a single or an all-input slot does not matter, only the value type does,
// and int is not widened to double. A sub-slot answers for its own type: "int" below a bool output
// feeds int inputs and refuses bool ones. A null input gives false instead of an exception.
TEST(SlotTest, OutputsAcceptInputsOfTheirOwnValueTypeOnly)
{
    const auto intOutput = OutputSlot<int>::create(true);
    const auto boolOutput = OutputSlot<bool>::create(true);
    EXPECT_TRUE(intOutput->isCompatible(std::make_shared<InputSlot<int>>()));
    EXPECT_FALSE(intOutput->isCompatible(std::make_shared<InputSlot<double>>()));
    EXPECT_FALSE(intOutput->isCompatible(nullptr));
    EXPECT_TRUE(boolOutput->isCompatible(std::make_shared<AllInputSlot<bool>>()));
    EXPECT_TRUE(boolOutput->subSlot("hasValue")->isCompatible(std::make_shared<InputSlot<bool>>()));
    EXPECT_TRUE(boolOutput->subSlot("int")->isCompatible(std::make_shared<InputSlot<int>>()));
    EXPECT_FALSE(boolOutput->subSlot("int")->isCompatible(std::make_shared<InputSlot<bool>>()));
}

TEST(SlotTest, TypedLookupsCheckTheSlotClass)
{
    auto node = TestSinkNode::create();
    EXPECT_NE(node->inputSlot<int>("value"), nullptr);
    EXPECT_NE(node->allInputSlot<bool>("all"), nullptr);
    auto source = TestSourceNode::create();
    EXPECT_NE(source->outputSlot<int>({"flag", "int"}), nullptr) << "a sub-slot is an output slot";
    EXPECT_NE(source->outputSlot<bool>({"value", "hasValue", "not"}), nullptr);

    auto lenient = std::make_shared<LenientSlotNode>();
    const struct
    {
        const char* what;
        // The lookup is wrapped so that it runs inside the try block below and not while the table
        // is being built.
        std::function<void()> lookup;
        // Only the start of the text is compared, up to the length given here, so the rows need
        // not spell out the type names that follow it.
        std::string message;
        const char* function;
    } cases[] = {
        {"single as all", [&] { node->allInputSlot<double>("value"); },
         "AllInputSlot 'value' is registered but not of the requested type. Expected: '", "allInputSlot"},
        {"all as single", [&] { node->inputSlot<bool>("all"); },
         "InputSlot 'all' is registered but not of the requested type. Expected: '", "inputSlot"},
        {"other value type", [&] { node->inputSlot<bool>("value"); },
         "InputSlot 'value' is registered but not of the requested type. Expected: '", "inputSlot"},
        {"sub-slot of another type", [&] { source->outputSlot<bool>({"flag", "int"}); },
         "OutputSlot 'flag:int' is registered but not of the requested type. Expected: '", "outputSlot"},
        {"no slot given back", [&] { lenient->inputSlot<int>("missing"); },
         "InputSlot 'missing' is registered but empty", "inputSlot"},
        {"no all-input slot given back", [&] { lenient->allInputSlot<int>("missing"); },
         "AllInputSlot 'missing' is registered but empty", "allInputSlot"},
    };
    for (const auto& [what, lookup, message, function] : cases)
    {
        // A new capture for each row makes the count of 1 mean one warning from this lookup alone.
        JXV::LogCapture log;
        try
        {
            lookup();
            ADD_FAILURE() << what << " succeeded";
        }
        catch (const KinetraException& error)
        {
            EXPECT_EQ(std::string(error.what()).substr(0, message.size()), message) << what;
            EXPECT_EQ(error.functionName(), function) << what;
        }
        EXPECT_EQ(log.warnings().size(), 1u) << what;
    }

    JXV::LogCapture log;
    try
    {
        // The table stops before the type names, so this one lookup checks the message in full,
        // with the requested type first and the registered one after it.
        node->inputSlot<bool>("value");
        ADD_FAILURE() << "an int slot was taken for a bool slot";
    }
    catch (const KinetraException& error)
    {
        EXPECT_STREQ(error.what(), "InputSlot 'value' is registered but not of the requested type. Expected: "
                                   "'JXV::Kinetra::InputSlot<bool>' - Actual: 'JXV::Kinetra::InputSlot<int>'");
    }
}
