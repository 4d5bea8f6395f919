/*
 * Shows one page of a worksheet preview at a time, with arrows to turn pages, a page label and a
 * click that opens a large preview. Page images may arrive late: selecting a page without an image
 * fires a request signal, and the answer comes back through updatePreviewImage or
 * updatePreviewError. Changes of pages or size end in updateUI, which scales the picture, derives
 * the rectangles from it and places the overlays; paintEvent only draws those stored results. The
 * page list and the list of failure flags run in parallel and must keep the same length.
 */
#include "DocumentPreviewWidget.h"

#include <Core/BaseException.h>
#include <Vistrel/Utils.h>

#include <QCoreApplication>
#include <QCursor>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <cmath>

namespace JXV::marketplace::ui {

using worksheet::model::OutputTarget;

namespace {

constexpr const char* s_borderColor = "#9B9C9F";

// Rounded to the nearest integer, halves upward.
int roundHalfUp(double value)
{
    return static_cast<int>(std::floor(value + 0.5));
}

QString previewText(const char* text)
{
    return QCoreApplication::translate("JXV::marketplace::ui::DocumentPreviewWidget", text);
}

// The icon is smaller than the button and leaves a margin on each side: (40 - 32) / 2 = 4 pixels
// for the small form, (64 - 48) / 2 = 8 for the large one.
QToolButton* makeArrowButton(QWidget* parent, const QString& icon, bool large)
{
    auto* button = new QToolButton(parent);
    const int iconSide = large ? 48 : 32;
    const int side = large ? 64 : 40;
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(iconSide, iconSide));
    button->setFixedSize(side, side);
    uibase::utils::applyFlatButtonStyle(button, true, QStringLiteral("#99FFFFFF"), QStringLiteral("white"),
                                        QStringLiteral("lightgray"));
    return button;
}

// A cursor from a picture with its hot spot in the middle.
QCursor pictureCursor(const QString& resource)
{
    return QCursor(QPixmap(resource), -1, -1);
}

} // namespace

DocumentPreviewWidget::DocumentPreviewWidget(QWidget* parent, bool large)
    : QWidget(parent)
    , m_large(large)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Without tracking, Qt reports mouse moves only while a button is held, and cursor, tooltip
    // and the large preview offer would not follow a plain hover.
    setMouseTracking(true);

    m_pageLabel = new QLabel(this);
    uibase::utils::applyBoldFont(m_pageLabel);
    if (m_large)
        uibase::utils::scaleWidgetFontSize(m_pageLabel, 1.5f);
    m_pageLabel->setStyleSheet(
        QStringLiteral("color: %1; background-color: white; border: 1px solid #9B9C9F; padding: 2px;")
            .arg(QStringLiteral("#336699")));

    m_previousButton = makeArrowButton(
        this, large ? QStringLiteral(":/icons/common/left-arrow_48px.png") : QStringLiteral(":/icons/common/left-arrow_32px.png"),
        large);
    m_nextButton = makeArrowButton(
        this, large ? QStringLiteral(":/icons/common/right-arrow_48px.png") : QStringLiteral(":/icons/common/right-arrow_32px.png"),
        large);
    connect(m_previousButton, &QToolButton::clicked, this, [this] { previousPreview(); });
    connect(m_nextButton, &QToolButton::clicked, this, [this] { nextPreview(); });
    // There are no pages yet, so this first refresh hides the label and both arrows.
    updateUI();
}

// An empty function is allowed: the next mouse move then withdraws the offer and shows the arrow
// cursor.
void DocumentPreviewWidget::registerShowLargePreviewFunction(const PageFunction& function)
{
    m_showLargePreview = function;
}

// The widget does not keep the connection; the caller holds it and decides when to disconnect.
nod::connection DocumentPreviewWidget::connectRequestPreviewPageSignal(const PageFunction& function) const
{
    return m_requestPreviewPage.connect(function);
}

