/*
 * Answers the network classes' questions about the host with fixed values, and lets callers follow
 * the start through a signal.
 */
#include <Host/NetworkApplication.h>

#include <Strata/HttpProxySettings.h>

namespace JXV::Host {

void NetworkApplication::readProxySettings(CHttpProxySettings* settings) { settings->m_nMode = 2; }

QString NetworkApplication::applicationName() const { return QStringLiteral("Velmora"); }

Version NetworkApplication::applicationVersion() const { return Version(QStringLiteral("1.0.0")); }

// The returned connection lets the caller end its subscription.
nod::connection NetworkApplication::connectStartupProgress(std::function<void(double)> slot)
{
    return m_startupProgress.connect(std::move(slot));
}

} // namespace JXV::Host
