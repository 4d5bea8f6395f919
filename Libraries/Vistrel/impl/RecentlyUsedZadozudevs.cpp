/*
 * Lists recently used worksheets with a preview, a name and a path, and asks its owner to open the
 * one that is clicked or confirmed with the keyboard. Search results flow into the list model,
 * through a proxy that limits the number of rows, and on to the view, whose delegate paints each
 * row from the model's roles. A change in the search result resets the model; the widget then
 * resizes itself to its rows and announces the new count. Opening goes the other way: the view's
 * index is mapped back through the proxy to find the worksheet's path.
 */
#include <Vistrel/impl/RecentlyUsedZadozudevs.h>

#include <Vistrel/StartLayerStyle.h>
#include <Vistrel/Utils.h>
#include <Vistrel/impl/Callbacks.h>

#include <Content/IBasicContent.h>
#include <Content/IContentSearchResult.h>
#include <Content/IVariantContent.h>
#include <Content/IZadozudevContent.h>

#include <QApplication>
#include <QBuffer>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextOption>

#include <algorithm>

namespace JXV::uibase {

// The model.

RecentlyUsedZadozudevsModel::RecentlyUsedZadozudevsModel(QObject* parent)
    : QAbstractListModel(parent),
      m_placeholder(QIcon(QStringLiteral(":/StartLayer/preview_placeholder.png"))
                        .pixmap(QSize(32, 32), QIcon::Normal, QIcon::Off))
{
}

// Fills the list at once and then follows later changes of the result. The model holds the result
// weakly, so somebody else has to keep it alive for updates to go on arriving. A null result
// empties the list.
void RecentlyUsedZadozudevsModel::initialize(std::shared_ptr<content::IContentSearchResult> result)
{
    m_searchResult = result;
    setZadozudevs(result ? result->results() : content::ContentList{});
    if (!result) {
        m_changeConnection = nod::connection{};
        return;
    }
    // The callback takes the weak pointer too; a shared one would have the result keep itself
    // alive through its own signal.
    m_changeConnection = result->connectResultsChanged([this, weak = m_searchResult] {
        if (const auto locked = weak.lock())
            setZadozudevs(locked->results());
    });
}

// Rebuilds the list, keeping the incoming order. Contents that are neither basic nor offer a basic
// variant, and those that are no worksheet, are left out, so a row number here need not match the
// position in the search result.
void RecentlyUsedZadozudevsModel::setZadozudevs(const std::vector<std::shared_ptr<content::IContent>>& contents)
{
    beginResetModel();
    // Both caches are keyed by row number, so they must go whenever the rows change; otherwise an
    // old preview would appear beside another worksheet.
    m_largePreviews.clear();
    m_listPreviews.clear();
    m_zadozudevs.clear();
    for (const auto& content : contents) {
        std::shared_ptr<content::IContent> taken;
        if (std::dynamic_pointer_cast<content::IBasicContent>(content))
            taken = content;
        else if (const auto variants = std::dynamic_pointer_cast<content::IVariantContent>(content)) {
            // Only a basic variant is a worksheet file.
            taken = std::dynamic_pointer_cast<content::IBasicContent>(variants->variantContent(std::string()));
        }
        if (auto zadozudev = std::dynamic_pointer_cast<content::IZadozudevContent>(taken))
            m_zadozudevs.push_back(std::move(zadozudev));
    }
    endResetModel();
}

int RecentlyUsedZadozudevsModel::rowCount(const QModelIndex&) const
{
    return static_cast<int>(std::min<std::size_t>(m_zadozudevs.size(), INT_MAX));
}

int RecentlyUsedZadozudevsModel::columnCount(const QModelIndex&) const { return 1; }

QVariant RecentlyUsedZadozudevsModel::headerData(int, Qt::Orientation, int) const { return {}; }

// Checks just for a model, a row that is not negative, and the first column. The upper bound is
// checked in zadozudevContent(), which turns a row past the end into null.
std::optional<std::size_t> RecentlyUsedZadozudevsModel::zadozudevIndex(const QModelIndex& index) const
{
    if (index.model() == nullptr || index.row() < 0 || index.column() != 0)
        return std::nullopt;
    return static_cast<std::size_t>(index.row());
}

std::shared_ptr<content::IZadozudevContent>
RecentlyUsedZadozudevsModel::zadozudevContent(const std::optional<std::size_t>& row) const
{
    if (!row || *row >= m_zadozudevs.size())
        return nullptr;
    return m_zadozudevs[*row];
}

// Gives null for an index that matches no worksheet, so the open function has to expect that.
std::shared_ptr<FileSystem::IPath> RecentlyUsedZadozudevsModel::zadozudevDataPath(const QModelIndex& index) const
{
    const auto zadozudev = zadozudevContent(zadozudevIndex(index));
    return zadozudev ? zadozudev->dataPath() : nullptr;
}

QVariant RecentlyUsedZadozudevsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() != 0 || index.row() < 0)
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    const auto zadozudev = zadozudevContent(row);
    // This check guards the helpers below: listPreview() and dataPathText() index the vector
    // without testing the row themselves.
    if (!zadozudev)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return zadozudev->getName();
    case Qt::DecorationRole:
        return listPreview(row);
    case Qt::ToolTipRole:
        return toolTip(row);
    case Qt::FontRole:
        return QApplication::font();
    case DataPathTextRole:
        return dataPathText(row);
    case ListPreviewSizeRole:
        return listPreviewSize();
    default:
        return {};
    }
}

