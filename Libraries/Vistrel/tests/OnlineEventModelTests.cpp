/*
 * Checks how network events become rows of the event model: their text, icon and other roles,
 * their order, and the shortening of addresses for display. Events put into the history are
 * appended, oldest first, on the next turn of the event loop, so a test runs a turn before it
 * reads new rows; events already in the history when the model is built are there at once, and
 * model.addEvent() adds its row directly. A row does not keep its event alive: that is up to the
 * history, or to a pointer held by the test. Events may enter the history from another thread, but
 * rows change only on the GUI thread.
 */
#include "OnlineTestSupport.h"
#include "VistrelTestSupport.h"

#include <Vistrel/Network/UrlUIString.h>
#include <Vistrel/Network/impl/OnlineEventModel.h>

#include <Core/LogCapture.h>
#include <Core/testing/CpuTime.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QSignalSpy>
#include <QSize>

#include <gtest/gtest.h>

#include <thread>

namespace JXV::uibase {
namespace {

using namespace network;
using test::HistoryOnlyAccess;

// The model is built from the access, so the access must stay declared before it.
class OnlineEventModelTest : public ::testing::Test
{
protected:
    // Sends the event through the history, runs the turn that delivers it and reads the last row.
    // The event just added is the newest, so earlier rows in the same model do not disturb the
    // answer.
    QString lineOf(const std::shared_ptr<const IEventDesc>& event)
    {
        access->history->addEvent(event);
        test::runOneTurn();
        return model.data(model.index(model.rowCount() - 1), Qt::DisplayRole).toString();
    }

