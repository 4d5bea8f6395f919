/*
 * Paints a gallery of preview tiles for a QListView in icon mode and leaves other view modes to
 * Qt's own delegate. The delegate takes pictures, sizes and title from the model's roles and
 * places the page stack and the overlays around one preview rectangle; title layouts are cached
 * where possible and moved to the tile. The view asks for the same rectangle to learn what opaque
 * previews will cover and fills the background only elsewhere, so painting and opaquePreviewRect
 * must go on sharing previewRectOf. The view also turns keys and double clicks into preview and
 * download signals.
 */
#include <Bazaro/GalleryItemDelegate.h>
#include <Bazaro/GalleryListModel.h>

#include <Vistrel/Utils.h>
#include <Trovia/OutputTarget.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace JXV::marketplace::ui {

using worksheet::model::OutputTarget;

namespace {

// A picture of 300 x 200 pixels at ratio 2 measures 150 x 100 here; a ratio of 0 or less counts as
// 1.
QSize logicalSize(const QPixmap& pixmap)
{
    const double ratio = pixmap.devicePixelRatio() > 0 ? pixmap.devicePixelRatio() : 1.0;
    return QSize(static_cast<int>(std::lround(pixmap.width() / ratio)),
                 static_cast<int>(std::lround(pixmap.height() / ratio)));
}

QPixmap pixmapOf(const QModelIndex& index, int role) { return index.data(role).value<QPixmap>(); }

} // namespace

GalleryItemDelegate::GalleryItemDelegate(QListView* parent) : QStyledItemDelegate(parent) {}

bool GalleryItemDelegate::iconMode() const
{
    const auto* view = qobject_cast<const QListView*>(parent());
    return view && view->viewMode() == QListView::IconMode;
}

// Adds a zero-width space after each underscore and hyphen. Titles wrap at word boundaries only,
// so a name such as my_long_name would otherwise find no place to break.
QString GalleryItemDelegate::breakableTitle(const QString& title)
{
    QString result;
    result.reserve(title.size() + 8);
    for (const QChar c : title) {
        result.append(c);
        if (c == QLatin1Char('_') || c == QLatin1Char('-'))
            result.append(QChar(0x200B));
    }
    return result;
}

QRect GalleryItemDelegate::previewRect(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return previewRectOf(pixmapOf(index, Qt::DecorationRole), index.data(GalleryListModel::OutputTargetRole).toInt(),
                         option.rect);
}

// Places the preview at the tile's left edge. Wide boards and landscape paper are centred over the
// tile's full height, title strip included: a paper preview of 200 x 100 in a tile 240 high starts
// 70 pixels down. Anything else starts at the fixed top margin. A null preview gives an empty
// rectangle.
QRect GalleryItemDelegate::previewRectOf(const QPixmap& preview, int target, const QRect& tile)
{
    if (preview.isNull())
        return {};
    const QSize size = logicalSize(preview);
    const bool wideBoard = target == static_cast<int>(OutputTarget::Boardwork) && size.height() > 0 &&
                           static_cast<double>(size.width()) / size.height() > BOARD_CENTRE_RATIO;
    const bool landscapePaper = target == static_cast<int>(OutputTarget::Paper) && size.width() > size.height();
    const int offset = wideBoard || landscapePaper ? (tile.height() - size.height()) / 2 : PREVIEW_TOP_MARGIN;
    return QRect(tile.left(), tile.top() + offset, size.width(), size.height());
}

// right() and bottom() name the last pixel inside. For a preview 100 wide at x 0, a 16-pixel
// overlay starts at 99 - 16 - 2 = 81 and ends at 96, which leaves three pixels free.
QRect GalleryItemDelegate::overlayRectIn(const QRect& preview, const QPixmap& pixmap)
{
    const QSize size = logicalSize(pixmap);
    return QRect(preview.right() - size.width() - 2, preview.bottom() - size.height() - 2, size.width(), size.height());
}

QRect GalleryItemDelegate::errorOverlayRectIn(const QRect& preview, const QPixmap& pixmap)
{
    const QSize size = logicalSize(pixmap);
    return QRect(preview.left() + (preview.width() - size.width()) / 2,
                 preview.top() + (preview.height() - size.height()) / 2, size.width(), size.height());
}

