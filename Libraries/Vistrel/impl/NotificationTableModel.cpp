/*
 * Holds the notifications, one per row in the order they were added, and serves them to the table
 * view through standard and custom roles. Callers refer to a notification by id, while the view's
 * buttons refer to it by row; both routes end in the same private row operations. Adding under an
 * id already present updates that row in place. The model takes over the actions it is given and
 * releases them when they are replaced or their row is removed.
 */
#include <Vistrel/NotificationTableModel.h>

#include <QAction>
#include <QColor>
#include <QSize>
#include <QTimer>

#include <algorithm>

namespace JXV::uibase {

namespace {

// Highlighting swaps in the second colour of the same type. A type outside the three yields null,
// and data() then returns no background.
const char* backgroundOf(int type, bool highlighted)
{
    switch (type) {
    case NotificationTableModel::Info:
        return highlighted ? "#255A91" : "#6184A8";
    case NotificationTableModel::Warning:
        return highlighted ? "#FCD356" : "#FFFAEB";
    case NotificationTableModel::ProminentWarning:
        return highlighted ? "#E15913" : "#E18313";
    default:
        return nullptr;
    }
}

// Released on the next turn of the event loop: the action may be the one being triggered right now.
void release(QAction* action)
{
    if (action)
        action->deleteLater();
}

} // namespace

// Both kinds of warning load the same image, so it is the background colour that tells them apart.
NotificationTableModel::NotificationTableModel(QObject* parent)
    : QAbstractTableModel(parent),
      m_infoIcon(QStringLiteral(":/icons/common/sign_info.png")),
      m_warningIcon(QStringLiteral(":/icons/common/sign_warning_32px.png")),
      m_prominentWarningIcon(QStringLiteral(":/icons/common/sign_warning_32px.png"))
{
}

void NotificationTableModel::addInfo(NotificationId id, QString message, QAction* action, bool removable)
{
    addNotification(id, Info, std::move(message), action, removable);
}

void NotificationTableModel::addWarning(NotificationId id, QString message, QAction* action, bool removable)
{
    addNotification(id, Warning, std::move(message), action, removable);
}

void NotificationTableModel::addProminentWarning(NotificationId id, QString message, QAction* action, bool removable)
{
    addNotification(id, ProminentWarning, std::move(message), action, removable);
}

// An unknown id appends a row; a known one gets new content but keeps its position and its
// highlighting.
void NotificationTableModel::addNotification(NotificationId id, NotificationType type, QString message,
                                             QAction* action, bool removable)
{
    const auto found = find(id);
    if (found == m_notifications.end()) {
        // The new row's number is the count before the insertion: with two rows present it is 2.
        // The view must be told before the vector changes, hence the begin and end calls around
        // push_back().
        const int row = rowCount();
        beginInsertRows(QModelIndex(), row, row);
        m_notifications.push_back({id, type, std::move(message), action, removable, false});
        endInsertRows();
        return;
    }
    found->type = type;
    found->message = std::move(message);
    // A caller may pass the same action again to change just the message; releasing it then would
    // leave the row pointing at a deleted object.
    if (found->action != action)
        release(found->action);
    found->action = action;
    found->removable = removable;
    const int row = int(found - m_notifications.begin());
    // Covers the whole row, since the type alters the background of every column.
    Q_EMIT dataChanged(index(row, TypeColumn), index(row, RemoveColumn));
}

// A row out of range or without an action is ignored. The triggered action may remove its own
// notification, so nothing here uses the row after trigger().
void NotificationTableModel::triggerOptionalAction(std::size_t row)
{
    if (row >= m_notifications.size())
        return;
    if (QAction* action = m_notifications[row].action)
        action->trigger();
}

// Ids that are no longer present are ignored, so removing twice does no harm.
void NotificationTableModel::removeNotification(NotificationId id)
{
    const auto found = find(id);
    if (found != m_notifications.end())
        removeRow(std::size_t(found - m_notifications.begin()));
}

void NotificationTableModel::removeNotification(std::size_t row)
{
    if (row < m_notifications.size())
        removeRow(row);
}

// Callers check the range first. The action is released before the erase, because the pointer to
// it goes with the row.
void NotificationTableModel::removeRow(std::size_t row)
{
    beginRemoveRows(QModelIndex(), int(row), int(row));
    release(m_notifications[row].action);
    m_notifications.erase(m_notifications.begin() + std::ptrdiff_t(row));
    endRemoveRows();
}

// An unknown id is ignored, which highlightForDuration() relies on: the notification may be gone
// when its timer fires.
void NotificationTableModel::setHighlighting(NotificationId id, bool on)
{
    const auto found = find(id);
    if (found == m_notifications.end())
        return;
    found->highlighted = on;
    const int row = int(found - m_notifications.begin());
    Q_EMIT dataChanged(index(row, TypeColumn), index(row, RemoveColumn));
}

void NotificationTableModel::highlightForDuration(NotificationId id, int milliseconds)
{
    setHighlighting(id, true);
    // Captures the id and not the row, since rows shift when earlier ones are removed. With the
    // model as context object, the timer's call is dropped if the model is destroyed first.
    QTimer::singleShot(milliseconds, this, [this, id] { setHighlighting(id, false); });
}

int NotificationTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent means the children of a cell, and a flat table has none.
    return parent.isValid() ? 0 : int(m_notifications.size());
}

