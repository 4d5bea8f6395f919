/*
 * Shows notifications as a borderless table that grows to fit its rows, with one delegate per
 * column: icon, rich-text message, optional action button and remove button. The delegates ask the
 * model for what they draw through its custom roles, and each also adds the separator line along
 * the cell's top. Mouse events arrive in the delegates' editorEvent(): the message column opens
 * links itself, while the two button columns pass the row number to a callback that calls the
 * model. The model's change signals then bring the view up to date.
 */
#include <Vistrel/NotificationTable.h>

#include <Vistrel/Utils.h>
#include <Vistrel/NotificationTableModel.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QTextDocument>

namespace JXV::uibase {

namespace {

constexpr int separatorRole = NotificationTableModel::SeparatorColorRole;

// The one-pixel line along the top of a cell that separates the row from the one above.
void paintSeparator(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // The model leaves this role empty for row 0, so the first row gets no line above it.
    const QVariant colour = index.data(separatorRole);
    if (!colour.isValid())
        return;
    utils::PainterGuard guard(*painter);
    painter->fillRect(QRect(option.rect.left(), option.rect.top(), option.rect.width(), 1), colour.value<QColor>());
}

// Without these two flags the style draws neither a focus frame nor a selection highlight in the
// icon and button columns.
void cleanState(QStyleOptionViewItem* option)
{
    option->state &= ~(QStyle::State_HasFocus | QStyle::State_Selected);
}

// Painting, size hints and link lookup all lay the message out here, so a change to font, indent
// or page size reaches all three. The option must already have been through initStyleOption(),
// which fills in its text and font.
void buildDocument(QTextDocument& document, const QStyleOptionViewItem& option)
{
    document.setIndentWidth(15);
    // The page width is what makes long messages wrap at the cell's edge.
    document.setPageSize(option.rect.size());
    document.setDefaultFont(option.font);
    // simplified() trims the ends and turns each run of whitespace, line breaks included, into one
    // space.
    document.setHtml(option.text.simplified());
}

// The link under a position measured from the cell's top-left corner; empty when there is none.
QString anchorAt(const QStyleOptionViewItem& option, const QPoint& position)
{
    QTextDocument document;
    buildDocument(document, option);
    return document.documentLayout()->anchorAt(QPointF(position - option.rect.topLeft()));
}

// A button cell takes the press and acts on the release, wherever in the cell it happens.
bool clickInCell(QEvent* event, const std::function<void(std::size_t)>& callback, const QModelIndex& index)
{
    // Claiming the press marks it as handled by the delegate; the callback waits for the release.
    if (event->type() == QEvent::MouseButtonPress)
        return true;
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    // The callback may remove this very row from the model, so the row number is read first and
    // the index is not touched afterwards.
    if (callback)
        callback(std::size_t(index.row()));
    return true;
}

} // namespace

void CenteredIconColumnDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // The size has to be in place before the base call, which measures the icon against
    // decorationSize. Cells without an IconSizeRole value keep the view's default.
    const QVariant size = index.data(NotificationTableModel::IconSizeRole);
    if (size.isValid() && !size.isNull())
        option->decorationSize = size.toSize();
    option->decorationAlignment = Qt::AlignCenter;
    QStyledItemDelegate::initStyleOption(option, index);
    cleanState(option);
}

void CenteredIconColumnDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    // The base class fills the cell background, so the separator has to come after it or it would
    // be painted over.
    QStyledItemDelegate::paint(painter, option, index);
    paintSeparator(painter, option, index);
}

