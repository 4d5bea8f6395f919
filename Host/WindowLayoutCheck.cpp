#include <Host/WindowLayoutCheck.h>

#include <QAbstractAnimation>
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemDelegate>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace JXV::Host {

namespace {

// The widget's path from its window, so that an unnamed widget can still be found.
QString describe(const QWidget& widget, const QRect& global)
{
    QStringList path;
    for (const QWidget* step = &widget; step != nullptr; step = step->isWindow() ? nullptr : step->parentWidget())
        path.prepend(step->objectName().isEmpty() ? QString::fromLatin1(step->metaObject()->className()) : step->objectName());
    return QStringLiteral("%1 [%2] %3 x %4 at (%5, %6)")
        .arg(path.join(QLatin1Char('/')), QString::fromLatin1(widget.metaObject()->className()))
        .arg(global.width())
        .arg(global.height())
        .arg(global.x())
        .arg(global.y());
}

QRect globalRect(const QWidget& widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

// A widget that would show something if it had room: a size hint of its own in both directions.
bool holdsContent(const QWidget& widget)
{
    const QSize hint = widget.sizeHint();
    return hint.width() > 0 && hint.height() > 0;
}

// Whether the scroll bar can move content of the given extent through a viewport of the given extent.
bool reachable(const QScrollBar* bar, Qt::ScrollBarPolicy policy, int content, int viewport)
{
    const int excess = content - viewport;
    return excess <= 0 || (bar != nullptr && policy != Qt::ScrollBarAlwaysOff && bar->maximum() >= excess);
}

// Fewer average characters than this leave a line edit too narrow to see what one types.
constexpr int s_lineEditCharacters = 15;
constexpr int s_fixedLineEditCharacters = 10;
// Rows of an item view looked at: those a window shows at once.
constexpr int s_rowsLooked = 200;

int widestLine(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

QString plainText(const QString& text, Qt::TextFormat format)
{
    const bool rich = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    return rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// A text the widget shortened itself, with the whole of it as its tooltip, though the whole fits.
bool elidedWithRoom(const QString& shown, const QString& toolTip, const QFontMetrics& metrics, int room)
{
    if (!shown.contains(QChar(0x2026)) || toolTip.isEmpty())
        return false;
    const QString whole = plainText(toolTip, Qt::AutoText);
    return whole != shown && !whole.contains(QLatin1Char('\n')) && metrics.horizontalAdvance(whole) <= room;
}

// What a button's text needs beside the room its style gives it; 0 when it fits. A button that
// shortens its text on purpose says so by a minimum size hint below its size hint.
int clippedButtonText(const QAbstractButton& button)
{
    const QString text = button.text();
    if (text.isEmpty())
        return 0;
    if (const auto* tool = qobject_cast<const QToolButton*>(&button)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return 0;
        return std::max(0, tool->minimumSizeHint().width() - tool->width());
    }
    if (const auto* push = qobject_cast<const QPushButton*>(&button)) {
        if (push->minimumSizeHint().width() < push->sizeHint().width())
            return std::max(0, push->minimumSizeHint().width() - push->width());
        // The style's own minimum width for push buttons is not what the text needs.
        QStyleOptionButton option;
        option.initFrom(push);
        option.text = text;
        option.icon = push->icon();
        option.iconSize = push->iconSize();
        const QRect contents = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
        int needed = widestLine(push->fontMetrics(), QString(text).remove(QLatin1Char('&')));
        if (!push->icon().isNull())
            needed += push->iconSize().width() + 4;
        return std::max(0, needed - contents.width());
    }
    return std::max(0, button.minimumSizeHint().width() - button.width());
}

// The delegates that draw a row's text as Qt does: they cut what does not fit.
bool plainDelegate(const QAbstractItemDelegate* delegate)
{
    if (delegate == nullptr)
        return false;
    const QMetaObject* meta = delegate->metaObject();
    return meta == &QStyledItemDelegate::staticMetaObject || meta == &QItemDelegate::staticMetaObject;
}

class Walk
{
public:
    QStringList problems;

    // The window itself: its visible area is given, and a window may itself be a scroll area.
    void root(const QWidget& window, const QRect& visible) { inspect(window, visible); }

    void children(const QWidget& parent, const QRect& clip)
    {
        for (QObject* object : parent.children()) {
            const auto* child = qobject_cast<const QWidget*>(object);
            if (child != nullptr && !child->isWindow() && child->isVisible())
                visit(*child, clip);
        }
        overlappingInLayout(parent);
    }

private:
    // Widgets that one layout places side by side overlap only when it squeezed them below what
    // they need. Widgets outside the layout (overlays, hints, floating buttons) may lie over others.
    void overlappingInLayout(const QWidget& parent)
    {
        // A main window's layout places its bars and central widget apart by itself.
        const QLayout* layout = parent.layout();
        if (layout == nullptr || qobject_cast<const QMainWindow*>(&parent) != nullptr)
            return;
        std::vector<const QWidget*> placed;
        for (QObject* object : parent.children()) {
            const auto* child = qobject_cast<const QWidget*>(object);
            if (child != nullptr && !child->isWindow() && child->isVisible() && !child->geometry().isEmpty() &&
                holdsContent(*child) && inLayout(*layout, *child))
                placed.push_back(child);
        }
        for (std::size_t first = 0; first < placed.size(); ++first)
            for (std::size_t second = first + 1; second < placed.size(); ++second)
                if (placed[first]->geometry().intersects(placed[second]->geometry()))
                    problems << describe(*placed[first], globalRect(*placed[first])) +
                                    QStringLiteral(": overlaps %1 in its layout")
                                        .arg(describe(*placed[second], globalRect(*placed[second])));
    }

    static bool inLayout(const QLayout& layout, const QWidget& widget)
    {
        for (int index = 0; index < layout.count(); ++index) {
            QLayoutItem* item = layout.itemAt(index);
            if (item->widget() == &widget)
                return true;
            if (item->layout() != nullptr && inLayout(*item->layout(), widget))
                return true;
        }
        return false;
    }

    void visit(const QWidget& widget, const QRect& clip)
    {
        const QRect rect = globalRect(widget);
        if (rect.isEmpty()) {
            if (holdsContent(widget))
                problems << describe(widget, rect) + QStringLiteral(": no room for its content");
            return;
        }
        if (!clip.contains(rect)) {
            problems << describe(widget, rect) + QStringLiteral(": cut off by its window or parent");
            return;
        }
        inspect(widget, rect);
    }

    // What a widget seen whole shows of itself and of its children.
    void inspect(const QWidget& widget, const QRect& rect)
    {
        if (const auto* label = qobject_cast<const QLabel*>(&widget); label != nullptr && label->wordWrap()) {
            const int needed = label->heightForWidth(label->width());
            if (needed > label->height())
                problems << describe(widget, rect) + QStringLiteral(": its wrapped text needs %1 px high").arg(needed);
        }
        texts(widget, rect);
        if (const auto* area = qobject_cast<const QScrollArea*>(&widget)) {
            scrollArea(*area, rect);
            return;
        }
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(&widget)) {
            if (area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
                area->horizontalScrollBar()->maximum() > 0)
                problems << describe(widget, rect) +
                                QStringLiteral(": needs a horizontal scroll bar for %1 px more")
                                    .arg(area->horizontalScrollBar()->maximum());
            if (const auto* view = qobject_cast<const QAbstractItemView*>(area))
                rows(*view, rect);
            // Item views and text edits scroll their own viewport; its children are theirs to place.
            for (QObject* object : area->children()) {
                const auto* child = qobject_cast<const QWidget*>(object);
                if (child != nullptr && child != area->viewport() && !child->isWindow() && child->isVisible())
                    visit(*child, rect);
            }
            return;
        }
        children(widget, rect);
    }

    // Texts a widget cuts: a label or button narrower than its text, a line edit too narrow to type in.
    void texts(const QWidget& widget, const QRect& rect)
    {
        if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
            const bool picture = !label->pixmap(Qt::ReturnByValue).isNull() || label->movie() != nullptr;
            if (picture || label->text().isEmpty())
                return;
            const QSize needed = label->minimumSizeHint();
            if (!label->wordWrap() && (needed.width() > label->width() || needed.height() > label->height()))
                problems << describe(widget, rect) +
                                QStringLiteral(": its text needs %1 x %2 px").arg(needed.width()).arg(needed.height());
            else if (elidedWithRoom(plainText(label->text(), label->textFormat()), label->toolTip(),
                                    label->fontMetrics(),
                                    label->contentsRect().width() - 2 * label->margin() - std::max(label->indent(), 0)))
                problems << describe(widget, rect) + QStringLiteral(": its text is cut though the whole fits");
            return;
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
            if (const int missing = clippedButtonText(*button); missing > 0)
                problems << describe(widget, rect) + QStringLiteral(": its text needs %1 px more").arg(missing);
            return;
        }
        const auto* edit = qobject_cast<const QLineEdit*>(&widget);
        // Spin boxes and combo boxes hold a line edit of their own, sized for their values.
        if (edit == nullptr || qobject_cast<const QAbstractSpinBox*>(edit->parentWidget()) != nullptr ||
            qobject_cast<const QComboBox*>(edit->parentWidget()) != nullptr)
            return;
        // A width fixed for the values a field takes is chosen, not squeezed, as long as a short value fits.
        const int average = std::max(edit->fontMetrics().averageCharWidth(), 1);
        const bool fixed = edit->minimumWidth() == edit->maximumWidth();
        const int characters = fixed ? s_fixedLineEditCharacters : s_lineEditCharacters;
        if (edit->width() < characters * average)
            problems << describe(widget, rect) +
                            QStringLiteral(": room for about %1 characters").arg(edit->width() / average);
    }

    // Rows of an item view whose text its cells cut, unless the row shows the whole as its tooltip.
    void rows(const QAbstractItemView& view, const QRect& rect)
    {
        const QAbstractItemModel* model = view.model();
        if (model == nullptr)
            return;
        const QRect viewport = view.viewport()->rect();
        int looked = 0;
        std::vector<QModelIndex> parents{QModelIndex()};
        while (!parents.empty() && looked < s_rowsLooked) {
            const QModelIndex parent = parents.back();
            parents.pop_back();
            for (int row = 0; row < model->rowCount(parent) && looked < s_rowsLooked; ++row, ++looked) {
                for (int column = 0; column < model->columnCount(parent); ++column) {
                    const QModelIndex index = model->index(row, column, parent);
                    const QRect cell = view.visualRect(index);
                    if (cell.isEmpty() || !cell.intersects(viewport) || !plainDelegate(view.itemDelegate(index)))
                        continue;
                    if (column == 0 && model->hasChildren(index))
                        parents.push_back(index);
                    QStyleOptionViewItem option;
                    option.initFrom(&view);
                    option.rect = cell;
                    option.font = view.font();
                    option.fontMetrics = view.fontMetrics();
                    option.textElideMode = view.textElideMode();
                    if (view.property("wordWrap").toBool())
                        option.features |= QStyleOptionViewItem::WrapText;
                    const QSize needed = view.itemDelegate(index)->sizeHint(option, index);
                    if ((needed.width() > cell.width() || needed.height() > cell.height()) &&
                        index.data(Qt::ToolTipRole).toString().isEmpty())
                        problems << describe(view, rect) + QStringLiteral(": row \"%1\" needs %2 x %3 px, has %4 x %5")
                                                               .arg(index.data(Qt::DisplayRole).toString())
                                                               .arg(needed.width())
                                                               .arg(needed.height())
                                                               .arg(cell.width())
                                                               .arg(cell.height());
                }
            }
        }
    }

    void scrollArea(const QScrollArea& area, const QRect& rect)
    {
        for (QObject* object : area.children()) {
            const auto* child = qobject_cast<const QWidget*>(object);
            if (child != nullptr && child != area.viewport() && !child->isWindow() && child->isVisible())
                visit(*child, rect);
        }
        const QWidget* content = area.widget();
        if (content == nullptr || !content->isVisible())
            return;
        const QSize viewport = area.viewport()->size();
        if (area.horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && content->width() > viewport.width())
            problems << describe(*content, globalRect(*content)) +
                            QStringLiteral(": needs a horizontal scroll bar, %1 px wide in a viewport %2 px wide")
                                .arg(content->width())
                                .arg(viewport.width());
        if (!reachable(area.horizontalScrollBar(), area.horizontalScrollBarPolicy(), content->width(), viewport.width()) ||
            !reachable(area.verticalScrollBar(), area.verticalScrollBarPolicy(), content->height(), viewport.height()))
            problems << describe(*content, globalRect(*content)) +
                            QStringLiteral(": its scroll area (%1 x %2) cannot reach all of it")
                                .arg(viewport.width())
                                .arg(viewport.height());
        // Whatever lies in the content can be scrolled into view.
        children(*content, globalRect(*content));
    }
};

// Sizes a window, when it first shows, to its screen's available area less its frame.
class FillScreenOnShow : public QObject
{
public:
    explicit FillScreenOnShow(QWidget* window) : QObject(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Show || window == nullptr || window != parent())
            return false;
        window->removeEventFilter(this);
        if (const QScreen* screen = window->screen()) {
            const QMargins frame = window->windowHandle() != nullptr ? window->windowHandle()->frameMargins() : QMargins();
            window->setGeometry(screen->availableGeometry().marginsRemoved(frame));
        }
        deleteLater();
        return false;
    }
};

} // namespace

QStringList hiddenWidgets(const QWidget& window)
{
    Walk walk;
    QRect visible = globalRect(window);
    if (const QScreen* screen = window.screen()) {
        const QRect onScreen = visible & screen->availableGeometry();
        if (onScreen != visible)
            walk.problems << describe(window, visible) +
                                 QStringLiteral(": outside the screen's available area %1 x %2")
                                     .arg(screen->availableGeometry().width())
                                     .arg(screen->availableGeometry().height());
        visible = onScreen;
    }
    walk.root(window, visible);
    return walk.problems;
}

void waitForAnimations()
{
    const auto running = [] {
        int longest = -1;
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            for (const QAbstractAnimation* animation : window->findChildren<QAbstractAnimation*>())
                if (animation->state() == QAbstractAnimation::Running && animation->totalDuration() >= 0)
                    longest = std::max(longest, animation->totalDuration() - animation->currentTime());
        }
        return longest;
    };
    // An animation that outlasts its own duration by far is left as it is.
    QElapsedTimer waited;
    waited.start();
    const qint64 deadline = running() + 1000;
    while (running() >= 0 && waited.elapsed() < deadline) {
        QEventLoop frame;
        QTimer::singleShot(16, &frame, &QEventLoop::quit);
        frame.exec();
    }
    QApplication::processEvents();
}

void openOnScreen(QWidget& window, const QSize& size)
{
    window.resize(size);
    // Room for a frame and a title bar beside the window's own size.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr || QRect(QPoint(), screen->availableSize()).contains(QRect(QPoint(), size + QSize(16, 40))))
        return;
    // The offscreen platform maximizes to its own fixed screen, not to the size the screen was given:
    // there the window fills the screen's available area itself once its frame is known.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        window.installEventFilter(new FillScreenOnShow(&window));
    else
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

} // namespace JXV::Host
