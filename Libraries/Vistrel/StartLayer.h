// StartLayer, the dimmed overlay over the main window that keeps the start screen centred.
#pragma once

#include <Vistrel/VistrelExport.h>

#include <QWidget>

class QScrollArea;

#include <functional>
#include <memory>

namespace JXV {
struct UpdateNotificationData;
}
namespace JXV::FileSystem {
class IPath;
}
namespace JXV::content {
class IContentSearchResult;
}

namespace JXV::uibase {

class MainWindow;
class StartWidget;

// The dimmed overlay over the main window that keeps the start screen centred, swallows releases on
// the dimmed area and closes and deletes itself when the start screen closes.
class JXV_VISTREL_EXPORT StartLayer : public QWidget
{
    Q_OBJECT

public:
    using Action = std::function<void()>;
    using OpenPathAction = std::function<void(std::shared_ptr<FileSystem::IPath>)>;

    StartLayer(Action newPaperZadozudev, Action newDigitalZadozudev, Action newBoardwork, Action newWorkbook,
               Action newFromTemplate, Action openMarketplace, Action openFromFile, OpenPathAction openRecent,
               Action openSamples, std::shared_ptr<content::IContentSearchResult> recentZadozudevs,
               QString userName, QString versionText, const UpdateNotificationData& updateNotification,
               MainWindow* mainWindow);

    void updateOverlayPositions();
    StartWidget* startWidget() const { return m_startWidget; }

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitStartWidget();
    void scrollWhereTheWindowIsTooSmall();

    StartWidget* m_startWidget;
    // Made only once the start screen is larger than the window: it then scrolls inside the layer.
    QScrollArea* m_scrollArea = nullptr;
};

} // namespace JXV::uibase
