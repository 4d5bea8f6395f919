#include <Host/HostMainWindow.h>

namespace JXV::Host {

HostMainWindow::HostMainWindow(std::shared_ptr<IObjectRegistry> registry)
    : uibase::MainWindow(std::move(registry))
{
    setWindowTitle(QStringLiteral("Velmora"));
    initializeStatusBar();
}

} // namespace JXV::Host