// Shares the preview's left and bottom edges and grows only upwards and to the right, where the
// stacked pages show.
QRect GalleryItemDelegate::morePagesRectAround(const QRect& preview)
{
    return QRect(preview.left(), preview.top() - MORE_PAGES_TOP, preview.width() + MORE_PAGES_RIGHT,
                 preview.height() + MORE_PAGES_TOP);
}

QRect GalleryItemDelegate::overlayRect(const QPixmap& pixmap, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    return overlayRectIn(previewRect(option, index), pixmap);
}

QRect GalleryItemDelegate::errorOverlayRect(const QPixmap& pixmap, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    return errorOverlayRectIn(previewRect(option, index), pixmap);
}

QRect GalleryItemDelegate::morePagesRect(const QPixmap&, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return morePagesRectAround(previewRect(option, index));
}

// Tells the view which pixels paint will cover completely; an empty answer makes it fill the
// background there. hasAlphaChannel looks at the pixmap's format, so a picture that could hold
// transparency counts as not opaque even if its pixels are all solid.
QRect GalleryItemDelegate::opaquePreviewRect(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!iconMode())
        return {};
    const QPixmap preview = pixmapOf(index, Qt::DecorationRole);
    if (preview.isNull() || preview.hasAlphaChannel())
        return {};
    return previewRectOf(preview, index.data(GalleryListModel::OutputTargetRole).toInt(), option.rect);
}

QSize GalleryItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!iconMode())
        return QStyledItemDelegate::sizeHint(option, index);
    const QSize size = index.data(GalleryListModel::ItemSizeRole).toSize();
    return QSize(size.width(), size.height() + TITLE_HEIGHT);
}

void GalleryItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!iconMode())
        return;
    // paint draws picture and title itself, so Qt code working from this option gets a transparent
    // icon of the picture's pixel size and no text. The fill is needed because a new pixmap's
    // contents are undefined.
    QPixmap empty(pixmapOf(index, Qt::DecorationRole).size());
    empty.fill(Qt::transparent);
    option->icon = QIcon(empty);
    option->text.clear();
    option->showDecorationSelected = true;
}

// Draws from back to front: page stack, preview, title, selection or hover colour, then the
// overlays. The colour therefore tints preview and title, while the status and error pictures lie
// above it.
void GalleryItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!iconMode()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The preview and its rectangle once per paint; every other rectangle is placed around it.
    const QPixmap preview = pixmapOf(index, Qt::DecorationRole);
    const QRect previewArea = previewRectOf(preview, index.data(GalleryListModel::OutputTargetRole).toInt(), option.rect);
    const QPixmap more = pixmapOf(index, GalleryListModel::MorePagesRole);
    if (!more.isNull()) {
        uibase::utils::PainterGuard guard(*painter);
        // An opaque preview hides the stack behind it: only its edges above and right are blended.
        if (!preview.isNull() && !preview.hasAlphaChannel() && painter->opacity() >= 1.0 &&
            painter->compositionMode() == QPainter::CompositionMode_SourceOver)
            painter->setClipRegion(QRegion(morePagesRectAround(previewArea)).subtracted(previewArea), Qt::IntersectClip);
        painter->drawPixmap(morePagesRectAround(previewArea), more);
    }
    if (!preview.isNull())
        painter->drawPixmap(previewArea, preview);
    paintTitle(painter, option, index);
    {
        uibase::utils::PainterGuard guard(*painter);
        const QColor highlight(QString::fromLatin1(HIGHLIGHT_COLOUR));
        if (option.state & QStyle::State_Selected) {
            painter->setOpacity(SELECTION_OPACITY);
            const bool active = option.state & (QStyle::State_HasFocus | QStyle::State_MouseOver);
            painter->fillRect(option.rect, active ? highlight : QColor(Qt::darkGray));
        } else if (option.state & QStyle::State_MouseOver) {
            painter->setOpacity(HOVER_OPACITY);
            painter->fillRect(option.rect, highlight);
        }
    }
    const double overlayOpacity = option.state & QStyle::State_Selected ? SELECTED_OVERLAY_OPACITY : OVERLAY_OPACITY;
    const QPixmap status = pixmapOf(index, GalleryListModel::StatusOverlayRole);
    if (!status.isNull()) {
        uibase::utils::PainterGuard guard(*painter);
        painter->setOpacity(overlayOpacity);
        painter->drawPixmap(overlayRectIn(previewArea, status), status);
    }
    const QPixmap error = pixmapOf(index, GalleryListModel::ErrorOverlayRole);
    if (!error.isNull()) {
        uibase::utils::PainterGuard guard(*painter);
        painter->setOpacity(overlayOpacity);
        painter->drawPixmap(errorOverlayRectIn(previewArea, error), error);
    }
}

