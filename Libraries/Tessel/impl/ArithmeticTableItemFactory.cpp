/*
 * Registers the table factory while the library loads and builds tables that come with a colour
 * theme. Whatever may fail is fetched before the item is made.
 */
#include <Tessel/impl/ArithmeticTableItemFactory.h>

#include <Tessel/IItemColorThemeFactory.h>
#include <Tessel/impl/ArithmeticTableItem.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString IArithmeticTableItem::NODE_TYPE_ID = QStringLiteral("ARITHMETICTABLE_ITEM");

using ArithmeticTableItemFactoryRegistrator = NodeFactoryRegistrator<ArithmeticTableItemFactory>;
static const ArithmeticTableItemFactoryRegistrator
    s_ArithmeticTableItemFactoryRegistrator(IArithmeticTableItem::NODE_TYPE_ID);

ArithmeticTableItemFactory::ArithmeticTableItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractItemFactory(registry)
{
}

ArithmeticTableItemFactory::~ArithmeticTableItemFactory() = default;

std::shared_ptr<INode> ArithmeticTableItemFactory::createNode(QString type) const
{
    // Tested first, so a foreign type id gives an empty result even when the registry is gone,
    // instead of an exception.
    if (type != IArithmeticTableItem::NODE_TYPE_ID)
        return nullptr;
    const auto themes = registryForNewItem(type)->getObject<IItemColorThemeFactory>(IItemColorThemeFactory::ID);
    auto item = createItemOfType<ArithmeticTableItem>(type);
    // The constructor leaves the item without a theme, so this one is adopted as it is and its
    // relay connected.
    item->setColorTheme(themes->create());
    return item;
}

} // namespace JXV::worksheet::model