    std::shared_ptr<HistoryOnlyAccess> access = std::make_shared<HistoryOnlyAccess>();
    OnlineEventModel model{access, nullptr};
};

TEST_F(OnlineEventModelTest, EachEventClassGivesItsLine)
{
    // The address has a port, a path and a query; only the scheme, host and port may appear in a
    // line.
    const std::string url = "https://api.example.invalid:8443/v2/sheets?id=7";
    const QString shown = QStringLiteral("https://api.example.invalid:8443");
    const QString support = QStringLiteral("support@example.invalid");
    const std::string id = "DV_AUTH_SERVICE";
    const HttpStatus notFound{404};
    const HttpStatus serverError{500};
    // The expected texts leave out the time stamp, which the loop puts in front. A status of 0 is
    // shown as NoStatus without a number. Of the authenticator events, the timeout and the
    // unexpected error append their status and error name, while the server error carries both and
    // shows neither.
    const struct
    {
        std::shared_ptr<const IEventDesc> event;
        QString text;
    } cases[] = {
        {std::make_shared<RequestSuccessEventDesc>(url, HttpStatus{200}),
         "Success: " + shown + " (HTTP status: 200 - OK)"},
        {std::make_shared<RequestSuccessEventDesc>(url, HttpStatus{0}), "Success: " + shown + " (HTTP status: NoStatus)"},
        {std::make_shared<RequestFailureEventDesc>(url, NetworkError::ContentNotFoundError, notFound),
         "Fail: " + shown + " (HTTP status: 404 - NotFound) (ContentNotFoundError)"},
        {std::make_shared<RequestFailureEventDesc>(url, NetworkError::ConnectionRefusedError, HttpStatus{0}),
         "Fail: " + shown + " (HTTP status: NoStatus) (ConnectionRefusedError)"},
        {std::make_shared<RequestWrongChecksumEventDesc>(url), "Fail: " + shown + " (Wrong checksum)"},
        {std::make_shared<AuthenticatorEnabledStateChangedEventDesc>(id, true),
         "Authentication: The authentication renewal was activated. (DV_AUTH_SERVICE)"},
        {std::make_shared<AuthenticatorEnabledStateChangedEventDesc>(id, false),
         "Authentication: The authentication renewal was paused. (DV_AUTH_SERVICE)"},
        {std::make_shared<AuthenticatorTokenFetchSuccessfulEventDesc>(id),
         "Success: The authentication token was renewed. (DV_AUTH_SERVICE)"},
        {std::make_shared<AuthenticatorInvalidCredentialsEventDesc>(id),
         "Fail: Authentication: The credentials sent to the authorization service were rejected. If your account "
         "is valid, please contact us at " +
             support + ". (DV_AUTH_SERVICE)"},
        {std::make_shared<AuthenticatorRefreshTokenExpiredEventDesc>(id),
         "Fail: Authentication: The authentication token expired. If this keeps happening please contact us at " +
             support + ". (DV_AUTH_SERVICE)"},
        {std::make_shared<AuthenticatorTimeoutEventDesc>(id, NetworkError::TimeoutError, HttpStatus{0}),
         "Fail: Authentication: The token request timed out. Please check your internet connection. "
         "(DV_AUTH_SERVICE) (HTTP status: NoStatus) (TimeoutError)"},
        {std::make_shared<AuthenticatorServerErrorEventDesc>(id, NetworkError::InternalServerError, serverError),
         "Fail: Authentication: A server error occurred. Please contact us at " + support + ". (DV_AUTH_SERVICE)"},
        {std::make_shared<AuthenticatorTooManyRequestsEventDesc>(id),
         "Fail: Authentication: The server is overloaded. Please try again later. (DV_AUTH_SERVICE)"},
        {std::make_shared<AuthenticatorJsonErrorEventDesc>(id),
         "Fail: Authentication: The server response could not be parsed. Please contact us at " + support +
             ". (DV_AUTH_SERVICE)"},
        {std::make_shared<AuthenticatorUnexpectedErrorEventDesc>(id, NetworkError::UnknownServerError, serverError),
         "Fail: Authentication: An unexpected error occurred. Please contact us at " + support +
             ". (DV_AUTH_SERVICE) (HTTP status: 500 - InternalServerError) (UnknownServerError)"},
    };
    for (const auto& [event, text] : cases) {
        SCOPED_TRACE(event->type());
        // The stamp is taken from the event itself, so the comparison does not depend on when the
        // test runs.
        EXPECT_EQ(lineOf(event), OnlineEventModel::timeStampText(*event) + QLatin1Char(' ') + text);
        const QIcon icon = qvariant_cast<QIcon>(model.data(model.index(model.rowCount() - 1), Qt::DecorationRole));
        EXPECT_FALSE(icon.isNull());
        // The connected icon for category 1, the paused renewal included.
        const QIcon expected(event->category() == IEventDesc::Success
                                 ? QStringLiteral(":/Network/online_status_indicator_connected.png")
                                 : QStringLiteral(":/Network/online_status_indicator_disconnected.png"));
        // QIcon offers no comparison, so both icons are drawn at the size the rows use and
        // compared pixel by pixel.
        EXPECT_EQ(icon.pixmap(20, 20).toImage(), expected.pixmap(20, 20).toImage());
    }
}

TEST_F(OnlineEventModelTest, AnUnknownTypeIsShownByNameWithAWarning)
{
    // The capture has to exist before the row is read, because the warning comes while the line is
    // made.
    LogCapture log;
    const auto event = std::make_shared<test::StrangeEventDesc>("ServerStartedEventDesc", IEventDesc::Success);
    EXPECT_EQ(lineOf(event), OnlineEventModel::timeStampText(*event) + QStringLiteral(" ServerStartedEventDesc"));
    // Asserted, not just expected: back() on an empty list is undefined.
    ASSERT_FALSE(log.warnings().empty());
    const std::string warning = log.warnings().back();
    EXPECT_NE(warning.find("OnlineEventModel"), std::string::npos) << warning;
    EXPECT_NE(warning.find("[logMessage]"), std::string::npos) << warning;
    EXPECT_NE(warning.find("Unexpected network event ServerStartedEventDesc"), std::string::npos) << warning;
}

TEST_F(OnlineEventModelTest, EveryRoleOfARow)
{
    access->history->addEvent(test::success());
    test::runOneTurn();
    const QModelIndex row = model.index(0);
    EXPECT_EQ(model.data(row, Qt::ToolTipRole).toString(),
              QStringLiteral("Click the event log to copy it to the clipboard, e.g. for pasting the information in a "
                             "text file.<br/>Click outside to close the event log."));
    EXPECT_EQ(qvariant_cast<QFont>(model.data(row, Qt::FontRole)), QApplication::font());
    // The model's own hint is one fixed size for a row; the height that fits the text is
    // calculated by the log's delegate in its sizeHint().
    EXPECT_EQ(model.data(row, Qt::SizeHintRole).toSize(), QSize(500, 1000));
    EXPECT_EQ(model.data(row, OnlineEventModel::IconSizeRole).toSize(), QSize(20, 20));
    EXPECT_EQ(model.data(row, OnlineEventModel::TimeStampRole).toString(),
              OnlineEventModel::timeStampText(*access->history->events()[0]));
    // Roles the model does not serve must give an invalid value, not an empty text. UserRole is
    // 256, so the last one is 260, just past the model's own roles 257 to 259.
    for (int role : {int(Qt::EditRole), int(Qt::BackgroundRole), int(Qt::UserRole), int(Qt::UserRole) + 4})
        EXPECT_FALSE(model.data(row, role).isValid()) << role;
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).isValid());
    EXPECT_EQ(model.columnCount(), 1);
    // An invalid index has row -1, so it must be turned away before any event is looked up.
    EXPECT_FALSE(model.data(QModelIndex(), Qt::DisplayRole).isValid());
}

