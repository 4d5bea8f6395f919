#include <Tessel/QtFont.h>

#include <Tessel/Font.h>

#include <QString>

#include <algorithm>
#include <array>

namespace JXV::worksheet::model {

QFont toQFont(const Font& font)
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

} // namespace JXV::worksheet::model
