// INetworkClient, one HTTP client for one request at a time (header-only).
#pragma once
// Header-only: the HTTP access service includes it without linking this library.

#include <Wirely/Authentication/IRequestAuthenticator.h>
#include <Content/NetworkUtils.h>

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class QNetworkReply;

namespace JXV::network {

// One HTTP client for one request at a time. Blocking calls answer whether the request finished
// without time-out, cancel or error and keep its reply as currentReply(); non-blocking calls hand
// a new reply, which the client does not track, to the caller.
class INetworkClient
{
public:
    using Headers = std::map<QString, QString>;

    virtual ~INetworkClient() = default;

    // Takes effect with the next blocking request; a negative value means 10 seconds.
    virtual void setTimeout(int seconds) = 0;

    virtual bool getBlocking(const QString& url, std::shared_ptr<IRequestAuthenticator> authenticator,
                             Headers headers) = 0;
    virtual bool postBlocking(const QString& url, const std::vector<HttpPart>& parts,
                              std::shared_ptr<IRequestAuthenticator> authenticator, Headers headers) = 0;
    virtual bool postBlocking(const QString& url, const std::map<QString, QString>& fields,
                              std::shared_ptr<IRequestAuthenticator> authenticator, Headers headers) = 0;
    virtual bool postBlocking(const QString& url, const QByteArray& body,
                              std::shared_ptr<IRequestAuthenticator> authenticator, Headers headers) = 0;
    virtual bool customBlocking(const QString& url, const QString& verb, const QByteArray& body,
                                std::shared_ptr<IRequestAuthenticator> authenticator, Headers headers) = 0;

    virtual QNetworkReply* getNonBlocking(const QString& url, std::shared_ptr<IRequestAuthenticator> authenticator,
                                          Headers headers) = 0;
    virtual QNetworkReply* postNonBlocking(const QString& url, const std::vector<HttpPart>& parts,
                                           std::shared_ptr<IRequestAuthenticator> authenticator, Headers headers) = 0;
    virtual QNetworkReply* postNonBlocking(const QString& url, const std::map<QString, QString>& fields,
                                           std::shared_ptr<IRequestAuthenticator> authenticator, Headers headers) = 0;
    virtual QNetworkReply* postNonBlocking(const QString& url, const QByteArray& body,
                                           std::shared_ptr<IRequestAuthenticator> authenticator, Headers headers) = 0;
    virtual QNetworkReply* customNonBlocking(const QString& url, const QString& verb, const QByteArray& body,
                                             std::shared_ptr<IRequestAuthenticator> authenticator,
                                             Headers headers) = 0;

    // The latest blocking request's reply, or null before the first; valid until the next one.
    virtual QNetworkReply* currentReply() const = 0;
};

} // namespace JXV::network