// The index must be below m_pages.size(); it is not checked here, so callers test it first. The
// current page is set before the request goes out, so a handler that answers at once already finds
// the new page selected. A page still without an image is requested again each time it is
// selected, even after a failure.
void DocumentPreviewWidget::selectPage(std::size_t index)
{
    m_currentPage = index;
    if (m_pages[index].isNull())
        m_requestPreviewPage(static_cast<unsigned long>(index));
    Q_EMIT previewImageChanged(static_cast<unsigned long>(index));
    updateUI();
}

void DocumentPreviewWidget::setPreviewImages(const std::vector<QImage>& pages, unsigned long index)
{
    m_legacy = false;
    m_pages = pages;
    m_failedPages.assign(m_pages.size(), false);
    m_currentPageFailed = false;
    if (index < m_pages.size()) {
        selectPage(index);
        // The second refresh places the page label with the size the first one gave it.
        updateUI();
        return;
    }
    // An empty list also gets here, since no index is valid for it, and is logged too. Otherwise
    // the first page is shown instead.
    JXV_WARN(QStringLiteral("Tried to set current preview to invalid list position (pos: %1, length: %2)")
                 .arg(index)
                 .arg(m_pages.size())
                 .toStdString());
    if (m_pages.empty()) {
        updateUI();
        return;
    }
    selectPage(0);
    updateUI();
}

// A legacy preview is a single picture without paging, so updateUI hides label and arrows and a
// click opens no large preview.
void DocumentPreviewWidget::setLegacyPreview(const QImage& image)
{
    m_legacy = true;
    m_pages = {image};
    m_failedPages = {false};
    m_currentPageFailed = false;
    selectPage(0);
}

void DocumentPreviewWidget::updatePreviewImage(unsigned long index, const QImage& image)
{
    if (index >= m_pages.size()) {
        JXV_WARN(QStringLiteral("Tried to update image at invalid list position (pos: %1, length: %2)")
                     .arg(index)
                     .arg(m_pages.size())
                     .toStdString());
        return;
    }
    m_pages[index] = image;
    // An image that arrives after an error clears the mark, so the error picture disappears with
    // the refresh.
    m_failedPages[index] = false;
    updateUI();
}

void DocumentPreviewWidget::updatePreviewError(unsigned long index)
{
    if (index >= m_failedPages.size())
        return;
    // The image entry stays as it is; the error picture is painted over whatever the page shows,
    // such as the placeholder.
    m_failedPages[index] = true;
    updateUI();
}

void DocumentPreviewWidget::clearPreviewImages()
{
    m_pages.clear();
    m_failedPages.clear();
    m_currentPageFailed = false;
    m_currentPage = 0;
    // Listeners receive index 0 here although no page is left.
    Q_EMIT previewImageChanged(0);
    updateUI();
}

void DocumentPreviewWidget::setCurrentPreviewIdx(unsigned long index)
{
    if (index < m_pages.size())
        selectPage(index);
}

void DocumentPreviewWidget::previousPreview()
{
    // The zero test comes first, so page 0 never reaches the subtraction.
    if (m_currentPage > 0 && m_currentPage - 1 < m_pages.size())
        selectPage(m_currentPage - 1);
}

void DocumentPreviewWidget::nextPreview()
{
    if (m_currentPage + 1 < m_pages.size())
        selectPage(m_currentPage + 1);
}

// Stores the target without refreshing; it matters only for choosing the placeholder of a page
// that has no image.
void DocumentPreviewWidget::setOutputTarget(OutputTarget target)
{
    m_outputTarget = target;
}

