// What the item behaviours share: the item and its node id, attaching, escaping and filling a template.
#pragma once

#include <Kinetra/Json.h>

#include <memory>
#include <string>
#include <vector>

namespace JXV::Kinetra {

class AbstractBehavior;
class IBehavior;
class IGraphBuilder;
class IItem;

namespace BehaviorSupport {

// The item a behaviour belongs to; fails when it no longer exists.
std::shared_ptr<IItem> lockedItem(const std::weak_ptr<IItem>& item);
// Attaches the behaviour to the item; fails for an empty item.
void attachToItem(const std::shared_ptr<IItem>& item, const std::shared_ptr<IBehavior>& behavior);
// The item's path in decimal joined with ":", the item node's id.
std::string itemIdText(const IItem& item);
// The text as the content of a JSON string. "$" is written as an escape too, so a later value
// substitution cannot rewrite a "$(n)" that the text carries.
std::string escapedJsonStringContent(const std::string& text);
// Fills the values into the template text, parses it, replicates marked entries when asked and
// hands the graph to the builder.
void addTemplateGraph(const AbstractBehavior& behavior, const std::shared_ptr<IGraphBuilder>& builder,
                      std::string& templateText, const std::vector<std::string>& values, bool replicate = false);

} // namespace BehaviorSupport
} // namespace JXV::Kinetra
