#include <Vistrel/impl/StartLayer.h>

#include <Vistrel/StartLayerStyle.h>
#include <Vistrel/Utils.h>
#include <Vistrel/impl/MainWindow.h>
#include <Vistrel/impl/StartWidget.h>

#include <Strata/UpdateNotificationData.h>

#include <QPainter>

namespace JXV::uibase {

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
    connect(m_startWidget, &StartWidget::sizeChanged, this, &StartLayer::updateOverlayPositions);
    hide();
}

void StartLayer::updateOverlayPositions()
{
    QRect geometry = m_startWidget->geometry();
    geometry.moveCenter(rect().center());
    m_startWidget->move(geometry.topLeft());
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
    Q_EMIT closed();
}

} // namespace JXV::uibase
