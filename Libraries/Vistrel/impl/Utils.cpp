/*
 * Provides free helpers for widgets: fonts, dialog placement, screen queries, painting, opacity
 * fades, style sheets, file filters and links. They mostly change the passed widget in place and
 * keep no state of their own, apart from a dynamic property stored on the widget where a value
 * must survive between calls. Placement arithmetic sits in functions on plain sizes and
 * rectangles, which centerDialogOnParentWidget chains: size first, then centre, then push back
 * onto the screen. Many of the style helpers go through appendStyleSheet and so build on the sheet
 * a widget already has.
 */
#include <Vistrel/Utils.h>

#include <Core/BaseException.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QRegExp>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <exception>

namespace JXV::uibase::utils {

// The sheet grows with each call, and repeating a style helper adds its rules again. Among rules
// of equal specificity the later one wins, so the order of calls matters.
void appendStyleSheet(QWidget* widget, const QString& styleSheet)
{
    widget->setStyleSheet(widget->styleSheet() + styleSheet);
}

// Fonts.

std::optional<int> scaledPointSize(int pointSize, float factor)
{
    // Factors below 0.1, including negative ones, give no size, and scaleWidgetFontSize then
    // leaves the font as it is.
    if (factor < 0.1F)
        return std::nullopt;
    return static_cast<int>(factor * static_cast<float>(pointSize));
}

void setWidgetFontSize(QWidget* widget, int pointSize)
{
    QFont font = widget->font();
    font.setPointSize(pointSize);
    widget->setFont(font);
}

void scaleWidgetFontSize(QWidget* widget, float factor)
{
    if (const auto size = scaledPointSize(widget->font().pointSize(), factor))
        setWidgetFontSize(widget, *size);
}

void applyBoldFont(QWidget* widget)
{
    QFont font = widget->font();
    font.setWeight(QFont::Bold);
    widget->setFont(font);
}

// Sizes, parents and placement.

void adjustSizeDelayed(QWidget* widget)
{
    const QPointer<QWidget> guarded(widget);
    // The zero timer fires once control is back in the event loop, so the size takes in changes
    // the caller makes after this call.
    QTimer::singleShot(0, widget, [guarded] {
        if (guarded)
            guarded->adjustSize();
    });
}

void applyDialogDefaults(QDialog* dialog)
{
    dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

void setDialogParent(QDialog* dialog, QWidget* parent)
{
    if (dialog == nullptr)
        return;
    // QWidget::setParent(parent) resets the window flags, which would turn the dialog into an
    // embedded child, so they are saved and put back. Reparenting also hides the dialog; a caller
    // that wants it visible has to show it again.
    const Qt::WindowFlags flags = dialog->windowFlags();
    dialog->setParent(parent);
    dialog->setWindowFlags(flags);
}

void adjustGeometryBasedOnFrame(QWidget* widget, const QRect& frameRect)
{
    const QRect f = widget->frameGeometry();
    if (frameRect == f)
        return;
    const QRect g = widget->geometry();
    // setGeometry works without the window frame, so each edge is moved by the present frame
    // thickness. With an 8 pixel border and a 30 pixel title bar, the left edge moves by +8, the
    // top by +30, and the right and bottom by -8.
    widget->setGeometry(frameRect.adjusted(g.left() - f.left(), g.top() - f.top(), g.right() - f.right(),
                                           g.bottom() - f.bottom()));
}

// Scales the parent's size, limits it so that the dialog with its frame fits the available area,
// and never goes below the current size. The limit needs both optionals. A parent 1920 wide with
// factor 1, a frame extra of 16 and 1920 available gives 1904. The current size is applied last,
// so it wins over the limit: a current width of 2000 stays 2000.
QSize dialogSizeOverParent(QSize current, QSize parent, float sizeFactor, std::optional<QSize> frameExtra,
                           std::optional<QSize> available)
{
    int w = qRound(parent.width() * static_cast<double>(sizeFactor));
    int h = qRound(parent.height() * static_cast<double>(sizeFactor));
    if (frameExtra && available) {
        if (w + frameExtra->width() > available->width())
            w = available->width() - frameExtra->width();
        if (h + frameExtra->height() > available->height())
            h = available->height() - frameExtra->height();
    }
    return {std::max(w, current.width()), std::max(h, current.height())};
}

QRect centredOver(const QRect& frame, const QRect& parent)
{
    // QRect::right() is left + width - 1, and the same offset is in both terms. A parent spanning
    // 100 to 299 and a frame 100 wide give 199 - 49 = 150.
    const int left = (parent.left() + parent.right()) / 2 - (frame.right() - frame.left()) / 2;
    const int top = (parent.top() + parent.bottom()) / 2 - (frame.bottom() - frame.top()) / 2;
    return QRect(QPoint(left, top), frame.size());
}

QRect keptInside(QRect rectangle, const QRect& area)
{
    // The order decides what happens to a rectangle larger than the area: top and left are
    // corrected last, so that corner stays visible. With an area from 0 to 99 and a height of 150,
    // moveBottom puts the top at -50 and moveTop brings it back to 0.
    if (rectangle.bottom() > area.bottom())
        rectangle.moveBottom(area.bottom());
    if (rectangle.top() < area.top())
        rectangle.moveTop(area.top());
    if (rectangle.right() > area.right())
        rectangle.moveRight(area.right());
    if (rectangle.left() < area.left())
        rectangle.moveLeft(area.left());
    return rectangle;
}

void centerDialogOnParentWidget(QDialog* dialog, float sizeFactor, bool fixedSize)
{
    if (dialog == nullptr)
        return;
    auto* parent = qobject_cast<QWidget*>(dialog->parent());
    if (parent == nullptr)
        return;
    const QScreen* parentScreen = screen(parent);

    // A factor of 0 or less keeps the dialog's size and just moves it.
    if (sizeFactor > 0) {
        const QSize current = dialog->geometry().size();
        std::optional<QSize> frameExtra;
        std::optional<QSize> available;
        if (parentScreen != nullptr) {
            frameExtra = dialog->frameGeometry().size() - current;
            available = parentScreen->availableSize();
        }
        const QSize size = dialogSizeOverParent(current, parent->size(), sizeFactor, frameExtra, available);
        if (size != current) {
            if (fixedSize)
                dialog->setFixedSize(size);
            else
                dialog->resize(size);
        }
    }

    adjustGeometryBasedOnFrame(dialog, centredOver(dialog->frameGeometry(), parent->geometry()));
    // The frame is read again because the line above has moved the dialog. availableGeometry
    // leaves out areas such as a task bar.
    if (parentScreen != nullptr)
        adjustGeometryBasedOnFrame(dialog, keptInside(dialog->frameGeometry(), parentScreen->availableGeometry()));
}

void scaleSubwidgetWidthBasedOnParent(QPointer<QWidget> widget, QPointer<QWidget> parent, float percentage)
{
    if (widget.isNull()) {
        JXV_WARN("Widget is null.");
        return;
    }
    if (parent.isNull()) {
        JXV_WARN("Parent is null.");
        return;
    }
    // Both ends are excluded, so a percentage of exactly 1 is refused too.
    if (percentage <= 0 || percentage >= 1) {
        JXV_WARN("Size percentage must be between 0 and 1, but is " + std::to_string(percentage));
        return;
    }
    static const char* const initialMinWidth = "SubwidgetScalingInitialMinWidth";
    // setFixedWidth overwrites the minimum width, so the first value is kept in a property.
    // Otherwise a later call would compare with the last fixed width and could not shrink the
    // widget. With a minimum of 100 and 0.5, a parent of 600 gives 300, and a later parent of 400
    // gives 200.
    if (!widget->property(initialMinWidth).isValid())
        widget->setProperty(initialMinWidth, widget->minimumWidth());
    const int target = static_cast<int>(percentage * static_cast<float>(parent->width()));
    if (widget->property(initialMinWidth).toInt() < target)
        widget->setFixedWidth(target);
}

// Screens and DPI.

QScreen* screen(const QWidget* widget)
{
    if (widget != nullptr)
        if (const QWidget* window = widget->window())
            if (const QWindow* handle = window->windowHandle())
                if (QScreen* found = handle->screen())
                    return found;
    // A widget whose window has no native handle yet, as before its first show, gets the primary
    // screen. The result is null if there is no screen at all.
    return QGuiApplication::primaryScreen();
}

float pixelDeviceRatio()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary != nullptr ? static_cast<float>(primary->devicePixelRatio()) : 1.0F;
}

float pixelDeviceRatio(const QWidget* widget)
{
    const QScreen* found = screen(widget);
    return found != nullptr ? static_cast<float>(found->devicePixelRatio()) : 1.0F;
}

float fontScalingCompensationFactor(const QScreen* screen)
{
    // A point is 1/72 inch, so this is the number of pixels per point: 96 dpi gives about 1.33.
    // The screen must not be null.
    return static_cast<float>(screen->logicalDotsPerInchY() / 72.0);
}

float systemScreenDpiScale(const QScreen* screen)
{
    return static_cast<float>(screen->devicePixelRatio() * (screen->logicalDotsPerInchY() / 72.0));
}

bool isLowResolutionHeight(int screenHeight)
{
    return screenHeight < 700;
}

bool isLowResolutionDisplay(const QWidget* widget)
{
    const QScreen* found = screen(widget);
    // The geometry is in device-independent pixels: with high-DPI scaling, a screen 1080 pixels
    // high at ratio 2 counts as 540 and is low.
    return found != nullptr && isLowResolutionHeight(found->geometry().height());
}

// Images and painting.

int greyValue(int red, int green, int blue)
{
    // The weights add up to 32 and the shift divides by 32, so channels from 0 to 255 stay in that
    // range: white gives 255, pure green 4080 >> 5 = 127.
    return (11 * red + 16 * green + 5 * blue) >> 5;
}

QImage imageToGrayscale(QImage image)
{
    // Four bytes per pixel allow each line to be rewritten in place as QRgb values; alpha is kept.
    // Working on a copy leaves the caller's pixels alone.
    if (image.depth() == 32) {
        QImage result = image.copy();
        for (int y = 0; y < result.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
            for (int x = 0; x < result.width(); ++x) {
                const int grey = greyValue(qRed(line[x]), qGreen(line[x]), qBlue(line[x]));
                line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
            }
        }
        return result;
    }
    // Three-byte pixels cannot be addressed as QRgb, hence the slower pixel() and setPixel().
    if (image.depth() == 24) {
        QImage result = image.copy();
        for (int y = 0; y < result.height(); ++y)
            for (int x = 0; x < result.width(); ++x) {
                const QRgb pixel = result.pixel(x, y);
                const int grey = greyValue(qRed(pixel), qGreen(pixel), qBlue(pixel));
                result.setPixel(x, y, qRgb(grey, grey, grey));
            }
        return result;
    }
    // Other depths, such as 8-bit indexed images, come back as an unchanged copy.
    return image.copy();
}

void drawOutlinedText(QPainter* painter, const QRect& rect, const QString& text, QColor textColor,
                      QColor outlineColor, int outlineWidth, int flags)
{
    painter->save();
    painter->setPen(QPen(outlineColor));
    for (int i = 0; i < outlineWidth; ++i) {
        const QPoint offsets[] = {{i, 0}, {-i, 0}, {0, i}, {0, -i}, {i, i}, {i, -i}, {-i, -i}, {-i, i}};
        for (const QPoint& offset : offsets)
            painter->drawText(rect.translated(offset), flags, text);
    }
    // The text itself goes on last, so it covers the shifted outline copies where they overlap.
    painter->setPen(QPen(textColor));
    painter->drawText(rect, flags, text);
    painter->restore();
}

void fillBackgroundWithUpperCornersRounded(QWidget* widget, int radius, QColor color)
{
    // Painting on a widget is allowed just while it handles a paint event, so call this from
    // paintEvent. The guard is declared after the painter and thus restores its state before the
    // painter ends.
    QPainter painter(widget);
    const PainterGuard guard(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The lower rounded corners lie below the widget.
    path.addRoundedRect(QRectF(0, 0, widget->width(), widget->height() + radius), radius, radius, Qt::AbsoluteSize);
    painter.fillPath(path, QBrush(color));
}

// Ties save() to restore() in the destructor, so the painter's state also comes back on an early
// return or an exception. It holds a reference: the painter must outlive the guard.
PainterGuard::PainterGuard(QPainter& painter)
    : m_painter(painter)
{
    m_painter.save();
}

PainterGuard::~PainterGuard()
{
    m_painter.restore();
}

// Opacity fades.

QPropertyAnimation* createWidgetOpacityFadeAnimation(QWidget* widget, float startOpacity, float endOpacity,
                                                     int durationMs)
{
    // The widget takes ownership of the effect and drops an effect it had before. The animation is
    // a child of the widget and is returned unstarted; InQuad makes the change slow at first and
    // faster towards the end.
    auto* effect = new QGraphicsOpacityEffect(widget);
    widget->setGraphicsEffect(effect);
    auto* animation = new QPropertyAnimation(effect, "opacity", widget);
    animation->setDuration(durationMs);
    animation->setStartValue(startOpacity);
    animation->setEndValue(endOpacity);
    animation->setEasingCurve(QEasingCurve::InQuad);
    return animation;
}

void startWidgetOpacityFadeAnimation(QWidget* widget, float startOpacity, float endOpacity, int durationMs,
                                     bool hideWhenFinished, std::function<void()> onFinished)
{
    QPropertyAnimation* animation = createWidgetOpacityFadeAnimation(widget, startOpacity, endOpacity, durationMs);
    QObject::connect(animation, &QAbstractAnimation::finished, widget,
                     [widget, startOpacity, hideWhenFinished, onFinished = std::move(onFinished)] {
                         // This deletes the effect and returns the widget to normal painting. A
                         // widget faded to 0 is therefore visible again unless hideWhenFinished is
                         // set.
                         widget->setGraphicsEffect(nullptr);
                         widget->update();
                         if (hideWhenFinished) {
                             widget->setProperty("opacity", startOpacity);
                             widget->hide();
                         }
                         if (!onFinished)
                             return;
                         // Qt does not support exceptions that leave a slot, so a std::exception
                         // from the callback is logged here. The widget has already been restored
                         // or hidden by then.
                         try {
                             onFinished();
                         } catch (const std::exception& e) {
                             JXV_WARN(std::string("The fade's finishing call failed: ") + e.what());
                         }
                     });
    // The animation deletes itself after it stops, so a pointer to it must not be kept.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Style sheets.

void applyColoredButtonStyle(QAbstractButton* button, QString textColor, QString backgroundColor)
{
    // The hover colour is derived from the background, which must therefore be a colour QColor can
    // parse. darker(150) divides the brightness by 1.5, so #ffffff becomes #aaaaaa.
    const QString hoverColor = QColor(backgroundColor).darker(150).name();
    const QString blanks(33, QLatin1Char(' '));
    const QString sheet =
        QStringLiteral("QPushButton, QToolButton { border: 2px solid black; color: %1; background: %2; }") + blanks +
        QStringLiteral("QPushButton:hover, QToolButton:hover, QPushButton:focus, QToolButton:focus { background: %3; }") +
        blanks +
        QStringLiteral("QPushButton:pressed, QToolButton:pressed { border: 2px solid black; color: %1; background: %2; }") +
        blanks +
        QStringLiteral(
            "QPushButton:disabled, QToolButton:disabled { border: 2px solid gray; color: %1; background: lightgray; }");
    appendStyleSheet(button, sheet.arg(textColor, backgroundColor, hoverColor));
}

void applyFlatButtonStyle(QAbstractButton* button, bool withBorder, QString background, QString hoverBackground,
                          QString pressedBackground)
{
    if (hoverBackground.isEmpty())
        hoverBackground = background;
    if (pressedBackground.isEmpty())
        pressedBackground = background;
    const QString focusAndHover = QStringLiteral(
        "QPushButton:focus, QToolButton:focus, QPushButton:hover, QToolButton:hover { border: 1px solid #48617A; "
        "background: %2; }");
    // The borderless variant still has a 1 pixel transparent border, so the button does not change
    // size when hover or focus draws a visible one. The pressed rule follows the hover rule
    // because both match while the mouse is down and the later one wins.
    QString sheet;
    if (withBorder)
        sheet = QStringLiteral("QPushButton, QToolButton { border: 1px solid #9B9C9F; background: %1;  }") +
                QString(52, QLatin1Char(' ')) + focusAndHover + QString(51, QLatin1Char(' ')) +
                QStringLiteral("QPushButton:pressed, QToolButton:pressed, QPushButton:checked, QToolButton:checked { "
                               "border: 1px solid #9B9C9F; background: %3; } ");
    else
        sheet = QStringLiteral("QPushButton, QToolButton { border: 1px solid transparent; background: %1;  }") +
                QString(30, QLatin1Char(' ')) + focusAndHover + QString(30, QLatin1Char(' ')) +
                QStringLiteral("QPushButton:pressed, QToolButton:pressed, QPushButton:checked, QToolButton:checked { "
                               "background: %3; }");
    // Each arg() call fills the lowest marker left, so the order must match %1 to %3.
    appendStyleSheet(button, sheet.arg(background).arg(hoverBackground).arg(pressedBackground));
}

void applyWhiteLabelTextStyle(QWidget* widget)
{
    appendStyleSheet(widget, QStringLiteral(" QLabel {  color: white }"));
}

void applyWhiteButtonTextStyle(QWidget* widget)
{
    appendStyleSheet(widget, QStringLiteral(" QPushButton, QToolButton { color: white }"));
}

void applyDarkTableStyle(QTableView* view)
{
    // Unlike the appending helpers, this replaces the sheet the view had.
    view->setStyleSheet(QStringLiteral("QTableView {  selection-background-color: #E5F1FF; selection-color: black; }"));
    view->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView, QHeaderView::section { background-color: #3f3a34;  border: 0px; color: white } "
                       "QHeaderView::section { padding: 5px }"));
    view->horizontalHeader()->setFixedHeight(30);
}

void applyDarkGroupBoxStyle(QWidget* widget)
{
    appendStyleSheet(widget, QStringLiteral(" QGroupBox { border: 0px; } QLabel { background-color: #3f3a34; color: "
                                            "white; padding-left: 2px; padding-right: 2px; }"));
    widget->setMinimumHeight(30);
}

void applyWhiteBoxStyle(QWidget* widget)
{
    // Declarations without a selector also apply to the widget's children.
    appendStyleSheet(widget, QStringLiteral(" background-color: white; border-top: 1px solid #BCBCBC;"));
    widget->setMinimumHeight(30);
    widget->setContentsMargins(5, 0, 5, 0);
}

void prepareComboBox(QComboBox* box)
{
    // The delegate follows style sheet rules for the popup's items, which a combo box's default
    // delegate may ignore. The box is its parent and frees it.
    box->setItemDelegate(new QStyledItemDelegate(box));
}

// File-dialog name filters.

QString createFileFilter(std::string description, std::vector<QString> suffixes)
{
    // The suffixes must bring their own dot: "Text" with ".txt" and ".md" gives "Text (*.txt *.md
    // )", apart from translation.
    QString patterns;
    for (const QString& suffix : suffixes)
        patterns += QLatin1Char('*') + suffix + QLatin1Char(' ');
    return QStringLiteral("%1 (%2)")
        .arg(QCoreApplication::translate("DocumentSuffix", description.c_str()))
        .arg(patterns);
}

QString firstSuffixFromFileFilterString(QString filter)
{
    // Takes the word characters after the first "*.": "Images (*.png *.jpg)" gives "png", and
    // "*.tar.gz" gives "tar". The result is empty without such a pattern and also for "*.*".
    QRegExp pattern(QStringLiteral("\\*\\.(\\w*)"));
    if (pattern.indexIn(filter) < 0)
        return {};
    return pattern.cap(1);
}

bool openUrl(const QString& text)
{
    const QUrl url(text, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    // Just these three schemes reach the desktop. A file link is refused, and so is a bare host
    // name, because it has no scheme.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto")) {
        JXV_WARN("Refused to open a link with the scheme '" + scheme.toStdString() + "'");
        return false;
    }
    return QDesktopServices::openUrl(url);
}

void openLinksWithUrlOpener(QLabel* label)
{
    // With external links on, QLabel would open the address itself and not emit linkActivated,
    // bypassing the scheme check in openUrl. Call this once per label, as each call adds a
    // connection.
    label->setOpenExternalLinks(false);
    QObject::connect(label, &QLabel::linkActivated, label, [](const QString& link) { openUrl(link); });
}

} // namespace JXV::uibase::utils
