#pragma once

#include <Agora/MarketplaceCatalogue.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace JXV::marketplace::test {

inline QString agoraTestData(const QString& name) { return QStringLiteral(AGORA_TEST_DATA "/") + name; }

// Turns the event loop until the condition holds; the client's pending answers are timers, so each
// turn waits for the next one. A hang ends at the test runner's timeout.
inline void waitUntil(const std::function<bool()>& condition)
{
    while (!condition())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Runs the pending zero-delay answers.
inline void settle()
{
    for (int turn = 0; turn < 8; ++turn)
        QCoreApplication::processEvents();
}

// A copy of the golden catalogue in a temporary folder, with catalogue.json replaced when given.
struct CatalogueCopy
{
    explicit CatalogueCopy(const QByteArray& json = {})
    {
        const QDir source(agoraTestData(QStringLiteral("catalogue")));
        for (const QString& entry : source.entryList(QDir::Files | QDir::NoDotAndDotDot))
            QFile::copy(source.filePath(entry), folder.filePath(entry));
        for (const QString& sub : {QStringLiteral("previews"), QStringLiteral("pages")}) {
            QDir(folder.path()).mkpath(sub);
            const QDir inner(source.filePath(sub));
            for (const QString& entry : inner.entryList(QDir::Files))
                QFile::copy(inner.filePath(entry), folder.filePath(sub + QLatin1Char('/') + entry));
        }
        if (!json.isEmpty())
            writeJson(json);
    }
    void writeJson(const QByteArray& json) const
    {
        QFile file(folder.filePath(QString::fromLatin1(MarketplaceCatalogue::FILE_NAME)));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(json);
    }
    QString path() const { return folder.path(); }

    QTemporaryDir folder;
};

} // namespace JXV::marketplace::test
