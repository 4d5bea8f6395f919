/*
 * Checks how slot defaults and properties read values from JSON and write them back: which types
 * are taken, how numbers become ints, and how everything else is refused. Accepted values are read
 * and then compared directly. Refused ones go through expectRefused, which runs the read, matches
 * the error with a Refusal built by typeError or outsideIntRange, and compares the JSON form
 * before and after. The target usually holds a known value beforehand, so that a read which clears
 * or half-changes it is noticed.
 */
#include "KinetraTestSupport.h"

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>

using namespace JXV::Kinetra;
using JXV::Kinetra::Testing::nestedJson;

namespace {

// How a refused value must fail: the JSON library's type error, or our own error naming the value.
struct Refusal
{
    // Selects the catch branch of expectRefused that must be reached: true for the JSON library's
    // error, false for KinetraException.
    bool typeError;
    // Compared with the whole what() text, so it has to match to the letter.
    std::string message;
};

// Adds the prefix that the JSON library puts before its type errors, so the cases list only the
// part that differs.
Refusal typeError(const std::string& message)
{
    return {true, "[json.exception.type_error.302] " + message};
}

// Takes the number as the error prints it, not as the source writes it: 2147483648.0 appears as
// "2147483648" and 1e300 as "1e+300".
Refusal outsideIntRange(const std::string& number)
{
    return {false, "Number '" + number + "' is outside the int range"};
}

// Runs the read, which must fail as given, log one warning for our own error, and leave the
// previous JSON form in place.
void expectRefused(const std::string& what, const std::function<void()>& read,
                   const std::function<Json()>& current, const Refusal& refusal)
{
    // Taken before the log capture starts, so that only what the read itself logs is counted.
    const Json before = current();
    JXV::LogCapture log;
    try
    {
        read();
        // Records the failure without leaving the function, so the comparison at the end still
        // shows whether the value changed.
        ADD_FAILURE() << what << " was read";
    }
    catch (const KinetraException& error)
    {
        // An error of the wrong kind is caught here too, and this check is what turns it into a
        // failure.
        EXPECT_FALSE(refusal.typeError) << what << ": " << error.what();
        EXPECT_EQ(std::string(error.what()), refusal.message) << what;
        // Must stop here when there is no warning, because front() on an empty list is undefined.
        ASSERT_EQ(log.warnings().size(), 1u) << what;
        EXPECT_NE(log.warnings().front().find("Exception thrown! " + refusal.message), std::string::npos);
    }
    catch (const Json::type_error& error)
    {
        EXPECT_TRUE(refusal.typeError) << what << ": " << error.what();
        EXPECT_EQ(error.id, 302) << what;
        EXPECT_EQ(std::string(error.what()), refusal.message) << what;
    }
    // Reached after either kind of error: a refused read may not have touched the value.
    EXPECT_EQ(current(), before) << what;
}

} // namespace

TEST(SlotJsonTest, IntsReadFromNumbersAndBooleans)
{
    // Fractions are cut toward zero, and the range applies to the result: 2147483647.9 still reads
    // as 2147483647 and -2147483648.9 as the smallest int. That one is written -2147483647 - 1
    // because 2147483648 does not fit an int literal.
    const struct
    {
        Json json;
        int expected;
    } cases[] = {
        {Json(7), 7},
        {Json(1.7), 1},
        {Json(-1.7), -1},
        {Json(true), 1},
        {Json(false), 0},
        {Json(2147483647), 2147483647},
        {Json(-2147483647 - 1), -2147483647 - 1},
        {Json(2147483647.9), 2147483647},
        {Json(-2147483648.9), -2147483647 - 1},
        {Json(2147483647u), 2147483647},
        {Json::parse("-0.5"), 0},
    };
    for (const auto& [json, expected] : cases)
    {
        InputSlot<int> slot;
        slot.setDefaultValue(json);
        EXPECT_EQ(slot.value(), expected) << json.dump();
        Property<int> property;
        property.fromJson(json);
        EXPECT_EQ(property.value(), expected) << json.dump();
        // What is written is the int that was kept, not the JSON that was read: true comes back as
        // 1 and 1.7 as 1.
        EXPECT_EQ(property.toJson(), Json(expected));
    }
}

