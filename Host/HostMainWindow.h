// HostMainWindow, the host's main window with its status bar and the start layer over it.
#pragma once

#include <Vistrel/MainWindow.h>

#include <Content/IContentSearchResult.h>

#include <Strata/UpdateNotificationData.h>

#include <QString>

#include <memory>
#include <vector>

namespace JXV::uibase {
class StartLayer;
}

namespace JXV::Host {

// The host's main window: the base UI's main window with its status bar filled once, and the start
// layer over it, whose callbacks only record what was chosen.
class HostMainWindow : public uibase::MainWindow
{
public:
    explicit HostMainWindow(std::shared_ptr<IObjectRegistry> registry);

    // The start screen over the window, hidden until shown.
    uibase::StartLayer* createStartLayer(std::shared_ptr<content::IContentSearchResult> recent,
                                         const UpdateNotificationData& update);
    // Pushes the start layer and the board introduction into "START_WIDGET_QUEUE"; false without it.
    bool queueStartWidgets(std::shared_ptr<content::IContentSearchResult> recent, const UpdateNotificationData& update);

    // What the start screen's callbacks and the introduction's example were asked for, in order.
    const std::vector<QString>& recordedActions() const { return *m_actions; }

private:
    std::shared_ptr<std::vector<QString>> m_actions = std::make_shared<std::vector<QString>>();
};

} // namespace JXV::Host
