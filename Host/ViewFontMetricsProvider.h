#pragma once

#include <Tessel/IViewFontMetricsProvider.h>

#include <Core/IRegisteredObject.h>

#include <QFont>

#include <functional>

namespace JXV::uibase {

// Measures texts of the model's fonts with Qt's font metrics ("VIEW_FONT_METRICS_PROVIDER"). A model
// font is turned into a QFont as the image painter draws it, its point size scaled by the factor the
// host's calculator answers. Needs a QGuiApplication.
class ViewFontMetricsProvider : public virtual worksheet::model::IViewFontMetricsProvider,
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
    QFont scaledFont(const worksheet::model::Font& font) const;

    std::function<float()> m_pointToLpFontSizeFactorCalculator;
};

// The factor the host sets at start-up: what a point is in the image painter's units, so that texts
// are measured as large as they are drawn.
float hostPointToLpFactor();

// The model's lengths (charts, item shapes) are hundredths of a millimetre: this many to a point. The
// registered provider measures in them, and the image painter draws chart texts scaled by it.
constexpr float kLpPerPoint = 2540.0F / 72.0F;

} // namespace JXV::uibase
