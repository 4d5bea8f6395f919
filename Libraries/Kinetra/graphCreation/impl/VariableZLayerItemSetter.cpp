/*
 * Marks the items whose z must be able to change because a sibling can be dragged. In each sibling
 * list, the first "MoveItem" item that is not last is marked together with all siblings after it,
 * each with its whole subtree. For siblings A, B, C with B movable, B and C are marked and A is
 * not.
 */
#include <Kinetra/graphCreation/VariableZLayerItemSetter.h>

#include <Kinetra/scene/IDocument.h>
#include <Kinetra/scene/IItem.h>
#include <Kinetra/scene/IPage.h>

namespace JXV::Kinetra {

void VariableZLayerItemSetter::setVariableZValues(const std::shared_ptr<IDocument>& document) const
{
    for (const auto& page : document->pages())
        setVariableZValues(page->items());
}

void VariableZLayerItemSetter::setVariableZValues(const std::vector<std::shared_ptr<IItem>>& items) const
{
    bool laterItemsVariable = false;
    for (const auto& item : items) {
        if (laterItemsVariable)
            enableVariableZValueRecurively(item);
        if (item->hasBehavior("MoveItem")) {
            // A dragged item that is last of its siblings is already drawn above them.
            if (item != items.back()) {
                enableVariableZValueRecurively(item);
                laterItemsVariable = true;
            } else {
                setVariableZValues(item->children());
            }
        } else {
            // The item itself does not move, but its children form a sibling list of their own
            // that may hold a movable one.
            setVariableZValues(item->children());
        }
    }
}

void VariableZLayerItemSetter::enableVariableZValueRecurively(const std::shared_ptr<IItem>& item) const
{
    item->setVariableZValue(true);
    for (const auto& child : item->children())
        enableVariableZValueRecurively(child);
}

} // namespace JXV::Kinetra
