/*
 * Pins down the JSON form of Size, a two-element array, along with the conversions and errors that
 * come from nlohmann::json. One table lists lenient inputs with their results, the other lists
 * rejected inputs with the end of the exception message.
 */
#include <Drillforge/Size.h>

#include <Serialization/testing/ValueTestSupport.h>

#include <gmock/gmock.h>

namespace JXV::worksheet::model::test {
namespace {

using exercise::Size;
using ::testing::EndsWith;

TEST(SizeTests, WritesAndReadsWidthThenHeight)
{
    const Size size{210, -297};
    const Json json = size;
    EXPECT_EQ(json.dump(), "[210,-297]");
    EXPECT_EQ(json.get<Size>(), size);

    // Fractions are cut off, booleans become 1 and 0, and elements after the second are ignored.
    // The integer 4294967297 is 2^32 + 1, so narrowing to 32 bits leaves 1.
    const struct
    {
        const char* json;
        Size expected;
    } cases[] = {
        {"[3.7, 2]", {3, 2}},
        {"[true, false]", {1, 0}},
        {"[1, 2, 3]", {1, 2}},
        {"[4294967297, 0]", {1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(Json::parse(c.json).get<Size>(), c.expected);
    }
}

TEST(SizeTests, RejectsWhatIsNoSizeArrayWithoutReadingPastIt)
{
    const struct
    {
        const char* json;
        const char* messageEnd;
    } cases[] = {
        {"[100]", "out_of_range.401] array index 1 is out of range"},
        {"[]", "out_of_range.401] array index 0 is out of range"},
        {R"({"width": 1, "height": 2})", "type_error.305] cannot use operator[] with a numeric argument with object"},
        {"null", "type_error.305] cannot use operator[] with a numeric argument with null"},
        {"7", "type_error.305] cannot use operator[] with a numeric argument with number"},
        {R"([1, "2"])", "type_error.302] type must be number, but is string"},
        {"[1, 1e20]", "out_of_range.406] number 1e+20 is out of range for int32"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // These values differ from the inputs, so a partial write would show: in [1, "2"] the
        // first element is valid, yet the width must stay 5.
        Size size{5, 6};
        const std::string message =
            thrownMessage<nlohmann::detail::exception>([&] { Json::parse(c.json).get_to(size); });
        EXPECT_THAT(message, EndsWith(c.messageEnd));
        EXPECT_EQ(size, (Size{5, 6}));
    }
}

} // namespace
} // namespace JXV::worksheet::model::test
