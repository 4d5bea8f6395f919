// NotificationTableModel, the notifications of the host's notification area, one row each.
#pragma once

#include <Vistrel/VistrelExport.h>

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>

#include <cstddef>
#include <vector>

class QAction;

namespace JXV::uibase {

// The host's notification slots; the model only compares them.
enum NotificationId : int
{
};

// The notifications of the host's notification area, one row each: type icon, message, action button
// and remove button. A notification under an id already shown replaces it in place.
class JXV_VISTREL_EXPORT NotificationTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum NotificationType : int
    {
        Info = 0,
        Warning = 1,
        ProminentWarning = 2,
    };

    struct Notification
    {
        NotificationId id;
        NotificationType type;
        QString message;
        QAction* action = nullptr;
        bool removable = false;
        bool highlighted = false;
    };

    enum Column : int
    {
        TypeColumn = 0,
        MessageColumn = 1,
        ActionColumn = 2,
        RemoveColumn = 3,
    };
    enum Role : int
    {
        IconSizeRole = Qt::UserRole,
        RemovableRole = Qt::UserRole + 1,
        ActionTextRole = Qt::UserRole + 2,
        SeparatorColorRole = Qt::UserRole + 3,
    };

    explicit NotificationTableModel(QObject* parent);

    void addInfo(NotificationId id, QString message, QAction* action, bool removable);
    void addWarning(NotificationId id, QString message, QAction* action, bool removable);
    void addProminentWarning(NotificationId id, QString message, QAction* action, bool removable);
    void addNotification(NotificationId id, NotificationType type, QString message, QAction* action, bool removable);

    void triggerOptionalAction(std::size_t row);
    void removeNotification(NotificationId id);
    void removeNotification(std::size_t row);
    void setHighlighting(NotificationId id, bool on);
    void highlightForDuration(NotificationId id, int milliseconds);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::vector<Notification>::iterator find(NotificationId id);
    void removeRow(std::size_t row);

    std::vector<Notification> m_notifications;
    QIcon m_infoIcon;
    QIcon m_warningIcon;
    QIcon m_prominentWarningIcon;
};

} // namespace JXV::uibase