int NotificationTableModel::columnCount(const QModelIndex& parent) const
{
    // Must match the number of columns in the enumeration: type, message, action and remove.
    return parent.isValid() ? 0 : 4;
}

QVariant NotificationTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case TypeColumn:
        return tr("Type");
    case MessageColumn:
        return tr("Message");
    case ActionColumn:
        return tr("Action");
    case RemoveColumn:
        return tr("Remove");
    default:
        return {};
    }
}

// A break leads to the empty value at the end, which tells the delegate that the cell has nothing
// for that role. The delegates depend on this to leave out buttons, icons and separators.
QVariant NotificationTableModel::data(const QModelIndex& index, int role) const
{
    if (index.row() < 0 || index.column() < 0 || !index.model() || std::size_t(index.row()) >= m_notifications.size())
        return {};
    const Notification& notification = m_notifications[std::size_t(index.row())];
    const int column = index.column();

    switch (role) {
    case Qt::DisplayRole:
        if (column == MessageColumn)
            return notification.message;
        break;
    case Qt::DecorationRole:
        if (column == TypeColumn) {
            switch (notification.type) {
            case Info:
                return m_infoIcon;
            case Warning:
                return m_warningIcon;
            case ProminentWarning:
                return m_prominentWarningIcon;
            }
        }
        break;
    case Qt::TextAlignmentRole:
        if (column == MessageColumn)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        return int(Qt::AlignCenter);
    case Qt::BackgroundRole:
        if (const char* colour = backgroundOf(notification.type, notification.highlighted))
            return QColor(QLatin1String(colour));
        break;
    case Qt::SizeHintRole:
        // The icon column is 44 × 36 for a 32 × 32 icon, leaving 6 pixels at each side and 2 above
        // and below.
        if (column == TypeColumn)
            return QSize(44, 36);
        // RemoveColumnDelegate also works out its button's rectangle from this size.
        if (column == RemoveColumn)
            return QSize(32, 22);
        break;
    case IconSizeRole:
        if (column == TypeColumn)
            return QSize(32, 32);
        break;
    case RemovableRole:
        if (column == RemoveColumn)
            return notification.removable;
        break;
    case ActionTextRole:
        // Without an action the text is empty, and OptionalActionDelegate then draws no button and
        // takes no clicks.
        if (column == ActionColumn && notification.action)
            return notification.action->text();
        break;
    case SeparatorColorRole:
        // The line belongs between rows, so the first one has none.
        if (index.row() > 0)
            return QColor(QStringLiteral("#AEAEAE"));
        break;
    default:
        break;
    }
    return {};
}

// A linear search; ids stay unique because addNotification() looks here before appending. The
// iterator is good only until the vector next grows or shrinks.
std::vector<NotificationTableModel::Notification>::iterator NotificationTableModel::find(NotificationId id)
{
    return std::find_if(m_notifications.begin(), m_notifications.end(),
                        [id](const Notification& n) { return n.id == id; });
}

} // namespace JXV::uibase