// Works in two layers: the style draws the cell without its text, then the QTextDocument draws the
// HTML on top. The document is built before the text is cleared, since it takes its content from
// the same option.
void TopBorderRichTextItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    painter->save();

    QTextDocument document;
    buildDocument(document, item);
    // With the text left in, the style would print the raw markup underneath the formatted
    // message.
    item.text = QString();
    QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

    // Centres the message vertically. A 24-pixel document in a 40-pixel cell starts 8 pixels down;
    // one taller than the cell would give a negative offset, so it is held at 0 and starts at the
    // top.
    const int offset = std::max(0, int((item.rect.height() - document.size().height()) * 0.5));
    painter->translate(item.rect.left(), item.rect.top() + offset);
    QAbstractTextDocumentLayout::PaintContext context;
    // A position of -1 means that no text cursor is drawn.
    context.cursorPosition = -1;
    context.palette = QPalette();
    if (!item.rect.isEmpty()) {
        const QRect clip(0, 0, item.rect.width(), item.rect.height());
        // The painter has been translated already, so the clip starts at 0,0 and not at the cell's
        // position in the view.
        painter->setClipRect(clip, Qt::ReplaceClip);
        context.clip = clip;
    }
    // Text turns white only for a selected row in a view that holds the focus; otherwise the
    // default palette's colour stands.
    if (item.widget && item.widget->hasFocus() && (item.state & QStyle::State_Selected))
        context.palette.setBrush(QPalette::All, QPalette::Text, Qt::white);
    document.documentLayout()->draw(painter, context);
    // Drops the translation and the clip, so that the separator below can be placed by the cell's
    // own rectangle.
    painter->restore();

    QStyleOptionViewItem line = option;
    initStyleOption(&line, index);
    paintSeparator(painter, line, index);
}

// The height depends on the width of option.rect, because the text is wrapped to that width before
// it is measured.
QSize TopBorderRichTextItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    QTextDocument document;
    buildDocument(document, item);
    return QSize(int(document.idealWidth()), int(document.size().height()));
}

// Presses are claimed without further effect, moves pick the cursor, and a release over a link
// opens it. A release beside a link is still reported as handled.
bool TopBorderRichTextItemDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                                const QModelIndex& index)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    bool handled = false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        handled = true;
        break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString anchor = anchorAt(item, static_cast<QMouseEvent*>(event)->pos());
        if (event->type() == QEvent::MouseMove)
            shape = anchor.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor;
        else if (!anchor.isEmpty())
            utils::openUrl(anchor);
        handled = true;
        break;
    }
    default:
        break;
    }
    // The parent is the table that created this delegate. The cursor is set for every event that
    // comes through here, so it returns to the arrow as soon as the pointer leaves a link within
    // the column.
    if (auto* widget = qobject_cast<QWidget*>(parent()))
        widget->setCursor(shape);
    return handled;
}

// The callback receives the row number of the clicked cell; an empty one is allowed and makes
// clicks do nothing.
RemoveColumnDelegate::RemoveColumnDelegate(RowCallback callback, QObject* parent)
    : QStyledItemDelegate(parent), m_callback(std::move(callback))
{
}

void RemoveColumnDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    cleanState(option);
}

// Background and separator are drawn for every row, the close button just for rows the model
// reports as removable.
void RemoveColumnDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    paintSeparator(painter, option, index);
    if (!index.data(NotificationTableModel::RemovableRole).toBool())
        return;

    QStyleOptionViewItem item = option;
    // Calls the base version on purpose: the class's own override would strip the focus and
    // selection flags from the state handed to the button.
    QStyledItemDelegate::initStyleOption(&item, index);
    const QSize hint = index.data(Qt::SizeHintRole).toSize();
    const QRect& r = item.rect;
    // Centres a button slightly smaller than the size hint. For a 32 × 22 hint in a cell of that
    // size at 0,0, left is 15 - 13 = 2 and top is 10 - 8 = 2. The corners are 2,2 and 29,19, and
    // as QRect counts both corner points the button covers 28 × 18 pixels.
    const int left = (r.left() + r.right()) / 2 - (hint.width() - 5) / 2;
    const int top = (r.top() + r.bottom()) / 2 - (hint.height() - 5) / 2;
    const QRect buttonRect(QPoint(left, top), QPoint(left + hint.width() - 5, top + hint.height() - 5));

    QStyleOptionButton button;
    button.rect = buttonRect;
    button.text = QString();
    button.icon = QIcon(QStringLiteral(":/icons/common/close.png"));
    button.iconSize = QSize(12, 12);
    button.state = item.state;
    button.features = QStyleOptionButton::Flat;
    // A transparent button brush lets the row's own colour show behind the icon.
    button.palette.setBrush(QPalette::All, QPalette::Button, Qt::transparent);
    QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter, nullptr);

    // The button is flat, so this frame is what marks it under the pointer. The hover state
    // belongs to the whole cell, not just to the button's rectangle.
    if (item.state & QStyle::State_MouseOver) {
        utils::PainterGuard guard(*painter);
        painter->setPen(QColor(QStringLiteral("#48617A")));
        painter->drawRect(buttonRect);
    }
}

