#pragma once

#include <Vistrel/impl/MainWindow.h>

namespace JXV::Host {

// The host's main window: the base UI's main window with its status bar filled once.
class HostMainWindow : public uibase::MainWindow
{
public:
    explicit HostMainWindow(std::shared_ptr<IObjectRegistry> registry);
};

} // namespace JXV::Host
