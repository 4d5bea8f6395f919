/*
 * Pins down how a Color is read from and written to JSON, parsed from colour text, converted to
 * and from QColor and compared. Most tests run a table of inputs, with SCOPED_TRACE naming the
 * entry that fails. The error tests also look at the target after the exception, because a failed
 * read must leave it as it was. Components are kept as plain ints, so a colour may hold values
 * outside 0 to 255 and is then merely not valid.
 */
#include <Drillforge/Color.h>

#include <Serialization/testing/ValueTestSupport.h>

#include <gmock/gmock.h>

#include <limits>
#include <stdexcept>

namespace JXV::worksheet::model::test {
namespace {

using ::testing::EndsWith;

struct ReadCase
{
    // JSON text in the array test, but bare colour text, which is not JSON, in ReadsColourText.
    const char* json;
    Color expected;
};

TEST(ColorTests, ReadsComponentsFromTheArray)
{
    // Fractions are cut towards zero, so 1.9 gives 1 and -1.9 gives -1. Booleans count as 1 and 0,
    // and a fifth element is ignored.
    const ReadCase cases[] = {
        {"[255, 0, 0, 128]", Color(255, 0, 0, 128)},
        {"[1.9, 2, 3, 4]", Color(1, 2, 3, 4)},
        {"[-1.9, 2, 3, 4]", Color(-1, 2, 3, 4)},
        {"[true, 0, false, 255]", Color(1, 0, 0, 255)},
        {"[10, 20, 30, 40, 50]", Color(10, 20, 30, 40)},
        // Integers keep their low 32 bits, unsigned ones too.
        {"[4294967297, -1, 300, 18446744073709551615]", Color(1, -1, 300, -1)},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.json);
        // Starts from 7s, which no case expects, so a component the read failed to store would
        // show.
        Color color(7, 7, 7, 7);
        Json::parse(c.json).get_to(color);
        EXPECT_EQ(color, c.expected);
    }
}

TEST(ColorTests, WritesFourIntegersAndReadsThemBack)
{
    const Color color(255, 0, 0, 128);
    const Json json = color;
    EXPECT_EQ(json.dump(), "[255,0,0,128]");
    EXPECT_EQ(json.get<Color>(), color);
    EXPECT_EQ(Json(colors::invalid).dump(), "[-1,-1,-1,-1]");
}

struct ErrorCase
{
    const char* json;
    // Only the end is compared, since the library puts its own prefix before the error name.
    const char* messageEnd;
};

TEST(ColorTests, RejectsWhatIsNoColorArrayWithoutReadingPastIt)
{
    const ErrorCase cases[] = {
        {R"("red")", "type_error.305] cannot use operator[] with a numeric argument with string"},
        {R"({"r": 1})", "type_error.305] cannot use operator[] with a numeric argument with object"},
        {"null", "type_error.305] cannot use operator[] with a numeric argument with null"},
        {R"(["10", 20, 30, 40])", "type_error.302] type must be number, but is string"},
        {"[0, 0, 0, null]", "type_error.302] type must be number, but is null"},
        {"[0, [1], 0, 0]", "type_error.302] type must be number, but is array"},
        {"[1, 2, 3]", "out_of_range.401] array index 3 is out of range"},
        {"[]", "out_of_range.401] array index 0 is out of range"},
        {"[1e300, 0, 0, 0]", "out_of_range.406] number 1.0000000000000001e+300 is out of range for int32"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.json);
        Color color;
        const std::string message =
            thrownMessage<nlohmann::detail::exception>([&] { Json::parse(c.json).get_to(color); });
        EXPECT_THAT(message, EndsWith(c.messageEnd));
        // "[1, 2, 3]" fails at index 3 after three good numbers, yet the target is still black:
        // nothing is stored until all four components have been read.
        EXPECT_EQ(color, colors::black);
    }
}

TEST(ColorTests, RejectsNonFiniteComponents)
{
    Color color;
    // JSON text has no NaN, so the array is built in memory instead of parsed.
    const std::string message = thrownMessage<nlohmann::detail::exception>(
        [&] { Json::array({std::numeric_limits<double>::quiet_NaN(), 0, 0, 0}).get_to(color); });
    EXPECT_THAT(message, EndsWith("is out of range for int32"));
    EXPECT_EQ(color, colors::black);
}

TEST(ColorTests, ReadsColourText)
{
    // Six digits are red, green, blue with alpha 255; eight put alpha first, so 80FF0000 has alpha
    // 0x80 = 128. An unreadable pair makes just its own component -1, while a missing # or another
    // length gives colors::invalid.
    const ReadCase cases[] = {
        {"#ff8000", Color(255, 128, 0, 255)},
        {"#FF8000", Color(255, 128, 0, 255)},
        {"#80FF0000", Color(255, 0, 0, 128)},
        {"#zz8000", Color(-1, 128, 0, 255)},
        {"#f 8000", Color(-1, 128, 0, 255)},
        {"ff8000", colors::invalid},
        {"#fff", colors::invalid},
        {"#ff80001", colors::invalid},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(Color(std::string(c.json)), c.expected);
    }
    EXPECT_THROW((void)Color(std::string()), std::out_of_range);
}

TEST(ColorTests, ConvertsToAndFromQColor)
{
    const QColor gray = colors::gray.toQColor();
    EXPECT_TRUE(gray.isValid());
    EXPECT_EQ(gray, QColor(128, 128, 128, 255));
    EXPECT_EQ(Color(QColor(1, 2, 3, 4)), Color(1, 2, 3, 4));

    for (const Color& outOfRange : {colors::invalid, Color(256, 0, 0, 255), Color(0, 0, 0, -1)}) {
        const QColor converted = outOfRange.toQColor();
        EXPECT_FALSE(outOfRange.isValid());
        EXPECT_FALSE(converted.isValid());
        // An invalid QColor comes back as four zeros, so an out-of-range colour does not survive
        // the round trip.
        EXPECT_EQ(Color(converted), Color(0, 0, 0, 0));
    }
}

TEST(ColorTests, ComparesAllFourComponents)
{
    EXPECT_EQ(Color(), colors::black);
    EXPECT_NE(Color(0, 0, 0, 254), colors::black);
    EXPECT_NE(Color(1, 0, 0, 255), colors::black);
}

} // namespace
} // namespace JXV::worksheet::model::test