TEST(UrlUIString, KeepsSchemeAndAuthorityOnly)
{
    const struct
    {
        const char* url;
        bool keepScheme;
        const char* shown;
    } cases[] = {
        {"https://host.example.invalid/path/file?q=1", true, "https://host.example.invalid"},
        {"https://host.example.invalid/path/file?q=1", false, "host.example.invalid"},
        {"http://127.0.0.1:8080/status/500", true, "http://127.0.0.1:8080"},
        {"http://127.0.0.1:8080/status/500", false, "127.0.0.1:8080"},
        {"https://host.example.invalid", true, "https://host.example.invalid"},
        {"https://host.example.invalid", false, "host.example.invalid"},
        {"host.example.invalid", true, "host.example.invalid"},
        {"host.example.invalid", false, "host.example.invalid"},
        {"host.example.invalid/a/b", false, "host.example.invalid"},
        {"//host/a", true, "//host"},
        {"", true, ""},
        // A query or fragment straight after the host may carry a token.
        {"https://host.example.invalid?access_token=secret", true, "https://host.example.invalid"},
        {"https://host.example.invalid#token=secret", false, "host.example.invalid"},
    };
    for (const auto& [url, keepScheme, shown] : cases) {
        EXPECT_EQ(network::ui::utils::urlUIString(QString::fromUtf8(url), keepScheme), QString::fromUtf8(shown))
            << url << ' ' << keepScheme;
        // The overload for std::string must agree with the one for QString in every case.
        EXPECT_EQ(network::ui::utils::urlUIString(std::string(url), keepScheme), QString::fromUtf8(shown)) << url;
    }
}

TEST(OnlineEventModel, PassesTheModelTesterWhileRowsArrive)
{
    const auto access = std::make_shared<HistoryOnlyAccess>();
    access->history->addEvent(test::success());
    OnlineEventModel model(access, nullptr);
    // The tester listens to the model's signals and checks its state around each insertion. In
    // Fatal mode a violation ends the program instead of being reported as a failed expectation.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (int i = 0; i < 5; ++i)
        access->history->addEvent(i % 2 ? test::success() : test::failure());
    test::runOneTurn();
    // One row from before the model was built and five from the turn.
    EXPECT_EQ(model.rowCount(), 6);
    // The model is a flat list: a row has no children, even though the root has six.
    EXPECT_EQ(model.rowCount(model.index(0)), 0);
}

