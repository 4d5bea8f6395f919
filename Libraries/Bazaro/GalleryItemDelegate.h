// GalleryItemDelegate, which paints the gallery's tiles in icon mode.
#pragma once

#include <Bazaro/BazaroExport.h>

#include <QCache>
#include <QListView>
#include <QStaticText>
#include <QStyledItemDelegate>

#include <optional>
#include <vector>

namespace JXV::marketplace::ui {

// Paints the gallery's tiles in icon mode: page stack, preview, wrapped title, highlight and overlays.
// In list mode it paints and sizes like the standard delegate.
class JXV_BAZARO_EXPORT GalleryItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int PREVIEW_TOP_MARGIN = 6;
    static constexpr int MORE_PAGES_TOP = 6;
    static constexpr int MORE_PAGES_RIGHT = 8;
    static constexpr double BOARD_CENTRE_RATIO = 1.7;
    static constexpr int TITLE_HEIGHT = 44;
    static constexpr int TITLE_GAP = 4;
    static constexpr int TITLE_LINE_RESERVE = 3;
    static constexpr int TITLE_LAST_LINE_RESERVE = 4;
    static constexpr const char* HIGHLIGHT_COLOUR = "#59A9FF";
    static constexpr double SELECTION_OPACITY = 0.4;
    static constexpr double HOVER_OPACITY = 0.2;
    static constexpr double SELECTED_OVERLAY_OPACITY = 0.9;
    static constexpr double OVERLAY_OPACITY = 0.5;

    explicit GalleryItemDelegate(QListView* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QRect previewRect(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    QRect overlayRect(const QPixmap& pixmap, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    QRect errorOverlayRect(const QPixmap& pixmap, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    QRect morePagesRect(const QPixmap& pixmap, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // The preview's rectangle when it is opaque (painting it replaces every pixel there), else empty.
    QRect opaquePreviewRect(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    // The title with a zero-width space after every "_" and "-", so that it can wrap there.
    static QString breakableTitle(const QString& title);

    // One line of a tile's title: its text and where it is drawn; the last line that fits is elided.
    struct TitleLine
    {
        QString text;
        QRectF rect;
        bool elided = false;
    };
    // The title's lines under a picture area of pictureHeight in the tile.
    static std::vector<TitleLine> titleLines(const QString& title, const QFont& font, QPaintDevice* device,
                                             const QRect& tile, int pictureHeight);

    // Titles laid out are kept for this many tiles.
    static constexpr int TITLE_LAYOUTS = 1000;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    bool iconMode() const;
    static QRect previewRectOf(const QPixmap& preview, int target, const QRect& tile);
    static QRect overlayRectIn(const QRect& preview, const QPixmap& pixmap);
    static QRect errorOverlayRectIn(const QRect& preview, const QPixmap& pixmap);
    static QRect morePagesRectAround(const QRect& preview);
    void paintTitle(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    // A title laid out for a tile at the origin, each line shaped and placed as drawing its text
    // would place it.
    struct ShapedLine
    {
        QStaticText text;
        QPointF position;
        // The elided line is clipped to its rectangle when it does not fit.
        std::optional<QRect> clip;
    };
    using TitleLayout = std::vector<ShapedLine>;
    static TitleLayout shapedTitle(const std::vector<TitleLine>& lines, const QFont& font, QPaintDevice* device);
    // By title, font, device resolution and sizes.
    mutable QCache<QString, TitleLayout> m_titleLayouts{TITLE_LAYOUTS};
};

// The gallery's list view: Space asks for the large preview, Return, Enter and double clicks for the
// download.
class JXV_BAZARO_EXPORT GalleryListView : public QListView
{
    Q_OBJECT

public:
    explicit GalleryListView(QWidget* parent = nullptr);

Q_SIGNALS:
    void largePreviewRequested();
    void documentDownloadRequested(const QModelIndex& index);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;

private:
    bool paintsOwnBackground() const;
    QRegion opaqueTileArea(const QRegion& region) const;
};

} // namespace JXV::marketplace::ui
