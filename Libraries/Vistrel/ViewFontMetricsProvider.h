// ViewFontMetricsProvider ("VIEW_FONT_METRICS_PROVIDER"), model fonts measured with Qt's font metrics.
#pragma once

#include <Vistrel/VistrelExport.h>

#include <Tessel/IViewFontMetricsProvider.h>

#include <Core/IRegisteredObject.h>

#include <QFont>

#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace JXV::uibase {

// Measures texts of the model's fonts with Qt's font metrics ("VIEW_FONT_METRICS_PROVIDER"). A model
// font is turned into a QFont as the image painter draws it (toQFont), its point size scaled by the factor the
// host's calculator answers. Needs a QGuiApplication.
class JXV_VISTREL_EXPORT ViewFontMetricsProvider : public virtual worksheet::model::IViewFontMetricsProvider,
                                public AbstractRegisteredObject
{
public:
    ViewFontMetricsProvider() = default;

    // Until a calculator is set, measuring a model font throws std::bad_function_call.
    void setPointToLpFontSizeFactorCalculator(std::function<float()> calculator);

    exercise::Rectangle boundingRect(const worksheet::model::Font& font, const UniString& text) const override;
    exercise::Rectangle boundingRect(const QFont& font, const UniString& text) const;
    int height(const worksheet::model::Font& font) const override;

private:
    // Family, weight, italic, underline, point size (the application's default for 0 or less) and factor.
    using FontKey = std::tuple<std::string, int, bool, bool, int, float>;

    QFont scaledFont(const worksheet::model::Font& font) const;

    std::function<float()> m_pointToLpFontSizeFactorCalculator;
    // The scaled fonts measured lately: a QFont that was used before keeps its font engine, so a
    // repeated font is not looked up again. Bounded; the same conversion fills it.
    mutable std::map<FontKey, QFont> m_scaledFonts;
};

} // namespace JXV::uibase