// Builds the small and the large preview together on first request and caches both. The fallback
// image is returned without being cached, so a preview that is still loading is asked for again at
// the next repaint.
QVariant RecentlyUsedZadozudevsModel::listPreview(std::size_t row) const
{
    if (const auto cached = m_listPreviews.find(row); cached != m_listPreviews.end())
        return cached->second;
    const auto previewData = m_zadozudevs[row]->previewData();
    if (!previewData)
        return m_placeholder;
    const QImage image = previewData->getValue();
    if (image.isNull() || previewData->state() != content::DataState::Loaded)
        return m_placeholder;

    double ratio = utils::pixelDeviceRatio();
    // The parent widget knows the pixel ratio of the screen it is on, so it takes precedence over
    // the general value.
    if (const auto* widget = qobject_cast<const QWidget*>(QObject::parent()))
        ratio = widget->devicePixelRatioF();
    // Scaling targets physical pixels: a logical side of 32 at ratio 2 becomes 64.
    const int small = static_cast<int>(listPreviewSize().width() * ratio);
    const int large = static_cast<int>(largePreviewSize().width() * ratio);
    const bool landscape = image.width() > image.height();
    const auto scaled = [&](int side) {
        // The longer side is brought to the target and the other follows in proportion: for a side
        // of 64, an 800 × 400 image becomes 64 × 32 and a 400 × 800 one 32 × 64.
        return landscape ? image.scaledToWidth(side, Qt::SmoothTransformation)
                         : image.scaledToHeight(side, Qt::SmoothTransformation);
    };
    QImage smallImage = scaled(small);
    QImage largeImage = scaled(large);
    // A sliver (1 × 20,000) scales to nothing across: keep the placeholder rather than an empty row.
    if (smallImage.isNull() || largeImage.isNull())
        return m_placeholder;

    QPixmap smallPixmap = QPixmap::fromImage(smallImage);
    QPixmap largePixmap = QPixmap::fromImage(largeImage);
    // Tells Qt that the extra pixels are resolution and not size, so a 64-pixel pixmap at ratio 2
    // occupies 32 logical pixels.
    smallPixmap.setDevicePixelRatio(ratio);
    largePixmap.setDevicePixelRatio(ratio);
    m_listPreviews[row] = smallPixmap;
    m_largePreviews[row] = largePixmap;
    return smallPixmap;
}

// Wraps the large preview in HTML as an inline image, so no temporary file is needed. There is no
// tooltip until listPreview() has filled the cache for this row.
QVariant RecentlyUsedZadozudevsModel::toolTip(std::size_t row) const
{
    const auto cached = m_largePreviews.find(row);
    if (cached == m_largePreviews.end())
        return {};
    const QPixmap& pixmap = cached->second;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, "JPG", 100);
    const double ratio = pixmap.devicePixelRatio();
    // Width and height are logical: 400 pixels at ratio 2 are shown as 200. The image data goes in
    // first, which works because base64 text contains no percent sign for the later arg() calls to
    // replace.
    return QStringLiteral("<img src='data:image/jpeg;base64, %1' width='%2' height='%3'/>")
        .arg(QString::fromLatin1(bytes.toBase64()))
        .arg(pixmap.width() / ratio)
        .arg(pixmap.height() / ratio);
}

QString RecentlyUsedZadozudevsModel::dataPathText(std::size_t row) const
{
    const auto path = m_zadozudevs[row]->dataPath();
    if (!path)
        return {};
    // Paths tagged as internal show just their name; others are written out in full.
    if (path->hasTag(QStringLiteral("INTERNAL")))
        return path->name();
    return path->toString();
}

