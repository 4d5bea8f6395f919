// OnlineEventLog, the log of online events, and the delegate that paints a row.
#pragma once

#include <Vistrel/VistrelExport.h>

#include <QFont>
#include <QHash>
#include <QListView>
#include <QStyledItemDelegate>

#include <memory>

class QSortFilterProxyModel;
class QTextDocument;

namespace JXV::network {
class IHttpAccess;
}

namespace JXV::uibase {

class OnlineEventModel;

// Paints a log row: its status icon, then its rich-text line wrapped to the row's width.
class JXV_VISTREL_EXPORT OnlineEventLogDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QRect textRect(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    std::shared_ptr<QTextDocument> textDocument(const QString& text, const QFont& font, const QRect& rect) const;

    // The most row heights remembered before they are measured anew.
    static constexpr int MaxRememberedHeights = 20000;

private:
    // The height of the row's text document, truncated.
    int textHeight(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    mutable QHash<QString, int> m_heights;
    mutable QFont m_heightsFont;
    mutable int m_heightsWidth = -1;
};

// The network event log: a frameless window above its anchor listing the events newest first. A press
// inside copies the log, a press outside or Escape closes it; while shown it watches the events of the
// whole application.
class JXV_VISTREL_EXPORT OnlineEventLog : public QListView
{
    Q_OBJECT

public:
    // parent is the anchor the log stands above, right edges aligned.
    OnlineEventLog(std::shared_ptr<network::IHttpAccess> access, QWidget* parent);
    ~OnlineEventLog() override;

    // The rows' heights and spacing added up, at most until they pass the maximum height.
    QSize sizeHint() const override;
    void copyLogToClipboard() const;

    OnlineEventModel* eventModel() const { return m_model; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attachRows(bool attached);

    QWidget* m_anchor = nullptr;
    OnlineEventModel* m_model = nullptr;
    QSortFilterProxyModel* m_proxy = nullptr;
    bool m_filtering = false;
};

} // namespace JXV::uibase
