#pragma once

#include <QNetworkReply>

// A reply that has already failed, for a request that could not be sent at all. Its error and
// finished signals arrive through the event loop, as a real reply's would.
class FailedReply : public QNetworkReply
{
public:
    FailedReply(const QNetworkRequest& request, QNetworkAccessManager::Operation operation, const QString& message);

    void abort() override {}

protected:
    qint64 readData(char*, qint64) override { return -1; }
};
