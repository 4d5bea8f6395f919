#pragma once

#include <Vistrel/VistrelExport.h>

#include <Core/IEventDesc.h>

#include <QLabel>
#include <QPixmap>

#include <deque>
#include <memory>

namespace JXV::network {
class IHttpAccess;
}

namespace JXV::uibase {

class MainWindow;
class OnlineEventLog;

// The globe in the main window's status bar: green while the newest outcomes of the HTTP access all
// succeeded, red while they all failed (or none is known), yellow while they are mixed. A left click
// opens the event log above it. The history's events are taken in once per event-loop turn.
class JXV_VISTREL_EXPORT OnlineStatusIndicator : public QLabel
{
    Q_OBJECT

public:
    // How many of the newest outcomes decide the status.
    static constexpr std::size_t RecordedEvents = 8;

    OnlineStatusIndicator(std::shared_ptr<network::IHttpAccess> access, MainWindow* window);
    ~OnlineStatusIndicator() override;

    void initPixmaps();
    // Records the event's outcome without updating the display; enabled-state changes do not count.
    void addEvent(std::shared_ptr<const IEventDesc> event);
    void updateStatus();
    void updateStatus(std::shared_ptr<const IEventDesc> event);

    OnlineEventLog* eventLog() const { return m_eventLog; }
    // The recorded categories, newest first.
    const std::deque<int>& recordedCategories() const { return m_categories; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Records the events of the log's rows first to last, reading only those that can still be among
    // the newest recorded.
    void addRows(int first, int last);

    QPixmap m_connected;
    QPixmap m_disconnected;
    QPixmap m_patchy;
    std::deque<int> m_categories;
    OnlineEventLog* m_eventLog = nullptr;
};

} // namespace JXV::uibase
