/*
 * Builds HTTP requests and sends them through the calling thread's network manager. The
 * non-blocking calls prepare a request, send it and hand the caller a reply without parent. The
 * blocking calls pass such a reply to executeRequest, which keeps it as m_pReply and waits in a
 * local event loop until it finishes. Cancelling and timing out both abort the kept reply, whose
 * finished signal ends that wait; the error getters then combine the reply's state with the two
 * flags. Replies of non-blocking calls are not kept, so neither cancel nor the time-out touches
 * them.
 */
#include "NetworkClient.h"

#include "AppNetworkManager.h"
#include "FailedReply.h"

#include <Strata/IApplication.h>

#include <Core/BaseException.h>

#include <QBuffer>
#include <QDebug>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <climits>
#include <functional>

namespace {

constexpr int kDefaultTimeoutSeconds = 10;
constexpr int kUserAgentVersionComponents = 3;

int timeoutMilliseconds(int seconds)
{
    // Multiplied in 64 bits and then capped, because QTimer takes an int: 3000000 seconds would be
    // 3000000000 ms and becomes 2147483647.
    const qint64 milliseconds = qint64(seconds < 0 ? kDefaultTimeoutSeconds : seconds) * 1000;
    return int(std::min<qint64>(milliseconds, INT_MAX));
}

// The version cut to its first count integer components.
JXV::Version firstComponents(const JXV::Version& version, std::size_t count)
{
    const std::vector<int>& parts = version.parts();
    if (count >= parts.size())
        return JXV::Version(version.text());
    QStringList texts;
    for (std::size_t index = 0; index < count; ++index)
        texts << QString::number(parts[index]);
    return JXV::Version(texts.join(QLatin1Char('.')));
}

// A blob part's body: the buffer reads the caller's bytes in place and holds a reference to them
// until the multipart body, and with it the reply, is gone.
class BlobBuffer : public QBuffer
{
public:
    BlobBuffer(std::shared_ptr<QByteArray> bytes, QObject* parent) : QBuffer(parent), m_bytes(std::move(bytes))
    {
        // QBuffer stores just a pointer to the array, which is why the shared pointer has to stay
        // with it. The buffer must be set before the device is opened, since an open QBuffer
        // ignores the call.
        setBuffer(m_bytes.get());
    }

private:
    std::shared_ptr<QByteArray> m_bytes;
};

QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

QString dispositionOf(const QString& name) { return QStringLiteral("form-data; name=") + quoted(name); }

QString fileDispositionOf(const QString& name, const QString& fileName)
{
    return dispositionOf(name) + QStringLiteral("; filename=") + quoted(fileName);
}

QHttpPart makeValuePart(const QString& name, const QString& value)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, dispositionOf(name));
    part.setBody(value.toUtf8());
    return part;
}

// A device that could not be opened would break the whole body: such a part goes out empty.
QHttpPart makeStreamedPart(const QString& name, const QString& fileName, QIODevice* body)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    part.setHeader(QNetworkRequest::ContentDispositionHeader, fileDispositionOf(name, fileName));
    if (body->isOpen())
        part.setBodyDevice(body);
    return part;
}

std::string describeFile(const QString& path, const QString& name)
{
    return "File '" + path.toStdString() + "' for variable '" + name.toStdString();
}

std::string describeBlob(const QString& fileName, const QString& name)
{
    return "Blob with name '" + fileName.toStdString() + "' for variable '" + name.toStdString();
}

// The file is a child of the multipart body because a part does not own its device, which has to
// stay readable until the upload ends. A missing file gives two warnings, one here and one from
// the failed open, and its part still goes out, without content.
QHttpPart makeFilePart(const QString& name, const QString& path, QHttpMultiPart* multiPart)
{
    if (!QFile::exists(path))
        JXV_WARN(describeFile(path, name) + " does not exist.");
    auto* file = new QFile(path, multiPart);
    if (!file->open(QIODevice::ReadOnly))
        JXV_WARN(describeFile(path, name) + " could not be opened.");
    return makeStreamedPart(name, QFileInfo(path).fileName(), file);
}