// Two kinds of refusal: numbers outside the range, NaN and the infinities included, fail with our
// own error, while values that are not numbers fail with the library's. 2147483648 is refused both
// as a double and as an integer, just one past the largest int.
TEST(SlotJsonTest, RefusedIntKeepsTheOldDefault)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const struct
    {
        Json json;
        Refusal refusal;
    } cases[] = {
        {Json(1e300), outsideIntRange("1e+300")},
        {Json(-1e300), outsideIntRange("-1e+300")},
        {Json(2147483648.0), outsideIntRange("2147483648")},
        {Json(std::nan("")), outsideIntRange("nan")},
        {Json(infinity), outsideIntRange("inf")},
        {Json(-infinity), outsideIntRange("-inf")},
        {Json(2147483648LL), outsideIntRange("2147483648")},
        {Json(-2147483649LL), outsideIntRange("-2147483649")},
        {Json(18446744073709551615ULL), outsideIntRange("18446744073709551615")},
        {Json("5"), typeError("type must be number, but is string")},
        {Json(nullptr), typeError("type must be number, but is null")},
        {Json::array({5}), typeError("type must be number, but is array")},
        {Json::object(), typeError("type must be number, but is object")},
        {nestedJson(10000), typeError("type must be number, but is array")},
    };
    for (const auto& [json, refusal] : cases)
    {
        InputSlot<int> slot;
        // 42 is the value that must survive each refusal; every case starts from a fresh slot.
        slot.setDefaultValue(42);
        // Arrays are named by a word, since dump() would write out all levels of the deeply nested
        // one.
        expectRefused(json.is_array() ? "array" : json.dump(), [&] { slot.setDefaultValue(json); },
                      [&] { return slot.defaultValueToJson(); }, refusal);
        Property<int> property(42);
        expectRefused("property", [&] { property.fromJson(json); }, [&] { return property.toJson(); }, refusal);
        // Starts out set, so a refusal that emptied the optional would show as null instead of 42.
        Property<std::optional<int>> optional(42);
        expectRefused("optional", [&] { optional.fromJson(json); }, [&] { return optional.toJson(); }, refusal);
    }
}

TEST(SlotJsonTest, DefaultsWriteTheirValueOrNull)
{
    // A slot without a default writes null, while false is written as false: whether a default
    // exists must not be judged by its truth value.
    InputSlot<bool> flag;
    EXPECT_EQ(flag.defaultValueToJson(), Json(nullptr));
    flag.setDefaultValue(true);
    EXPECT_EQ(flag.defaultValueToJson(), Json(true));
    flag.setDefaultValue(false);
    EXPECT_EQ(flag.defaultValueToJson(), Json(false)) << "false is a default";

    InputSlot<double> number;
    number.setDefaultValue(2);
    // The default was given as the integer 2, yet it is written as a floating-point number,
    // following the slot's type.
    EXPECT_TRUE(number.defaultValueToJson().is_number_float());
    EXPECT_EQ(number.value(), 2.0);
    number.setDefaultValue(-0.25);
    EXPECT_EQ(number.value(), -0.25);

    AllInputSlot<double> numbers;
    EXPECT_EQ(numbers.defaultValueToJson(), Json(nullptr));
    numbers.setDefaultValue(Json::array({1, 2.5}));
    EXPECT_EQ(numbers.values(), (std::vector<double>{1.0, 2.5}));
    numbers.setDefaultValue(Json::array());
    // In JSON an emptied list therefore looks the same as a default never set.
    EXPECT_EQ(numbers.defaultValueToJson(), Json(nullptr)) << "an empty list writes null";
}

