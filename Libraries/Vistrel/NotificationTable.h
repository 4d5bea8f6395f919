// NotificationTable, the table of the host's notifications, with its column delegates.
#pragma once

#include <Vistrel/VistrelExport.h>

#include <QStyledItemDelegate>
#include <QTableView>

#include <cstddef>
#include <functional>

class QPainter;

namespace JXV::uibase {

class NotificationTableModel;

// The type icon, centred, at most 32 by 32.
class CenteredIconColumnDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// The message as rich text with links that show a pointing hand and open on release.
class TopBorderRichTextItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

// A flat close button for removable notifications; a release anywhere in the cell removes the row.
class RemoveColumnDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using RowCallback = std::function<void(std::size_t)>;

    RemoveColumnDelegate(RowCallback callback, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    RowCallback m_callback;
};

// A rounded button with the action's text; a release in the cell triggers the action.
class OptionalActionDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using RowCallback = std::function<void(std::size_t)>;

    static int cornerRadius;

    OptionalActionDelegate(RowCallback callback, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    RowCallback m_callback;
};

// The borderless, header-less table of the host's notifications; no selection, no focus.
class JXV_VISTREL_EXPORT NotificationTable : public QTableView
{
    Q_OBJECT

public:
    NotificationTable(NotificationTableModel* model, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Paints a dock widget's lower border in the last row's colour, with the grey line at the bottom.
    void renderDockWidgetLowerBorder(QPainter* painter);

private:
    NotificationTableModel* m_model;
};

} // namespace JXV::uibase
