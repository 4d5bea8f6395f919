/*
 * Measures texts in worksheet fonts scaled by a factor that a replaceable calculator supplies. The
 * overloads for model fonts first build a scaled QFont, kept in a shared cache, and then ask
 * QFontMetrics for the numbers. Without a GUI application object the measuring steps give empty or
 * zero sizes.
 */
#include <Vistrel/ViewFontMetricsProvider.h>

#include <Tessel/Font.h>
#include <Tessel/QtFont.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QRect>
#include <QString>


namespace JXV::uibase {

namespace {

// Qt's fonts need the GUI application object; without it (a command-line test of the model) texts
// measure as empty instead of crashing.
bool canMeasure()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

constexpr std::size_t kMaxScaledFonts = 256;

} // namespace

void ViewFontMetricsProvider::setPointToLpFontSizeFactorCalculator(std::function<float()> calculator)
{
    m_pointToLpFontSizeFactorCalculator.swap(calculator);
}

QFont ViewFontMetricsProvider::scaledFont(const worksheet::model::Font& font) const
{
    // Asked for on every call, so a new factor takes effect at once; the calculator must be
    // callable, as an empty std::function throws.
    const float factor = m_pointToLpFontSizeFactorCalculator();
    const int pointSize = font.pointSize() > 0 ? font.pointSize() : QFont().pointSize();
    // The factor is part of the key, so fonts cached under an earlier factor are not returned
    // after it changes.
    FontKey key(font.family(), font.weight(), font.italic(), font.underline(), pointSize, factor);
    if (const auto found = m_scaledFonts.find(key); found != m_scaledFonts.end())
        return found->second;
    QFont result = worksheet::model::toQFont(font);
    // A 10 point font with factor 1.25 becomes 12.5 points; the fractional setter keeps the half.
    result.setPointSizeF(static_cast<double>(factor * static_cast<float>(result.pointSize())));
    if (m_scaledFonts.size() >= kMaxScaledFonts)
        m_scaledFonts.clear();
    m_scaledFonts.emplace(std::move(key), result);
    return result;
}

exercise::Rectangle ViewFontMetricsProvider::boundingRect(const worksheet::model::Font& font,
                                                          const UniString& text) const
{
    return boundingRect(scaledFont(font), text);
}

exercise::Rectangle ViewFontMetricsProvider::boundingRect(const QFont& font, const UniString& text) const
{
    if (!canMeasure())
        return {};
    // The text's own UTF-16 code units, copied once: no round trip through UTF-8.
    const std::u16string_view units = text.codeUnits();
    const QString qtText(reinterpret_cast<const QChar*>(units.data()), static_cast<int>(units.size()));
    // This overload with a rectangle and flags treats newlines as line breaks.
    const QRect r = QFontMetrics(font).boundingRect(QRect(), 0, qtText);
    return {{r.x(), r.y()}, r.width(), r.height()};
}

int ViewFontMetricsProvider::height(const worksheet::model::Font& font) const
{
    if (!canMeasure())
        return 0;
    return QFontMetrics(scaledFont(font)).height();
}

} // namespace JXV::uibase