TEST(OnlineEventModel, AHistoryFilledBeforeGivesItsRowsFirstAndSortKeysShiftByOne)
{
    const auto access = std::make_shared<HistoryOnlyAccess>();
    const auto first = test::success("https://first.invalid/");
    const auto second = test::failure("https://second.invalid/");
    access->history->addEvent(first);
    access->history->addEvent(second);
    OnlineEventModel model(access, nullptr);
    // No turn has run yet: the history's earlier events are taken over by the constructor.
    ASSERT_EQ(model.rowCount(), 2);
    access->history->addEvent(test::success("https://third.invalid/"));
    test::runOneTurn();
    const QStringList hosts = {"first", "second", "third"};
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(model.data(model.index(row), Qt::DisplayRole).toString().contains(hosts[row])) << row;
        // The key is the distance from the newest row, rowCount - 1 - row, so 2, 1, 0 for three
        // rows. Sorting by it in ascending order puts the newest event first.
        EXPECT_EQ(model.data(model.index(row), OnlineEventModel::SortKeyRole).toInt(), 2 - row);
    }
    access->history->addEvent(test::success());
    test::runOneTurn();
    // With a fourth row the keys are 3, 2, 1, 0: each older row's key has gone up by one although
    // the row itself did not change, so a key must not be remembered across insertions.
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(model.data(model.index(row), OnlineEventModel::SortKeyRole).toInt(), 3 - row);
}

TEST(OnlineEventModel, ARowWhoseEventIsGoneStaysEmpty)
{
    const auto access = std::make_shared<HistoryOnlyAccess>();
    OnlineEventModel model(access, nullptr);
    // Given to the model directly, this event is in no history, and the temporary pointer is its
    // only owner. It is gone at the end of the statement, while its row stays.
    model.addEvent(test::success());
    const auto kept = test::failure();
    model.addEvent(kept);
    ASSERT_EQ(model.rowCount(), 2);
    // As numbers: display 0, decoration 1, tool tip 3, font 6 and size hint 13, then the model's
    // own roles. Each one is answered for a row with a living event, so it is the missing event
    // that makes them invalid here.
    for (int role : {0, 1, 3, 6, 13, 257, 258, 259})
        EXPECT_FALSE(model.data(model.index(0), role).isValid()) << role;
    EXPECT_TRUE(model.data(model.index(1), Qt::DisplayRole).isValid());
}

TEST(OnlineEventModel, OutsideTextIsEscapedAndShortened)
{
    const auto access = std::make_shared<HistoryOnlyAccess>();
    OnlineEventModel model(access, nullptr);
    LogCapture log;
    // 1 << 20 is 1,048,576 characters. The tags at the end lie far beyond the length that is
    // shown.
    const std::string hugeHost = "https://" + std::string(1 << 20, 'a') + "<b>x</b>";
    // The array also keeps the events alive. The model is filled directly here, so without these
    // pointers the rows would be empty.
    const struct
    {
        std::shared_ptr<const IEventDesc> event;
        QString mustHold;
    } cases[] = {
        {test::success("https://<img src=x onerror=alert(1)>&co/path"), "https://&lt;img src=x onerror=alert(1)&gt;&amp;co"},
        {test::failure(hugeHost), "https://aaaa"},
        {std::make_shared<AuthenticatorTokenFetchSuccessfulEventDesc>("<i>id</i>"), "(&lt;i&gt;id&lt;/i&gt;)"},
        {std::make_shared<AuthenticatorTimeoutEventDesc>(std::string(1 << 20, '"'), NetworkError::TimeoutError,
                                                         HttpStatus{0}),
         "&quot;&quot;"},
        {std::make_shared<test::StrangeEventDesc>("<script>" + std::string(1 << 20, 'x')), "&lt;script&gt;xx"},
    };
    // Counts the processor time of this thread only, so other work on the machine does not add to
    // it.
    const ThreadCpuTimer timer;
    for (const auto& [event, mustHold] : cases) {
        SCOPED_TRACE(event->type());
        model.addEvent(event);
        const QString line = model.data(model.index(model.rowCount() - 1), Qt::DisplayRole).toString();
        EXPECT_TRUE(line.contains(mustHold)) << line.left(200).toStdString();
        // The delegate lays the line out as rich text, where an unescaped angle bracket could
        // start a tag.
        EXPECT_FALSE(line.contains(QLatin1Char('<'))) << line.left(200).toStdString();
        // The limit allows for two outside texts in a line. Escaping can make one character into
        // six, as a quotation mark becomes &quot;, and 400 is left for the fixed words, the time
        // stamp and the status. A line that grew with the megabyte of input would be far over it.
        EXPECT_LT(line.size(), 2 * OnlineEventModel::MaxOutsideTextLength * 6 + 400);
    }
    // Reading a megabyte-long address is a copy, never work on the whole text per row: far below 2 s.
    EXPECT_LT(timer.milliseconds(), 2000.0);
}

