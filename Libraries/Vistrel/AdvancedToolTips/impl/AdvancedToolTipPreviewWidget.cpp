/*
 * Shows a frameless popup near a control, with a preview picture, a message and, for some output
 * targets, a hint row. The picture is read and scaled once, on construction, while the popup's
 * widgets are discarded and built anew when the control reports a changed output target, with the
 * message carried over. One event filter, installed on each new container, turns mouse enter,
 * leave and click into signals for the owner. The owner sets the message and then calls show with
 * a global position, from which the popup's place on the screen is worked out.
 */
#include <Vistrel/AdvancedToolTips/AdvancedToolTipPreviewWidget.h>

#include <Vistrel/AdvancedToolTips/IAdvancedToolTipWidget.h>
#include <Vistrel/AdvancedToolTips/MouseOverEventFilter.h>
#include <Vistrel/Utils.h>

#include <Content/PictureLimits.h>
#include <Core/BaseException.h>
#include <Core/FileSystem/IPath.h>
#include <Core/ILocalization.h>

#include <QBuffer>
#include <QColor>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace JXV {

namespace {

// Has to stay equal to the context in the QT_TRANSLATE_NOOP calls below; otherwise the strings are
// collected under one context and looked up under another.
constexpr const char* previewContext = "AdvancedToolTipPreviewWidget";
// The popup's drop shadow: alpha 3C over the grey 4F4F4F.
constexpr const char* previewShadowColor = "#3C4F4F4F";
constexpr const char* previewHintColor = "#FF7600";
constexpr const char* hintIconResource = ":/Toolbar/Icons/Toolbar/Zapt_AppIcon_32px.png";
// A preview file bigger than this is not read.
constexpr qint64 maxImageFileBytes = qint64(64) * 1024 * 1024;

// The picture fitted into box (keeping its aspect ratio), read only when its header gives a size
// within the limits; else a null image. A JPEG scales while it decodes, far cheaper than decoding
// every pixel and scaling afterwards.
QImage readPreviewImage(const FileSystem::IPath& path, const QSize& box)
{
    // Checked before readAll, so an oversized file is never loaded into memory.
    if (path.size() > maxImageFileBytes) {
        JXV_WARN("Advanced tooltip preview image too big: " + path.toString().toStdString());
        return {};
    }
    const auto bytes = path.readAll();
    if (!bytes)
        return {};
    // The buffer works directly on bytes and does not own it, so bytes must outlive both buffer
    // and reader.
    QBuffer buffer(bytes.get());
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // QImageReader takes this size from the header where the format allows it, so the limits apply
    // before any pixel is decoded.
    const QSize size = reader.size();
    if (size.isValid() && content::exceedsPictureLimits(size)) {
        JXV_WARN("Advanced tooltip preview image too large to decode: " + path.toString().toStdString());
        return {};
    }
    if (box.isEmpty())
        return {};
    // Only shrinking is left to the decoder: 1600x900 in a 400x400 box is decoded at 400x225. A
    // very thin picture such as 10000x1 would come to 400x0, which is no usable target, so it is
    // decoded at full size.
    if (size.isValid() && !size.isEmpty()) {
        const QSize fitted = size.scaled(box, Qt::KeepAspectRatio);
        if (fitted.width() < size.width() && !fitted.isEmpty())
            reader.setScaledSize(fitted);
    }
    const QImage image = reader.read();
    // A picture already at its fitted size is returned as it is. Others are scaled here, which
    // includes enlarging: 100x50 in a 400x400 box becomes 400x200.
    return image.isNull() || image.size() == size.scaled(box, Qt::KeepAspectRatio)
               ? image
               : image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

int boxSide(int side, qreal ratio)
{
    // Multiplying and clamping in double keeps a huge side from overflowing int before the limit
    // applies. A side of 300 at ratio 1.5 gives 450, if MAX_PREVIEW_SIDE allows it; a negative
    // side gives 0, which makes the box empty and the picture null.
    const double scaled = std::round(double(side) * ratio);
    return int(std::clamp(scaled, 0.0, double(AdvancedToolTipPreviewWidget::MAX_PREVIEW_SIDE)));
}

// The light blue frame with its drop shadow, filling the container but for the shadow's room.
QWidget* shadowedFrame(QWidget* container, qreal devicePixelRatio)
{
    auto* outer = new QHBoxLayout(container);
    // The right and bottom margins leave room for the shadow, which is shifted 4 pixels that way
    // and would be cut off at the container's edge.
    outer->setContentsMargins(0, 0, 6, 6);
    auto* frame = new QWidget(container);
    outer->addWidget(frame);
    frame->setStyleSheet(QStringLiteral("QLabel { background-color: #E2EBF4; } "));
    auto* shadow = new QGraphicsDropShadowEffect(frame);
    shadow->setOffset(4, 4);
    shadow->setBlurRadius(4 * devicePixelRatio);
    shadow->setColor(QColor(QLatin1String(previewShadowColor)));
    // The frame takes ownership of the effect, and the container owns the frame and the layout, so
    // deleting the container frees them all.
    frame->setGraphicsEffect(shadow);
    return frame;
}

// The one-line message beside the picture; the mouse passes through it.
QLabel* messageLabel(QWidget* frame, const QString& text)
{
    auto* label = new QLabel(frame);
    if (!text.isEmpty())
        label->setText(text);
    label->setProperty("dv-style", QStringLiteral("advanced_tooltip"));
    label->setStyleSheet(QStringLiteral("QLabel { background-color: #E2EBF4; padding: 6px; }"));
    label->setWordWrap(false);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Mouse events go to the widgets underneath and so can reach the container, where the event
    // filter sits.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    return label;
}

// Pointers to the hint row's labels, which belong to the frame; they become invalid when the
// container is deleted.
struct HintLabels
{
    QLabel* icon = nullptr;
    QLabel* text = nullptr;
};

// The white hint row below the preview: an icon and what the item can do where it is shown.
HintLabels addHintRow(QWidget* frame, QVBoxLayout* column, QWindow* window, const QString& text)
{
    auto* hint = new QHBoxLayout;
    hint->setSpacing(0);
    hint->setContentsMargins(0, 0, 0, 0);
    HintLabels labels;
    labels.icon = new QLabel(frame);
    labels.icon->setStyleSheet(QStringLiteral(
        "QLabel { background-color: #FFFFFF; border: none; padding-top: 4px; padding-bottom: 4px; "
        "padding-right: 1px; padding-left: 6px; } "));
    // The window determines the pixel ratio of the icon's pixmap; with a null window Qt falls back
    // to the application's ratio.
    labels.icon->setPixmap(
        QIcon(QLatin1String(hintIconResource)).pixmap(window, QSize(16, 16), QIcon::Normal, QIcon::Off));
    labels.icon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    hint->addWidget(labels.icon);
    labels.text = new QLabel(frame);
    labels.text->setProperty("dv-style", QStringLiteral("advanced_tooltip"));
    labels.text->setStyleSheet(
        QStringLiteral("QLabel { background-color: #FFFFFF; color: %1; border: none; padding-top: 4px; "
                       "padding-bottom: 4px; padding-right: 6px; padding-left: 6px; } ")
            .arg(QLatin1String(previewHintColor)));
    labels.text->setText(text);
    labels.text->setWordWrap(false);
    labels.text->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    hint->addWidget(labels.text);
    // Until this call the row's layout has no parent; the column takes ownership of it here.
    column->addLayout(hint);
    return labels;
}


} // namespace

// Throws when the path is null or the file does not exist. A file that exists but gives no picture
// is accepted: the pixmap stays null and the popup carries just its texts.
AdvancedToolTipPreviewWidget::AdvancedToolTipPreviewWidget(QWidget* parent, std::shared_ptr<FileSystem::IPath> imagePath,
                                                           const QSize& maxSize,
                                                           std::shared_ptr<ILocalization> localization)
    : m_control(parent), m_toolTipControl(dynamic_cast<IAdvancedToolTipWidget*>(parent)),
      m_localization(localization)
{
    if (!imagePath || !imagePath->exists())
        JXV_THROW(BaseException, "Invalid advanced tooltip video preview image path: "
                                     + (imagePath ? imagePath->toString() : QString()).toStdString());
    const qreal ratio = m_control ? m_control->devicePixelRatioF() : 1.0;
    // The box is in device pixels, so the picture stays sharp on scaled displays: a width of 300
    // at ratio 1.5 allows 450 pixels.
    const QSize box(boxSide(maxSize.width(), ratio), boxSide(maxSize.height(), ratio));
    const QImage image = readPreviewImage(*imagePath, box);
    if (!image.isNull()) {
        m_pixmap = QPixmap::fromImage(image);
        // Makes those 450 pixels take up 300 logical ones again; without it the picture would
        // appear 1.5 times too large.
        m_pixmap.setDevicePixelRatio(ratio);
    }
    rebuildTooltipContainer();
    // A parent that does not implement IAdvancedToolTipWidget is allowed; there is then no target
    // to follow and no hint row.
    if (m_toolTipControl)
        m_outputTargetConnection =
            m_toolTipControl->connectOutputTargetChanged([this](IAdvancedToolTipWidget::OutputTarget) {
                rebuildTooltipContainer();
            });
}

AdvancedToolTipPreviewWidget::~AdvancedToolTipPreviewWidget()
{
    // Disconnected first, so a target change can no longer call into an object being destroyed.
    // The container is a child of the control and may already have gone with it; the guarded
    // pointer is then null and the delete does nothing.
    m_outputTargetConnection.disconnect();
    delete m_container.data();
}

QString AdvancedToolTipPreviewWidget::translate(const char* source) const
{
    // The localization is held weakly; once it is gone, the untranslated source text is used.
    const auto localization = m_localization.lock();
    return localization ? localization->translate(QLatin1String(previewContext), QString::fromUtf8(source))
                        : QString::fromUtf8(source);
}

void AdvancedToolTipPreviewWidget::rebuildTooltipContainer()
{
    // Read before the old label is replaced, so a message set earlier survives the rebuild.
    const QString previousMessage = m_messageLabel ? m_messageLabel->text() : QString();
    if (m_container) {
        m_container->hide();
        // Deletion waits for the event loop, so an event handler still running on the old
        // container does not lose its object. The new container stays hidden until show is called.
        m_container->deleteLater();
    }
    m_container = new QWidget(m_control, Qt::ToolTip | Qt::FramelessWindowHint);
    m_container->setAttribute(Qt::WA_TranslucentBackground);
    // The filter and its connections are made once and serve every later container; connecting
    // again on each rebuild would emit each signal several times.
    if (!m_filter) {
        m_filter = std::make_unique<MouseOverEventFilter>();
        m_enteredConnection = m_filter->connectEntered([this] {
            m_mouseOver = true;
            m_mouseIsOver.emit(true);
        });
        m_leftConnection = m_filter->connectLeft([this] {
            m_mouseOver = false;
            m_mouseIsOver.emit(false);
        });
        m_clickedConnection = m_filter->connectClicked([this] { m_triggered.emit(); });
    }
    m_container->installEventFilter(m_filter.get());
    m_container->setStyleSheet(m_container->styleSheet() + QStringLiteral("border: none;"));

    QWidget* frame = shadowedFrame(m_container, m_pixmap.devicePixelRatioF());
    auto* column = new QVBoxLayout(frame);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    m_imageLabel = new QLabel(frame);
    m_imageLabel->setPixmap(m_pixmap);
    m_imageLabel->setStyleSheet(QStringLiteral("QLabel { background-color: #E2EBF4; padding: 6px; } "));
    top->addWidget(m_imageLabel);
    m_messageLabel = messageLabel(frame, previousMessage);
    top->addWidget(m_messageLabel);
    column->addLayout(top);

    // The old labels go with the old container, so the pointers are cleared and stay null when no
    // hint applies.
    m_hintIconLabel = nullptr;
    m_hintTextLabel = nullptr;
    using OutputTarget = IAdvancedToolTipWidget::OutputTarget;
    // Without a tooltip control the target is Undefined, so both tests below fail on their first
    // half and never reach the null pointer.
    const OutputTarget target = m_toolTipControl ? m_toolTipControl->outputTarget() : OutputTarget::Undefined;
    const bool tabletHint = target == OutputTarget::Tablet && m_toolTipControl->interactiveOnTablet();
    const bool boardHint = target == OutputTarget::Boardwork && m_toolTipControl->limitedOnBoard();
    if (tabletHint || boardHint) {
        QWindow* window = m_control && m_control->window() ? m_control->window()->windowHandle() : nullptr;
        const QString text =
            tabletHint ? translate(QT_TRANSLATE_NOOP("AdvancedToolTipPreviewWidget",
                                                     "Interactively solvable in the Zapt! app"))
                       : translate(QT_TRANSLATE_NOOP("AdvancedToolTipPreviewWidget",
                                                     "Has limited functionality on the board"));
        const HintLabels hint = addHintRow(frame, column, window, text);
        m_hintIconLabel = hint.icon;
        m_hintTextLabel = hint.text;
    }
}

void AdvancedToolTipPreviewWidget::show(const QPoint& globalRequestPosition)
{
    // Shown before it is moved, because a first show lets the layout settle the container's size,
    // which the placement depends on.
    m_container->show();
    ensureTooltipShowsInsideVisibleArea(globalRequestPosition);
}

void AdvancedToolTipPreviewWidget::hide()
{
    if (m_container && m_container->isVisible())
        m_container->hide();
}

bool AdvancedToolTipPreviewWidget::isVisible() const { return m_container && m_container->isVisible(); }

// Puts the text in bold above a line styled as a link; an empty text leaves the link line alone.
// That line holds no real anchor: clicks are reported by the container's filter through
// connectTriggered.
void AdvancedToolTipPreviewWidget::setMessage(const QString& text)
{
    if (!m_messageLabel)
        return;
    // One placeholder per step, so text inside the message is never read as one.
    QString html;
    if (!text.isEmpty())
        html = QStringLiteral("<span style='color: black; font-weight: bold;'>%1</span><br/>").arg(text);
    html += QStringLiteral("<span style='color: blue; text-decoration: underline;'>%1</span>")
                .arg(translate(QT_TRANSLATE_NOOP("AdvancedToolTipPreviewWidget", "Show explanatory video")));
    m_messageLabel->setText(html);
}

bool AdvancedToolTipPreviewWidget::mouseIsOver() const { return m_mouseOver; }

nod::connection AdvancedToolTipPreviewWidget::connectMouseIsOver(std::function<void(bool)> slot) const
{
    return m_mouseIsOver.connect(std::move(slot));
}

nod::connection AdvancedToolTipPreviewWidget::connectTriggered(std::function<void()> slot) const
{
    return m_triggered.connect(std::move(slot));
}

// Starts 10 pixels right of and below p. Too little width shifts the popup left by the missing
// part, too little height puts it 2 pixels above p. On a 1920x1080 area, p (1800,1000) with a
// 300x200 popup starts at (1810,1010); 110 of 300 columns fit, so x becomes 1620, and y becomes
// 1000 - 200 - 2 = 798.
QPoint AdvancedToolTipPreviewWidget::placement(const QPoint& p, const QSize& popupSize, const QRect& area)
{
    QPoint target = p + QPoint(10, 10);
    const QRect popup(target, popupSize);
    if (area.contains(popup, true))
        return target;
    // With no overlap, which includes an empty area, there is nothing to measure the correction
    // by, so the plain offset stands.
    if (!area.intersects(popup))
        return target;
    const QRect overlap = area.intersected(popup);
    if (popup.width() > overlap.width())
        target.rx() -= popup.width() - overlap.width();
    if (popup.height() > overlap.height())
        target.setY(p.y() - popupSize.height() - 2);
    return target;
}

void AdvancedToolTipPreviewWidget::ensureTooltipShowsInsideVisibleArea(const QPoint& p)
{
    QScreen* screen = uibase::utils::screen(m_control);
    // Without a screen the area is empty and placement returns the offset position unchanged.
    const QRect area = screen ? screen->availableGeometry() : QRect();
    m_container->move(placement(p, m_container->size(), area));
}

} // namespace JXV
