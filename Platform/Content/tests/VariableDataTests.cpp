/*
 * Checks the lazy value holder: the first read runs the method that was set, and the tests pin
 * down which signals come out and in which order. Recorder turns the signals into text lines, so a
 * whole sequence compares as one vector, and take() empties the list between steps. The state
 * numbers in those lines are the integer values of DataState: 0 is not loaded, 1 loading, 2
 * loaded. For asynchronous loading ManualRequest stands in for the request, and a test completes
 * it by firing its delivered signal.
 */
#include <Content/impl/VariableData.h>

#include <Core/BaseException.h>
#include <Core/LogCapture.h>

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace JXV::content {
namespace {

// Every signal of a holder as one line each, in the order they came.
template <class T>
struct Recorder
{
    // The slots keep the address of this recorder, so it must not be copied or moved, and the
    // holder must not emit once the recorder is gone.
    explicit Recorder(VariableData<T>& holder)
    {
        holder.connectStateChanged([this](DataState state) { events.push_back("state " + std::to_string(int(state))); });
        holder.connectValueChanged([this](const T&) { events.push_back("changed"); });
        holder.connectValueAccessed([this](long long kib) { events.push_back("accessed " + std::to_string(kib)); });
    }
    std::vector<std::string> take()
    {
        // Copied before the clear, so the caller gets the lines so far and the next step starts
        // from an empty list.
        auto taken = events;
        events.clear();
        return taken;
    }
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST(VariableDataTest, ImmediateCallbackLoadsOnceWithoutValueChanged)
{
    auto holder = std::make_shared<VariableData<QString>>(QString("initial"));
    int calls = 0;
    // Delivers before it returns, so the value arrives while getValue() is still running.
    holder->setSynchronousMethod([&](std::function<void(const QString&)> deliver) {
        ++calls;
        deliver("loaded");
    });
    Recorder<QString> recorder(*holder);

    EXPECT_EQ(holder->getValue(), "loaded");
    // No "changed" line here: the read that triggered the load returns the new value itself. The
    // access signal reports 0 because text has no counted size.
    EXPECT_EQ(recorder.take(), (Events{"state 1", "state 2", "accessed 0"}));
    EXPECT_EQ(holder->getValue(), "loaded");
    EXPECT_EQ(recorder.take(), (Events{"accessed 0"}));
    EXPECT_EQ(calls, 1);

    // Unloading drops the value without a value signal; the next read loads again.
    holder->unload();
    EXPECT_EQ(recorder.take(), (Events{"state 0"}));
    EXPECT_EQ(holder->state(), DataState::NotLoaded);
    // The state is back at 0, so this read runs the method again and calls goes from 1 to 2.
    EXPECT_EQ(holder->getValue(), "loaded");
    EXPECT_EQ(calls, 2);
}

TEST(VariableDataTest, LateCallbackRaisesValueChangedAndLoaded)
{
    auto holder = std::make_shared<VariableData<QString>>(QString("initial"));
    std::function<void(const QString&)> kept;
    // Keeps the callback without calling it, so the read ends with nothing delivered and answers
    // with the initial value.
    holder->setSynchronousMethod([&](std::function<void(const QString&)> deliver) { kept = deliver; });
    Recorder<QString> recorder(*holder);

    EXPECT_EQ(holder->getValue(), "initial");
    EXPECT_EQ(holder->state(), DataState::Loading);
    EXPECT_EQ(recorder.take(), (Events{"state 1", "accessed 0"}));
    // Still loading: no second call of the method.
    kept = nullptr;
    // kept was emptied just before, so a second run of the method would show as a filled callback.
    holder->getValue();
    EXPECT_FALSE(kept);
    recorder.take();

    // Unloading makes the next read run the method again, which refills kept. Without this step
    // the call of kept below would hit an empty std::function and throw std::bad_function_call.
    holder->unload();
    holder->getValue();
    recorder.take();
    // This value arrives outside a read, so nobody gets it as a return value and listeners must be
    // told: first the change, then the loaded state.
    kept("late");
    EXPECT_EQ(recorder.take(), (Events{"changed", "state 2"}));
    EXPECT_EQ(holder->getValue(), "late");
}

TEST(VariableDataTest, EqualValueOnlyMarksLoaded)
{
    VariableData<QString> holder(QString("same"));
    Recorder<QString> recorder(holder);
    // Equal to the initial value, so there is no change to announce, but the holder still counts
    // as loaded from now on.
    holder.setValue("same");
    EXPECT_EQ(recorder.take(), (Events{"state 2"}));
    holder.setValue("same");
    EXPECT_TRUE(recorder.take().empty());
    // The holder is loaded already, so a different value gives the change signal without a state
    // line.
    holder.setValue("other");
    EXPECT_EQ(recorder.take(), (Events{"changed"}));
}

TEST(VariableDataTest, ThrowingMethodRollsBackAndRetries)
{
    VariableData<QString> holder;
    int calls = 0;
    holder.setSynchronousMethod([&](std::function<void(const QString&)> deliver) {
        if (++calls == 1)
            throw BaseException("unreadable");
        deliver("second");
    });
    Recorder<QString> recorder(holder);
    // The exception passes through getValue() to the caller. The state falls back from 1 to 0 and
    // no access is reported, which lets the next read try again.
    EXPECT_THROW(holder.getValue(), BaseException);
    EXPECT_EQ(recorder.take(), (Events{"state 1", "state 0"}));
    EXPECT_EQ(holder.getValue(), "second");
    // The depth was restored by the throw: a later delivery outside a read is announced.
    holder.setValue("third");
    // The first three lines come from the successful second read, the last one from
    // setValue("third") on a holder that is loaded already.
    EXPECT_EQ(recorder.take(), (Events{"state 1", "state 2", "accessed 0", "changed"}));
}

TEST(VariableDataTest, NoMethodThrowsOnceThenServesTheInitialValue)
{
    // Must exist before the read below, so that its warning is captured.
    LogCapture log;
    VariableData<QString> holder(QString("initial"));
    Recorder<QString> recorder(holder);
    try {
        holder.getValue();
        FAIL() << "no method must throw";
    } catch (const BaseException& error) {
        EXPECT_STREQ(error.what(),
                     "Unable to get the requested value because neither synchronous nor asynchronous methods were "
                     "defined");
    }
    // Unlike a method that throws, a missing method leaves the state at loading. That is why the
    // next read neither throws nor searches for a method, but serves the initial value and reports
    // an access.
    EXPECT_EQ(recorder.take(), (Events{"state 1"}));
    EXPECT_EQ(holder.getValue(), "initial");
    EXPECT_EQ(recorder.take(), (Events{"accessed 0"}));
    // Two reads, one warning: the second read did not fail.
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("Libraries/Content/impl/VariableData("), std::string::npos);
    EXPECT_NE(log.warnings()[0].find("[getValue] Exception thrown! Unable to get"), std::string::npos);
}

TEST(VariableDataTest, SizeInKiBCountsOnlyPictures)
{
    // 50 x 25 pixels of 32 bits: 5,000 bytes.
    VariableData<QImage> picture;
    // A row takes 50 x 4 = 200 bytes and 25 rows take 5,000; divided by 1,024 that is 4.88, cut
    // down to 4.
    picture.setValue(QImage(50, 25, QImage::Format_ARGB32));
    EXPECT_EQ(picture.sizeInKiB(), 4);
    long long reported = -1;
    picture.connectValueAccessed([&](long long kib) { reported = kib; });
    picture.getValue();
    EXPECT_EQ(reported, 4);
    // Unloading keeps the size.
    picture.unload();
    EXPECT_EQ(picture.sizeInKiB(), 4);

    VariableData<std::vector<unsigned char>> bytes;
    // Also 5,000 bytes, yet reported as 0 because the value is not a picture.
    bytes.setValue(std::vector<unsigned char>(5000, 1));
    EXPECT_EQ(bytes.sizeInKiB(), 0);
}

TEST(VariableDataTest, SlotMayReconnectWhileItsSignalIsEmitted)
{
    VariableData<QString> holder;
    int outer = 0;
    int inner = 0;
    // Declared ahead of the connect call so the slot can capture it by reference and disconnect
    // itself when it runs.
    nod::connection self;
    self = holder.connectValueChanged([&](const QString&) {
        ++outer;
        self.disconnect();
        holder.connectValueChanged([&](const QString&) { ++inner; });
    });
    holder.setValue("a");
    // The slot added during the emission is not called by it.
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 0);
    // By now the first slot is disconnected and the second connected, so outer stays at 1 and
    // inner goes from 0 to 1.
    holder.setValue("b");
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 1);
}

