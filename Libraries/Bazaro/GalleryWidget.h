// GalleryWidget, the marketplace dialog's gallery panel: the result set as tiles or a list.
#pragma once

#include <Bazaro/BazaroExport.h>

#include <Agora/IMarketplaceAL.h>

#include <Core/IApplicationMemory.h>

#include <nod/nod.hpp>

#include <QListView>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QMovie;
class QToolButton;
class QVBoxLayout;

namespace JXV::marketplace::ui {

class GalleryItemDelegate;
class GalleryListModel;
class GalleryListView;
class GallerySortProxyModel;

// The marketplace dialog's gallery panel: the result set as tiles or a list, with the count, the sort
// order, the view type, a hint when there is nothing to show and a busy animation.
class JXV_BAZARO_EXPORT GalleryWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char* VIEW_TYPE_KEY = "App.Dialog.Marketplace.Gallery.ListViewType";
    static constexpr const char* SORT_BY_KEY = "App.Dialog.Marketplace.Gallery.SortBy";
    static constexpr const char* LAST_DOCUMENT_KEY = "App.Dialog.Marketplace.Gallery.LastDocumentId";

    using DownloadFunction = std::function<void(MarketplaceDocument)>;
    using ShowLargePreviewFunction = std::function<void(std::uint64_t page)>;

    explicit GalleryWidget(QWidget* parent = nullptr);
    ~GalleryWidget() override;

    void initialize(std::shared_ptr<IMarketplaceAL> client, std::shared_ptr<IApplicationMemory> memory, double scale);
    void setDocuments(const MarketplaceDocumentList& documents, bool isSearch, bool categorySelected);
    void updateHintText(bool isSearch, bool categorySelected);
    void updateDocumentCountLabel();
    void setHintText(const QString& text);
    QString defaultHintText() const;
    void setBusyIndicatorVisible(bool visible);
    void setViewMode(QListView::ViewMode mode);
    QListView::ViewMode viewMode() const;
    void updateViewTypeButtons();
    SortMode sortMode() const;
    void setSelectedGroupName(const QString& name);
    void restoreLastDocumentFromAppMem();
    void ensureSelectedDocumentIsVisible();
    QModelIndex proxyModelIndexByDocumentId(std::uint64_t id) const;
    MarketplaceDocument documentByProxyModelIndex(const QModelIndex& index) const;
    MarketplaceDocument documentByModelIndex(const QModelIndex& index) const;
    void registerDownloadFunction(const DownloadFunction& function);
    void registerShowLargePreviewFunction(const ShowLargePreviewFunction& function);
    nod::connection connectGallerySelectionChangedSignal(const std::function<void(MarketplaceDocument)>& callback) const;
    nod::connection connectGallerySortingChangedSignal(const std::function<void()>& callback) const;
    std::shared_ptr<IApplicationMemory> appMem() const;

    // The form's parts and the two floating labels.
    QVBoxLayout* verticalLayout = nullptr;
    QWidget* headerContainer = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    // The header's second row, used where the gallery is too narrow for one row: the count and the
    // view buttons go there, below the sort box.
    QHBoxLayout* secondHeaderRow = nullptr;
    QLabel* labelDocumentCount = nullptr;
    QLabel* labelSortBy = nullptr;
    QComboBox* sortBy = nullptr;
    QLabel* labelViewType = nullptr;
    QToolButton* btnViewTypeIcon = nullptr;
    QToolButton* btnViewTypeList = nullptr;
    GalleryListView* listView = nullptr;
    QLabel* hintLabel = nullptr;
    QLabel* busyLabel = nullptr;

    GalleryListModel* listModel() const { return m_model; }
    GallerySortProxyModel* proxyModel() const { return m_proxy; }

    // As narrow as the header in two rows allows, the sort box and the view buttons whole.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupForm();
    // The header in one row where the width holds the sort box and the view buttons beside each
    // other, else in two.
    void arrangeHeader(bool twoRows);
    int oneRowHeaderWidth() const;
    int twoRowHeaderWidth() const;
    void onSelectionChanged(const QItemSelection& selected);
    void onSortChanged(int index);
    void centre(QWidget* label);
    void fitHint();

    GalleryListModel* m_model = nullptr;
    GallerySortProxyModel* m_proxy = nullptr;
    GalleryItemDelegate* m_delegate = nullptr;
    QMovie* m_busyMovie = nullptr;
    std::weak_ptr<IApplicationMemory> m_memory;
    DownloadFunction m_download;
    ShowLargePreviewFunction m_showLargePreview;
    mutable nod::signal<void(MarketplaceDocument)> m_selectionChanged;
    mutable nod::signal<void()> m_sortingChanged;
    nod::scoped_connection m_busyConnection;
    QMetaObject::Connection m_selectionConnection;
    QString m_groupName;
    bool m_isSearch = false;
    bool m_twoRowHeader = false;
};

} // namespace JXV::marketplace::ui
