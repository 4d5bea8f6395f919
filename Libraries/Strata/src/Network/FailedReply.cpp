/*
 * Builds a reply that carries its request, error and finished state from the start, and queues its
 * signals so that the caller can connect first.
 */
#include "FailedReply.h"

#include <QMetaObject>

FailedReply::FailedReply(const QNetworkRequest& request, QNetworkAccessManager::Operation operation,
                         const QString& message)
{
    setRequest(request);
    setUrl(request.url());
    setOperation(operation);
    open(QIODevice::ReadOnly);
    setError(QNetworkReply::UnknownNetworkError, message);
    setFinished(true);
    // With the reply as context object, deleting it early also drops the queued call.
    QMetaObject::invokeMethod(
        this,
        [this] {
            Q_EMIT errorOccurred(QNetworkReply::UnknownNetworkError);
            Q_EMIT finished();
        },
        Qt::QueuedConnection);
}