QHttpPart makeBlobPart(const QString& name, const JXV::network::HttpPart& source, QHttpMultiPart* multiPart)
{
    const auto& blob = std::get<JXV::network::HttpPart::BlobIndex>(source.content);
    // Copying the shared pointer lets the caller drop its own while the upload still reads the
    // bytes.
    std::shared_ptr<QByteArray> bytes = blob.data;
    if (!bytes) {
        JXV_WARN(describeBlob(blob.fileName, name) + " does not exist.");
        // An empty array stands in for the missing one, so the part is still sent under its name,
        // with an empty body.
        bytes = std::make_shared<QByteArray>();
    } else if (bytes->isEmpty()) {
        JXV_WARN(describeBlob(blob.fileName, name) + " is empty!");
    }
    auto* buffer = new BlobBuffer(std::move(bytes), multiPart);
    if (!buffer->open(QIODevice::ReadOnly))
        JXV_WARN(describeBlob(blob.fileName, name) + " could not be opened.");
    return makeStreamedPart(name, blob.fileName, buffer);
}

// The result has no parent: the caller owns it, and with it the files and buffers made as its
// children.
QHttpMultiPart* makeMultiPart(const std::vector<JXV::network::HttpPart>& parts)
{
    auto* multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const JXV::network::HttpPart& part : parts) {
        switch (part.content.index()) {
        case JXV::network::HttpPart::TextIndex:
            multiPart->append(makeValuePart(part.name, std::get<JXV::network::HttpPart::TextIndex>(part.content)));
            break;
        case JXV::network::HttpPart::FileIndex:
            multiPart->append(makeFilePart(part.name, std::get<JXV::network::HttpPart::FileIndex>(part.content), multiPart));
            break;
        case JXV::network::HttpPart::BlobIndex:
            multiPart->append(makeBlobPart(part.name, part, multiPart));
            break;
        // A variant that lost its value has an index matching none of the cases. The body is
        // deleted before the throw because nobody else owns it yet.
        default:
            delete multiPart;
            throw std::bad_variant_access();
        }
    }
    return multiPart;
}

// A form text as QUrlQuery takes it: a "%" would otherwise start an escape and a "+" reach the
// server as a space.
QString formText(const QString& text)
{
    QString escaped = text;
    // The percent sign has to go first, or it would hit the one in the plus sign's escape: a+b
    // must become a%2Bb, not a%252Bb.
    escaped.replace(QLatin1Char('%'), QStringLiteral("%25"));
    escaped.replace(QLatin1Char('+'), QStringLiteral("%2B"));
    return escaped;
}

// Sends on the calling thread's manager; without one the request fails at once, as a reply.
QNetworkReply* sendOnThreadManager(const QNetworkRequest& request, QNetworkAccessManager::Operation operation,
                                   const std::function<QNetworkReply*(QNetworkAccessManager&)>& send)
{
    QNetworkAccessManager* manager = CAppNetworkManager::instance();
    if (!manager)
        return new FailedReply(request, operation,
                               QStringLiteral("No network access manager on this thread: the request was not sent"));
    QNetworkReply* reply = send(*manager);
    // Qt makes the manager the parent of its replies. Without this the reply would be deleted with
    // the manager, for instance at thread exit, behind the back of the caller who owns it.
    reply->setParent(nullptr);
    return reply;
}

} // namespace

CNetworkClient::CNetworkClient(int timeoutSeconds, bool followRedirects, QObject* parent)
    : QObject(parent),
      m_nTimeoutSeconds(timeoutSeconds < 0 ? kDefaultTimeoutSeconds : timeoutSeconds),
      m_bFollowRedirects(followRedirects)
{
    // The static local makes the registration happen once per process. It lets the error code
    // travel through queued connections.
    static const int registered = qRegisterMetaType<QNetworkReply::NetworkError>("QNetworkReply::NetworkError");
    Q_UNUSED(registered);
    // The client listens to its own error signal, so the signal for a cancelled request follows
    // from the same forwarding that serves outside listeners. The overload must be named because
    // error is also the getter.
    connect(this, qOverload<QNetworkReply::NetworkError>(&CNetworkClient::error), this,
            &CNetworkClient::handleNetworkError);
}

