/*
 * Gives item factories their common groundwork: access to services in the object registry, and
 * default components with the remembered font for new nodes. Services are cached weakly, so a
 * factory does not keep them alive.
 */
#include <Tessel/AbstractItemFactory.h>

#include <Tessel/BaseItem.h>
#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/UndefinedItem.h>

#include <Plinth/DefaultComponents.h>

#include <Core/BaseException.h>

namespace JXV::worksheet::model {

AbstractItemFactory::AbstractItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractNodeFactory(registry)
{
}

AbstractItemFactory::~AbstractItemFactory() = default;

template <class Service>
std::shared_ptr<Service> AbstractItemFactory::cachedService(std::weak_ptr<Service>& cache, const char* id) const
{
    // The cached service serves while someone else still owns it. After it expires, the registry
    // is asked again and the cache refilled.
    if (auto service = cache.lock())
        return service;
    const auto registry = objectRegistry();
    // A missing registry yields an empty pointer here, whereas registryForNewItem throws.
    if (!registry)
        return nullptr;
    auto service = registry->getObject<Service>(id);
    cache = service;
    return service;
}

std::shared_ptr<IApplicationMemory> AbstractItemFactory::appMem() const
{
    return cachedService(m_appMem, IApplicationMemory::ID);
}

std::shared_ptr<content::IContentRefFactory> AbstractItemFactory::contentRefFactory() const
{
    return cachedService(m_contentRefFactory, content::IContentRefFactory::ID);
}

void AbstractItemFactory::initDefaultComponents(const std::shared_ptr<AbstractNode>& node) const
{
    AbstractNodeFactory::initDefaultComponents(node);
    // Nodes that are not a BaseItem keep just the general components, since they have no base font
    // to fill.
    const auto item = std::dynamic_pointer_cast<BaseItem>(node);
    if (!item)
        return;
    // What setBaseFontProperties with a record made from the memory does, without that record.
    FontProperties::assign(*item->baseFontProperties(), FontProperties::rememberedValues(appMem()));
}

std::shared_ptr<IObjectRegistry> AbstractItemFactory::registryForNewItem(const QString& type) const
{
    // For factories that cannot finish an item without the registry. Calling this before building
    // means a failure leaves no half-made item.
    auto registry = objectRegistry();
    if (!registry)
        JXV_THROW(BaseException, "Object registry unavailable while creating item " + type.toStdString());
    return registry;
}

std::shared_ptr<IItem> AbstractItemFactory::s_createItem()
{
    // No application memory is passed in this static path, so this code applies no remembered
    // font.
    auto item = std::make_shared<UndefinedItem>();
    installDefaultComponents(item);
    return item;
}

} // namespace JXV::worksheet::model
