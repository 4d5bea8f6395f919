// AbstractItemFactory, the base of every item kind's node factory.
#pragma once

#include <Tessel/IItem.h>
#include <Tessel/TesselExport.h>

#include <Plinth/AbstractNodeFactory.h>

#include <Content/IContentRefFactory.h>

#include <Core/IApplicationMemory.h>
#include <Core/IObjectRegistry.h>

#include <QString>

#include <memory>
#include <utility>

namespace JXV::worksheet::model {

class AbstractNode;

// Base of every item kind's node factory: completes new items with the user's text-format
// defaults and caches the two services item factories fetch. The caches never keep a service
// alive; the registry owns them.
class JXV_TESSEL_EXPORT AbstractItemFactory : public AbstractNodeFactory
{
public:
    explicit AbstractItemFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~AbstractItemFactory() override;

    // Empty once the registry is gone; a registry without the service throws the lookup's
    // BaseException (and caches nothing).
    std::shared_ptr<IApplicationMemory> appMem() const;
    std::shared_ptr<content::IContentRefFactory> contentRefFactory() const;

    // The node's hierarchy and collector and, for an item, base font properties taken from the
    // application memory. Hides the base's operation: item factories call this one.
    void initDefaultComponents(const std::shared_ptr<AbstractNode>& node) const;

    // A new undefined item with its hierarchy and collector and the default font properties.
    static std::shared_ptr<IItem> s_createItem();

protected:
    // The common steps of a kind's createNode: null for another type id, else a new Item, made from
    // arguments, with the default components.
    template <class Item, class... Arguments>
    std::shared_ptr<Item> createItemOfType(const QString& type, Arguments&&... arguments) const
    {
        if (type != Item::NODE_TYPE_ID)
            return nullptr;
        auto item = std::make_shared<Item>(std::forward<Arguments>(arguments)...);
        initDefaultComponents(item);
        return item;
    }

    // The registry a kind fetches the services of a new item from; once it has gone, a BaseException
    // naming the type id.
    std::shared_ptr<IObjectRegistry> registryForNewItem(const QString& type) const;

private:
    template <class Service>
    std::shared_ptr<Service> cachedService(std::weak_ptr<Service>& cache, const char* id) const;

    mutable std::weak_ptr<IApplicationMemory> m_appMem;
    mutable std::weak_ptr<content::IContentRefFactory> m_contentRefFactory;
};

} // namespace JXV::worksheet::model
