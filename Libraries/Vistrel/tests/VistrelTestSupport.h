#pragma once

#include <Core/LogCapture.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace JXV::uibase::test {

// Stands in for the desktop's link handlers while it lives: every link handed to the desktop is
// recorded instead of opened.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    UrlRecorder()
    {
        for (const char* scheme : schemes())
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "handle");
    }
    ~UrlRecorder() override
    {
        for (const char* scheme : schemes())
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    std::vector<QUrl> opened;

public Q_SLOTS:
    void handle(const QUrl& url) { opened.push_back(url); }

private:
    static std::vector<const char*> schemes() { return {"http", "https", "mailto", "file", "ftp", "javascript", "data"}; }
};

// Every entry a capture holds, one a line.
inline std::string logText(const LogCapture& capture)
{
    std::string text;
    for (const auto& entry : capture.entries())
        text += entry.text + '\n';
    return text;
}

// Runs the event loop's pending work once: one turn.
inline void runOneTurn()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Deletes what deleteLater() left for the event loop.
inline void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Keeps a widget's picture as a PNG beside the build for a look afterwards ("@2x" at a device pixel
// ratio of 2). Returns the picture.
inline QPixmap keepGrab(QWidget& widget, const QString& name)
{
    const QPixmap picture = widget.grab();
    const QString folder = QStringLiteral(VISTREL_TEST_ARTEFACT_DIR);
    QDir().mkpath(folder);
    const QString suffix = picture.devicePixelRatio() > 1.5 ? QStringLiteral("@2x") : QString();
    picture.save(folder + QLatin1Char('/') + name + suffix + QStringLiteral(".png"), "PNG");
    return picture;
}

} // namespace JXV::uibase::test
