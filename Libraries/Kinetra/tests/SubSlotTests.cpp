/*
 * Checks the outputs that a slot derives from its own value, such as "not", "int" and "hasValue",
 * and the components of a rectangle. Sub-slots are reached by walking a path of names from a
 * top-level slot, and they compute their value from the parent when read instead of storing one.
 * The tests cover which names exist at which depth, that writes are refused, and that looking up a
 * sub-slot early or late makes no difference.
 */
#include "KinetraTestSupport.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace JXV::Kinetra;
using JXV::Kinetra::Testing::expectThrowWithWarning;

namespace {

// An empty path gives back the top slot itself. An unknown name makes subSlot throw, and the
// exception passes through to the caller.
std::shared_ptr<IOutputSlot> slotAt(const std::shared_ptr<IOutputSlot>& top, const std::vector<std::string>& path)
{
    std::shared_ptr<IOutputSlot> slot = top;
    for (const auto& name : path)
        slot = slot->subSlot(name);
    return slot;
}

// The value at a path as an int: bools as 0 or 1, so one table holds both kinds.
std::optional<int> readAt(const std::shared_ptr<IOutputSlot>& top, const std::vector<std::string>& path)
{
    const auto slot = slotAt(top, path);
    if (const auto flag = std::dynamic_pointer_cast<OutputSlot<bool>>(slot))
    {
        const auto value = flag->value();
        // An unset bool stays empty and is not turned into 0, so the tables can tell "false" from
        // "no value".
        return value ? std::optional(*value ? 1 : 0) : std::nullopt;
    }
    if (const auto number = std::dynamic_pointer_cast<OutputSlot<int>>(slot))
        return number->value();
    // Slots of another type, such as double, end up here and fail the test, so paths to them must
    // not be put in the tables.
    ADD_FAILURE() << "no bool or int slot";
    return std::nullopt;
}

using SlotPathCase = std::pair<std::vector<std::string>, std::optional<int>>;

} // namespace

// The same eight paths are read with a value and without one. Without a value "not" and "int" are
// unset too, but "hasValue" still answers: it turns from 1 to 0, and its negation from 0 to 1.
TEST(SubSlotTest, BoolOutputTreeFollowsItsValueAndReset)
{
    const auto output = OutputSlot<bool>::create(true);
    output->setValue(false);
    const std::vector<SlotPathCase> whileFalse = {
        {{}, 0},
        {{"not"}, 1},
        {{"not", "int"}, 1},
        {{"int"}, 0},
        {{"hasValue"}, 1},
        {{"hasValue", "not"}, 0},
        {{"hasValue", "int"}, 1},
        {{"hasValue", "not", "int"}, 0},
    };
    for (const auto& [path, expected] : whileFalse)
        EXPECT_EQ(readAt(output, path), expected) << testing::PrintToString(path);

    output->reset();
    const std::vector<SlotPathCase> afterReset = {
        {{}, std::nullopt},
        {{"not"}, std::nullopt},
        {{"not", "int"}, std::nullopt},
        {{"int"}, std::nullopt},
        {{"hasValue"}, 0},
        {{"hasValue", "not"}, 1},
        {{"hasValue", "int"}, 0},
        {{"hasValue", "not", "int"}, 1},
    };
    for (const auto& [path, expected] : afterReset)
        EXPECT_EQ(readAt(output, path), expected) << testing::PrintToString(path);

    output->setValue(true);
    EXPECT_EQ(readAt(output, {"not"}), 0) << "sub-slots follow the parent at every read";
}

// The self-similar "not" exists one level deep only, and "hasValue" on top-level slots only.
TEST(SubSlotTest, SubSlotTreesAreBounded)
{
    const auto flag = OutputSlot<bool>::create(true);
    const auto number = OutputSlot<int>::create(true);
    const auto real = OutputSlot<double>::create(true);
    const struct
    {
        std::shared_ptr<IOutputSlot> top;
        std::vector<std::string> path;
    } missing[] = {
        {flag, {"not", "not"}},
        {flag, {"not", "hasValue"}},
        {flag, {"int", "hasValue"}},
        {flag, {"hasValue", "hasValue"}},
        {flag, {"hasValue", "not", "not"}},
        {flag, {"x"}},
        {number, {"not"}},
        {number, {"int"}},
        {real, {"int"}},
    };
    // Only the last name of a path may be missing, since the message is expected to carry that
    // name. For "hasValue", "not", "not" the first two lookups must succeed.
    for (const auto& [top, path] : missing)
        expectThrowWithWarning([&] { slotAt(top, path); }, "No sub slot found for '" + path.back() + "'", "subSlot");

    // A sub-slot made without the flag has no negation, one made with it has.
    JXV::LogCapture log;
    const auto withFlag = OutputSubSlot<bool>::create([] { return std::optional(true); }, true);
    const auto withoutFlag = OutputSubSlot<bool>::create([] { return std::optional(true); }, false);
    EXPECT_NE(withFlag->subSlot("not"), nullptr);
    EXPECT_THROW(withoutFlag->subSlot("not"), KinetraException);
    // The flag gives a sub-slot its negation but no "hasValue", which remains reserved for
    // top-level slots.
    EXPECT_THROW(withFlag->subSlot("hasValue"), KinetraException);

    for (const auto& top : {std::shared_ptr<IOutputSlot>(number), std::shared_ptr<IOutputSlot>(real)})
    {
        // Nothing has been set yet, so "hasValue" is false, and its negation read as an int is 1.
        EXPECT_EQ(readAt(top, {"hasValue"}), 0);
        EXPECT_EQ(readAt(top, {"hasValue", "not", "int"}), 1);
    }
    number->setValue(0);
    real->setValue(0.0);
    for (const auto& top : {std::shared_ptr<IOutputSlot>(number), std::shared_ptr<IOutputSlot>(real)})
        EXPECT_EQ(readAt(top, {"hasValue"}), 1) << "zero is a value";
}

