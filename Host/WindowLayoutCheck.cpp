#include <Host/WindowLayoutCheck.h>

#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <QWindow>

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

class Walk
{
public:
    QStringList problems;

    // The window itself: its visible area is given, and a window may itself be a scroll area.
    void root(const QWidget& window, const QRect& visible)
    {
        if (const auto* area = qobject_cast<const QScrollArea*>(&window))
            scrollArea(*area, visible);
        else
            children(window, visible);
    }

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
        if (const auto* label = qobject_cast<const QLabel*>(&widget); label != nullptr && label->wordWrap()) {
            const int needed = label->heightForWidth(label->width());
            if (needed > label->height())
                problems << describe(widget, rect) + QStringLiteral(": its wrapped text needs %1 px high").arg(needed);
        }
        if (const auto* area = qobject_cast<const QScrollArea*>(&widget)) {
            scrollArea(*area, rect);
            return;
        }
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(&widget)) {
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
