/*
 * Makes chart items ready for use and announces their factory to two registries while the library
 * loads. Two static registrator objects add one creator each, one under the chart's node type and
 * one for serialization; a DiagramItemFactory is made only when a creator is called with an object
 * registry. createNode collects the services from the registry for the new item, constructs the
 * item with them, and then sets the starting rectangle and fonts.
 */
#include <Tessel/diagram/impl/DiagramItemFactory.h>

#include <Tessel/IFontManagerProvider.h>
#include <Tessel/IViewFontMetricsProvider.h>
#include <Tessel/diagram/IDiagramLegend.h>

#include <Plinth/NodeFactoryRegistry.h>

#include <Serialization/SerializationFactoryRegistry.h>

#include <Core/IAppStateParam.h>
#include <Core/IApplicationConfiguration.h>
#include <Core/IApplicationMemory.h>
#include <Core/ILocalization.h>

namespace JXV::worksheet::model::diagram {

// Defined before the registrators, which read them while the library loads.
const QString IDiagramItem::NODE_TYPE_ID = QStringLiteral("DIAGRAM_ITEM");
const std::string DiagramItemFactory::VIEW_FONT_METRICS_PROVIDER_ID = "VIEW_FONT_METRICS_PROVIDER";

class DiagramItemFactoryRegistrator
{
public:
    DiagramItemFactoryRegistrator()
    {
        NodeFactoryRegistry::instance().emplace_back(
            IDiagramItem::NODE_TYPE_ID, [](std::shared_ptr<IObjectRegistry> registry) -> std::shared_ptr<INodeFactory> {
                return std::make_shared<DiagramItemFactory>(registry);
            });
    }
};

class DiagramItemSerializationFactoryRegistrator
{
public:
    DiagramItemSerializationFactoryRegistrator()
    {
        serialization::SerializationFactoryRegistry::instance().addCreator(
            [](std::shared_ptr<IObjectRegistry> registry) -> std::shared_ptr<serialization::ISerializationFactory> {
                return std::make_shared<DiagramItemFactory>(registry);
            });
    }
};

// Nothing refers to these two objects by name. They exist for what their constructors do, so
// removing one takes away that role of the factory.
static const DiagramItemFactoryRegistrator s_DiagramItemFactoryRegistrator;
static const DiagramItemSerializationFactoryRegistrator s_DiagramItemSerializationFactoryRegistrator;

DiagramItemFactory::DiagramItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : ItemSerializationFace(registry)
{
}

DiagramItemFactory::~DiagramItemFactory() = default;

std::shared_ptr<INode> DiagramItemFactory::createNode(QString type) const
{
    if (type != IDiagramItem::NODE_TYPE_ID)
        return nullptr;
    const auto registry = registryForNewItem(type);
    auto memory = registry->getObject<IApplicationMemory>(IApplicationMemory::ID);
    auto localization = registry->getObject<ILocalization>(ILocalization::ID);
    const auto fonts = registry->getObject<IFontManagerProvider>(IFontManagerProvider::ID);
    const auto configuration = registry->getObject<IApplicationConfiguration>(IApplicationConfiguration::ID);
    // An absent or non-integer parameter leaves the chart without one (its pen counts as 0).
    auto penThickness = std::dynamic_pointer_cast<Hostwork::IAppStateParam<int>>(
        configuration->appStateParam(IApplicationConfiguration::PEN_THICKNESS_LP));
    auto fontMetrics = registry->getObject<IViewFontMetricsProvider>(VIEW_FONT_METRICS_PROVIDER_ID);

    auto item = std::make_shared<DiagramItem>(std::move(memory), std::move(localization), std::move(fontMetrics),
                                              std::move(penThickness));
    exercise::Rectangle initial;
    initial.width = 10000;
    initial.height = 6000;
    // The rectangle is given to the graph and not to the item, because the item's own rectangle is
    // derived from those of its graph and legend.
    item->graph().setShape(initial);
    item->graph().setFont(fonts->defaultFont());
    // The item hands out a null legend while the legend is switched off, so the font is set only
    // if there is one.
    if (const auto legend = item->legend())
        legend->setFont(fonts->defaultFont());
    initDefaultComponents(item);
    return item;
}

} // namespace JXV::worksheet::model::diagram
