/*
 * Draws a caption and a progress bar over the splash pixmap. The application's startup progress
 * arrives through a connection, is clamped to 0 to 1 and triggers a repaint, in which
 * drawContents() reads it.
 */
#include <Vistrel/SplashScreen.h>

#include <Vistrel/Utils.h>

#include <Strata/IApplication.h>

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace JXV::uibase {

SplashScreen::SplashScreen(IApplication* application, QString text, const QPixmap& pixmap, Qt::WindowFlags flags)
    : QSplashScreen(pixmap, flags), m_text(std::move(text))
{
    if (application != nullptr)
        m_progressConnection =
            application->connectStartupProgress([this](double progress) { updateProgress(progress); });
}

// The connected lambda captures this, so it must not be called once the object is gone.
SplashScreen::~SplashScreen() { m_progressConnection.disconnect(); }

void SplashScreen::updateProgress(double progress)
{
    // NaN counts as nothing done.
    m_progress = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
    // Paints at once, whereas update() would wait for an event loop that may not be running during
    // startup.
    repaint();
}

void SplashScreen::drawContents(QPainter* painter)
{
    utils::PainterGuard guard(*painter);
    const int w = width();
    const int h = height();
    const QColor blue(0x33, 0x65, 0x96);

    QPen pen = painter->pen();
    pen.setColor(blue);
    painter->setPen(pen);
    QFont font = painter->font();
    // A font sized in pixels reports -1 and keeps its size. The result is truncated: 9 points
    // become 10.
    if (font.pointSize() > 0)
        font.setPointSize(static_cast<int>(font.pointSize() * 1.2));
    painter->setFont(font);
    const int advance = QFontMetrics(font).horizontalAdvance(m_text);
    painter->drawText(QPointF((w - 1) - w / 50 - advance, h / 8), m_text);

    const int barTop = h - h / 50;
    painter->setPen(Qt::NoPen);
    painter->fillRect(QRect(QPoint(0, barTop), QPoint(w - 1, h - 1)), blue);

    const int filled = static_cast<int>(m_progress * w);
    if (filled > 0) {
        // The gradient spans the full width, so colours stay in place as the bar grows.
        QLinearGradient gradient(0, 0, w, 0);
        gradient.setColorAt(0, QColor(0x58, 0xA5, 0xB0));
        gradient.setColorAt(1, QColor(0x8C, 0xD8, 0xDC));
        painter->fillRect(QRect(QPoint(0, barTop), QPoint(filled - 1, h - 1)), QBrush(gradient));
    }
}

} // namespace JXV::uibase
