/*
 * Lets code written against the abstract network interface run on the Qt-based client. The adapter
 * holds that client by value and adds no state of its own, so time-out and current reply belong to
 * one adapter and are not shared with others. Because the client is a QObject, an adapter can be
 * neither copied nor moved.
 */
#pragma once

#include "NetworkClient.h"

#include <Wirely/INetworkClient.h>

// A CNetworkClient presented as INetworkClient; URL texts are parsed tolerantly.
class NetworkClient : public JXV::network::INetworkClient
{
public:
    using Authenticator = std::shared_ptr<JXV::network::IRequestAuthenticator>;

    NetworkClient(int timeoutSeconds, bool followRedirects);

    void setTimeout(int seconds) override;

    // Timers and queued slots can run before a blocking call returns, so the adapter must stay
    // alive until it does.
    bool getBlocking(const QString& url, Authenticator authenticator, Headers headers) override;
    bool postBlocking(const QString& url, const std::vector<JXV::network::HttpPart>& parts,
                      Authenticator authenticator, Headers headers) override;
    bool postBlocking(const QString& url, const std::map<QString, QString>& fields, Authenticator authenticator,
                      Headers headers) override;
    bool postBlocking(const QString& url, const QByteArray& body, Authenticator authenticator,
                      Headers headers) override;
    bool customBlocking(const QString& url, const QString& verb, const QByteArray& body,
                        Authenticator authenticator, Headers headers) override;

    // The adapter keeps no record of this reply, so the caller has to hold on to the pointer.
    QNetworkReply* getNonBlocking(const QString& url, Authenticator authenticator, Headers headers) override;
    QNetworkReply* postNonBlocking(const QString& url, const std::vector<JXV::network::HttpPart>& parts,
                                   Authenticator authenticator, Headers headers) override;
    QNetworkReply* postNonBlocking(const QString& url, const std::map<QString, QString>& fields,
                                   Authenticator authenticator, Headers headers) override;
    QNetworkReply* postNonBlocking(const QString& url, const QByteArray& body, Authenticator authenticator,
                                   Headers headers) override;
    QNetworkReply* customNonBlocking(const QString& url, const QString& verb, const QByteArray& body,
                                     Authenticator authenticator, Headers headers) override;

    QNetworkReply* currentReply() const override;

private:
    // Created without a parent, so it ends with the adapter and no QObject tree deletes it.
    CNetworkClient m_client;
};
