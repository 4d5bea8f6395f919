/*
 * Checks how ReplacementImage holds raw bytes, turns them into Base64 text under "imageData" and
 * back, and signals changes. The tests share kImage, whose bytes include a NUL and non-ASCII
 * values. Equality of bytes decides whether a setter call or an assignment emits.
 */
#include <Tessel/impl/ReplacementImage.h>

#include <Serialization/testing/ValueTestSupport.h>

#include <Core/BaseException.h>
#include <Core/LogCapture.h>

#include <gmock/gmock.h>

namespace JXV::worksheet::model::test {
namespace {

// The length is explicit because the data starts with a NUL, where a length-less constructor would
// stop and give an empty array.
const QByteArray kImage = QByteArray("\x00\xff\x89PNG\r\n\x1a\n", 10);

TEST(ReplacementImageTests, StartsEmpty)
{
    const ReplacementImage image;
    EXPECT_TRUE(image.imageData().isEmpty());
    // The raw string needs the delimiter j, since the text itself contains )" right after $(type.
    EXPECT_EQ(writeJson(image).dump(), R"j({"$(type)":"ReplacementImage","imageData":""})j");
}

TEST(ReplacementImageTests, MatchesTheGoldenFileAndReadsItBackSilently)
{
    ReplacementImage expected;
    expected.setImageData(kImage);
    ReplacementImage read;
    expectGoldenFile<IReplacementImage>("ReplacementImage.json", expected, read);
    EXPECT_EQ(read.imageData(), kImage);

    // Characters outside the alphabet are skipped.
    readJson(read, Json::parse(R"({"imageData": "AP+J\nUE5H DQoaCg=="})"));
    EXPECT_EQ(read.imageData(), kImage);
}

TEST(ReplacementImageTests, EmitsOnlyForNewBytes)
{
    ReplacementImage image;
    SignalCounter counter(image.changedSignal());
    // An empty array equals the initial value, so nothing is emitted.
    image.setImageData(QByteArray(""));
    EXPECT_EQ(counter.count(), 0);
    image.setImageData(kImage);
    image.setImageData(kImage);
    EXPECT_EQ(counter.count(), 1);

    ReplacementImage equal;
    equal.setImageData(kImage);
    image = equal;
    EXPECT_EQ(counter.count(), 1);
    // Assignment keeps the target's own signal connected: the counter still sees this change from
    // ten bytes to none.
    image = ReplacementImage();
    EXPECT_EQ(counter.count(), 2);
    EXPECT_TRUE(image.imageData().isEmpty());
}

TEST(ReplacementImageTests, NamesTheKeyOfBadValues)
{
    LogCapture capture;
    ReplacementImage image;
    const std::string message =
        thrownMessage<BaseException>([&] { readJson(image, Json::parse(R"({"imageData": 5})")); });
    EXPECT_THAT(message, ::testing::HasSubstr("Failed to deserialize Framework B property 'imageData'"));
    EXPECT_THAT(message, ::testing::HasSubstr("type must be string, but is number"));
}

} // namespace
} // namespace JXV::worksheet::model::test
