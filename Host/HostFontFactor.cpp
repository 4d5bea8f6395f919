#include <Host/HostFontFactor.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

namespace JXV::uibase {

float hostPointToLpFactor()
{
    // QFontMetrics measures for the screen, the image painter draws at the image's resolution.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double screenDpi = screen != nullptr ? screen->logicalDotsPerInchY() : 0.0;
    if (!(screenDpi > 0.0))
        return 1.0F;
    return static_cast<float>(QImage(1, 1, QImage::Format_ARGB32).logicalDpiY() / screenDpi);
}

} // namespace JXV::uibase