TEST(SlotJsonTest, WrongJsonTypesAreRefusedWithTypeError)
{
    {
        // One slot serves all the cases: as each refusal leaves true in place, the next case
        // starts from the same value.
        InputSlot<bool> slot;
        slot.setDefaultValue(true);
        const struct
        {
            Json json;
            const char* message;
        } cases[] = {
            {Json(1), "type must be boolean, but is number"},
            {Json("true"), "type must be boolean, but is string"},
            {Json(nullptr), "type must be boolean, but is null"},
            {nestedJson(10000), "type must be boolean, but is array"},
        };
        for (const auto& [json, message] : cases)
            expectRefused(message, [&] { slot.setDefaultValue(json); }, [&] { return slot.defaultValueToJson(); },
                          typeError(message));
    }
    {
        // Stricter than an int slot, which reads true as 1: a double slot refuses booleans.
        InputSlot<double> slot;
        slot.setDefaultValue(1.5);
        const struct
        {
            Json json;
            const char* message;
        } cases[] = {
            {Json(true), "type must be number, but is boolean"},
            {Json("1.5"), "type must be number, but is string"},
            {Json(nullptr), "type must be number, but is null"},
        };
        for (const auto& [json, message] : cases)
            expectRefused(message, [&] { slot.setDefaultValue(json); }, [&] { return slot.defaultValueToJson(); },
                          typeError(message));
    }
    {
        // The list must be an array and each element a boolean. In {true, 1} the first element is
        // good and the second is not, so the old list must stay whole instead of being replaced by
        // a partly read one. The nested array passes as the list, and it is its element that is
        // refused.
        AllInputSlot<bool> slot;
        slot.setDefaultValue(Json::array({true, false}));
        const struct
        {
            Json json;
            const char* message;
        } cases[] = {
            // A null is no empty list here: node entries never hold one.
            {Json(nullptr), "type must be array, but is null"},
            {Json(true), "type must be array, but is boolean"},
            {Json::object(), "type must be array, but is object"},
            {Json::array({true, 1}), "type must be boolean, but is number"},
            {Json::array({false, nullptr}), "type must be boolean, but is null"},
            {nestedJson(10000), "type must be boolean, but is array"},
        };
        for (const auto& [json, message] : cases)
            expectRefused(message, [&] { slot.setDefaultValue(json); }, [&] { return slot.defaultValueToJson(); },
                          typeError(message));
        EXPECT_EQ(slot.values(), (std::vector<bool>{true, false}));
    }
}

// An unset optional writes null, but null cannot be read back to clear it. Reading 0 or false sets
// the property, so neither may be taken for an empty one.
TEST(SlotJsonTest, OptionalPropertiesAreSetByEveryReadAndRefuseNull)
{
    Property<std::optional<int>> number;
    EXPECT_EQ(number.toJson(), Json(nullptr));
    number.fromJson(0);
    EXPECT_EQ(number.value(), 0);
    EXPECT_EQ(number.toJson(), Json(0));
    expectRefused("null int", [&] { number.fromJson(nullptr); }, [&] { return number.toJson(); },
                  typeError("type must be number, but is null"));

    Property<std::optional<bool>> flag;
    EXPECT_EQ(flag.toJson(), Json(nullptr));
    expectRefused("null bool", [&] { flag.fromJson(nullptr); }, [&] { return flag.toJson(); },
                  typeError("type must be boolean, but is null"));
    // A refusal must not set an empty property either, for instance to false.
    EXPECT_EQ(flag.value(), std::nullopt);
    flag.fromJson(false);
    EXPECT_EQ(flag.value(), false);
    EXPECT_EQ(flag.toJson(), Json(false));

    Property<bool> plain(true);
    plain.fromJson(false);
    EXPECT_EQ(plain.toJson(), Json(false));
    // The conversion works one way only: an int takes booleans, but a boolean does not take 0 or
    // 1.
    expectRefused("number for bool", [&] { plain.fromJson(0); }, [&] { return plain.toJson(); },
                  typeError("type must be boolean, but is number"));
}