std::vector<GalleryItemDelegate::TitleLine> GalleryItemDelegate::titleLines(const QString& title, const QFont& font,
                                                                           QPaintDevice* device, const QRect& tile,
                                                                           int pictureHeight)
{
    std::vector<TitleLine> lines;
    const QString text = breakableTitle(title);
    QTextLayout layout(text, font, device);
    QTextOption textOption(Qt::AlignHCenter | Qt::AlignTop);
    textOption.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(textOption);
    const qreal leading = QFontMetricsF(font, device).leading();
    qreal y = tile.top() + pictureHeight + TITLE_GAP;
    const qreal width = tile.width();
    const qreal maxHeight = tile.bottom() - y - TITLE_LINE_RESERVE;
    qreal used = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const qreal height = line.height();
        y += leading;
        used += height + leading;
        if (height + used > maxHeight) {
            // Starts at this line but runs to the end of the title, so the ellipsis stands for
            // everything left out. A remainder that fits comes back unchanged, so elided marks the
            // last possible line, not a cut text.
            const QString elided = QFontMetrics(font, device).elidedText(text.mid(line.textStart()), Qt::ElideRight,
                                                                         static_cast<int>(width));
            lines.push_back({elided, QRectF(QPointF(tile.left(), static_cast<int>(y)),
                                            QPointF(tile.right() + 1, tile.bottom() - TITLE_LAST_LINE_RESERVE + 1)),
                             true});
            break;
        }
        const QRectF natural = line.naturalTextRect();
        lines.push_back({text.mid(line.textStart(), line.textLength()),
                         QRectF(tile.left() + natural.left(), y, natural.width(), height), false});
        y = std::trunc(y + height);
    }
    layout.endLayout();
    return lines;
}

void GalleryItemDelegate::paintTitle(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    uibase::utils::PainterGuard guard(*painter);
    painter->setFont(index.data(Qt::FontRole).value<QFont>());
    const int pictureHeight = index.data(GalleryListModel::ItemSizeRole).toSize().height();
    const QString title = index.data(Qt::DisplayRole).toString();
    const QRect& tile = option.rect;
    QPaintDevice* device = painter->device();
    const qreal ascent = QFontMetricsF(painter->font()).ascent();
    // Line positions are truncated toward zero: a layout made at the origin moves unchanged while they
    // stay positive, so a title above the top edge is laid out where it is.
    if (tile.top() + pictureHeight + TITLE_GAP < 0) {
        // A position of -3.4 truncates to -3, but laid out 100 pixels lower the same line gives
        // 96.6, then 96, and moves back to -4. The cached layout would thus be a pixel off here.
        for (const TitleLine& line : titleLines(title, painter->font(), device, tile, pictureHeight)) {
            if (line.elided)
                painter->drawText(line.rect.toRect(), Qt::AlignHCenter | Qt::AlignTop, line.text);
            else
                painter->drawText(QPointF(line.rect.left(), line.rect.top() + ascent), line.text);
        }
        return;
    }
    // Laying out, eliding and shaping are the dearest part of a tile; the key holds all they depend on.
    const QString key = QStringLiteral("%1\x1f%2\x1f%3 %4 %5 %6 %7")
                            .arg(title, painter->font().key())
                            .arg(tile.width())
                            .arg(tile.height())
                            .arg(pictureHeight)
                            .arg(device ? device->logicalDpiX() : 0)
                            .arg(device ? device->logicalDpiY() : 0);
    // The tile's position is no part of the key, so scrolling reuses the layout, while a changed
    // title, font, size or resolution makes a new one.
    TitleLayout* layout = m_titleLayouts.object(key);
    if (!layout) {
        layout = new TitleLayout(shapedTitle(
            titleLines(title, painter->font(), device, QRect(QPoint(0, 0), tile.size()), pictureHeight), painter->font(), device));
        m_titleLayouts.insert(key, layout);
    }
    for (const ShapedLine& line : *layout) {
        if (line.clip) {
            uibase::utils::PainterGuard clipped(*painter);
            painter->setClipRect(line.clip->translated(tile.topLeft()), Qt::IntersectClip);
            painter->drawStaticText(line.position + tile.topLeft(), line.text);
        } else {
            painter->drawStaticText(line.position + tile.topLeft(), line.text);
        }
    }
}

