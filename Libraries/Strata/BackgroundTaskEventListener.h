// CBackgroundTaskEventListener, what a background task reports: progress, status texts and cancellation.
#pragma once

#include <Strata/StrataExport.h>

#include <QObject>
#include <QString>

// What a background task reports to whoever listens: progress, status texts and cancellation.
class STRATA_EXPORT CBackgroundTaskEventListener : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void progressChanged(int progress) const;
    void statusChanged(QString status) const;
    void canceled();
};