// The proxy.

int AvailableZadozudevsFilterProxyModel::rowCount(const QModelIndex&) const
{
    // The view sees at most maximumRows rows, and since the widget counts through the proxy too,
    // its height and reported count obey the same limit.
    return std::min(QSortFilterProxyModel::rowCount(QModelIndex()), maximumRows);
}

// The delegate.

void RecentlyUsedZadozudevsDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // paint() draws title and preview itself, so the base class gets neither of them.
    option->text.clear();
    option->icon = QIcon();
}

namespace {

// Falls back to the application font when the model supplies none; in both cases the size is
// replaced by the one asked for.
QFont rowFont(const QModelIndex& index, int pointSize)
{
    const QVariant value = index.data(Qt::FontRole);
    QFont font = value.canConvert<QFont>() ? value.value<QFont>() : QApplication::font();
    font.setPointSize(pointSize);
    return font;
}

QSize previewSize(const QModelIndex& index)
{
    const QVariant value = index.data(RecentlyUsedZadozudevsModel::ListPreviewSizeRole);
    return value.canConvert<QSize>() ? value.toSize() : QSize(32, 32);
}

} // namespace

QSize RecentlyUsedZadozudevsDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize base = QStyledItemDelegate::sizeHint(option, index);
    // Allows for two lines at the larger size of 13 points, although the path is drawn at 11. With
    // a line height of 17 this is 42, which wins over a 32-pixel preview's 40.
    const int textHeight = 2 * QFontMetrics(rowFont(index, 13)).height() + 8;
    return {base.width(), std::max(previewSize(index).height() + 8, textHeight)};
}

// Draws the preview at the left, the title with the path below it to the right, and finally a
// translucent tint for selection or hover. The base class is not called.
void RecentlyUsedZadozudevsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const
{
    const QRect& r = option.rect;
    const int x1 = r.left();
    const int y1 = r.top();
    const int x2 = r.right();
    const int y2 = r.bottom();
    const int s = previewSize(index).width();

    const QPixmap pixmap = index.data(Qt::DecorationRole).value<QPixmap>();
    if (!pixmap.isNull()) {
        const QRectF box(x1 + 4, y1 + 4, s - 4, (y2 - y1) - 7);
        const double ratio = pixmap.devicePixelRatio();
        // Centres the preview along one axis, cut to whole pixels: 16 in an extent of 34 leaves 18
        // free and moves it by 9. A preview larger than the box gets no offset and is fitted to
        // the box.
        const auto offsetFor = [](double extent, double logical) {
            const double free = extent - logical;
            return free > 0 ? static_cast<double>(static_cast<int>(free / 2)) : 0.0;
        };
        const double dx = offsetFor(box.width(), pixmap.width() / ratio);
        const double dy = offsetFor(box.height(), pixmap.height() / ratio);
        painter->drawPixmap(box.adjusted(dx, dy, -dx, -dy), pixmap, QRectF(pixmap.rect()));
    }

    {
        utils::PainterGuard guard(*painter);
        QFont font = rowFont(index, 13);
        const int h13 = QFontMetrics(font).height();
        const int textLeft = x1 + s + 8;
        // For a row from 0 to 299 with a 32-pixel preview the text starts at 40 and is 299 - 40 -
        // 3 = 256 wide.
        const int textWidth = x2 - (x1 + s + 8) - 3;
        painter->setFont(font);
        const QString title =
            QFontMetrics(font).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textWidth);
        painter->drawText(QRectF(textLeft, y1 + 4, textWidth, (y2 - y1) - 7), title, QTextOption());

        font.setPointSize(11);
        painter->setFont(font);
        painter->setPen(StartLayerStyle::subduedTextColor);
        // Eliding in the middle keeps both the start of the path and the file name at its end
        // readable.
        const QString path = QFontMetrics(font).elidedText(
            index.data(RecentlyUsedZadozudevsModel::DataPathTextRole).toString(), Qt::ElideMiddle, textWidth);
        // The path starts one title line plus 8 pixels below the row's top: at 25 for a line
        // height of 17.
        painter->drawText(QRectF(textLeft, y1 + h13 + 8, textWidth, y2 - (y1 + h13 + 8) - 3), path, QTextOption());
    }

    utils::PainterGuard guard(*painter);
    const QColor highlight(QStringLiteral("#59A9FF"));
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const bool focusOrHover = option.state.testFlag(QStyle::State_HasFocus) || option.state.testFlag(QStyle::State_MouseOver);
    // Painted last and at low opacity, so preview and text shine through. A selected row is blue
    // with focus or hover and grey otherwise; a row merely hovered gets a fainter blue.
    if (selected) {
        painter->setOpacity(0.4);
        painter->fillRect(r, focusOrHover ? highlight : QColor(Qt::darkGray));
    } else if (option.state.testFlag(QStyle::State_MouseOver)) {
        painter->setOpacity(0.2);
        painter->fillRect(r, highlight);
    }
}

