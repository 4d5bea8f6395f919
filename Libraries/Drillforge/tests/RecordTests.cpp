/*
 * Pins how the small geometry and range records travel through JSON as positional arrays. Values
 * are written, read back, compared with golden data and fed malformed input, where the JSON
 * library's own errors must come through. The last two tests leave the arrays: one covers integer
 * division of a point including its logged failure, the other the stored form of two enumerations.
 * The tests share no state, so they can run in any order.
 */
#include "TestSupport.h"

#include <Drillforge/DataStructures.h>
#include <Drillforge/GeometryTypes.h>
#include <Drillforge/ValueRange.h>

#include <Serialization/JsonSerializer.h>

#include <gmock/gmock.h>


namespace JXV::generator::test {
namespace {

using exercise::Point;
using exercise::PointF;
using exercise::Rectangle;
using serialization::Json;
using ::testing::EndsWith;

TEST(RecordTests, RecordsWriteTheirArrays)
{
    // The corner stays a nested array of its own and the two lengths follow as plain numbers.
    EXPECT_EQ(Json(Rectangle{{2, 3}, 10, 4}).dump(), "[[2,3],10,4]");
    // The coordinates are floating point, so the -1 is printed as -1.0, while the integer Point
    // below prints without a fraction.
    EXPECT_EQ(Json(PointF{0.5, -1}).dump(), "[0.5,-1.0]");
    EXPECT_EQ(Json(Point{-7, 8}).dump(), "[-7,8]");
    EXPECT_EQ(Json(ValueRange{-5, 7}).dump(), "[-5,7]");
    // A point is appended to what the target holds; a scalar cannot take it.
    Json scalar = 5;
    // Called directly because Json(Point) starts from null, which push_back turns into an array;
    // only an existing value such as 5 reaches this error.
    EXPECT_THAT(thrownMessage([&] { nlohmann::adl_serializer<Point>::to_json(scalar, Point{1, 2}); }),
                EndsWith("cannot use push_back() with number"));
}

TEST(RecordTests, RecordsReadBackWhatTheyWrote)
{
    const Rectangle rectangle{{2, 3}, 10, 4};
    EXPECT_EQ(Json(rectangle).get<Rectangle>(), rectangle);
    const ValueRange range{-5, 7};
    EXPECT_EQ(Json(range).get<ValueRange>(), range);
    const PointF point{0.5, -1};
    EXPECT_EQ(Json(point).get<PointF>(), point);

    EXPECT_EQ(Json::parse("[1, 2]").get<PointF>(), (PointF{1.0, 2.0}));
    // Integer records drop the fraction, so 3.9 becomes 3 and is not rounded to 4.
    EXPECT_EQ(Json::parse("[3.9, 8]").get<ValueRange>(), (ValueRange{3, 8}));
    // Booleans convert to integers here, whereas PointF refuses them with error 302 in the table
    // of bad records.
    EXPECT_EQ(Json::parse("[true, false]").get<Point>(), (Point{1, 0}));
    // Truncation reaches the nested corner too (1.5 becomes 1), and the surplus fourth element 99
    // is ignored.
    EXPECT_EQ(Json::parse("[[1.5, 2], -3, 4, 99]").get<Rectangle>(), (Rectangle{{1, 2}, -3, 4}));
}

TEST(RecordTests, GoldenRecordsReadBackEqual)
{
    const Json golden = readGolden("records.json");
    Json written = Json::object();
    written["point"] = golden["point"].get<Point>();
    written["pointF"] = golden["pointF"].get<PointF>();
    written["size"] = golden["size"].get<exercise::Size>();
    written["rectangle"] = golden["rectangle"].get<Rectangle>();
    written["range"] = golden["range"].get<ValueRange>();
    // Only the five records above are copied, so a further key in the golden file fails this
    // comparison.
    EXPECT_EQ(written, golden);
    // Json values 1 and 1.0 compare equal but print differently, so the text comparison also
    // catches a number that changed its type.
    EXPECT_EQ(written.dump(), golden.dump());
}

TEST(RecordTests, BadRecordsFailWithTheJsonLibrarysErrors)
{
    const struct
    {
        const char* json;
        std::function<void(const Json&)> read;
        // Only the end is compared, which leaves out the prefix that the library puts before the
        // error name.
        const char* messageEnd;
    } cases[] = {
        {"[true, 0]", [](const Json& j) { j.get<PointF>(); }, "type_error.302] type must be number, but is boolean"},
        {"5", [](const Json& j) { j.get<Point>(); }, "type_error.305] cannot use operator[] with a numeric argument with number"},
        {R"({"min": 1})", [](const Json& j) { j.get<ValueRange>(); },
         "type_error.305] cannot use operator[] with a numeric argument with object"},
        {"[1]", [](const Json& j) { j.get<ValueRange>(); }, "out_of_range.401] array index 1 is out of range"},
        {"[]", [](const Json& j) { j.get<Point>(); }, "out_of_range.401] array index 0 is out of range"},
        {"[[1, 2], 3]", [](const Json& j) { j.get<Rectangle>(); }, "out_of_range.401] array index 2 is out of range"},
        {"[[1], 3, 4]", [](const Json& j) { j.get<Rectangle>(); }, "out_of_range.401] array index 1 is out of range"},
        {R"([1, "2"])", [](const Json& j) { j.get<Point>(); }, "type_error.302] type must be number, but is string"},
        {"[1, null]", [](const Json& j) { j.get<PointF>(); }, "type_error.302] type must be number, but is null"},
        {"[1e20, 0]", [](const Json& j) { j.get<ValueRange>(); }, "out_of_range.406] number 1e+20 is out of range for int32"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // The library's base exception is named because the cases raise both type_error and
        // out_of_range.
        EXPECT_THAT(thrownMessage<nlohmann::detail::exception>([&] { c.read(Json::parse(c.json)); }),
                    EndsWith(c.messageEnd));
    }
}

TEST(RecordTests, PointsDivideTowardZero)
{
    Point point{7, -7};
    // 7 / 2 gives 3 and -7 / 2 gives -3; rounding down would give -4 for the second.
    point /= 2;
    EXPECT_EQ(point, (Point{3, -3}));
    LogCapture log;
    EXPECT_EQ(thrownMessage<BaseException>([&] { point /= 0; }), "Division through 0.");
    // A refused division leaves both coordinates as they were.
    EXPECT_EQ(point, (Point{3, -3}));
    // A fatal assertion, since front() on an empty list would be undefined.
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_THAT(log.warnings().front(), ::testing::HasSubstr("[operator/=] Exception thrown! Division through 0."));
}

TEST(RecordTests, OverrunStatusIsStoredByNameAndLevelsAsNumbers)
{
    using exercise::DecadicOverrunLevel;
    using exercise::DecadicOverrunStatus;
    EXPECT_EQ(serialization::JsonSerializer::toJson(DecadicOverrunStatus::OnlyWithoutOverrun), "OnlyWithoutOverrun");
    EXPECT_EQ(serialization::JsonSerializer::toJson(static_cast<DecadicOverrunStatus>(7)), "Random");
    for (const char* json : {R"("OnlyWithOverrun")", R"("onlywithoverrun")", "1", "null", R"("")"}) {
        // Starts from a value that neither outcome expects, so a read that leaves the target
        // untouched fails the test.
        auto status = DecadicOverrunStatus::OnlyWithoutOverrun;
        serialization::JsonSerializer::fromJson(Json::parse(json), status);
        // The name must match in case; the lowercase spelling, a number, null and the empty string
        // end as Random without an exception.
        EXPECT_EQ(status, std::string(json) == R"("OnlyWithOverrun")" ? DecadicOverrunStatus::OnlyWithOverrun
                                                                      : DecadicOverrunStatus::Random)
            << json;
    }
    EXPECT_EQ(serialization::JsonSerializer::toJson(DecadicOverrunLevel::Hundred), 100);
    auto level = DecadicOverrunLevel::Ten;
    serialization::JsonSerializer::fromJson(Json(1000), level);
    EXPECT_EQ(level, DecadicOverrunLevel::Thousand);
}

} // namespace
} // namespace JXV::generator::test
