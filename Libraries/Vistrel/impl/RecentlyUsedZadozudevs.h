/*
 * Shows the worksheets of a search result as a short clickable list. The model holds the search
 * result weakly and turns its contents into rows with previews and path texts. The proxy passes on
 * the first few rows, the delegate paints them, and the widget gives the chosen worksheet's path
 * to the function set by initialize(). StartWidget listens to the reported row count to show or
 * hide the list.
 */
#pragma once

#include <Vistrel/VistrelExport.h>

#include <Content/IContent.h>

#include <nod/nod.hpp>

#include <QAbstractListModel>
#include <QListView>
#include <QPixmap>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace JXV::content {
class IContentSearchResult;
class IZadozudevContent;
} // namespace JXV::content

namespace JXV::uibase {

// The recently used worksheets of a search result, one row each, with previews made on demand and
// cached per row until the next reload.
class JXV_VISTREL_EXPORT RecentlyUsedZadozudevsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int DataPathTextRole = Qt::UserRole + 1;
    static constexpr int ListPreviewSizeRole = Qt::UserRole + 2;

    explicit RecentlyUsedZadozudevsModel(QObject* parent = nullptr);

    void initialize(std::shared_ptr<content::IContentSearchResult> result);
    void setZadozudevs(const std::vector<std::shared_ptr<content::IContent>>& contents);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The optional result can express an index that has no worksheet, and zadozudevContent() takes
    // the same optional, so the two calls chain without a check in between.
    std::optional<std::size_t> zadozudevIndex(const QModelIndex& index) const;
    std::shared_ptr<content::IZadozudevContent> zadozudevContent(const std::optional<std::size_t>& row) const;
    std::shared_ptr<FileSystem::IPath> zadozudevDataPath(const QModelIndex& index) const;

    QSize listPreviewSize() const { return {32, 32}; }
    QSize largePreviewSize() const { return {256, 256}; }

private:
    QVariant listPreview(std::size_t row) const;
    QVariant toolTip(std::size_t row) const;
    QString dataPathText(std::size_t row) const;

    // Held weakly, so the model does not keep the search result alive; it has to be locked before
    // each use.
    std::weak_ptr<content::IContentSearchResult> m_searchResult;
    std::vector<std::shared_ptr<content::IZadozudevContent>> m_zadozudevs;
    // Mutable because the const data functions fill the caches. The keys are row numbers, so an
    // entry fits just the present order of m_zadozudevs.
    mutable std::map<std::size_t, QPixmap> m_largePreviews;
    mutable std::map<std::size_t, QPixmap> m_listPreviews;
    QPixmap m_placeholder;
    // Disconnects when destroyed. As the last member it goes first, so a change signal cannot
    // reach the list and caches after they are gone.
    nod::scoped_connection m_changeConnection;
};

// Lets the view see at most four rows, in the source's order.
class AvailableZadozudevsFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    static constexpr int maximumRows = 4;

    using QSortFilterProxyModel::QSortFilterProxyModel;
    // No row filter is overridden here, so the limit rests on the row count: nine source rows
    // count as four, two stay two.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
};

// Paints a row: the preview, the name and the path line, and the highlight.
class JXV_VISTREL_EXPORT RecentlyUsedZadozudevsDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// The list of recently used worksheets: reports its row count, opens a worksheet on a click or
// Return.
class JXV_VISTREL_EXPORT RecentlyUsedZadozudevsWidget : public QListView
{
    Q_OBJECT

public:
    using OpenFunction = std::function<void(std::shared_ptr<FileSystem::IPath>)>;

    explicit RecentlyUsedZadozudevsWidget(QWidget* parent = nullptr);

    void initialize(OpenFunction openZadozudevFunction,
                    std::shared_ptr<content::IContentSearchResult> recentZadozudevs);
    std::size_t zadozudevCount() const;
    void onModelChange();
    QSize sizeHint() const override;

    RecentlyUsedZadozudevsModel* sourceModel() const { return m_model; }
    AvailableZadozudevsFilterProxyModel* proxyModel() const { return m_proxy; }

Q_SIGNALS:
    void openDocumentRequested(const QModelIndex& index);
    void zadozudevCountChanged(unsigned long count);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The empty lambda makes a call before initialize() harmless, where an empty std::function
    // would throw std::bad_function_call.
    OpenFunction m_openZadozudevFunction = [](std::shared_ptr<FileSystem::IPath>) {};
    RecentlyUsedZadozudevsModel* m_model;
    AvailableZadozudevsFilterProxyModel* m_proxy;
    // Unlike the model's scoped connection, this handle does not disconnect by itself when it is
    // destroyed.
    QMetaObject::Connection m_openConnection;
};

} // namespace JXV::uibase