TEST(OnlineEventModel, PerEventCostDoesNotGrowWithTheRowCount)
{
    const auto access = std::make_shared<HistoryOnlyAccess>();
    OnlineEventModel model(access, nullptr);
    // The same event is added every time, so making events is not part of what is measured.
    const auto event = test::success();
    const auto timeAdding = [&](int count) {
        const ThreadCpuTimer timer;
        for (int i = 0; i < count; ++i)
            access->history->addEvent(event);
        // The turn belongs inside the measured span: that is where the queued events become rows.
        test::runOneTurn();
        return timer.milliseconds();
    };
    const double first = timeAdding(10000);
    // Not measured, only there to fill the model: the last batch starts at 90,000 rows, the first
    // at none.
    timeAdding(80000);
    const double last = timeAdding(10000);
    EXPECT_EQ(model.rowCount(), 100000);
    // The last ten thousand cost about as much as the first; quadratic work would make them 50 times dearer.
    EXPECT_LT(last, 10 * first + 50.0) << first << " ms, then " << last << " ms";
}

TEST(OnlineEventModel, EventsFromAnotherThreadArriveInOrderThroughTheEventLoop)
{
    const auto access = std::make_shared<HistoryOnlyAccess>();
    // In the history before the model is built, so it is row 0 from the start and the worker's
    // events begin at row 1.
    access->history->addEvent(test::success("https://before.invalid/"));
    OnlineEventModel model(access, nullptr);
    constexpr int count = 300;
    std::thread worker([&] {
        for (int i = 0; i < count; ++i)
            access->history->addEvent(test::success("https://host" + std::to_string(i) + ".invalid/"));
    });
    // Events of the GUI thread meanwhile wait behind any that arrived first.
    worker.join();
    // The worker has finished, yet its events are only queued: no row may appear until the GUI
    // thread runs its event loop.
    EXPECT_EQ(model.rowCount(), 1) << "rows changed off the GUI thread";
    access->history->addEvent(test::failure("https://gui.invalid/"));
    // Stops as soon as all 302 rows are there: 1 from before, 300 from the worker and 1 from the
    // GUI thread. The limit of five turns keeps a lost event from looping forever and lets the
    // assertion below report it.
    for (int turn = 0; turn < 5 && model.rowCount() < count + 2; ++turn)
        test::runOneTurn();
    ASSERT_EQ(model.rowCount(), count + 2);
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(model.data(model.index(i + 1), Qt::DisplayRole)
                        .toString()
                        .contains(QStringLiteral("https://host%1.invalid").arg(i)))
            << i;
    // Row 301: the GUI thread's event was added after join(), so it comes after all of the
    // worker's, even though it was made on the model's own thread.
    EXPECT_TRUE(model.data(model.index(count + 1), Qt::DisplayRole).toString().contains(QLatin1String("gui.invalid")));
}

