#pragma once

#include <Tessel/AbstractItemFactory.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// The node factory of one shape kind: a new Item with the default components for I's type id
// exactly, an empty pointer for any other id.
template <class I, class Item>
class TemplatedItemFactory : public AbstractItemFactory
{
public:
    explicit TemplatedItemFactory(const std::shared_ptr<IObjectRegistry>& registry) : AbstractItemFactory(registry) {}

    std::shared_ptr<INode> createNode(QString type) const override
    {
        if (type != I::NODE_TYPE_ID)
            return nullptr;
        auto item = std::make_shared<Item>();
        initDefaultComponents(item);
        return std::static_pointer_cast<I>(item);
    }
};

} // namespace JXV::worksheet::model
