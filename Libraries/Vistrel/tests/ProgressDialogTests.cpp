/*
 * Runs the two progress dialogs, mostly through their blocking exec(), and checks the number they
 * end with: 1 for done, 0 for cancelled, -1 for a failure or an expired time limit, -2 for sent to
 * the background. What has to happen while exec() blocks is queued beforehand with a zero-length
 * timer, which fires inside the dialog's own event loop. The dialog tied to a request is driven by
 * FakeRequest, whose state and progress signals fire when the test says so.
 */
#include "VistrelTestSupport.h"

#include <Vistrel/AsyncRequestProgressBarDialog.h>
#include <Vistrel/ProgressBarDialog.h>
#include <Vistrel/impl/ProgressBarDialogForm.h>

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace JXV::uibase {
namespace {

using State = FileSystem::IAsyncRequest::RequestState;

// A request whose state and progress the test sets; cancelling records the wish and, when told to,
// ends the request in state 4 as a real one does.
class FakeRequest : public FileSystem::IAsyncRequest
{
public:
    void start() override { setState(Running); }
    void cancel() override
    {
        // Unless abortOnCancel is set, the request stays in its present state after this, which
        // lets a test look at the time between the wish to cancel and the end.
        ++cancels;
        if (abortOnCancel)
            setState(Aborted);
    }
    RequestState state() const override { return m_state; }
    nod::connection connectStateChanged(std::function<void(RequestState)> slot) const override
    {
        return m_stateSignal.connect(std::move(slot));
    }
    nod::connection connectProgress(std::function<void(double)> slot) const override
    {
        return m_progressSignal.connect(std::move(slot));
    }
    nod::connection connectError(std::function<void(int)> slot) const override { return m_errorSignal.connect(std::move(slot)); }
    QString name() const override { return {}; }
    float timeout() const override { return 0; }
    double progress() const override { return 0; }
    int errorCode() const override { return 0; }
    unsigned httpStatus() const override { return 0; }
    bool abortedByTimeout() const override { return timedOut; }

    void setState(RequestState state)
    {
        // The state is stored before the signal fires, so a slot that calls state() already sees
        // the new value.
        m_state = state;
        m_stateSignal(state);
    }
    // Only listeners learn of this value; progress() keeps returning 0.
    void report(double percent) { m_progressSignal(percent); }

    int cancels = 0;
    bool abortOnCancel = false;
    bool timedOut = false;

private:
    RequestState m_state = Running;
    // The connect methods are const in the interface, yet connecting changes the signal, hence
    // mutable.
    mutable nod::signal<void(RequestState)> m_stateSignal;
    mutable nod::signal<void(double)> m_progressSignal;
    mutable nod::signal<void(int)> m_errorSignal;
};

TEST(ProgressBarDialogTest, ProgressDecidesTheResult)
{
    struct Case
    {
        double progress;
        int bar;
        std::optional<int> result;
    };
    // The bar shows the rounded value while the result follows the raw one: 99.5 fills the bar to
    // 100 but gives no result yet. A value of 100 or more ends with 1, a negative one with -1, and
    // for both 150 and -1 the bar reads 0.
    const std::vector<Case> cases = {
        {99.5, 100, std::nullopt}, {100, 100, 1}, {150, 0, 1}, {-1, 0, -1}, {42.4, 42, std::nullopt}, {0.5, 1, std::nullopt}};
    for (const Case& c : cases) {
        ProgressBarDialog dialog(QStringLiteral("Copying"));
        dialog.updateProgress(c.progress);
        EXPECT_EQ(dialog.form().progressBar->value(), c.bar) << c.progress;
        EXPECT_EQ(dialog.result(), c.result) << c.progress;
    }
}

TEST(ProgressBarDialogTest, ExecEndsWithTheResultOfWhatHappened)
{
    {
        ProgressBarDialog dialog(QStringLiteral("Copying"));
        dialog.updateProgress(-1);
        EXPECT_EQ(dialog.exec(), -1) << "a known result returns at once";
        EXPECT_FALSE(dialog.isVisible());
    }
    {
        ProgressBarDialog dialog(QStringLiteral("Copying"));
        // The dialog is the timer's context object, so the callback cannot run once the dialog is
        // destroyed.
        QTimer::singleShot(0, &dialog, [&] {
            dialog.updateProgress(99.5);
            EXPECT_TRUE(dialog.isVisible());
            dialog.updateProgress(100);
        });
        EXPECT_EQ(dialog.exec(), 1);
    }
    {
        ProgressBarDialog dialog(QStringLiteral("Copying"));
        QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
        EXPECT_EQ(dialog.exec(), 0);
    }
    {
        ProgressBarDialog dialog(QStringLiteral("Copying"));
        QTimer::singleShot(0, &dialog, [&] { dialog.form().btnCancel->click(); });
        EXPECT_EQ(dialog.exec(), 0);
    }
    {
        // The second argument is the time limit. Nothing else is queued here, so the limit alone
        // can end exec().
        ProgressBarDialog dialog(QStringLiteral("Copying"), 50);
        EXPECT_EQ(dialog.exec(), -1) << "the time limit ran out";
    }
}

TEST(ProgressBarDialogTest, TheBackgroundButtonAppearsOnlyAfterAPositiveDelay)
{
    {
        ProgressBarDialog dialog(QStringLiteral("Copying"), 0, nullptr, 0);
        dialog.show();
        // Runs the event loop for a while, so that a button wrongly armed with a delay of 0 would
        // have had time to appear.
        QTest::qWait(20);
        EXPECT_FALSE(dialog.form().btnBackground->isVisible());
    }
    ProgressBarDialog dialog(QStringLiteral("Copying"), 0, nullptr, 50);
    dialog.show();
    EXPECT_FALSE(dialog.form().btnBackground->isVisible());
    // Polls for up to five seconds although the delay is 50, so a slow machine does not fail the
    // test; the wait ends as soon as the button shows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.form().btnBackground->isVisible(); }, 5000));
    QTimer::singleShot(0, &dialog, [&] { dialog.form().btnBackground->click(); });
    EXPECT_EQ(dialog.exec(), -2);
}

TEST(ProgressBarDialogTest, TheFormKeepsItsNamesAndLayout)
{
    ProgressBarDialog dialog(QStringLiteral("Copying"));
    EXPECT_EQ(dialog.objectName(), QStringLiteral("ProgressBarDialogForm"));
    EXPECT_EQ(dialog.form().labelDesc->text(), QStringLiteral("Copying"));
    EXPECT_EQ(dialog.form().btnCancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(dialog.form().btnBackground->text(), QStringLiteral("To background"));
    // The flags are compared as a whole, so an additional flag fails as well. Without a window
    // frame the border has to come from the style sheet checked next.
    EXPECT_EQ(dialog.windowFlags(), Qt::Dialog | Qt::FramelessWindowHint);
    EXPECT_EQ(dialog.styleSheet(), QStringLiteral("QDialog { border: 1px solid gray;}"));
    EXPECT_EQ(dialog.minimumWidth(), 360);
}

TEST(AsyncRequestProgressBarDialogTest, StatesMapOntoResults)
{
    // No value means that the dialog stays open. This holds for states 1 and 2 and also for
    // numbers outside the known range, such as 7 and -1.
    const std::vector<std::pair<int, std::optional<int>>> table = {
        {0, -1}, {1, std::nullopt}, {2, std::nullopt}, {3, 1}, {4, 0}, {5, -1}, {6, -1}, {7, std::nullopt}, {-1, std::nullopt}};
    for (const auto& [state, result] : table)
        EXPECT_EQ(AsyncRequestProgressBarDialog::resultOfState(state), result) << state;
}

TEST(AsyncRequestProgressBarDialogTest, ClosesOneTurnAfterAFinalStateAndProgressAloneNeverCloses)
{
    for (const bool timedOut : {false, true}) {
        const auto request = std::make_shared<FakeRequest>();
        request->timedOut = timedOut;
        AsyncRequestProgressBarDialog dialog(request, QStringLiteral("Downloading"));
        QTimer::singleShot(0, &dialog, [&] {
            // In the plain dialog a progress of 100 gives the result 1; here it merely fills the
            // bar, and the result comes from the state.
            request->report(100);
            EXPECT_EQ(dialog.form().progressBar->value(), 100);
            request->setState(State::Aborted);
            EXPECT_TRUE(dialog.isVisible()) << "acted on one turn later";
        });
        EXPECT_EQ(dialog.exec(), 0) << "aborted, whether cancelled or timed out: " << timedOut;
    }
}

TEST(AsyncRequestProgressBarDialogTest, EscapeCancelsTheRequestAndWaitsForItsState)
{
    const auto request = std::make_shared<FakeRequest>();
    AsyncRequestProgressBarDialog dialog(request, QStringLiteral("Downloading"));
    QTimer::singleShot(0, &dialog, [&] {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_EQ(request->cancels, 1);
        test::runOneTurn();
        EXPECT_TRUE(dialog.isVisible()) << "cancel alone does not close";
        request->setState(State::Aborted);
    });
    EXPECT_EQ(dialog.exec(), 0);

    const auto finished = std::make_shared<FakeRequest>();
    // The state is set before the dialog exists, so no signal can tell the dialog about it; it has
    // to ask the request for its state.
    finished->setState(State::Finished);
    AsyncRequestProgressBarDialog done(finished, QStringLiteral("Downloading"));
    EXPECT_EQ(done.exec(), 1) << "already final: no dialog shown";
}

} // namespace
} // namespace JXV::uibase