TEST(OnlineEventModel, AllEventsOfATurnArriveInOneInsertionInOrder)
{
    const auto access = std::make_shared<HistoryOnlyAccess>();
    OnlineEventModel model(access, nullptr);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Made before the first event so that no insertion is missed. Each entry holds the signal's
    // arguments: parent, first row and last row.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    const auto host = [](const char* who, int i) { return "https://" + std::string(who) + std::to_string(i) + ".invalid/"; };
    for (int i = 0; i < 50; ++i)
        access->history->addEvent(test::success(host("gui", i)));
    // Another thread's events wait behind those, and the GUI thread's later ones behind them.
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i)
            access->history->addEvent(test::failure(host("worker", i)));
    });
    // Joining before the next loop fixes the order of the two threads, so the expected sequence is
    // certain.
    worker.join();
    for (int i = 50; i < 100; ++i)
        access->history->addEvent(test::success(host("gui", i)));
    EXPECT_EQ(model.rowCount(), 0) << "rows arrive on the next turn";
    test::runOneTurn();

    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    // The last row of an insertion is inclusive: 50 + 50 + 50 events fill rows 0 to 149.
    EXPECT_EQ(inserted[0][2].toInt(), 149);
    const auto events = access->history->events();
    ASSERT_EQ(model.rowCount(), 150);
    // Compares the pointers themselves: each row must refer to the very event that the history
    // holds at the same position.
    for (int row = 0; row < 150; ++row)
        ASSERT_EQ(model.event(row), events[static_cast<std::size_t>(row)]) << row;

    // The next turn's events follow in their own insertion.
    access->history->addEvent(test::success());
    test::runOneTurn();
    ASSERT_EQ(inserted.size(), 2);
    EXPECT_EQ(inserted[1][1].toInt(), 150);
    EXPECT_EQ(model.rowCount(), 151);
}

TEST(OnlineEventModel, EventsABoundedHistoryDroppedBeforeTheTurnStayAsEmptyRows)
{
    const auto access = std::make_shared<HistoryOnlyAccess>();
    // The bounded history must be in place before the model is built, because the model takes its
    // history from the access.
    access->history = std::make_shared<EventHistory>(true);
    OnlineEventModel model(access, nullptr);
    // Thirty more than the history holds, all within one turn. The history drops the oldest, host0
    // to host29, before the model gets to read them.
    const int count = static_cast<int>(EventHistory::BOUNDED_CAPACITY) + 30;
    for (int i = 0; i < count; ++i)
        access->history->addEvent(test::success("https://host" + std::to_string(i) + ".invalid/"));
    test::runOneTurn();
    // The dropped events still get their rows, so row numbers go on matching the order of arrival.
    ASSERT_EQ(model.rowCount(), count);
    // Row 29 belongs to the last event that was dropped and row 30 to the first that was kept, so
    // these two lines check both sides of the limit.
    EXPECT_FALSE(model.data(model.index(29), Qt::DisplayRole).isValid());
    EXPECT_TRUE(model.data(model.index(30), Qt::DisplayRole).toString().contains(QLatin1String("host30.invalid")));
    EXPECT_TRUE(model.data(model.index(count - 1), Qt::DisplayRole)
                    .toString()
                    .contains(QStringLiteral("host%1.invalid").arg(count - 1)));
}

TEST(OnlineEventModel, EventsQueuedForAModelThatIsGoneAreDropped)
{
    const auto access = std::make_shared<HistoryOnlyAccess>();
    auto model = std::make_unique<OnlineEventModel>(access, nullptr);
    // One event from another thread and one from the GUI thread, so both ways into the queue have
    // something pending when the model goes.
    std::thread worker([&] { access->history->addEvent(test::success()); });
    worker.join();
    access->history->addEvent(test::failure());
    model.reset();
    // The turn that would have delivered the events must not touch the destroyed model. The
    // history is independent of it and still holds both.
    test::runOneTurn();
    EXPECT_EQ(access->history->events().size(), 2u);
}

TEST(OnlineEventModel, WithoutHistoryItStaysEmpty)
{
    // A null access is allowed: the model then has no earlier events and nothing to listen to, but
    // addEvent() still adds rows.
    OnlineEventModel model(nullptr, nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    model.addEvent(test::success());
    EXPECT_EQ(model.rowCount(), 1);
}

} // namespace
} // namespace JXV::uibase
