/*
 * Covers the main window with a dimmed layer and keeps the start screen centred on it. Showing,
 * resizing or a size change of the start screen leads to updateOverlayPositions(), which fits the
 * screen to the width, adds a scroll area if it is still too large, and centres it. Closing the
 * start screen closes the layer, which then deletes itself along with its children.
 */
#include <Vistrel/StartLayer.h>

#include <Vistrel/StartLayerStyle.h>
#include <Vistrel/Utils.h>
#include <Vistrel/MainWindow.h>
#include <Vistrel/impl/StartWidget.h>

#include <Strata/UpdateNotificationData.h>

#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>

namespace JXV::uibase {

namespace {
constexpr int s_rim = 8;
} // namespace

StartLayer::StartLayer(Action newPaperZadozudev, Action newDigitalZadozudev, Action newBoardwork, Action newWorkbook,
                       Action newFromTemplate, Action openMarketplace, Action openFromFile, OpenPathAction openRecent,
                       Action openSamples, std::shared_ptr<content::IContentSearchResult> recentZadozudevs,
                       QString userName, QString versionText, const UpdateNotificationData& updateNotification,
                       MainWindow* mainWindow)
    : QWidget(mainWindow), m_startWidget(nullptr)
{
    setAttribute(Qt::WA_DeleteOnClose);
    if (mainWindow != nullptr) {
        setGeometry(0, 0, mainWindow->width(), mainWindow->height());
        connect(mainWindow, &MainWindow::sizeChanged, this,
                [this](const QSize& size) { setGeometry(QRect(QPoint(0, 0), size)); });
    }
    m_startWidget = new StartWidget(std::move(newPaperZadozudev), std::move(newDigitalZadozudev),
                                    std::move(newBoardwork), std::move(newWorkbook), std::move(newFromTemplate),
                                    std::move(openMarketplace), std::move(openFromFile), std::move(openRecent),
                                    std::move(openSamples), std::move(recentZadozudevs), std::move(userName),
                                    std::move(versionText), updateNotification, this);
    if (mainWindow != nullptr)
        connect(mainWindow, &MainWindow::dpiScaleChanged, m_startWidget, &StartWidget::onDpiScaleChanged);
    connect(m_startWidget, &StartWidget::closed, this, &QWidget::close);
    // Fitting resizes the start screen, which emits this signal again; the guard in
    // StartWidget::fitToWidth() ends that loop.
    connect(m_startWidget, &StartWidget::sizeChanged, this, &StartLayer::updateOverlayPositions);
    hide();
}

// The order matters: the height of the start screen follows from its fitted width, and the need to
// scroll follows from both.
void StartLayer::updateOverlayPositions()
{
    fitStartWidget();
    scrollWhereTheWindowIsTooSmall();
    QWidget* area = this;
    if (m_scrollArea != nullptr) {
        m_scrollArea->setGeometry(rect());
        area = m_scrollArea->widget();
        // The content follows the viewport's size but does not shrink below this minimum, which is
        // what makes the area scroll.
        area->setMinimumSize(m_startWidget->size());
    }
    QRect geometry = m_startWidget->geometry();
    geometry.moveCenter(area->rect().center());
    m_startWidget->move(geometry.topLeft());
}

void StartLayer::fitStartWidget()
{
    // A rim of the dimmed window stays in view around the start screen; a start screen higher than
    // the window leaves room for the vertical scroll bar beside it.
    const int room = width() - 2 * s_rim;
    // A layer 1000 wide leaves 984. The height is known after this first fit, so the scroll bar's
    // width can be taken off just in a second one.
    m_startWidget->fitToWidth(room);
    if (m_startWidget->height() > height())
        m_startWidget->fitToWidth(room - style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

void StartLayer::scrollWhereTheWindowIsTooSmall()
{
    // Once made, the scroll area stays, even when the window grows again; a second call then
    // returns here.
    if (m_scrollArea != nullptr || (m_startWidget->width() <= width() && m_startWidget->height() <= height()))
        return;
    // A start screen larger than the window would reach past its edges: it scrolls instead, over the
    // dimmed layer, still centred where the window has room in one direction.
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("startScrollArea"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("startScrollContent"));
    // setWidget() turns on the widget's background fill, so the fill has to be switched off after
    // this call.
    m_scrollArea->setWidget(content);
    // The layer's dimming shows through around the start screen.
    content->setAutoFillBackground(false);
    // Changing the parent hides a widget, hence the show() call at the end.
    m_startWidget->setParent(content);
    content->installEventFilter(this);
    m_scrollArea->setGeometry(rect());
    m_scrollArea->show();
    m_startWidget->show();
}

bool StartLayer::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport may resize the content after the layer's own resize, so the centre is worked
    // out again.
    if (m_scrollArea != nullptr && watched == m_scrollArea->widget() && event->type() == QEvent::Resize)
        updateOverlayPositions();
    return QWidget::eventFilter(watched, event);
}

void StartLayer::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        utils::PainterGuard guard(painter);
        painter.fillRect(rect(), StartLayerStyle::transparentBackgroundColor);
    }
    QWidget::paintEvent(event);
}

// Left empty so that the event stays accepted; the base class would ignore it and pass the click
// on to the main window.
void StartLayer::mouseReleaseEvent(QMouseEvent*) {}

void StartLayer::showEvent(QShowEvent*) { updateOverlayPositions(); }

void StartLayer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateOverlayPositions();
}

void StartLayer::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // The object still exists here, because deletion on close is deferred to the event loop.
    Q_EMIT closed();
}

} // namespace JXV::uibase