// The kept reply has no parent, so it is freed here; before the first blocking request the pointer
// is null and nothing happens.
CNetworkClient::~CNetworkClient() { delete m_pReply; }

// The caller owns the reply and must delete it. The client's time-out does not apply, because its
// timer runs only inside executeRequest.
QNetworkReply* CNetworkClient::getNonBlocking(QUrl url, Authenticator authenticator, Headers headers)
{
    const QNetworkRequest request = prepareRequest(url, authenticator, headers);
    return sendOnThreadManager(request, QNetworkAccessManager::GetOperation,
                               [&](QNetworkAccessManager& manager) { return manager.get(request); });
}

// Qt reads the body while it sends and does not take ownership, so the caller must keep it alive
// as long as the reply.
QNetworkReply* CNetworkClient::postNonBlocking(QUrl url, QHttpMultiPart& body, Authenticator authenticator,
                                               Headers headers)
{
    const QNetworkRequest request = prepareRequest(url, authenticator, headers);
    return sendOnThreadManager(request, QNetworkAccessManager::PostOperation,
                               [&](QNetworkAccessManager& manager) { return manager.post(request, &body); });
}

QNetworkReply* CNetworkClient::postNonBlocking(QUrl url, const QUrlQuery& form, Authenticator authenticator,
                                               Headers headers)
{
    const QString contentType = QStringLiteral("Content-Type");
    // The form type is only a default: a content type among the caller's headers is kept.
    if (headers.find(contentType) == headers.end())
        headers.emplace(contentType, QStringLiteral("application/x-www-form-urlencoded"));
    // The fully encoded query is plain ASCII, so the conversion to Latin-1 loses nothing.
    return postNonBlocking(url, form.query(QUrl::FullyEncoded).toLatin1(), authenticator, headers);
}

// The bytes go out as given, and no content type is added: it has to come with the headers.
QNetworkReply* CNetworkClient::postNonBlocking(QUrl url, const QByteArray& body, Authenticator authenticator,
                                               Headers headers)
{
    const QNetworkRequest request = prepareRequest(url, authenticator, headers);
    return sendOnThreadManager(request, QNetworkAccessManager::PostOperation,
                               [&](QNetworkAccessManager& manager) { return manager.post(request, body); });
}

QNetworkReply* CNetworkClient::postNonBlocking(QUrl url, const Parts& parts, Authenticator authenticator,
                                               Headers headers)
{
    QHttpMultiPart* multiPart = makeMultiPart(parts);
    QNetworkReply* reply = postNonBlocking(url, *multiPart, authenticator, headers);
    // The reply takes over the body once it exists, so the parts stay readable during the upload
    // and are freed with the reply. This holds as well for a reply that failed before sending.
    multiPart->setParent(reply);
    return reply;
}

QNetworkReply* CNetworkClient::postNonBlocking(QUrl url, const std::map<QString, QString>& fields,
                                               Authenticator authenticator, Headers headers)
{
    QUrlQuery form;
    // Keys and values are escaped alike: a field q with the value 1+1 is sent as q=1%2B1. The
    // fields go out in the map's key order.
    for (const auto& [key, value] : fields)
        form.addQueryItem(formText(key), formText(value));
    return postNonBlocking(url, form, authenticator, headers);
}

QNetworkReply* CNetworkClient::customNonBlocking(QUrl url, const QString& verb, const QByteArray& body,
                                                 Authenticator authenticator, Headers headers)
{
    const QNetworkRequest request = prepareRequest(url, authenticator, headers);
    return sendOnThreadManager(request, QNetworkAccessManager::CustomOperation, [&](QNetworkAccessManager& manager) {
        return manager.sendCustomRequest(request, verb.toUtf8(), body);
    });
}

// True only when the request ended without error, was not cancelled and did not time out. Other
// events of this thread are handled during the wait, so slots can run before the call returns.
bool CNetworkClient::getBlocking(QUrl url, Authenticator authenticator, Headers headers)
{
    return executeRequest(getNonBlocking(url, authenticator, headers));
}

