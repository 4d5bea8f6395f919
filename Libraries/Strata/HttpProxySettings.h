// CHttpProxySettings, the proxy set-up the host supplies for every network manager.
#pragma once

#include <Strata/StrataExport.h>

#include <QNetworkProxy>
#include <QObject>
#include <QString>

class QAuthenticator;
class QNetworkAccessManager;

// The proxy set-up the host supplies for every network manager: mode 0 is one HTTP proxy whose
// credentials are offered once, mode 1 the operating system's configuration, any other none.
class STRATA_EXPORT CHttpProxySettings : public QObject
{
    Q_OBJECT

public:
    explicit CHttpProxySettings(QObject* parent = nullptr);

    void applyToNetworkManager(QNetworkAccessManager& manager);

    int m_nMode = 1;
    QString m_strHost;
    int m_nPort = 0;
    QString m_strUser;
    QString m_strPassword;
    bool m_bCredentialsPending = false;
    bool m_bRejectionReported = false;

public Q_SLOTS:
    void onProxyAuthenticationRequired(const QNetworkProxy& proxy, QAuthenticator* authenticator);
};