// Shaped text is drawn with its baseline below its top by the ascent and a positive leading; a plain
// line is drawn at its top plus the ascent, the elided one centred at the top of its rectangle,
// clipped to it when it does not fit.
GalleryItemDelegate::TitleLayout GalleryItemDelegate::shapedTitle(const std::vector<TitleLine>& lines, const QFont& font,
                                                                  QPaintDevice* device)
{
    const qreal leading = std::max<qreal>(0, QFontMetricsF(font).leading());
    TitleLayout shaped;
    for (const TitleLine& line : lines) {
        ShapedLine drawn;
        drawn.text = QStaticText(line.text);
        // Titles come from outside: never read as markup.
        drawn.text.setTextFormat(Qt::PlainText);
        if (!line.elided) {
            // drawStaticText puts the baseline lower by the leading, so the position goes up by as
            // much: a top of 50 with a leading of 2 gives 48.
            drawn.position = QPointF(line.rect.left(), line.rect.top() - leading);
        } else {
            const QRect rect = line.rect.toRect();
            QTextLayout measured(line.text, font, device);
            measured.beginLayout();
            QTextLine only = measured.createLine();
            // Far wider than a tile, so the elided text stays on one line and its full width can
            // be measured.
            only.setLineWidth(0x01000000);
            measured.endLayout();
            const qreal left = rect.x() + (rect.width() - only.horizontalAdvance()) / 2;
            drawn.position = QPointF(left, rect.y() - leading);
            const QRectF bounds(rect.x() + (rect.width() - only.naturalTextWidth()) / 2, rect.y(), only.naturalTextWidth(),
                                only.height());
            if (!QRectF(rect).contains(bounds))
                drawn.clip = rect;
        }
        shaped.push_back(drawn);
    }
    return shaped;
}

GalleryListView::GalleryListView(QWidget* parent) : QListView(parent)
{
    // The delegate's hover colour depends on this: with it the viewport gets hover events, from
    // which Qt sets State_MouseOver for a tile.
    viewport()->setAttribute(Qt::WA_Hover);
}

void GalleryListView::keyPressEvent(QKeyEvent* event)
{
    // The number pad's Enter key arrives with KeypadModifier, so that one is let through. Other
    // modifiers go to the base class.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
            Q_EMIT largePreviewRequested();
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            if (selectionModel() && !selectionModel()->selectedIndexes().isEmpty())
                Q_EMIT documentDownloadRequested(selectionModel()->selectedIndexes().first());
            // Accepted with nothing selected too, so Return does not travel on to a parent, such
            // as a dialog with a default button.
            event->accept();
            return;
        }
    }
    QListView::keyPressEvent(event);
}

// At a whole-number pixel ratio, with a plain opaque background, icon mode and this delegate, the
// view fills only what opaque previews leave uncovered: at a ratio of 2 the background under the
// previews is most of a frame's memory traffic. Otherwise Qt fills the background as usual.
bool GalleryListView::paintsOwnBackground() const
{
    // The pixel ratio is not tested here but in paintEvent. The brush must be solid and opaque
    // because with WA_OpaquePaintEvent Qt no longer clears the viewport, and a translucent fill
    // would let the previous frame show.
    const QWidget* area = viewport();
    const QBrush brush = area->palette().brush(area->backgroundRole());
    return viewMode() == IconMode && qobject_cast<const GalleryItemDelegate*>(itemDelegateForColumn(0)) &&
           area->autoFillBackground() && !area->testAttribute(Qt::WA_StyledBackground) &&
           brush.style() == Qt::SolidPattern && brush.isOpaque();
}