bool CNetworkClient::postBlocking(QUrl url, QHttpMultiPart& body, Authenticator authenticator, Headers headers)
{
    return executeRequest(postNonBlocking(url, body, authenticator, headers));
}

bool CNetworkClient::postBlocking(QUrl url, const QUrlQuery& form, Authenticator authenticator, Headers headers)
{
    return executeRequest(postNonBlocking(url, form, authenticator, headers));
}

bool CNetworkClient::postBlocking(QUrl url, const QByteArray& body, Authenticator authenticator, Headers headers)
{
    return executeRequest(postNonBlocking(url, body, authenticator, headers));
}

// The multipart body belongs to the kept reply, so its open files and blob bytes are held until
// the next blocking request or the client's destruction.
bool CNetworkClient::postBlocking(QUrl url, const Parts& parts, Authenticator authenticator, Headers headers)
{
    return executeRequest(postNonBlocking(url, parts, authenticator, headers));
}

bool CNetworkClient::postBlocking(QUrl url, const std::map<QString, QString>& fields, Authenticator authenticator,
                                  Headers headers)
{
    return executeRequest(postNonBlocking(url, fields, authenticator, headers));
}

bool CNetworkClient::customBlocking(QUrl url, const QString& verb, const QByteArray& body,
                                    Authenticator authenticator, Headers headers)
{
    return executeRequest(customNonBlocking(url, verb, body, authenticator, headers));
}

// A reply that failed already is on its way to its end: aborting it would fail it a second time,
// which Qt refuses with a warning of its own.
static bool isStillRunning(const QNetworkReply& reply)
{
    // Both tests are needed: a failing reply carries its error before it counts as finished.
    return !reply.isFinished() && reply.error() == QNetworkReply::NoError;
}

void CNetworkClient::cancel()
{
    if (!m_pReply)
        return;
    // The abort emits the reply's error and finished signals before it returns, so slots connected
    // to them run while the cancelled flag is still unset. The waiting executeRequest reads the
    // flag only after its loop has returned, when it is set.
    if (isStillRunning(*m_pReply))
        m_pReply->abort();
    triggerStatusMessageSignal(tr("The operation is canceled..."));
    m_bCanceled = true;
}

QNetworkReply::NetworkError CNetworkClient::error() const
{
    // A timed-out reply was aborted and would itself report a cancelled operation, so the flag has
    // to be asked first.
    if (m_bTimedOut)
        return QNetworkReply::TimeoutError;
    return m_pReply ? m_pReply->error() : QNetworkReply::NoError;
}

QString CNetworkClient::errorString() const
{
    // Cancelling takes precedence over a time-out. Without either the text is the reply's own, or
    // a general one before the first blocking request.
    if (m_bCanceled)
        return QStringLiteral("The network request has been canceled");
    if (m_bTimedOut)
        return QStringLiteral("The network request has timed out");
    return m_pReply ? m_pReply->errorString() : QStringLiteral("Unknown error");
}

void CNetworkClient::triggerProgressUpdateSignal(qint64 received, qint64 total)
{
    // A report of 0 of 0 carries no information and would otherwise set the progress back to 0.
    if (received == 0 && total == 0)
        return;
    // An unknown total arrives as -1 and counts as 0 percent; 50 of 200 bytes give 25. Upload and
    // download both report here, so the value can rise twice within one request.
    m_nProgress = total <= 0 ? 0 : int(float(received) / float(total) * 100.0f);
    Q_EMIT progressChanged(m_nProgress);
}

void CNetworkClient::handleNetworkError(QNetworkReply::NetworkError code)
{
    // Aborting is what produces this code, so a request stopped by the time-out emits the
    // cancelled signal too.
    if (code == QNetworkReply::OperationCanceledError)
        Q_EMIT canceled();
}

void CNetworkClient::triggerStatusMessageSignal(QString text) const
{
    if (m_pReply)
        Q_EMIT statusChanged(text);
}

