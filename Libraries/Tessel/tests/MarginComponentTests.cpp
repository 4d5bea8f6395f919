#include <Tessel/impl/MarginComponent.h>

#include <Serialization/testing/ValueTestSupport.h>

#include <Core/BaseException.h>
#include <Core/LogCapture.h>

#include <gmock/gmock.h>

namespace JXV::worksheet::model::test {
namespace {

TEST(MarginComponentTests, WritesFourZeroMarginsInOrder)
{
    EXPECT_EQ(writeJson(MarginComponent()).dump(),
              R"j({"$(type)":"MarginComponent","left":0,"right":0,"top":0,"bottom":0})j");
}

TEST(MarginComponentTests, MatchesTheGoldenFileAndReadsItBackSilently)
{
    MarginComponent expected;
    expected.set(Margin(10, 20, -30, 40));
    MarginComponent fresh;
    expectGoldenFile<IMarginComponent>("MarginComponent.json", expected, fresh);
}

TEST(MarginComponentTests, GroupedChangesEmitAtMostOnce)
{
    MarginComponent margins;
    SignalCounter counter(margins.changedSignal());
    margins.set(Margin(10, 20, 30, 40));
    EXPECT_EQ(counter.count(), 1);
    margins.set(Margin(10, 20, 30, 40));
    EXPECT_EQ(counter.count(), 1);
    margins.setTop(30);
    EXPECT_EQ(counter.count(), 1);
    margins.setTop(-1);
    EXPECT_EQ(counter.count(), 2);

    MarginComponent other;
    const Signals::Signal<>* signal = &margins.changedSignal();
    margins = other;
    EXPECT_EQ(counter.count(), 3);
    EXPECT_TRUE(sameValues(margins, other));
    EXPECT_EQ(&margins.changedSignal(), signal);
}

TEST(MarginComponentTests, AnswersAsValueAndAsQMargins)
{
    MarginComponent margins;
    margins.set(Margin(10, 20, 30, 40));
    const QMargins qt = margins.toMargins();
    EXPECT_EQ(qt.left(), 10);
    EXPECT_EQ(qt.top(), 30);
    EXPECT_EQ(qt.right(), 20);
    EXPECT_EQ(qt.bottom(), 40);
    const Margin value = margins.get();
    EXPECT_EQ(value.left, 10);
    EXPECT_EQ(value.right, 20);
    EXPECT_EQ(value.top, 30);
    EXPECT_EQ(value.bottom, 40);
}

TEST(MarginComponentTests, NamesTheKeyOfBadValues)
{
    LogCapture capture;
    MarginComponent margins;
    const std::string message =
        thrownMessage<BaseException>([&] { readJson(margins, Json::parse(R"({"left": 1, "right": "2"})")); });
    EXPECT_THAT(message, ::testing::HasSubstr("Failed to deserialize Framework B property 'right'"));
    EXPECT_EQ(margins.right(), 0);
}

} // namespace
} // namespace JXV::worksheet::model::test
