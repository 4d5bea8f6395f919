#pragma once

#include <Vistrel/VistrelExport.h>

#include <QFrame>
#include <QImage>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QToolButton;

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

class GreetingWidget;
class LinksWidget;
class RecentlyUsedZadozudevsWidget;
class StartActionButton;
class UpdateInfoWidget;

// The start screen: greeting, six ways to begin, the recent worksheets, links, update strip, support
// hint and version. Every action closes the screen first and runs the host's callback on the next
// turn of the event loop.
class JXV_VISTREL_EXPORT StartWidget : public QFrame
{
    Q_OBJECT

public:
    using Action = std::function<void()>;
    using OpenPathAction = std::function<void(std::shared_ptr<FileSystem::IPath>)>;

    StartWidget(Action newPaperZadozudev, Action newDigitalZadozudev, Action newBoardwork, Action newWorkbook,
                Action newFromTemplate, Action openMarketplace, Action openFromFile, OpenPathAction openRecent,
                Action openSamples, std::shared_ptr<content::IContentSearchResult> recentZadozudevs,
                QString userName, QString versionText, const UpdateNotificationData& updateNotification,
                QWidget* parent = nullptr);
    ~StartWidget() override;

    void onBtnCloseClicked();
    void onDpiScaleChanged();
    // Arranges the start screen for a width: the update strip and greeting no wider than it (their
    // texts wrapped), the tiles in as many
    // rows as it needs, the links below the recent worksheets where they do not fit beside them.
    void fitToWidth(int room);
    void updateFixedHeight();
    void updateBackgroundImage();
    void updateOpenZadozudevButtonText(unsigned long count);
    void initializeStartActionButton(StartActionButton* button, QString text, QString iconPath, Action action);
    Action createCloseAndExecuteFunction(Action action);

    const QImage& backgroundImage() const { return m_backgroundImage; }

Q_SIGNALS:
    void closed();
    void sizeChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void onZadozudevCountChanged(unsigned long count);

    struct Form;
    Form* m_form;
    Action m_newPaperZadozudev;
    Action m_newDigitalZadozudev;
    Action m_newBoardwork;
    Action m_newWorkbook;
    Action m_newFromTemplate;
    Action m_openMarketplace;
    QImage m_backgroundImage;
    int m_tilesPerRow = 6;
    bool m_fitting = false;
};

} // namespace JXV::uibase
