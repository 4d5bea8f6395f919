#pragma once

#include <Strata/StrataExport.h>

#include <Wirely/Authentication/IRequestAuthenticator.h>
#include <Content/NetworkUtils.h>

#include <QByteArray>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <QUrl>

#include <map>
#include <memory>
#include <vector>

class QHttpMultiPart;
class QHttpPart;
class QUrlQuery;

// One HTTP client on the calling thread's network manager. Each request has a non-blocking form
// that hands the reply to the caller, and a blocking form that waits for it in a nested event loop
// (user input excluded) under a time-out and keeps it as the current reply.
class STRATA_EXPORT CNetworkClient : public QObject
{
    Q_OBJECT

public:
    using Authenticator = std::shared_ptr<JXV::network::IRequestAuthenticator>;
    using Headers = std::map<QString, QString>;
    using Parts = std::vector<JXV::network::HttpPart>;

    // A negative time-out means the default of 10 seconds.
    CNetworkClient(int timeoutSeconds, bool followRedirects, QObject* parent = nullptr);
    ~CNetworkClient() override;

    QNetworkReply* getNonBlocking(QUrl url, Authenticator authenticator, Headers headers);
    QNetworkReply* postNonBlocking(QUrl url, QHttpMultiPart& body, Authenticator authenticator, Headers headers);
    QNetworkReply* postNonBlocking(QUrl url, const QUrlQuery& form, Authenticator authenticator, Headers headers);
    QNetworkReply* postNonBlocking(QUrl url, const QByteArray& body, Authenticator authenticator, Headers headers);
    QNetworkReply* postNonBlocking(QUrl url, const Parts& parts, Authenticator authenticator, Headers headers);
    QNetworkReply* postNonBlocking(QUrl url, const std::map<QString, QString>& fields, Authenticator authenticator,
                                   Headers headers);
    QNetworkReply* customNonBlocking(QUrl url, const QString& verb, const QByteArray& body,
                                     Authenticator authenticator, Headers headers);

    bool getBlocking(QUrl url, Authenticator authenticator, Headers headers);
    bool postBlocking(QUrl url, QHttpMultiPart& body, Authenticator authenticator, Headers headers);
    bool postBlocking(QUrl url, const QUrlQuery& form, Authenticator authenticator, Headers headers);
    bool postBlocking(QUrl url, const QByteArray& body, Authenticator authenticator, Headers headers);
    bool postBlocking(QUrl url, const Parts& parts, Authenticator authenticator, Headers headers);
    bool postBlocking(QUrl url, const std::map<QString, QString>& fields, Authenticator authenticator,
                      Headers headers);
    bool customBlocking(QUrl url, const QString& verb, const QByteArray& body, Authenticator authenticator,
                        Headers headers);

    void cancel();
    QNetworkReply::NetworkError error() const;
    QString errorString() const;

    // The reply of the latest blocking request; it stays until the next one or the client's end.
    QNetworkReply* m_pReply = nullptr;
    bool m_bCanceled = false;
    bool m_bTimedOut = false;
    int m_nTimeoutSeconds = 10;
    bool m_bFollowRedirects = false;
    int m_nProgress = 0;

Q_SIGNALS:
    void progressChanged(int percent) const;
    void statusChanged(QString text) const;
    void canceled();
    void finished();
    void error(QNetworkReply::NetworkError code);

public Q_SLOTS:
    void triggerProgressUpdateSignal(qint64 received, qint64 total);
    void handleNetworkError(QNetworkReply::NetworkError code);
    void triggerStatusMessageSignal(QString text) const;
    void handleNetworkTimeout();

private:
    QNetworkRequest prepareRequest(const QUrl& url, const Authenticator& authenticator, const Headers& headers) const;
    void setUserAgentHeader(QNetworkRequest& request) const;
    bool executeRequest(QNetworkReply* reply);
};
