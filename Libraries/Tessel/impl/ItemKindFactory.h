#pragma once

#include <Tessel/AbstractItemFactory.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// The node factory of an item kind that needs nothing beyond the default components: a new Item for
// its own node type id, an empty pointer for any other. No service is fetched but the application
// memory the default components read.
template <class Item>
class ItemKindFactory : public AbstractItemFactory
{
public:
    explicit ItemKindFactory(const std::shared_ptr<IObjectRegistry>& registry) : AbstractItemFactory(registry) {}

    std::shared_ptr<INode> createNode(QString type) const override { return createItemOfType<Item>(type); }
};

} // namespace JXV::worksheet::model
