// AbstractNode, what every node of the document has: properties, change signal, tree place and view link.
#pragma once

#include <Plinth/IContentRefCollector.h>
#include <Plinth/IEditableNode.h>
#include <Plinth/PlinthExport.h>

#include <Core/AbstractChangedSignaler.h>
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
// The base order fixes the order of destruction: collector, hierarchy, change signal, properties.
class JXV_PLINTH_EXPORT AbstractNode : public virtual IEditableNode,
                                       public serialization::AbstractSerializationPropContainer,
                                       public AbstractChangedSignaler,
                                       public HierarchyElement<INode>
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

    // The node-level comparison hook; concrete classes hide it with their own.
    bool equals(const AbstractNode& other) const;
    void setContentRefCollector(const std::shared_ptr<IContentRefCollector>& collector);

protected:
    AbstractNode();

private:
    view::INode* m_view = nullptr;
    std::shared_ptr<IContentRefCollector> m_contentRefCollector;
};

} // namespace JXV::worksheet::model