TEST(SubSlotTest, SubSlotsRefuseValuesOfTheirOwn)
{
    const auto output = OutputSlot<bool>::create(true);
    output->setValue(true);
    const auto negation = std::dynamic_pointer_cast<OutputSlot<bool>>(output->subSlot("not"));
    const auto asInt = std::dynamic_pointer_cast<OutputSlot<int>>(output->subSlot("int"));
    // Clearing through setValue is refused just like a real value. The parent must still hold true
    // afterwards, and the negation must still follow it with false.
    const std::function<void()> writes[] = {
        [&] { negation->setValue(true); },
        [&] { negation->setValue(std::nullopt); },
        [&] { asInt->setValue(7); },
    };
    for (const auto& write : writes)
        expectThrowWithWarning(write, "'setValue' must not be called for sub-slots", "setValue");
    EXPECT_EQ(output->value(), true);
    EXPECT_EQ(negation->value(), false);

    // Resetting a sub-slot clears nothing it yields.
    negation->reset();
    EXPECT_EQ(negation->value(), false);
    EXPECT_EQ(output->value(), true);
}

// A sub-slot can be made with an empty getter. The exception comes from calling the empty
// std::function, so it appears at the first read and not at creation.
TEST(SubSlotTest, EmptyGetterRaisesBadFunctionCall)
{
    const auto slot = OutputSubSlot<int>::create({}, true);
    EXPECT_THROW(slot->value(), std::bad_function_call);
    EXPECT_THROW(readAt(slot, {}), std::bad_function_call);
}

TEST(SubSlotTest, FirstSubSlotRegisteredUnderANameStays)
{
    const auto output = OutputSlot<int>::create(true);
    const auto original = output->subSlot("hasValue");
    // The output is unset, so its own "hasValue" reads 0, while the one offered here would read 1.
    // The result shows which of the two is in use.
    output->addSubSlot(OutputSubSlot<bool>::create([] { return std::optional(true); }, true), "hasValue");
    EXPECT_EQ(output->subSlot("hasValue"), original);
    EXPECT_EQ(readAt(output, {"hasValue"}), 0);
}

// Sub-slots are made when first asked for: a slot whose tree was never read compares, finds and
// keeps its sub-slots as one that was read.
TEST(SubSlotTest, SubSlotsReadOrNotCompareAndResolveAlike)
{
    const auto read = OutputSlot<Rectangle>::create(true);
    const auto unread = OutputSlot<Rectangle>::create(true);
    // This lookup has to come before the comparisons below, as it is what makes the two slots
    // differ in whether a sub-slot was already asked for.
    const auto first = read->subSlot("a");
    EXPECT_EQ(read->subSlot("a"), first) << "the same sub-slot every time";
    EXPECT_NE(read->subSlot("a")->subSlot("x"), nullptr);
    EXPECT_TRUE(read->equals(*unread));
    EXPECT_TRUE(unread->equals(*read));
    EXPECT_TRUE(OutputSlot<Rectangle>::create(true)->equals(*OutputSlot<Rectangle>::create(true)));

    // One with a sub-slot more is not equal seen from it; the registered ones stay first.
    const auto extended = OutputSlot<Rectangle>::create(true);
    extended->addSubSlot(OutputSubSlot<bool>::create([] { return std::optional(true); }, true), "extra");
    // The name "width" belongs to the rectangle already, with a double value. The cast to a double
    // slot below would fail if this bool sub-slot had taken its place.
    extended->addSubSlot(OutputSubSlot<bool>::create([] { return std::optional(true); }, true), "width");
    EXPECT_FALSE(extended->equals(*unread));
    EXPECT_TRUE(unread->equals(*extended));
    EXPECT_NE(std::dynamic_pointer_cast<const OutputSlot<double>>(extended->subSlot("width")), nullptr);

    for (const char* missing : {"x", "hasValue2", ""})
        expectThrowWithWarning([&] { unread->subSlot(missing); },
                               std::string("No sub slot found for '") + missing + "'", "subSlot");
    // Sub-slots below the top level have no "hasValue".
    expectThrowWithWarning([&] { unread->subSlot("a")->subSlot("hasValue"); }, "No sub slot found for 'hasValue'",
                           "subSlot");
}
