// INode, the view layer's node, to which the model keeps a non-owning link.
#pragma once

#include <Content/IContentRefProvider.h>
#include <Core/IChangedSignaler.h>
#include <Core/IHierarchyElement.h>

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace JXV::worksheet::view {
// The view layer's node; the model only keeps a non-owning link to it.
class INode;
} // namespace JXV::worksheet::view

namespace JXV::worksheet::model {

// Property names (UTF-8) leading from a node to one of its sub-objects; empty names the node itself.
using ComponentAddress = std::vector<std::string>;
// A property's current value; empty when the property was not found.
using PropertyValue = std::optional<QVariant>;

// A node of the document tree: the document, its pages and the items on them.
class INode : public virtual IChangedSignaler, public virtual IHierarchyElement<INode>
{
public:
    ~INode() override = default;

    // Takes the values of every property that the other node has under the same name.
    virtual void adjustTo(const INode& other) = 0;
    // The node type id ("DOCUMENT", "DOCUMENTPAGE", "UNDEFINED", ...).
    virtual const QString& type() const = 0;
    virtual PropertyValue findPropertyValue(const std::string& key) const = 0;
    virtual PropertyValue findPropertyValue(const ComponentAddress& address, const std::string& key) const = 0;
    virtual bool hasSubObject(const ComponentAddress& address) const = 0;
    // Same concrete class and equal properties.
    virtual bool operator==(const INode& other) const = 0;
    virtual bool operator!=(const INode& other) const = 0;
    virtual view::INode* viewNode() const = 0;
    virtual void registerView(view::INode* view) = 0;
    virtual std::shared_ptr<content::IContentRefProvider> contentRefProvider() const = 0;
    // The provider as it is, where a node makes it when first asked for: a node without one has
    // no content in its subtree.
    virtual std::shared_ptr<content::IContentRefProvider> madeContentRefProvider() const { return contentRefProvider(); }
};

using INodePtr = std::shared_ptr<INode>;

} // namespace JXV::worksheet::model
