/*
 * Checks a frame's starting values, its JSON form in both directions, and its change signal, which
 * is expected only when a value really differs.
 */
#include <Tessel/impl/ItemFrame.h>

#include <Serialization/testing/ValueTestSupport.h>

#include <Core/BaseException.h>
#include <Core/LogCapture.h>

#include <gmock/gmock.h>

namespace JXV::worksheet::model::test {
namespace {

using ::testing::HasSubstr;

TEST(ItemFrameTests, StartsHiddenAndGrey)
{
    const ItemFrame frame;
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(frame.color(), QColor(128, 128, 128, 255));
    EXPECT_EQ(writeJson(frame).dump(), R"j({"$(type)":"ItemFrame","isVisible":false,"color":[128,128,128,255]})j");
}

TEST(ItemFrameTests, MatchesTheGoldenFileAndReadsItBackSilently)
{
    ItemFrame expected;
    expected.setIsVisible(true);
    expected.setColor(QColor(10, 20, 30));
    ItemFrame fresh;
    expectGoldenFile<IItemFrame>("ItemFrame.json", expected, fresh);
}

TEST(ItemFrameTests, EmitsOncePerEffectiveChange)
{
    ItemFrame frame;
    SignalCounter counter(frame.changedSignal());
    // QColor's alpha defaults to 255, so this equals the starting grey and no signal is due.
    frame.setColor(QColor(128, 128, 128));
    frame.setIsVisible(false);
    EXPECT_EQ(counter.count(), 0);
    // Alpha alone differs, 127 against 255, and that counts as a change.
    frame.setColor(QColor(128, 128, 128, 127));
    EXPECT_EQ(counter.count(), 1);

    ItemFrame other;
    other.setIsVisible(true);
    other.setColor(Qt::red);
    counter.reset();
    // Visibility and colour both change here, yet listeners get one signal for the whole
    // assignment.
    frame = other;
    EXPECT_EQ(counter.count(), 1);
    EXPECT_TRUE(sameValues(frame, other));
    frame = other;
    EXPECT_EQ(counter.count(), 1);
}

TEST(ItemFrameTests, KeepsColoursOutsideTheByteRangeAsRead)
{
    ItemFrame frame;
    readJson(frame, Json::parse(R"({"color": [300, 0, 0, 255]})"));
    // 300 exceeds QColor's limit of 255, so the colour is invalid, but writing must still return
    // the numbers read.
    EXPECT_FALSE(frame.color().isValid());
    EXPECT_EQ(writeJson(frame)["color"].dump(), "[300,0,0,255]");

    LogCapture capture;
    const std::string message =
        thrownMessage<BaseException>([&] { readJson(frame, Json::parse(R"({"color": [1, 2]})")); });
    // Two entries fill indices 0 and 1, so reading stops at index 2.
    EXPECT_THAT(message, HasSubstr("Failed to deserialize Framework B property 'color'"));
    EXPECT_THAT(message, HasSubstr("array index 2 is out of range"));
}

} // namespace
} // namespace JXV::worksheet::model::test
