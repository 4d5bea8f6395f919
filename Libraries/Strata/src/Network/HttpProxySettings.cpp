/*
 * Applies the host's proxy choice when a network manager is made, and answers the proxy's requests
 * for credentials later. Mode 1 takes the system's proxy configuration, mode 0 the explicit host
 * and port, and with another value nothing is installed. Both choices act on the whole process,
 * while the credentials handler is tied to the one manager passed in.
 */
#include <Strata/HttpProxySettings.h>

#include <Core/BaseException.h>

#include <QAuthenticator>
#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>

#include <atomic>

namespace {

// Process-wide like the setting it reports; managers may be made on several threads at once.
std::atomic<bool> s_systemProxyReported{false};

void installSystemProxy()
{
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    // The exchange hands back the old value, so just one caller sees false and logs, even when
    // several threads arrive together.
    if (!s_systemProxyReported.exchange(true))
        qDebug().noquote() << "CHttpProxySettings: Installed system configuration proxy";
}

} // namespace

CHttpProxySettings::CHttpProxySettings(QObject* parent) : QObject(parent)
{
    // Registered by name so that the type can travel through queued signal connections.
    qRegisterMetaType<QNetworkProxy>("QNetworkProxy");
}

void CHttpProxySettings::applyToNetworkManager(QNetworkAccessManager& manager)
{
    if (m_nMode == 1) {
        installSystemProxy();
    } else if (m_nMode == 0) {
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, m_strHost,
                                                         static_cast<quint16>(m_nPort), m_strUser, m_strPassword));
        qDebug().noquote() << "CHttpProxySettings: Installed proxy: " + m_strHost;
        connect(&manager, &QNetworkAccessManager::proxyAuthenticationRequired, this,
                &CHttpProxySettings::onProxyAuthenticationRequired);
    }
}

void CHttpProxySettings::onProxyAuthenticationRequired(const QNetworkProxy&, QAuthenticator* authenticator)
{
    const std::string prefix = JXV::throwSitePrefix(__FILE__, std::to_string(__LINE__), __func__);
    // Qt asks again when the proxy refuses what it was given. The first request gets the
    // credentials, the second finds none pending and logs the warning, and a third passes
    // silently. An authenticator left unfilled makes the request fail instead of repeating the
    // same login.
    if (m_bCredentialsPending) {
        JXV::Logger::debug() << prefix
                             << "CHttpProxySettings: onProxyAuthenticationRequired called. Passing credentials for user "
                             << m_strUser;
        authenticator->setUser(m_strUser);
        authenticator->setPassword(m_strPassword);
        m_bCredentialsPending = false;
        m_bRejectionReported = false;
    } else if (!m_bRejectionReported) {
        JXV::Logger::warning() << prefix << "The proxy server rejected the provided credentials for user " << m_strUser
                               << ". Does admin.ini contain the correct and encoded username and password?";
        m_bRejectionReported = true;
    }
}
