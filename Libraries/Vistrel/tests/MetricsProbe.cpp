// A second library that fetches the font metrics provider through the model's interface, as the
// model does, and registers what it got under "VISTREL_METRICS_PROBE".

#include <Tessel/IViewFontMetricsProvider.h>

#include <Core/IObjectRegistry.h>

namespace {

class MetricsHolder : public JXV::AbstractRegisteredObject
{
public:
    explicit MetricsHolder(std::shared_ptr<JXV::worksheet::model::IViewFontMetricsProvider> provider)
        : m_provider(std::move(provider))
    {
    }
    std::shared_ptr<JXV::worksheet::model::IViewFontMetricsProvider> m_provider;
};

} // namespace

JXV_REGISTER_OBJECT_ENTRY
{
    if (id != "VISTREL_METRICS_PROBE")
        return;
    auto provider = registry->getObject<JXV::worksheet::model::IViewFontMetricsProvider>("VIEW_FONT_METRICS_PROVIDER");
    registry->addRegisteredObject(id, std::make_shared<MetricsHolder>(std::move(provider)));
}
