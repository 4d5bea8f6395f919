#pragma once

#include <Vistrel/VistrelExport.h>

#include <Core/IEventDesc.h>

#include <QAbstractListModel>
#include <QIcon>

#include <memory>
#include <vector>

namespace JXV::network {
class IHttpAccess;
}

namespace JXV::uibase {

class GuiEventRelay;

// The HTTP access service's events as readable log lines, one row per event, oldest first. Rows hold
// their events weakly: a row whose event the history dropped stays, empty. The history's events arrive
// on the next event-loop turn, all of a turn in one insertion.
class JXV_VISTREL_EXPORT OnlineEventModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role
    {
        IconSizeRole = Qt::UserRole + 1,
        // 0 for the newest row.
        SortKeyRole = Qt::UserRole + 2,
        TimeStampRole = Qt::UserRole + 3,
    };

    // The longest piece of outside text (address, identifier, type name) a line shows, in characters.
    static constexpr int MaxOutsideTextLength = 256;

    OnlineEventModel(std::shared_ptr<network::IHttpAccess> access, QObject* parent);
    ~OnlineEventModel() override;

    void addEvent(std::shared_ptr<const IEventDesc> event);
    // The row's event; empty once the history dropped it.
    std::shared_ptr<const IEventDesc> event(int row) const;
    // Qt's event handler stays reachable beside the row's event.
    using QAbstractListModel::event;

    // A list: no rows under a valid parent.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Rich text: outside text in it is escaped.
    QString logMessage(std::shared_ptr<const IEventDesc> event) const;

    // The event's time stamp as the lines show it.
    static QString timeStampText(const IEventDesc& event);

private:
    // The history's events arrive in batches, one insertion each.
    void appendEvents(std::vector<std::weak_ptr<const IEventDesc>>&& events);
    QString classText(const IEventDesc& event) const;

    std::vector<std::weak_ptr<const IEventDesc>> m_events;
    QIcon m_connectedIcon;
    QIcon m_disconnectedIcon;
    std::unique_ptr<GuiEventRelay> m_relay;
};

} // namespace JXV::uibase
