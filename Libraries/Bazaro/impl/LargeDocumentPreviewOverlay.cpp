/*
 * Lays a translucent veil over its area and shows one large document page in the middle, with a
 * close button at the top right. Showing, resizing and a changed picture all lead to
 * updateOverlayPositions, which places the button and then fits the page between the margins that
 * result. The page's proportions depend on the output target and, for some targets, on the current
 * picture. The overlay takes the keyboard focus while shown, and hidePreview gives it back.
 */
#include "LargeDocumentPreviewOverlay.h"

#include <Core/BaseException.h>
#include <Vistrel/Utils.h>

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <limits>

namespace JXV::marketplace::ui {

using worksheet::model::OutputTarget;

namespace {

constexpr double s_paperRatio = 0.7071067811865475;
constexpr double s_tabletRatio = 0.5177664974619289;

std::int64_t truncatedProduct(std::int64_t value, double factor)
{
    return static_cast<std::int64_t>(static_cast<double>(value) * factor);
}

// Full width, the height from it; a height above the available one gives a narrower frame.
QSize widthFirstFrame(std::int64_t width, std::int64_t height, std::int64_t wantedHeight)
{
    if (wantedHeight <= 0)
        return {};
    if (wantedHeight > height)
        return QSize(static_cast<int>(width * height / wantedHeight), static_cast<int>(height));
    return QSize(static_cast<int>(width), static_cast<int>(wantedHeight));
}

} // namespace

// Fits a frame into a width a and a height b. Arguments that allow no frame give a default QSize,
// which is invalid (-1 by -1).
QSize largePreviewFrameSize(OutputTarget target, std::int64_t a, std::int64_t b, bool portrait, double boardRatio)
{
    constexpr std::int64_t limit = std::numeric_limits<int>::max();
    // With both sides in the range of int, the 64-bit products below cannot overflow.
    if (a <= 0 || b <= 0 || a > limit || b > limit)
        return {};
    switch (target) {
    case OutputTarget::Paper:
    case OutputTarget::Dodidure:
        if (portrait) {
            // Portrait starts from the full height. For b = 1000 the width is 707; if only a = 500
            // is available, the height drops to 1000 * 500 / 707 = 707.
            const std::int64_t fw = truncatedProduct(b, s_paperRatio);
            if (fw <= 0)
                return {};
            if (fw > a)
                return QSize(static_cast<int>(a), static_cast<int>(b * a / fw));
            return QSize(static_cast<int>(fw), static_cast<int>(b));
        }
        return widthFirstFrame(a, b, truncatedProduct(a, s_paperRatio));
    case OutputTarget::Tablet:
        return widthFirstFrame(a, b, truncatedProduct(a, s_tabletRatio));
    case OutputTarget::Boardwork:
        // Written as a negation so that NaN is rejected together with zero and negative ratios.
        if (!(boardRatio > 0))
            return {};
        return widthFirstFrame(a, b, static_cast<std::int64_t>(static_cast<double>(a) / boardRatio));
    default:
        return {};
    }
}

LargeDocumentPreviewOverlay::LargeDocumentPreviewOverlay(QWidget* parent)
    : QWidget(parent)
    , m_preview(new DocumentPreviewWidget(this, true))
    , m_closeButton(new QToolButton(this))
{
    m_closeButton->setIcon(QIcon(QStringLiteral(":/icons/common/cross_48px.png")));
    m_closeButton->setIconSize(QSize(48, 48));
    m_closeButton->setFixedSize(48, 48);
    uibase::utils::applyFlatButtonStyle(m_closeButton, true, QStringLiteral("white"), QString(), QString());
    // A new picture can have another orientation, so the frame has to be computed again.
    connect(m_preview, &DocumentPreviewWidget::previewImageChanged, this, [this] { updateOverlayPositions(); });
    connect(m_closeButton, &QToolButton::clicked, this, [this] { hidePreview(); });
    hide();
}

void LargeDocumentPreviewOverlay::showPreview(const std::vector<QImage>& pages, unsigned long index)
{
    m_preview->setPreviewImages(pages, index);
    // Has to be read before setFocus below, or the overlay would remember itself as the widget to
    // return to.
    m_focusOwner = QApplication::focusWidget();
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

void LargeDocumentPreviewOverlay::hidePreview()
{
    hide();
    m_preview->clearPreviewImages();
    // There may have been no focused widget when the preview was opened.
    if (m_focusOwner)
        m_focusOwner->setFocus(Qt::OtherFocusReason);
}

void LargeDocumentPreviewOverlay::updatePreviewImage(unsigned long index, const QImage& image)
{
    m_preview->updatePreviewImage(index, image);
    updateOverlayPositions();
}

void LargeDocumentPreviewOverlay::updatePreviewError(unsigned long index)
{
    m_preview->updatePreviewError(index);
}

void LargeDocumentPreviewOverlay::setOutputTarget(OutputTarget target)
{
    m_outputTarget = target;
    m_preview->setOutputTarget(target);
}

nod::connection LargeDocumentPreviewOverlay::connectRequestPreviewPageSignal(
    const DocumentPreviewWidget::PageFunction& function) const
{
    return m_preview->connectRequestPreviewPageSignal(function);
}

void LargeDocumentPreviewOverlay::updateOverlayPositions()
{
    const int w = width();
    const int h = height();
    // The button has to move first, because previewRect derives the page's width from its left
    // edge. In a width of 1000 the 48-pixel button lands at 932, which leaves 20 pixels to its
    // right.
    m_closeButton->move(w - 21 - m_closeButton->width() + 1, 20);
    const QSize frame = previewRect(QRect(QPoint(0, 0), QPoint(w - 1, h - 1))).size();
    const int left = (w - 1) / 2 - (frame.width() - 1) / 2;
    const int top = (h - 1) / 2 - (frame.height() - 1) / 2;
    m_preview->setGeometry(left, top, frame.width(), frame.height());
}

QRect LargeDocumentPreviewOverlay::previewRect(const QRect& area) const
{
    const std::int64_t width = area.width();
    // Takes the button's strip off both sides, so that the page stays centred, plus 20 pixels of
    // gap on each. A width of 1000 with the button at 932 leaves 1000 - 2 * 68 - 40 = 824.
    const std::int64_t available = width - 2 * (width - m_closeButton->geometry().left()) - 40;
    if (m_outputTarget == OutputTarget::Undefined) {
        JXV_WARN("Unsupported output target.");
        return QRect(0, 0, 0, 0);
    }
    const bool board = m_outputTarget == OutputTarget::Boardwork;
    // Only these two targets look at the picture's orientation; the frame calculation ignores the
    // flag for the others.
    const bool portrait = m_outputTarget == OutputTarget::Paper || m_outputTarget == OutputTarget::Dodidure
                              ? checkPortraitMode()
                              : m_portrait;
    const QSize frame = largePreviewFrameSize(m_outputTarget, available, area.height(), portrait,
                                              board ? boardworkAspectRatio() : 0.0);
    return QRect(0, 0, frame.width(), frame.height());
}

// Remembers the last known orientation and returns it while there is no picture, so the frame does
// not flip between pages. A square picture counts as landscape.
bool LargeDocumentPreviewOverlay::checkPortraitMode() const
{
    const QImage picture = m_preview->currentPreviewImage();
    if (!picture.isNull())
        m_portrait = picture.width() < picture.height();
    return m_portrait;
}

double LargeDocumentPreviewOverlay::boardworkAspectRatio() const
{
    const QImage picture = m_preview->currentPreviewImage();
    if (picture.isNull() || picture.width() / picture.height() >= 2)
        return 16.0 / 9.0;
    return 4.0 / 3.0;
}

void LargeDocumentPreviewOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_preview->geometry().contains(event->pos()))
        close();
}

// Handled keys return without reaching the base class, so they do not travel on to the parent
// widget; other keys do.
void LargeDocumentPreviewOverlay::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Escape:
        hidePreview();
        return;
    case Qt::Key_Left:
        m_preview->previousPreview();
        return;
    case Qt::Key_Right:
        m_preview->nextPreview();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void LargeDocumentPreviewOverlay::paintEvent(QPaintEvent* event)
{
    {
        // The inner scope ends the painter before the base class handles the event; the guard,
        // declared later, is destroyed before the painter it refers to.
        QPainter painter(this);
        uibase::utils::PainterGuard guard(painter);
        QColor veil(Qt::white);
        veil.setAlphaF(0.8);
        painter.fillRect(rect(), veil);
    }
    QWidget::paintEvent(event);
}

void LargeDocumentPreviewOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateOverlayPositions();
}

} // namespace JXV::marketplace::ui
