#include <Bazaro/GalleryListModel.h>
#include <Bazaro/GalleryWidget.h>
#include <Bazaro/RichTextSupport.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QListView>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace JXV::marketplace::ui {

using worksheet::model::OutputTarget;

namespace {

const QColor PLACEHOLDER_FRAME(178, 178, 178);
constexpr QSize PAPER_BOX(200, 282);
constexpr QSize TABLET_BOX(270, 139);
constexpr QSize BOARD_BOX(270, 180);
// Room for the more-pages graphic behind the preview.
constexpr int TILE_EXTRA_WIDTH = 8;
constexpr int TILE_EXTRA_HEIGHT = 6;

int rounded(double value) { return static_cast<int>(std::floor(value + 0.5)); }

QPixmap iconPixmap(const char* name, QSize size)
{
    return QIcon(QStringLiteral(":/icons/common/") + QLatin1String(name)).pixmap(size, QIcon::Normal, QIcon::Off);
}

QImage resourceImage(const char* name, QSize box, double scale)
{
    return iconPixmap(name, QSize(rounded(box.width() * scale), rounded(box.height() * scale))).toImage();
}

// The icon at a logical size for the gallery's pixel ratio, so it is drawn without rescaling. The
// icon answers at the application's ratio, and the ratio the dialog hands down may differ: then the
// picture drawn for that ratio ("@2x", "@4x") is taken.
QPixmap devicePixmap(const char* name, QSize size, double scale)
{
    QPixmap pixmap = iconPixmap(name, size);
    const double ratio = pixmap.devicePixelRatio();
    if (pixmap.isNull() || ratio <= 0 || qFuzzyCompare(ratio, scale))
        return pixmap;
    const QSize device(rounded(size.width() * scale), rounded(size.height() * scale));
    QString file = QStringLiteral(":/icons/common/") + QLatin1String(name);
    file.insert(file.lastIndexOf(QLatin1Char('.')), QLatin1String(scale > 2 ? "@4x" : scale > 1 ? "@2x" : ""));
    if (QFile::exists(file))
        pixmap = QPixmap(file);
    if (pixmap.size() != device)
        pixmap = pixmap.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

// An opaque 32-bit picture scaled unsmoothed into a 32-bit image, sampled as Qt's raster engine
// samples a stretched picture (16.16 fixed point from the target's pixel centres), so the pixels are
// those drawing it would give. False, with nothing written, for a picture Qt draws another way, one
// whose last sample falls outside it, or one scaled so much that Qt's own sampling is faster.
bool sampleInto(QImage& target, const QImage& image)
{
    const int width = target.width();
    const int height = target.height();
    if (image.format() != QImage::Format_RGB32 || target.format() != QImage::Format_RGB32 || width > 0x7fff ||
        height > 0x7fff || width < 1 || height < 1)
        return false;
    const qreal sx = image.width() / qreal(width);
    const qreal sy = image.height() / qreal(height);
    const int ix = static_cast<int>(0x00010000 * sx);
    const int iy = static_cast<int>(0x00010000 * sy);
    const auto basex = static_cast<quint32>(qCeil(qreal(0.5) * sx * 65536) - 1);
    const auto basey = static_cast<quint32>(qCeil(qreal(0.5) * sy * 65536) - 1);
    if (static_cast<int>((basex + static_cast<quint32>(ix) * static_cast<quint32>(width - 1)) >> 16) >= image.width() ||
        static_cast<int>((basey + static_cast<quint32>(iy) * static_cast<quint32>(height - 1)) >> 16) >= image.height())
        return false;
    // Target columns in runs that sample consecutive source columns: a picture scaled by little is
    // copied in a few pieces per row.
    struct Run
    {
        int target;
        int source;
        int length;
    };
    std::vector<Run> runs;
    quint32 srcx = basex;
    for (int x = 0; x < width; ++x, srcx += static_cast<quint32>(ix)) {
        const int column = static_cast<int>(srcx >> 16);
        if (!runs.empty() && runs.back().source + runs.back().length == column)
            ++runs.back().length;
        else
            runs.push_back({x, column, 1});
    }
    // Short runs copy slower than Qt's own sampling.
    if (runs.size() * 8 > static_cast<std::size_t>(width))
        return false;
    quint32 srcy = basey;
    for (int y = 0; y < height; ++y, srcy += static_cast<quint32>(iy)) {
        const auto* source = reinterpret_cast<const quint32*>(image.constScanLine(static_cast<int>(srcy >> 16)));
        auto* line = reinterpret_cast<quint32*>(target.scanLine(y));
        for (const Run& run : runs)
            std::memcpy(line + run.target, source + run.source, static_cast<std::size_t>(run.length) * sizeof(quint32));
    }
    return true;
}

// The frame's outline stroked with the pen, as one rectangle from (0, 0) to (width - 1 - pen,
// height - 1 - pen). Qt's stroker costs about the same for every scanline, yet every row that is not
// near the top or bottom edge gets the same runs: an opaque frame is stroked once into a picture of
// the rows near both edges and one row between, and those runs are filled into the picture.
void drawFrame(QPainter& painter, QSize size, QColor colour, int pen)
{
    const QPen stroke(colour, pen, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    // Rows farther than this from the top and bottom edges are reached by the two sides only.
    const int edgeRows = 2 * pen + 2;
    const int sampleRows = 2 * edgeRows + 3;
    QImage sample;
    if (colour.alpha() == 255 && size.height() > sampleRows)
        sample = QImage(size.width(), sampleRows, QImage::Format_ARGB32_Premultiplied);
    if (sample.isNull()) {
        painter.setPen(stroke);
        painter.drawRect(QRect(QPoint(0, 0), QPoint(size.width() - 1 - pen, size.height() - 1 - pen)));
        return;
    }
    sample.fill(Qt::transparent);
    {
        QPainter samplePainter(&sample);
        samplePainter.setPen(stroke);
        samplePainter.drawRect(QRect(QPoint(0, 0), QPoint(size.width() - 1 - pen, sampleRows - 1 - pen)));
    }
    const auto fillRuns = [&](int sampleRow, int top, int height) {
        const auto* line = reinterpret_cast<const QRgb*>(sample.constScanLine(sampleRow));
        for (int x = 0; x < size.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            const int start = x;
            while (x + 1 < size.width() && qAlpha(line[x + 1]) != 0)
                ++x;
            painter.fillRect(QRect(start, top, x - start + 1, height), colour);
        }
    };
    const int shift = size.height() - sampleRows;
    for (int row = 0; row <= edgeRows; ++row)
        fillRuns(row, row, 1);
    fillRuns(edgeRows + 1, edgeRows + 1, shift + 1);
    for (int row = edgeRows + 2; row < sampleRows; ++row)
        fillRuns(row, row + shift, 1);
}

} // namespace

GalleryListModel::GalleryListModel(std::shared_ptr<IMarketplaceAL> client, double scale, GalleryWidget* gallery)
    : QAbstractListModel(gallery), m_gallery(gallery), m_client(client), m_scale(scale)
{
    m_placeholder = framedPixmap(resourceImage("gallery_preview_placeholder.png", PAPER_BOX, scale), PAPER_BOX,
                                 PLACEHOLDER_FRAME, scale);
    m_tabletPlaceholder = framedPixmap(resourceImage("gallery_preview_placeholder_tablet.png", TABLET_BOX, scale),
                                       TABLET_BOX, PLACEHOLDER_FRAME, scale);
    m_morePortrait = devicePixmap("more_pages_portrait.png", {208, 288}, scale);
    m_moreLandscape = devicePixmap("more_pages_landscape.png", {208, 148}, scale);
    m_moreTablet = devicePixmap("more_pages_tablet.png", {278, 145}, scale);
    m_moreBoard = devicePixmap("more_pages_boardwork_4_3.png", {278, 186}, scale);
    m_locked = devicePixmap("content_locked_24px.png", {24, 24}, scale);
    m_updateRequired = devicePixmap("content_overlay_jxv_update_required_24px.png", {24, 24}, scale);
    m_previewError = devicePixmap("preview_placeholder_error_96px.png", {96, 96}, scale);
    if (client) {
        m_loadedConnection = client->connectGalleryPreviewLoadedSignal(
            [this](unsigned long id, const QImage&) { previewChanged(id); });
        m_failedConnection = client->connectGalleryPreviewFailedSignal([this](unsigned long id) { previewChanged(id); });
    }
}

GalleryListModel::~GalleryListModel() = default;

QPixmap GalleryListModel::framedPixmap(const QImage& image, QSize box, QColor frame, double scale)
{
    const QSize device(rounded(box.width() * scale), rounded(box.height() * scale));
    if (image.isNull() || device.isEmpty())
        return {};
    // One unsmoothed scaled copy straight into the picture that becomes the pixmap: the whole source
    // is never copied, and the copy writes every pixel, so nothing is cleared first.
    const QSize size = image.size().scaled(device, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    QImage scaled(size, image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (scaled.isNull())
        return {};
    const int pen = static_cast<int>(scale);
    const bool sampled = sampleInto(scaled, image);
    {
        QPainter painter(&scaled);
        // An opaque picture covers the uncleared pixels by itself (the fast path); one with alpha replaces them.
        if (image.hasAlphaChannel())
            painter.setCompositionMode(QPainter::CompositionMode_Source);
        if (!sampled)
            painter.drawImage(QRect(QPoint(0, 0), size), image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        drawFrame(painter, size, frame, pen);
    }
    QPixmap pixmap = QPixmap::fromImage(std::move(scaled));
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

std::optional<QSize> GalleryListModel::previewBox(int target)
{
    switch (static_cast<OutputTarget>(target)) {
    case OutputTarget::Paper:
    case OutputTarget::Dodidure:
        return PAPER_BOX;
    case OutputTarget::Tablet:
        return TABLET_BOX;
    case OutputTarget::Boardwork:
        return BOARD_BOX;
    default:
        return std::nullopt;
    }
}

// A flat list: rows below an item would make views and proxies walk a tree that is not there.
int GalleryListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_documents.size());
}
int GalleryListModel::columnCount(const QModelIndex&) const { return 1; }
QVariant GalleryListModel::headerData(int, Qt::Orientation, int) const { return {}; }

int GalleryListModel::currentTarget() const
{
    const auto client = m_client.lock();
    return client ? static_cast<int>(client->currentOutputTarget().target) : static_cast<int>(OutputTarget::Undefined);
}

bool GalleryListModel::iconMode() const { return !m_gallery || m_gallery->viewMode() == QListView::IconMode; }

bool GalleryListModel::holdsRow(const QModelIndex& index) const
{
    return index.isValid() && index.row() >= 0 && index.row() < rowCount();
}

MarketplaceDocument GalleryListModel::documentAtIndex(const QModelIndex& index) const
{
    return holdsRow(index) ? m_documents[static_cast<std::size_t>(index.row())] : nullptr;
}

const content::IZadozudevContent* GalleryListModel::documentPointerAt(const QModelIndex& index) const
{
    return holdsRow(index) ? m_documents[static_cast<std::size_t>(index.row())].get() : nullptr;
}

const QString& GalleryListModel::titleAt(const QModelIndex& index) const
{
    static const QString none;
    return holdsRow(index) ? m_titles[static_cast<std::size_t>(index.row())] : none;
}

QVariant GalleryListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() != 0 || index.model() != this)
        return {};
    if (role == OutputTargetRole)
        return currentTarget();
    if (role == ItemSizeRole) {
        const auto box = previewBox(currentTarget());
        return box ? QVariant(QSize(box->width() + TILE_EXTRA_WIDTH, box->height() + TILE_EXTRA_HEIGHT)) : QVariant();
    }
    const MarketplaceDocument document = documentAtIndex(index);
    if (!document)
        return {};
    const auto client = m_client.lock();
    switch (role) {
    case Qt::DisplayRole:
        return document->getName();
    case Qt::DecorationRole:
        return iconMode() ? preview(document) : QVariant();
    case Qt::ToolTipRole:
        return toolTip(document);
    case Qt::FontRole: {
        QFont font = QApplication::font();
        font.setPointSize(12);
        return font;
    }
    case StatusOverlayRole: {
        const int flags = client ? client->documentRestrictions(document) : 0;
        if (flags & Locked)
            return m_locked;
        if (flags & NewerVersionRequired)
            return m_updateRequired;
        return {};
    }
    case ErrorOverlayRole:
        return client && client->galleryPreviewFailed(document) ? QVariant(m_previewError) : QVariant();
    case MorePagesRole:
        return document->pageCount() < 2 ? QVariant() : morePages(index);
    default:
        return {};
    }
}

QVariant GalleryListModel::preview(const MarketplaceDocument& document) const
{
    const auto client = m_client.lock();
    const int target = currentTarget();
    const QImage image = client ? client->galleryPreview(document) : QImage();
    if (image.isNull()) {
        if (target == static_cast<int>(OutputTarget::Undefined))
            return {};
        if (target == static_cast<int>(OutputTarget::Tablet) || target == static_cast<int>(OutputTarget::Boardwork))
            return m_tabletPlaceholder;
        return m_placeholder;
    }
    const auto box = previewBox(target);
    if (!box)
        return QPixmap();
    // Framing copies and rescales the whole picture: a tile asks for it several times per paint.
    const std::uint64_t id = document->marketplaceInfo().id;
    if (const FramedPreview* kept = m_framedPreviews.object(id); kept && kept->imageKey == image.cacheKey() && kept->target == target)
        return kept->pixmap;
    const QPixmap framed = framedPixmap(image, *box, Qt::black, m_scale);
    const qint64 kilobytes = qint64(framed.width()) * framed.height() * std::max(framed.depth(), 8) / 8 / 1024 + 1;
    m_framedPreviews.insert(id, new FramedPreview{image.cacheKey(), target, framed}, static_cast<int>(kilobytes));
    return framed;
}

QVariant GalleryListModel::morePages(const QModelIndex& index) const
{
    const QPixmap preview = index.data(Qt::DecorationRole).value<QPixmap>();
    switch (static_cast<OutputTarget>(currentTarget())) {
    case OutputTarget::Paper:
    case OutputTarget::Dodidure:
        return !preview.isNull() && preview.width() > preview.height() ? m_moreLandscape : m_morePortrait;
    case OutputTarget::Tablet:
        return m_moreTablet;
    case OutputTarget::Boardwork:
        return !preview.isNull() && preview.height() > 0 && preview.width() / preview.height() < 2 ? m_moreBoard
                                                                                                  : m_moreTablet;
    default:
        return {};
    }
}

QVariant GalleryListModel::toolTip(const MarketplaceDocument& document) const
{
    const auto client = m_client.lock();
    QStringList lines{document->getName()};
    QString reason;
    if (client)
        client->canDownloadDocument(document, reason);
    if (!reason.isEmpty())
        lines << reason;
    if (client && client->galleryPreviewFailed(document))
        lines << QCoreApplication::translate("JXV::marketplace::ui::GalleryListModel",
                                             "Failed to load preview image for this worksheet.");
    if (lines.size() == 1)
        return literalToolTip(lines.front());
    // Title and reason come from outside: escaped before they join the line breaks.
    for (QString& line : lines)
        line = escapedForRichText(line);
    return lines.join(QStringLiteral("<br><br>"));
}

void GalleryListModel::setDocuments(const MarketplaceDocumentList& documents)
{
    if (!m_documents.empty()) {
        beginResetModel();
        m_documents.clear();
        m_titles.clear();
        m_firstRowById.clear();
        endResetModel();
    }
    if (documents.empty())
        return;
    beginInsertRows(QModelIndex(), 0, static_cast<int>(documents.size()) - 1);
    m_documents = documents;
    m_titles.resize(m_documents.size());
    for (std::size_t row = 0; row < m_documents.size(); ++row) {
        if (!m_documents[row])
            continue;
        m_titles[row] = m_documents[row]->getName();
        m_firstRowById.emplace(m_documents[row]->marketplaceInfo().id, static_cast<int>(row));
    }
    endInsertRows();
}

QModelIndex GalleryListModel::modelIndexByDocumentId(std::uint64_t id) const
{
    const auto found = m_firstRowById.find(id);
    return found == m_firstRowById.end() ? QModelIndex() : index(found->second, 0);
}

void GalleryListModel::previewChanged(unsigned long id)
{
    m_framedPreviews.remove(id);
    const QModelIndex changed = modelIndexByDocumentId(id);
    if (changed.isValid())
        Q_EMIT dataChanged(changed, changed, {Qt::DecorationRole});
}

GallerySortProxyModel::GallerySortProxyModel(QObject* parent) : QSortFilterProxyModel(parent) {}

void GallerySortProxyModel::setSortMode(SortMode mode)
{
    m_sortMode = mode;
    invalidate();
}

bool GallerySortProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    if (left == right)
        return false;
    const auto* model = qobject_cast<const GalleryListModel*>(sourceModel());
    if (!model)
        return false;
    const content::IZadozudevContent* first = model->documentPointerAt(left);
    const content::IZadozudevContent* second = model->documentPointerAt(right);
    if (!first || !second)
        return false;
    const auto byTitle = [&] { return QString::localeAwareCompare(model->titleAt(left), model->titleAt(right)) < 0; };
    switch (m_sortMode) {
    case Alphabetically:
        return byTitle();
    case CurrentlyPopular: {
        const auto a = first->marketplaceInfo().popularity;
        const auto b = second->marketplaceInfo().popularity;
        return a == b ? byTitle() : a > b;
    }
    case Newest: {
        const QDate a = first->marketplaceInfo().uploadDate;
        const QDate b = second->marketplaceInfo().uploadDate;
        return a == b ? byTitle() : a > b;
    }
    default:
        return false;
    }
}

} // namespace JXV::marketplace::ui
