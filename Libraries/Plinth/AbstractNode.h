// AbstractNode, what every node of the document has: properties, change signal, tree place and view link.
#pragma once

#include <Plinth/IContentRefCollector.h>
#include <Plinth/IEditableNode.h>
#include <Plinth/PlinthExport.h>

#include <Core/AbstractChangedSignaler.h>
#include <Core/Hierarchy.h>
#include <Core/HierarchyElement.h>
#include <Serialization/AbstractSerializationPropContainer.h>

#include <memory>
#include <string>

namespace JXV::worksheet::model {

// What every node of the document has: its persistent properties, its change signal, its place in
// the tree, a non-owning link to its view and its content-reference collector. A node made by a
// node factory has its hierarchy and collector; a node constructed directly gets them from
// AbstractNodeFactory::initDefaultComponents.
//
// Most nodes hold no content and nobody asks for their collector, so the default one is made when
// first asked for, or when a child that has one arrives or makes one: a node without it has no
// content in its subtree. Until then the node itself watches its hierarchy, first in line where the
// collector would be, so a collector made later hears of children exactly as one made at once.
//
// The base order fixes the order of destruction: collector, hierarchy, change signal, properties.
class JXV_PLINTH_EXPORT AbstractNode : public virtual IEditableNode,
                                       public serialization::AbstractSerializationPropContainer,
                                       public AbstractChangedSignaler,
                                       public HierarchyElement<INode>,
                                       private Hierarchy<INode>::ChildWatcher
{
public:
    AbstractNode(const AbstractNode&) = delete;
    AbstractNode& operator=(const AbstractNode&) = delete;
    ~AbstractNode() override;

    void adjustTo(const INode& other) override;
    // A plain node stores no property of its own: always empty.
    PropertyValue findPropertyValue(const std::string& key) const override;
    // The empty address asks the node itself (through the virtual one-key form); others are empty.
    PropertyValue findPropertyValue(const ComponentAddress& address, const std::string& key) const override;
    // A node contains itself and nothing else.
    bool hasSubObject(const ComponentAddress& address) const override;
    view::INode* viewNode() const override;
    // Replaces the link; null clears it. The view is never called from here.
    void registerView(view::INode* view) override;
    std::shared_ptr<content::IContentRefProvider> contentRefProvider() const override;
    std::shared_ptr<IContentRefCollector> contentRefCollector() const override;
    std::shared_ptr<content::IContentRefProvider> madeContentRefProvider() const override;
    // A hierarchy set after the default components keeps the collector on the one it replaces.
    void setHierarchy(const std::shared_ptr<IHierarchy<INode>>& hierarchy) override;

    // The node-level comparison hook; concrete classes hide it with their own.
    bool equals(const AbstractNode& other) const;
    void setContentRefCollector(const std::shared_ptr<IContentRefCollector>& collector);
    // The default collector over hierarchy, the node's own, made when first needed.
    void collectContentOnDemand(Hierarchy<INode>& hierarchy);


protected:
    AbstractNode();

private:
    void childAdded(const INodePtr& child) override;
    void childRemoved(const INodePtr& child) override;

    // Makes the default collector and tells the parent, which then needs one as well.
    const std::shared_ptr<IContentRefCollector>& madeCollector() const;
    void childCollectorMade(const AbstractNode& child);
    // Ends the watch of the default hierarchy; a collector made on demand stays.
    void stopWatching();

    view::INode* m_view = nullptr;
    mutable std::shared_ptr<IContentRefCollector> m_contentRefCollector;
    // The node watches its default hierarchy and makes the default collector when first needed.
    bool m_collectsOnDemand = false;
};

} // namespace JXV::worksheet::model
