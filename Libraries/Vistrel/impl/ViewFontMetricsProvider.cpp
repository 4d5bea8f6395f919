#include <Vistrel/impl/ViewFontMetricsProvider.h>

#include <Tessel/Font.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QRect>
#include <QString>

#include <algorithm>
#include <array>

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

QFont toQFont(const worksheet::model::Font& font)
{
    QFont result;
    result.setFamily(QString::fromStdString(font.family()));
    result.setStyle(font.italic() ? QFont::StyleItalic : QFont::StyleNormal);
    // The model's weights 100..900 on Qt 5's scale; 0 keeps Qt's default weight.
    if (const int weight = font.weight(); weight != 0)
    {
        static constexpr std::array<int, 8> qtWeights = {12, 25, 50, 57, 63, 75, 81, 87};
        result.setWeight(weight < 200 ? 0 : qtWeights[static_cast<std::size_t>(std::min(weight, 900) / 100 - 2)]);
    }
    // 0 or less keeps the application's default size.
    if (font.pointSize() > 0)
        result.setPointSize(font.pointSize());
    result.setUnderline(font.underline());
    result.setOverline(false);
    return result;
}

void ViewFontMetricsProvider::setPointToLpFontSizeFactorCalculator(std::function<float()> calculator)
{
    m_pointToLpFontSizeFactorCalculator.swap(calculator);
}

QFont ViewFontMetricsProvider::scaledFont(const worksheet::model::Font& font) const
{
    const float factor = m_pointToLpFontSizeFactorCalculator();
    const int pointSize = font.pointSize() > 0 ? font.pointSize() : QFont().pointSize();
    FontKey key(font.family(), font.weight(), font.italic(), font.underline(), pointSize, factor);
    if (const auto found = m_scaledFonts.find(key); found != m_scaledFonts.end())
        return found->second;
    QFont result = toQFont(font);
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