bool RemoveColumnDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem&,
                                       const QModelIndex& index)
{
    // Rows that can't be removed ignore the mouse, matching paint(), which shows no button for
    // them.
    if (!index.isValid() || !index.data(NotificationTableModel::RemovableRole).toBool())
        return false;
    return clickInCell(event, m_callback, index);
}

// Serves as the rounding radius and also as the padding around the button text. paint() and
// sizeHint() both use it, so the column keeps fitting the button when it changes.
int OptionalActionDelegate::cornerRadius = 4;

OptionalActionDelegate::OptionalActionDelegate(RowCallback callback, QObject* parent)
    : QStyledItemDelegate(parent), m_callback(std::move(callback))
{
}

void OptionalActionDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    cleanState(option);
}

// The button exists only when the model returns an action text; other rows keep just background
// and separator.
void OptionalActionDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    paintSeparator(painter, option, index);
    const QString text = index.data(NotificationTableModel::ActionTextRole).toString();
    if (text.isEmpty())
        return;

    QStyleOptionViewItem item = option;
    QStyledItemDelegate::initStyleOption(&item, index);
    const int r = cornerRadius;
    QLinearGradient normal(0, 0, 0, 1);
    // In object mode the gradient's coordinates run from 0 to 1 across the filled shape, so 0,0 to
    // 0,1 means top to bottom whatever the button's size.
    normal.setCoordinateMode(QGradient::ObjectMode);
    normal.setColorAt(0, QColor(QStringLiteral("#FAFAFA")));
    normal.setColorAt(1, QColor(QStringLiteral("#E9E9E9")));
    QLinearGradient hover(0, 0, 0, 1);
    hover.setCoordinateMode(QGradient::ObjectMode);
    hover.setColorAt(0, QColor(QStringLiteral("#EFEFEF")));
    hover.setColorAt(0.5, QColor(QStringLiteral("#E1E1E1")));
    hover.setColorAt(1, QColor(QStringLiteral("#EFEFEF")));

    const QRect textRect = item.fontMetrics.boundingRect(text);
    // right() - left() is one less than the width, which the + 1 in buttonRect makes up for. A
    // text box of 60 × 14 with radius 4 gives bw 67 and bh 21, hence a button of 68 × 22.
    const int bw = textRect.right() - textRect.left() + 2 * r;
    const int bh = textRect.bottom() - textRect.top() + 2 * r;

    utils::PainterGuard guard(*painter);
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QRect& cell = item.rect;
    const QRectF buttonRect((cell.left() + cell.right()) / 2 - bw / 2, (cell.top() + cell.bottom()) / 2 - bh / 2,
                            bw + 1, bh + 1);
    QPainterPath shape;
    shape.addRoundedRect(buttonRect, r, r, Qt::AbsoluteSize);
    painter->fillPath(shape, (item.state & QStyle::State_MouseOver) ? QBrush(hover) : QBrush(normal));
    // The text goes first, with the painter's current pen; the grey pen set next is meant for the
    // outline.
    painter->drawText(buttonRect, Qt::AlignCenter, text);
    painter->setPen(QColor(QStringLiteral("#BBBCBF")));
    painter->drawPath(shape);
}