void CNetworkClient::handleNetworkTimeout()
{
    // A timer that fires after the reply has ended or failed must not turn that outcome into a
    // time-out.
    if (m_pReply && !isStillRunning(*m_pReply))
        return;
    qDebug().noquote() << "CNetworkClient: Aborting network operation due to timeout";
    // The flag is set before the abort, because the abort emits its signals at once and a slot
    // that asks for the error should then get the time-out.
    m_bTimedOut = true;
    if (m_pReply && !m_bCanceled)
        m_pReply->abort();
}

QNetworkRequest CNetworkClient::prepareRequest(const QUrl& url, const Authenticator& authenticator,
                                               const Headers& headers) const
{
    QNetworkRequest request(url);
    if (authenticator)
        authenticator->authenticate(request);
    // A signed request follows redirects within its own origin only, so its token stays there.
    if (m_bFollowRedirects)
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             authenticator ? QNetworkRequest::SameOriginRedirectPolicy
                                           : QNetworkRequest::NoLessSafeRedirectPolicy);
    setUserAgentHeader(request);
    // The caller's headers come last, and setting a raw header replaces an earlier one of the same
    // name. They can therefore override the user agent and what the authenticator set.
    for (const auto& [key, value] : headers)
        request.setRawHeader(key.toLocal8Bit(), value.toLocal8Bit());
    return request;
}

void CNetworkClient::setUserAgentHeader(QNetworkRequest& request) const
{
    const IApplication* application = IApplication::g_pInstance;
    if (!application)
        return;
    const JXV::Version version = firstComponents(application->applicationVersion(), kUserAgentVersionComponents);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("%1/%2").arg(application->applicationName(), version.text()));
}

// Takes ownership of the reply, which must not be null, and keeps it after the return so that its
// error can still be read.
bool CNetworkClient::executeRequest(QNetworkReply* reply)
{
    if (m_pReply) {
        // The previous reply is cut off first, so that none of its late signals is taken for the
        // new request's. Its deletion is deferred because this call may come from a slot of that
        // very reply.
        disconnect(m_pReply, nullptr, this, nullptr);
        m_pReply->deleteLater();
    }
    m_pReply = reply;
    reply->setParent(nullptr);
    connect(reply, &QNetworkReply::downloadProgress, this, &CNetworkClient::triggerProgressUpdateSignal);
    connect(reply, &QNetworkReply::uploadProgress, this, &CNetworkClient::triggerProgressUpdateSignal);
    connect(reply, &QNetworkReply::finished, this, &CNetworkClient::finished);
    connect(reply, &QNetworkReply::errorOccurred, this, qOverload<QNetworkReply::NetworkError>(&CNetworkClient::error));

    // The loop first: on a thread that has never run one, it brings the event dispatcher the timer needs.
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer timer;
    timer.setSingleShot(true);
    // A coarse timer may fire up to 5% early; a time-out is a promise to wait at least that long.
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &CNetworkClient::handleNetworkTimeout);
    // The limit covers the whole request from here on and is not extended by progress. A time-out
    // of 0 fires as soon as the loop runs.
    timer.start(timeoutMilliseconds(m_nTimeoutSeconds));

    // A reply that failed before it was sent has finished already and would never quit the loop.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    // The flags decide before the reply does: a request cancelled or timed out counts as failed.
    if (m_bCanceled || m_bTimedOut)
        return false;
    // The attribute is invalid when no HTTP answer arrived, for example after a refused
    // connection.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        JXV::Logger::debug() << JXV::throwSitePrefix(__FILE__, std::to_string(__LINE__), __func__)
                             << "Reply finished with HTTP Status Code: " << status.toString();
    if (reply->error() != QNetworkReply::NoError)
        qDebug().noquote() << QStringLiteral("CNetworkClient::executeRequest: Failed to connect to server '%1'. "
                                             "Error code %2: %3")
                                  .arg(reply->url().toString())
                                  .arg(int(reply->error()))
                                  .arg(reply->errorString());
    // Qt reports HTTP failures such as 404 as errors too, so true also means that the server did
    // not answer with an error status.
    return reply->error() == QNetworkReply::NoError;
}
