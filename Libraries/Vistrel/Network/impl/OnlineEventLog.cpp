#include <Vistrel/Network/OnlineEventLog.h>

#include <Vistrel/Network/impl/OnlineEventModel.h>
#include <Vistrel/Utils.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTextDocument>

namespace JXV::uibase {

namespace {

// Newest first. The sort key is the row counted from the end, so comparing rows gives its order at
// once; a row whose event is gone keeps its place.
class NewestFirstProxy : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override { return left.row() > right.row(); }
};

// The lines are rich text with outside text escaped; the plain copy shows that text as it was.
QString plainLine(QString line)
{
    if (!line.contains(QLatin1Char('&')))
        return line;
    line.replace(QLatin1String("&lt;"), QLatin1String("<"));
    line.replace(QLatin1String("&gt;"), QLatin1String(">"));
    line.replace(QLatin1String("&quot;"), QLatin1String("\""));
    line.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return line;
}

// Whether the rich-text line shows as its unescaped text, character for character: no markup, and no
// white space that HTML would fold or break on.
bool showsAsPlainText(const QString& line)
{
    if (line.isEmpty() || line.front() == QLatin1Char(' ') || line.back() == QLatin1Char(' '))
        return false;
    QChar previous;
    for (const QChar c : line) {
        if (c == QLatin1Char('<') || (c.isSpace() && (c != QLatin1Char(' ') || previous == c)))
            return false;
        previous = c;
    }
    return true;
}

} // namespace

void OnlineEventLogDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QIcon icon = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
    if (!icon.isNull()) {
        const QSize iconSize = index.data(OnlineEventModel::IconSizeRole).toSize();
        icon.paint(painter, QRect(QPoint(option.rect.left() + 4, option.rect.top() + 4), iconSize), Qt::AlignCenter,
                   QIcon::Normal, QIcon::Off);
    }
    const utils::PainterGuard guard(*painter);
    const QRect rect = textRect(option, index);
    const auto document =
        textDocument(index.data(Qt::DisplayRole).toString(), qvariant_cast<QFont>(index.data(Qt::FontRole)), rect);
    painter->translate(rect.topLeft());
    document->drawContents(painter);
}

QRect OnlineEventLogDelegate::textRect(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize iconSize = index.data(OnlineEventModel::IconSizeRole).toSize();
    const QSize hint = index.data(Qt::SizeHintRole).toSize();
    const QRect& row = option.rect;
    QRect rect;
    rect.setLeft(row.left() + iconSize.width() + 8);
    rect.setTop(row.top() + 4);
    rect.setRight(row.left() + hint.width() - 5);
    rect.setBottom(row.top() + hint.height() - 5);
    return rect;
}

std::shared_ptr<QTextDocument> OnlineEventLogDelegate::textDocument(const QString& text, const QFont& font,
                                                                    const QRect& rect) const
{
    auto document = std::make_shared<QTextDocument>();
    document->setDefaultFont(font);
    document->setDocumentMargin(0);
    QTextOption option = document->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
    document->setTextWidth(rect.width());
    document->setHtml(text);
    return document;
}

QSize OnlineEventLogDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int width = QStyledItemDelegate::sizeHint(option, index).width();
    const int iconHeight = index.data(OnlineEventModel::IconSizeRole).toSize().height();
    return QSize(width, std::max(textHeight(option, index), iconHeight) + 8);
}

int OnlineEventLogDelegate::textHeight(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    const QFont font = qvariant_cast<QFont>(index.data(Qt::FontRole));
    const QRect rect = textRect(option, index);
    if (font != m_heightsFont || rect.width() != m_heightsWidth || m_heights.size() >= MaxRememberedHeights) {
        m_heights.clear();
        m_heightsFont = font;
        m_heightsWidth = rect.width();
    }
    // A line never changes, and the list asks again whenever it lays its rows out.
    if (const auto known = m_heights.constFind(text); known != m_heights.constEnd())
        return *known;
    // Most lines are plain text with a few entities: that text laid out as such gives the same height
    // without parsing HTML.
    const bool plain = showsAsPlainText(text);
    const auto document = textDocument(plain ? QString() : text, font, rect);
    if (plain)
        document->setPlainText(plainLine(text));
    const int height = static_cast<int>(document->size().height());
    m_heights.insert(text, height);
    return height;
}

