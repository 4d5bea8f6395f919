/*
 * Condenses the HTTP access history into one picture and a tooltip. Rows inserted into the event
 * log's model pass through addRows, which hands the newest ones to addEvent; that keeps their
 * categories in a bounded queue, newest first. updateStatus then derives the picture and text from
 * the queue alone, so it has to run after each change to the queue or the pixmaps.
 */
#include <Vistrel/Network/impl/OnlineStatusIndicator.h>

#include <Vistrel/Network/OnlineEventLog.h>
#include <Vistrel/Network/impl/OnlineEventModel.h>
#include <Vistrel/MainWindow.h>

#include <Wirely/Authentication/RequestAuthenticatorEventDescs.h>
#include <Content/IHttpAccess.h>

#include <QIcon>
#include <QMouseEvent>
#include <QWindow>

#include <algorithm>

namespace JXV::uibase {

namespace {

QPixmap renderPicture(const QString& path, const QWidget& indicator)
{
    // Passing the window handle lets the pixmap match that window's pixel ratio; while the handle
    // is still null, Qt uses the application's ratio.
    return QIcon(path).pixmap(indicator.window()->windowHandle(), QSize(20, 20), QIcon::Normal, QIcon::Off);
}

} // namespace

OnlineStatusIndicator::OnlineStatusIndicator(std::shared_ptr<network::IHttpAccess> access, MainWindow* window)
    : QLabel(window)
{
    m_eventLog = new OnlineEventLog(access, this);
    initPixmaps();
    if (window != nullptr) {
        // The label keeps its own copy of the pixmap, so the new pictures show only once
        // updateStatus sets one again.
        connect(window, &MainWindow::dpiScaleChanged, this, [this] {
            initPixmaps();
            updateStatus();
        });
        connect(window, &MainWindow::sizeChanged, this, [this] { m_eventLog->hide(); });
    }
    // The log's rows are the history's events, taken in once per event-loop turn: reading them, the
    // indicator costs no second hand-over per event.
    const OnlineEventModel* rows = m_eventLog->eventModel();
    connect(rows, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        addRows(first, last);
        updateStatus();
    });
    // Takes in rows that were there before the connection. An empty model gives last = -1, so
    // start is 0 and neither loop in addRows runs.
    addRows(0, rows->rowCount() - 1);
    updateStatus();
}

OnlineStatusIndicator::~OnlineStatusIndicator() = default;

void OnlineStatusIndicator::initPixmaps()
{
    m_connected = renderPicture(QStringLiteral(":/Network/online_status_indicator_connected.png"), *this);
    m_disconnected = renderPicture(QStringLiteral(":/Network/online_status_indicator_disconnected.png"), *this);
    m_patchy = renderPicture(QStringLiteral(":/Network/online_status_indicator_patchy.png"), *this);
}

namespace {

bool counts(const std::shared_ptr<const IEventDesc>& event)
{
    return event && event->type() != network::AuthenticatorEnabledStateChangedEventDesc::s_type;
}

} // namespace

void OnlineStatusIndicator::addEvent(std::shared_ptr<const IEventDesc> event)
{
    if (!counts(event))
        return;
    // Callers must add events from oldest to newest, since the back entry is the one dropped.
    m_categories.push_front(static_cast<int>(event->category()));
    if (m_categories.size() > RecordedEvents)
        m_categories.pop_back();
}

void OnlineStatusIndicator::addRows(int first, int last)
{
    // Only the newest counted outcomes stay recorded: skip the rows they would push out anyway.
    const OnlineEventModel& rows = *m_eventLog->eventModel();
    int start = last + 1;
    // Walks back until eight rows count or first is reached. For rows 0 to 19 that all count,
    // start stops at 12; if row 15 does not count, it stops at 11.
    for (std::size_t counted = 0; start > first && counted < RecordedEvents;)
        if (counts(rows.event(--start)))
            ++counted;
    for (int row = start; row <= last; ++row)
        addEvent(rows.event(row));
}

void OnlineStatusIndicator::updateStatus()
{
    // Category 0 is a failure, any other a success: three zeros among eight entries give 3 and 5,
    // hence "unstable".
    const std::ptrdiff_t failures = std::count(m_categories.begin(), m_categories.end(), 0);
    const std::ptrdiff_t successes = static_cast<std::ptrdiff_t>(m_categories.size()) - failures;
    QString status;
    const QPixmap* picture = &m_disconnected;
    if (failures > 0 && successes == 0) {
        status = tr("offline");
    } else if (successes > 0 && failures == 0) {
        status = tr("online");
        picture = &m_connected;
    } else if (successes > 0 && failures > 0) {
        status = tr("unstable");
        picture = &m_patchy;
    }
    setPixmap(*picture);
    setToolTip(QStringLiteral("%1: %2").arg(tr("Connection status"), status) + QStringLiteral("<br/>") +
               tr("Click the icon to show a detailed event log."));
}

void OnlineStatusIndicator::updateStatus(std::shared_ptr<const IEventDesc> event)
{
    addEvent(std::move(event));
    updateStatus();
}

void OnlineStatusIndicator::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_eventLog->show();
}

} // namespace JXV::uibase
