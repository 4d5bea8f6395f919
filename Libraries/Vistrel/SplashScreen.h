// SplashScreen, the start-up picture with a text and a progress bar.
#pragma once

#include <Vistrel/VistrelExport.h>

#include <nod/nod.hpp>

#include <QSplashScreen>

class IApplication;

namespace JXV::uibase {

// The start-up picture: the host's pixmap, a text in the upper right and a thin bar along the
// bottom that follows the application's start-up progress.
class JXV_VISTREL_EXPORT SplashScreen : public QSplashScreen
{
public:
    SplashScreen(IApplication* application, QString text, const QPixmap& pixmap,
                 Qt::WindowFlags flags = Qt::WindowFlags());
    ~SplashScreen() override;

    void updateProgress(double progress);
    double progress() const { return m_progress; }

protected:
    void drawContents(QPainter* painter) override;

private:
    QString m_text;
    double m_progress = 0.0;
    nod::scoped_connection m_progressConnection;
};

} // namespace JXV::uibase