// The widget.

RecentlyUsedZadozudevsWidget::RecentlyUsedZadozudevsWidget(QWidget* parent)
    : QListView(parent), m_model(nullptr), m_proxy(nullptr)
{
    // Lets whatever lies behind the list show through between the rows.
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { border: none; }"));
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setAttribute(Qt::WA_MouseTracking, true);

    setViewMode(QListView::ListMode);
    setItemDelegateForColumn(0, new RecentlyUsedZadozudevsDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setResizeMode(QListView::Fixed);

    // The widget is the model's parent for ownership and also as the source of the pixel ratio in
    // listPreview().
    m_model = new RecentlyUsedZadozudevsModel(this);
    m_proxy = new AvailableZadozudevsFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    setModel(m_proxy);

    // These four signals cover the ways in which the visible rows can change; each must lead to a
    // new fixed size.
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, [this] { onModelChange(); });
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, [this] { onModelChange(); });
    connect(m_proxy, &QAbstractItemModel::modelReset, this, [this] { onModelChange(); });
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, [this] { onModelChange(); });

    setFixedSize(sizeHint());
}

// May be called again with another function or result; both replace the earlier ones.
void RecentlyUsedZadozudevsWidget::initialize(OpenFunction openZadozudevFunction,
                                              std::shared_ptr<content::IContentSearchResult> recentZadozudevs)
{
    m_openZadozudevFunction = callableOrNoOp(std::move(openZadozudevFunction), "open recent worksheet");
    m_model->initialize(std::move(recentZadozudevs));
    // Without this, a second call would leave two connections and open each worksheet twice.
    disconnect(m_openConnection);
    m_openConnection = connect(this, &RecentlyUsedZadozudevsWidget::openDocumentRequested, this,
                               [this](const QModelIndex& index) {
                                   // The signal carries an index of the proxy, while the model
                                   // expects one of its own.
                                   m_openZadozudevFunction(m_model->zadozudevDataPath(m_proxy->mapToSource(index)));
                               });
}

std::size_t RecentlyUsedZadozudevsWidget::zadozudevCount() const
{
    return static_cast<std::size_t>(std::max(0, m_proxy->rowCount()));
}

// Resizes before emitting, so listeners already find the widget at its new height.
void RecentlyUsedZadozudevsWidget::onModelChange()
{
    setFixedSize(sizeHint());
    Q_EMIT zadozudevCountChanged(static_cast<unsigned long>(zadozudevCount()));
}

// The height is the sum of the visible rows and is 0 for an empty list. The proxy is null until
// the constructor has created it, hence the test.
QSize RecentlyUsedZadozudevsWidget::sizeHint() const
{
    int height = 0;
    if (m_proxy != nullptr)
        for (int row = 0; row < m_proxy->rowCount(); ++row)
            height += sizeHintForRow(row);
    return {width(), height};
}

void RecentlyUsedZadozudevsWidget::keyPressEvent(QKeyEvent* event)
{
    // Return without modifiers opens the selected row and is consumed even when nothing is
    // selected; other keys keep the view's usual navigation.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        if (selectionModel() != nullptr && !selectionModel()->selectedIndexes().isEmpty())
            Q_EMIT openDocumentRequested(selectionModel()->selectedIndexes().first());
        return;
    }
    QAbstractItemView::keyPressEvent(event);
}

void RecentlyUsedZadozudevsWidget::mouseMoveEvent(QMouseEvent* event)
{
    // The hand appears over rows and the arrow over empty space. Mouse tracking, switched on in
    // the constructor, delivers these moves without a pressed button.
    setCursor(indexAt(event->pos()).isValid() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QListView::mouseMoveEvent(event);
}

void RecentlyUsedZadozudevsWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // The row under the pointer at the release counts, and a single click is enough. The right
    // button is left out, and a release over empty space opens nothing.
    if (event->button() != Qt::RightButton) {
        const QModelIndex index = indexAt(event->pos());
        if (index.isValid())
            Q_EMIT openDocumentRequested(index);
    }
    QListView::mouseReleaseEvent(event);
}

} // namespace JXV::uibase
