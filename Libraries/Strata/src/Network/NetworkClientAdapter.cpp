/*
 * Forwards each call of the string-based network interface to one wrapped CNetworkClient. The URL
 * text becomes a QUrl on the way, and results come back unchanged. Nothing is checked, caught or
 * stored here, so time-outs, redirects and errors are the wrapped client's concern. Blocking calls
 * leave their reply in that client, where currentReply() reads it; non-blocking ones return theirs
 * directly.
 */
#include "NetworkClientAdapter.h"

namespace {

// Tolerant mode repairs small slips instead of rejecting the text: a path ending in "a b" is taken
// as "a%20b". Text beyond repair gives an invalid QUrl, not an exception, and it is passed on as
// such.
QUrl tolerantUrl(const QString& text) { return QUrl(text, QUrl::TolerantMode); }

} // namespace

NetworkClient::NetworkClient(int timeoutSeconds, bool followRedirects) : m_client(timeoutSeconds, followRedirects)
{
}

// Writes the client's public field directly, so the number is stored as given, with no translation
// on this side.
void NetworkClient::setTimeout(int seconds) { m_client.m_nTimeoutSeconds = seconds; }

bool NetworkClient::getBlocking(const QString& url, Authenticator authenticator, Headers headers)
{
    // Both arguments were taken by value, so moving them on spares a second copy of the header
    // map.
    return m_client.getBlocking(tolerantUrl(url), std::move(authenticator), std::move(headers));
}

bool NetworkClient::postBlocking(const QString& url, const std::vector<JXV::network::HttpPart>& parts,
                                 Authenticator authenticator, Headers headers)
{
    return m_client.postBlocking(tolerantUrl(url), parts, std::move(authenticator), std::move(headers));
}

bool NetworkClient::postBlocking(const QString& url, const std::map<QString, QString>& fields,
                                 Authenticator authenticator, Headers headers)
{
    // The map's type selects the client's form-fields overload rather than the one for parts or
    // raw bytes.
    return m_client.postBlocking(tolerantUrl(url), fields, std::move(authenticator), std::move(headers));
}

bool NetworkClient::postBlocking(const QString& url, const QByteArray& body, Authenticator authenticator,
                                 Headers headers)
{
    return m_client.postBlocking(tolerantUrl(url), body, std::move(authenticator), std::move(headers));
}

bool NetworkClient::customBlocking(const QString& url, const QString& verb, const QByteArray& body,
                                   Authenticator authenticator, Headers headers)
{
    return m_client.customBlocking(tolerantUrl(url), verb, body, std::move(authenticator), std::move(headers));
}

QNetworkReply* NetworkClient::getNonBlocking(const QString& url, Authenticator authenticator, Headers headers)
{
    return m_client.getNonBlocking(tolerantUrl(url), std::move(authenticator), std::move(headers));
}

QNetworkReply* NetworkClient::postNonBlocking(const QString& url, const std::vector<JXV::network::HttpPart>& parts,
                                              Authenticator authenticator, Headers headers)
{
    return m_client.postNonBlocking(tolerantUrl(url), parts, std::move(authenticator), std::move(headers));
}

QNetworkReply* NetworkClient::postNonBlocking(const QString& url, const std::map<QString, QString>& fields,
                                              Authenticator authenticator, Headers headers)
{
    return m_client.postNonBlocking(tolerantUrl(url), fields, std::move(authenticator), std::move(headers));
}

QNetworkReply* NetworkClient::postNonBlocking(const QString& url, const QByteArray& body,
                                              Authenticator authenticator, Headers headers)
{
    return m_client.postNonBlocking(tolerantUrl(url), body, std::move(authenticator), std::move(headers));
}

QNetworkReply* NetworkClient::customNonBlocking(const QString& url, const QString& verb, const QByteArray& body,
                                                Authenticator authenticator, Headers headers)
{
    return m_client.customNonBlocking(tolerantUrl(url), verb, body, std::move(authenticator), std::move(headers));
}

// Null until a blocking request has stored a reply; a later blocking request replaces it, so fetch
// it anew after each one.
QNetworkReply* NetworkClient::currentReply() const { return m_client.m_pReply; }