QRegion GalleryListView::opaqueTileArea(const QRegion& region) const
{
    const auto* delegate = qobject_cast<const GalleryItemDelegate*>(itemDelegateForColumn(0));
    if (!delegate || !model() || model()->rowCount(rootIndex()) == 0)
        return {};
    // Every tile in the region is found by probing it at steps of half a tile.
    const QSize tile = sizeHintForIndex(model()->index(0, 0, rootIndex()));
    // The first tile's size serves for all. The lower bound of 8 keeps the loops moving when that
    // size is tiny or invalid.
    const int stepX = std::max(8, tile.width() / 2);
    const int stepY = std::max(8, tile.height() / 2);
    const QRect bounds = region.boundingRect() & viewport()->rect();
    QRegion covered;
    std::vector<int> seen;
    QStyleOptionViewItem option = viewOptions();
    // The loops run up to one step past the edge and clamp: for x from 0 to 249 in steps of 100
    // the probes are 0, 100, 200 and 249. A tile missed by the probes costs only a fill that its
    // preview then covers.
    for (int y = bounds.top(); y <= bounds.bottom() + stepY - 1; y += stepY) {
        for (int x = bounds.left(); x <= bounds.right() + stepX - 1; x += stepX) {
            const QModelIndex index = indexAt(QPoint(std::min(x, bounds.right()), std::min(y, bounds.bottom())));
            if (!index.isValid() || std::find(seen.begin(), seen.end(), index.row()) != seen.end())
                continue;
            seen.push_back(index.row());
            option.rect = visualRect(index);
            covered += delegate->opaquePreviewRect(option, index);
        }
    }
    return covered;
}

void GalleryListView::paintEvent(QPaintEvent* event)
{
    QWidget* area = viewport();
    const bool own = paintsOwnBackground();
    // The attribute tells whether Qt left this event's background unfilled, so it decides the
    // fill, not own, which may have changed since. The block also ends this painter before the
    // base class opens its own on the viewport.
    if (area->testAttribute(Qt::WA_OpaquePaintEvent)) {
        QPainter painter(area);
        const QTransform device = painter.deviceTransform();
        // At 1.5 a preview's edge can fall inside a device pixel, and leaving out the fill there
        // would show old content, so the whole region is filled.
        const bool wholeRatio = device.type() <= QTransform::TxScale && device.m11() == std::floor(device.m11()) &&
                                device.m22() == std::floor(device.m22());
        const QRegion uncovered = own && wholeRatio ? event->region().subtracted(opaqueTileArea(event->region()))
                                                    : event->region();
        const QBrush brush = area->palette().brush(area->backgroundRole());
        for (const QRect& rect : uncovered)
            painter.fillRect(rect, brush);
    }
    // Takes effect from the next paint. When switched off, an update is requested so that Qt
    // paints the background itself.
    if (area->testAttribute(Qt::WA_OpaquePaintEvent) != own) {
        area->setAttribute(Qt::WA_OpaquePaintEvent, own);
        if (!own)
            area->update();
    }
    QListView::paintEvent(event);
}

// Settled again on every layout, so that the first frame of a new result set or view mode already
// leaves the background under the previews unfilled; paintEvent still corrects a change that came
// without a layout.
void GalleryListView::updateGeometries()
{
    QListView::updateGeometries();
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, paintsOwnBackground());
}

void GalleryListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Every button but the right one counts, and the base class still handles the event
    // afterwards, with or without a tile under the mouse.
    if (event->button() != Qt::RightButton) {
        const QModelIndex index = indexAt(event->pos());
        if (index.isValid())
            Q_EMIT documentDownloadRequested(index);
    }
    QListView::mouseDoubleClickEvent(event);
}

} // namespace JXV::marketplace::ui