// Leaves a little air around the button: a 60 × 14 text asks for 72 × 26, while paint() draws 68 ×
// 22.
QSize OptionalActionDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QRect textRect = item.fontMetrics.boundingRect(index.data(NotificationTableModel::ActionTextRole).toString());
    return QSize(textRect.right() - textRect.left() + 2 * cornerRadius + 5,
                 textRect.bottom() - textRect.top() + 2 * cornerRadius + 5);
}

bool OptionalActionDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem&,
                                         const QModelIndex& index)
{
    // No text means no button was drawn, so the cell must not react to clicks either.
    if (index.data(NotificationTableModel::ActionTextRole).toString().isEmpty())
        return false;
    return clickInCell(event, m_callback, index);
}

// The model must not be null and must outlive the table's clicks: setModel() takes no ownership,
// and the callbacks below hold the bare pointer.
NotificationTable::NotificationTable(NotificationTableModel* model, QWidget* parent)
    : QTableView(parent), m_model(model)
{
    setModel(model);
    if (QItemSelectionModel* selection = selectionModel()) {
        selection->clear();
        selection->clearCurrentIndex();
        selection->clearSelection();
    }
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::NoSelection);

    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Needs the model set above, since a mode for a single section requires that section to exist.
    // The message column takes the width the other columns leave.
    horizontalHeader()->setSectionResizeMode(NotificationTableModel::MessageColumn, QHeaderView::Stretch);
    horizontalHeader()->hide();

    // A view does not own its delegates, so each gets the table as parent to be deleted with it.
    setItemDelegateForColumn(NotificationTableModel::TypeColumn, new CenteredIconColumnDelegate(this));
    setItemDelegateForColumn(NotificationTableModel::MessageColumn, new TopBorderRichTextItemDelegate(this));
    setItemDelegateForColumn(NotificationTableModel::ActionColumn,
                             new OptionalActionDelegate([model](std::size_t row) { model->triggerOptionalAction(row); },
                                                        this));
    setItemDelegateForColumn(NotificationTableModel::RemoveColumn,
                             new RemoveColumnDelegate([model](std::size_t row) { model->removeNotification(row); },
                                                      this));

    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    verticalHeader()->hide();

    // Without tracking, moves arrive only while a button is held, and the pointing hand over links
    // would not appear.
    setMouseTracking(true);
    setContentsMargins(0, 0, 0, 0);
    setShowGrid(false);
    setFocusPolicy(Qt::NoFocus);
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // No scroll bars at all: rows are reachable only because the size hints below ask for the
    // table's full height.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QTableView { border: 0px; margin: 0px; padding: 0px; }"));
}

// Adds up the height hints of the rows plus 2 pixels, so rows of 36 and 50 give 88; an empty table
// asks for 2. The width is left as it is.
QSize NotificationTable::sizeHint() const
{
    int height = 2;
    for (int row = 0; row < model()->rowCount(); ++row)
        height += sizeHintForRow(row);
    return QSize(width(), height);
}

// Asks for the full height as a minimum too, so that a layout does not squeeze rows out of view.
QSize NotificationTable::minimumSizeHint() const
{
    return QSize(minimumWidth(), sizeHint().height());
}

// Fills the painter's whole window with the last row's background, so the area continues that
// row's colour, and then draws a grey line on the bottom pixel row. Does nothing without a painter
// or without rows.
void NotificationTable::renderDockWidgetLowerBorder(QPainter* painter)
{
    const int rows = m_model ? m_model->rowCount() : 0;
    if (!painter || rows == 0)
        return;
    const QRect window = painter->window();
    const QRect area(0, 0, window.width(), window.height());
    painter->fillRect(area, m_model->index(rows - 1, 0).data(Qt::BackgroundRole).value<QColor>());
    painter->fillRect(QRect(0, area.height() - 1, area.width(), 1), QColor(QStringLiteral("#AEAEAE")));
}

} // namespace JXV::uibase