QImage DocumentPreviewWidget::currentPreviewImage() const
{
    if (!currentPageExists())
        return {};
    const QImage& page = m_pages[m_currentPage];
    if (!page.isNull())
        return page;
    switch (m_outputTarget) {
    case OutputTarget::Paper:
    case OutputTarget::Dodidure:
        return QImage(m_large ? QStringLiteral(":/icons/common/large_preview_placeholder.png")
                              : QStringLiteral(":/icons/common/small_preview_placeholder.png"));
    case OutputTarget::Tablet:
    case OutputTarget::Boardwork:
        return QImage(m_large ? QStringLiteral(":/icons/common/large_preview_placeholder_tablet.png")
                              : QStringLiteral(":/icons/common/small_preview_placeholder_tablet.png"));
    default:
        return {};
    }
}

// Works out pixmap and rectangle for the current page. The picture is scaled in device pixels to
// stay sharp, while the rectangle is in widget units. Example: a 202 x 302 widget at ratio 2 gives
// a box of 400 x 600; a square picture becomes 400 x 400 pixels, is shown as 200 x 200 and sits at
// (1, 51).
void DocumentPreviewWidget::updatePreview()
{
    const int w = width();
    const int h = height();
    const double d = devicePixelRatioF();

    const QImage picture = currentPreviewImage();
    const QSize box(roundHalfUp((w - 2) * d), roundHalfUp((h - 2) * d));
    if (picture.isNull() || box.isEmpty()) {
        m_previewPixmap = QPixmap();
    } else {
        m_previewPixmap = QPixmap::fromImage(picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_previewPixmap.setDevicePixelRatio(d);
    }

    const int shownWidth = static_cast<int>(m_previewPixmap.width() / d);
    const int shownHeight = static_cast<int>(m_previewPixmap.height() / d);
    m_previewRect = m_previewPixmap.isNull()
                        ? QRect()
                        : QRect((w - shownWidth) / 2, (h - shownHeight) / 2, shownWidth, shownHeight);

    m_currentPageFailed = currentPageExists() && m_failedPages[m_currentPage];
    // The error pixmap and its rectangle keep old values here, so they may be used only while
    // m_currentPageFailed is true.
    if (!m_currentPageFailed)
        return;
    if (m_large) {
        const QSize errorBox(roundHalfUp((w - 2) / 3.0), roundHalfUp((h - 2) / 3.0));
        const QPixmap error(QStringLiteral(":/icons/common/large_preview_placeholder_error_384px.png"));
        m_failedPixmap = error.isNull() || errorBox.isEmpty()
                             ? QPixmap()
                             : error.scaled(errorBox, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    } else {
        const QSize errorBox(roundHalfUp(roundHalfUp((w - 2) / d) / 3.0), roundHalfUp(roundHalfUp((h - 2) / d) / 3.0));
        m_failedPixmap = errorBox.isEmpty()
                             ? QPixmap()
                             : QIcon(QStringLiteral(":/icons/common/preview_placeholder_error_96px.png")).pixmap(errorBox);
    }
    // Uses the size actually obtained, as keeping the aspect ratio can make the picture smaller
    // than its box, and centres it on the preview rather than on the widget.
    const QSize failedSize = m_failedPixmap.size();
    m_failedRect = QRect(m_previewRect.left() + (m_previewRect.width() - failedSize.width()) / 2,
                         m_previewRect.top() + (m_previewRect.height() - failedSize.height()) / 2, failedSize.width(),
                         failedSize.height());
}

// QRect::bottom() and right() name the last pixel inside, hence the + 1. With top 51 and height
// 200, bottom() is 250, and a label 20 high goes to 231, ending flush with the preview.
void DocumentPreviewWidget::updateOverlayPositions()
{
    const QRect r = m_previewRect;
    const QSize label = m_pageLabel->size();
    m_pageLabel->move(r.left() + (r.width() - label.width()) / 2, r.bottom() - label.height() + 1);
    m_previousButton->move(r.left(), r.top() + (r.height() - m_previousButton->height()) / 2);
    m_nextButton->move(r.right() - m_nextButton->width() + 1, r.top() + (r.height() - m_nextButton->height()) / 2);
}

// The order matters: the overlays are placed from m_previewRect, which updatePreview has just set.
// Pages count from 0 inside and from 1 in the label, so index 0 of 3 reads "Page 1 of 3", with
// only the next arrow visible.
void DocumentPreviewWidget::updateUI()
{
    updatePreview();
    updateOverlayPositions();
    const bool paged = !m_legacy && !m_pages.empty();
    m_pageLabel->setVisible(paged);
    m_pageLabel->setText(m_legacy ? QString()
                                   : previewText("Page %1 of %2").arg(QString::number(m_currentPage + 1),
                                                             QString::number(m_pages.size())));
    m_pageLabel->adjustSize();
    m_previousButton->setVisible(paged && m_currentPage > 0);
    m_nextButton->setVisible(paged && m_currentPage + 1 < m_pages.size());
    update();
}

void DocumentPreviewWidget::updateShowLargePreviewEnabled(const QPoint& position)
{
    QString tip;
    if (m_legacy)
        tip = previewText("This worksheet has been created with an older Velmora version, which did not yet support high "
                 "definition previews and page count info.");
    // Tested second, so the failure text replaces the legacy text when both apply.
    if (m_currentPageFailed)
        tip = previewText("Could not load preview image for this page.");
    setToolTip(tip);

    if (!m_showLargePreview || m_pages.empty()) {
        m_largePreviewOffered = false;
        setCursor(Qt::ArrowCursor);
        return;
    }
    if (m_legacy) {
        m_largePreviewOffered = false;
        setCursor(pictureCursor(QStringLiteral(":/icons/common/no_preview_32px.png")));
        return;
    }
    // A square of 10 x 10 pixels around the pointer: at x = 100 it covers 95 to 104. The offer
    // thus ends slightly before the pointer reaches an arrow or the label.
    const QRect probe(position - QPoint(5, 5), position + QPoint(4, 4));
    for (const QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (probe.intersects(child->geometry())) {
            m_largePreviewOffered = false;
            setCursor(Qt::ArrowCursor);
            return;
        }
    }
    m_largePreviewOffered = true;
    setCursor(pictureCursor(QStringLiteral(":/icons/common/magnifying_glass_32px.png")));
}

void DocumentPreviewWidget::resetShowLargePreviewEnabled()
{
    m_largePreviewOffered = false;
    setCursor(Qt::ArrowCursor);
}

void DocumentPreviewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // The offer comes from the last mouse move, so a release opens the large preview only where
    // the magnifying glass was shown. The page is passed counted from 0.
    if (m_largePreviewOffered && m_showLargePreview)
        m_showLargePreview(static_cast<unsigned long>(m_currentPage));
}

void DocumentPreviewWidget::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    updateShowLargePreviewEnabled(event->pos());
}

void DocumentPreviewWidget::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        uibase::utils::PainterGuard guard(painter);
        if (m_pages.empty()) {
            painter.fillRect(rect(), Qt::white);
            painter.setPen(QColor(QString::fromLatin1(s_borderColor)));
            // A one pixel outline reaches one pixel past the rectangle's width and height, so it
            // is shrunk to keep the right and bottom edges visible.
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        } else {
            if (!m_previewPixmap.isNull())
                painter.drawPixmap(m_previewRect, m_previewPixmap);
            painter.setPen(QColor(QString::fromLatin1(s_borderColor)));
            painter.drawRect(m_previewRect);
            if (m_currentPageFailed && !m_failedPixmap.isNull()) {
                painter.setOpacity(0.9f);
                painter.drawPixmap(m_failedRect, m_failedPixmap);
            }
        }
    }
    // The inner block has ended by now, so the painter is closed before the base class handles the
    // event.
    QWidget::paintEvent(event);
}

void DocumentPreviewWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Pixmap, rectangles and overlay positions all depend on the widget's size and must be
    // computed anew.
    updateUI();
}

} // namespace JXV::marketplace::ui
