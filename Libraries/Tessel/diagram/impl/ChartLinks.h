#pragma once

#include <Tessel/IViewFontMetricsProvider.h>
#include <Tessel/diagram/DiagramData.h>

#include <Core/IRegisteredObject.h>

#include <memory>

// Graph and legend hold the chart's rows and the font metrics provider weakly; these give what
// they read once either is gone.

namespace JXV::worksheet::model::diagram {

// Stands in for a font metrics provider that is gone: every text measures as empty.
class EmptyFontMetrics : public IViewFontMetricsProvider, public AbstractRegisteredObject
{
public:
    exercise::Rectangle boundingRect(const Font&, const UniString&) const override { return {}; }
    int height(const Font&) const override { return 0; }
};

// The provider while it lives, else the empty stand-in. Never null.
inline std::shared_ptr<const IViewFontMetricsProvider>
fontMetricsOrEmpty(const std::weak_ptr<IViewFontMetricsProvider>& provider)
{
    if (std::shared_ptr<const IViewFontMetricsProvider> alive = provider.lock())
        return alive;
    static const auto empty = std::make_shared<const EmptyFontMetrics>();
    return empty;
}

// The rows while they live, else a data object without rows. Never null.
inline std::shared_ptr<DiagramData> dataOrEmpty(const std::weak_ptr<DiagramData>& data)
{
    if (std::shared_ptr<DiagramData> alive = data.lock())
        return alive;
    auto none = std::make_shared<DiagramData>();
    none->removeDataElement(0);
    return none;
}

} // namespace JXV::worksheet::model::diagram
