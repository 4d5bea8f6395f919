// GalleryListModel, the result set of the marketplace gallery in the order the client delivered it.
#pragma once

#include <Bazaro/BazaroExport.h>

#include <Agora/IMarketplaceAL.h>

#include <nod/nod.hpp>

#include <QAbstractListModel>
#include <QCache>
#include <QPixmap>
#include <QSortFilterProxyModel>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace JXV::marketplace::ui {

class GalleryWidget;

// The result set of the marketplace gallery, in the order the client delivered it. Previews come
// from the client on each request; the framed pixmap is kept while the client's picture, the
// output target and the scale stay the same.
class JXV_BAZARO_EXPORT GalleryListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles
    {
        ItemSizeRole = Qt::UserRole + 1,
        StatusOverlayRole = Qt::UserRole + 2,
        OutputTargetRole = Qt::UserRole + 3,
        ErrorOverlayRole = Qt::UserRole + 4,
        MorePagesRole = Qt::UserRole + 5
    };

    // Without a gallery the model answers as in icon mode.
    GalleryListModel(std::shared_ptr<IMarketplaceAL> client, double scale, GalleryWidget* gallery);
    ~GalleryListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    MarketplaceDocument documentAtIndex(const QModelIndex& index) const;
    // The same document without taking a share of it (null where documentAtIndex is empty), and the
    // title it had when it came, for the sort, which asks for every document many times.
    const content::IZadozudevContent* documentPointerAt(const QModelIndex& index) const;
    const QString& titleAt(const QModelIndex& index) const;
    void setDocuments(const MarketplaceDocumentList& documents);
    QModelIndex modelIndexByDocumentId(std::uint64_t id) const;

    // The picture in a logical box at a device pixel ratio, scaled into the box keeping its aspect ratio,
    // with a one-line frame pulled in by the pen width at its right and bottom.
    static QPixmap framedPixmap(const QImage& image, QSize box, QColor frame, double scale);
    // The preview box (logical pixels) of an output target; empty when it has none.
    static std::optional<QSize> previewBox(int target);

    // Framed previews are kept up to this many kilobytes (about 70 tiles at a device pixel ratio of 2).
    static constexpr int FRAMED_PREVIEW_KILOBYTES = 64 * 1024;

private:
    // A valid index whose row is below the count.
    bool holdsRow(const QModelIndex& index) const;
    int currentTarget() const;
    bool iconMode() const;
    QVariant preview(const MarketplaceDocument& document) const;
    QVariant morePages(const QModelIndex& index) const;
    QVariant toolTip(const MarketplaceDocument& document) const;
    void previewChanged(unsigned long id);

    // A framed preview and what it was made from.
    struct FramedPreview
    {
        qint64 imageKey = 0;
        int target = 0;
        QPixmap pixmap;
    };

    GalleryWidget* m_gallery;
    std::weak_ptr<IMarketplaceAL> m_client;
    double m_scale;
    MarketplaceDocumentList m_documents;
    // The documents' titles side by side: a sort reads them without reaching into each document.
    std::vector<QString> m_titles;
    // The first row of each document id, so a preview's arrival costs the same at any result size.
    std::unordered_map<std::uint64_t, int> m_firstRowById;
    // By document id; a picture the client replaced has another cache key and is framed anew.
    mutable QCache<std::uint64_t, FramedPreview> m_framedPreviews{FRAMED_PREVIEW_KILOBYTES};
    QPixmap m_placeholder;
    QPixmap m_tabletPlaceholder;
    QPixmap m_morePortrait;
    QPixmap m_moreLandscape;
    QPixmap m_moreTablet;
    QPixmap m_moreBoard;
    QPixmap m_locked;
    QPixmap m_updateRequired;
    QPixmap m_previewError;
    nod::scoped_connection m_loadedConnection;
    nod::scoped_connection m_failedConnection;
};

// Orders the gallery by the teacher's sort mode; every order goes through lessThan.
class JXV_BAZARO_EXPORT GallerySortProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit GallerySortProxyModel(QObject* parent = nullptr);

    SortMode sortMode() const { return m_sortMode; }
    void setSortMode(SortMode mode);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    SortMode m_sortMode = Alphabetically;
};

} // namespace JXV::marketplace::ui