OnlineEventLog::OnlineEventLog(std::shared_ptr<network::IHttpAccess> access, QWidget* parent)
    : QListView(parent)
    , m_anchor(parent)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { border: none; }"));
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setAttribute(Qt::WA_MouseTracking, true);
    setViewMode(QListView::ListMode);
    setWordWrap(true);
    setItemDelegateForColumn(0, new OnlineEventLogDelegate(this));
    setResizeMode(QListView::Adjust);
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    setSpacing(4);

    m_model = new OnlineEventModel(std::move(access), this);
    m_proxy = new NewestFirstProxy(this);
    m_proxy->setSortRole(OnlineEventModel::SortKeyRole);
    setModel(m_proxy);
    // A long log shows its first rows at once and lays out the rest over the next event-loop turns.
    setLayoutMode(QListView::Batched);

    setFixedWidth(520);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    setMaximumHeight(500);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

OnlineEventLog::~OnlineEventLog()
{
    if (m_filtering)
        qApp->removeEventFilter(this);
}

// The sorted rows exist only while the log is shown: keeping them sorted costs work on every event,
// which a hidden log would spend for nothing.
void OnlineEventLog::attachRows(bool attached)
{
    if (attached == (m_proxy->sourceModel() == m_model))
        return;
    m_proxy->setSourceModel(attached ? m_model : nullptr);
    // New rows have the highest source rows: the sorting proxy puts them on top as they arrive, so the
    // rows already shown need no sorting again.
    if (attached)
        m_proxy->sort(0, Qt::AscendingOrder);
}

QSize OnlineEventLog::sizeHint() const
{
    // The rows with the list's spacing around each, so a short log needs no scroll bar; a long one stops
    // counting once past the maximum height.
    const int rows = model() ? model()->rowCount() : 0;
    int height = rows > 0 ? 2 * frameWidth() : 0;
    for (int row = 0; row < rows && height <= maximumHeight(); ++row)
        height += sizeHintForRow(row) + 2 * spacing();
    return QSize(width(), height);
}

void OnlineEventLog::showEvent(QShowEvent* event)
{
    attachRows(true);
    resize(width(), std::min(sizeHint().height(), maximumHeight()));
    if (m_anchor != nullptr)
        move(m_anchor->mapToGlobal(QPoint(m_anchor->width() - width() - 1, -height())));
    if (!m_filtering) {
        qApp->installEventFilter(this);
        m_filtering = true;
    }
    QListView::showEvent(event);
}

void OnlineEventLog::hideEvent(QHideEvent* event)
{
    if (m_filtering) {
        qApp->removeEventFilter(this);
        m_filtering = false;
    }
    QListView::hideEvent(event);
    attachRows(false);
}

bool OnlineEventLog::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowStateChange:
        hide();
        return false;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            hide();
            return true;
        }
        break;
    case QEvent::MouseButtonPress: {
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPos();
        if (!rect().contains(mapFromGlobal(global))) {
            hide();
            return false;
        }
        const QScrollBar* bar = verticalScrollBar();
        if (bar->isVisible() && bar->rect().contains(bar->mapFromGlobal(global)))
            return false;
        copyLogToClipboard();
        return true;
    }
    default:
        break;
    }
    return QAbstractItemView::eventFilter(watched, event);
}

void OnlineEventLog::copyLogToClipboard() const
{
    // The rows newest first, as the log shows them.
    QStringList lines;
    QStringList plain;
    const int rows = m_model->rowCount();
    lines.reserve(rows);
    plain.reserve(rows);
    for (int row = rows - 1; row >= 0; --row) {
        const QString line = m_model->data(m_model->index(row), Qt::DisplayRole).toString();
        lines << line;
        plain << plainLine(line);
    }
    auto* data = new QMimeData;
    data->setText(plain.join(QLatin1Char('\n')));
    data->setHtml(lines.join(QStringLiteral("<br/>")));
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

} // namespace JXV::uibase
