/*
 * Measures the model's texts with Qt: a model font becomes a QFont whose point size is multiplied
 * by the stored calculator's factor, and QFontMetrics then gives the box or height.
 */
#include "ViewFontMetricsProvider.h"

#include "ImagePainter.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QScreen>
#include <QString>

namespace JXV::uibase {

namespace {

// Qt's fonts need the GUI application object; without it (a command-line test of the model) texts
// measure as empty instead of crashing.
bool canMeasure()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

void ViewFontMetricsProvider::setPointToLpFontSizeFactorCalculator(std::function<float()> calculator)
{
    // The previous calculator ends up in the parameter and is destroyed on return.
    m_pointToLpFontSizeFactorCalculator.swap(calculator);
}

QFont ViewFontMetricsProvider::scaledFont(const worksheet::model::Font& font) const
{
    QFont result = Host::toQFont(font);
    const float factor = m_pointToLpFontSizeFactorCalculator();
    // With a factor of 1.5, 11 points become 16.5; setPointSizeF keeps the fraction.
    result.setPointSizeF(static_cast<double>(factor * static_cast<float>(result.pointSize())));
    return result;
}

exercise::Rectangle ViewFontMetricsProvider::boundingRect(const worksheet::model::Font& font,
                                                          const UniString& text) const
{
    return boundingRect(scaledFont(font), text);
}

// Applies no factor: the font must already have its final size.
exercise::Rectangle ViewFontMetricsProvider::boundingRect(const QFont& font, const UniString& text) const
{
    if (!canMeasure())
        return {};
    // Flags of 0 let newlines start new lines, so the box covers them all.
    const QRect r = QFontMetrics(font).boundingRect(QRect(), 0, QString::fromStdString(text.toUtf8StdString()));
    return {{r.x(), r.y()}, r.width(), r.height()};
}

int ViewFontMetricsProvider::height(const worksheet::model::Font& font) const
{
    if (!canMeasure())
        return 0;
    return QFontMetrics(scaledFont(font)).height();
}

float hostPointToLpFactor()
{
    // QFontMetrics measures for the screen, the image painter draws at the image's resolution.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double screenDpi = screen != nullptr ? screen->logicalDotsPerInchY() : 0.0;
    // The negated test also catches NaN; 1 leaves sizes unscaled.
    if (!(screenDpi > 0.0))
        return 1.0F;
    // An image at 96 dpi and a screen at 72 give about 1.33.
    return static_cast<float>(QImage(1, 1, QImage::Format_ARGB32).logicalDpiY() / screenDpi);
}

} // namespace JXV::uibase
