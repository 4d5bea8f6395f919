// IViewFontMetricsProvider ("VIEW_FONT_METRICS_PROVIDER"), how large a text is on screen.
#pragma once

#include <Tessel/Font.h>

#include <Drillforge/GeometryTypes.h>

#include <Lexica/UniString.h>

#include <Core/IRegisteredObject.h>

namespace JXV::worksheet::model {

// How large a text is on screen, in the model's length unit. The view serves it under
// "VIEW_FONT_METRICS_PROVIDER"; the model measures every chart text through it.
class IViewFontMetricsProvider : public virtual IRegisteredObject
{
public:
    ~IViewFontMetricsProvider() override = default;

    // The box of the text drawn at the origin without alignment flags; width and height are the
    // inclusive extents.
    virtual exercise::Rectangle boundingRect(const Font& font, const UniString& text) const = 0;
    // The line height of the font.
    virtual int height(const Font& font) const = 0;
};

} // namespace JXV::worksheet::model