// A request the test completes by hand.
class ManualRequest : public IAsyncValueRequest<QString>
{
public:
    void start() override { started = true; }
    void cancel() override { cancelled = true; }
    RequestState state() const override { return Created; }
    // This and the next two return empty connections: their slots are dropped, so state, progress
    // and error changes never reach the holder.
    nod::connection connectStateChanged(std::function<void(RequestState)>) const override { return {}; }
    nod::connection connectProgress(std::function<void(double)>) const override { return {}; }
    nod::connection connectError(std::function<void(int)>) const override { return {}; }
    QString name() const override { return {}; }
    float timeout() const override { return 0; }
    double progress() const override { return 0; }
    int errorCode() const override { return 0; }
    unsigned httpStatus() const override { return 0; }
    bool abortedByTimeout() const override { return false; }
    nod::connection connectValueDelivered(const std::function<void(const QString&)>& slot) override
    {
        return delivered.connect(slot);
    }

    bool started = false;
    bool cancelled = false;
    nod::signal<void(const QString&)> delivered;
};

TEST(VariableDataTest, AsynchronousLoadCancelsTheRunningRequestBeforeANewOne)
{
    LogCapture log;
    VariableData<QString> holder(QString("initial"));
    std::vector<std::shared_ptr<ManualRequest>> made;
    bool giveNothing = false;
    // The first function makes a request and the second starts it. giveNothing is captured by
    // reference, so setting it later makes the same factory return null.
    holder.setAsynchronousMethods(
        [&]() -> std::shared_ptr<IAsyncValueRequest<QString>> {
            if (giveNothing)
                return nullptr;
            made.push_back(std::make_shared<ManualRequest>());
            return made.back();
        },
        [](std::shared_ptr<FileSystem::IAsyncRequest> request) { request->start(); });
    Recorder<QString> recorder(holder);

    EXPECT_EQ(holder.getValue(), "initial");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0]->started);
    // start() delivers nothing by itself, so the read returns at once with the initial value and
    // the state stays at loading.
    EXPECT_EQ(recorder.take(), (Events{"state 1", "accessed 0"}));

    // The first request is still open when this unload and read ask for a second one.
    holder.unload();
    holder.getValue();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_TRUE(made[0]->cancelled);
    EXPECT_FALSE(made[1]->cancelled);
    recorder.take();

    // The first request's late value no longer reaches the holder; the second's does.
    made[0]->delivered("stale");
    EXPECT_TRUE(recorder.take().empty());
    made[1]->delivered("fresh");
    EXPECT_EQ(recorder.take(), (Events{"changed", "state 2"}));
    EXPECT_EQ(holder.getValue(), "fresh");

    // No request: a warning, back to not loaded.
    holder.unload();
    recorder.take();
    giveNothing = true;
    // Neither "fresh" nor "initial" comes back, since unloading left an empty string behind.
    EXPECT_EQ(holder.getValue(), QString());
    // Even without a request the read completes and reports its access.
    EXPECT_EQ(recorder.take(), (Events{"state 1", "state 0", "accessed 0"}));
    ASSERT_FALSE(log.warnings().empty());
    EXPECT_NE(log.warnings().back().find("[getValue] Unable to create request for getting value"), std::string::npos);
}

} // namespace
} // namespace JXV::content
