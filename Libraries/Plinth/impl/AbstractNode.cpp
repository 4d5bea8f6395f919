/*
 * Gives model nodes their default behaviour, above all a content reference collector that is made
 * late. While collecting on demand, the node watches its own hierarchy, and a collector appears
 * when one is asked for or when a child that has one arrives. Making it tells the parent, which
 * makes or extends its own, so a leaf with content brings collectors into being up the chain of
 * ancestors. The watch belongs to the current hierarchy, so it is handed over or ended before the
 * hierarchy or the collector is replaced.
 */
#include <Plinth/AbstractNode.h>

#include <Plinth/impl/ContentRefCollector.h>

#include <utility>

namespace JXV::worksheet::model {

AbstractNode::AbstractNode() = default;

AbstractNode::~AbstractNode()
{
    stopWatching();
}

void AbstractNode::adjustTo(const INode& other)
{
    // A node that is no property container leaves this one unchanged.
    const auto* object = dynamic_cast<const serialization::ISerializationObject*>(&other);
    const auto* source = dynamic_cast<const serialization::AbstractSerializationPropContainer*>(object);
    if (!source)
        return;
    // Properties are paired by name; one without a counterpart in the source keeps its value.
    for (serialization::ISerializationProperty* property : serializationProperties())
        if (const serialization::ISerializationProperty* counterpart = source->findProperty(property->name()))
            property->assignFrom(counterpart);
}

PropertyValue AbstractNode::findPropertyValue(const std::string&) const
{
    return std::nullopt;
}

PropertyValue AbstractNode::findPropertyValue(const ComponentAddress& address, const std::string& key) const
{
    // A non-empty address names something below the node, and the base node has no such parts.
    if (!address.empty())
        return std::nullopt;
    return findPropertyValue(key);
}

bool AbstractNode::hasSubObject(const ComponentAddress& address) const
{
    return address.empty();
}

view::INode* AbstractNode::viewNode() const
{
    return m_view;
}

void AbstractNode::registerView(view::INode* view)
{
    m_view = view;
}

std::shared_ptr<content::IContentRefProvider> AbstractNode::contentRefProvider() const
{
    return madeCollector();
}

std::shared_ptr<IContentRefCollector> AbstractNode::contentRefCollector() const
{
    return madeCollector();
}

void AbstractNode::setHierarchy(const std::shared_ptr<IHierarchy<INode>>& hierarchy)
{
    if (m_collectsOnDemand && hierarchy != HierarchyElement<INode>::hierarchy()) {
        // The order matters: making the collector reads the old hierarchy and needs the on-demand
        // flag, which stopWatching clears. The collector then exists to take over the old watch.
        madeCollector();
        stopWatching();
    }
    HierarchyElement<INode>::setHierarchy(hierarchy);
}

bool AbstractNode::equals(const AbstractNode&) const
{
    return true;
}

void AbstractNode::setContentRefCollector(const std::shared_ptr<IContentRefCollector>& collector)
{
    // Must run before the collector is replaced, since the watch passes to whatever collector is
    // set at that moment.
    stopWatching();
    m_contentRefCollector = collector;
}

void AbstractNode::collectContentOnDemand(Hierarchy<INode>& hierarchy)
{
    stopWatching();
    m_contentRefCollector = nullptr;
    // The hierarchy given must be the node's own, because stopWatching ends the watch through the
    // node's hierarchy. If the watch is refused, a collector that follows the children itself is
    // made at once.
    m_collectsOnDemand = hierarchy.watchChildren(*this);
    if (!m_collectsOnDemand)
        m_contentRefCollector = std::make_shared<ContentRefCollector>(HierarchyElement<INode>::hierarchy());
}

std::shared_ptr<content::IContentRefProvider> AbstractNode::madeContentRefProvider() const
{
    // Gives what exists without making it, so a parent can ask its children without filling the
    // subtree with empty collectors.
    return m_contentRefCollector;
}

void AbstractNode::childAdded(const INodePtr& child)
{
    // A child without a collector is passed over; should it make one later, childCollectorMade
    // brings it in.
    const auto provider = child ? child->madeContentRefProvider() : nullptr;
    if (!provider)
        return;
    if (m_contentRefCollector)
        m_contentRefCollector->addRefProvider(provider);
    else
        madeCollector();
}

void AbstractNode::childRemoved(const INodePtr& child)
{
    if (!m_contentRefCollector || !child)
        return;
    if (const auto provider = child->madeContentRefProvider())
        m_contentRefCollector->removeRefProvider(provider);
}

const std::shared_ptr<IContentRefCollector>& AbstractNode::madeCollector() const
{
    if (m_contentRefCollector || !m_collectsOnDemand)
        return m_contentRefCollector;
    const auto hierarchy = HierarchyElement<INode>::hierarchy();
    // Stored before the parent is told, because childCollectorMade reads this member. The new
    // collector takes in the children that already have one.
    m_contentRefCollector = std::make_shared<ContentRefCollector>(hierarchy, ContentRefCollector::FollowedByNode{});
    // The parent's collector, made at once, would have counted this one since it arrived.
    if (const auto parent = hierarchy->parent())
        if (auto* const node = dynamic_cast<AbstractNode*>(parent.get()))
            node->childCollectorMade(*this);
    return m_contentRefCollector;
}

void AbstractNode::childCollectorMade(const AbstractNode& child)
{
    if (!m_collectsOnDemand)
        return;
    const auto own = HierarchyElement<INode>::hierarchy();
    const auto childNode = child.HierarchyElement<INode>::hierarchy()->owner();
    // The child may sit in another hierarchy that names this node its owner.
    if (!childNode || own->childIndex(childNode) < 0)
        return;
    if (m_contentRefCollector)
        m_contentRefCollector->addRefProvider(child.m_contentRefCollector);
    else
        madeCollector();
}

void AbstractNode::stopWatching()
{
    // Clearing the flag first makes a second call do nothing, as when the destructor runs after
    // setHierarchy.
    if (!std::exchange(m_collectsOnDemand, false))
        return;
    auto& watched = static_cast<Hierarchy<INode>&>(*HierarchyElement<INode>::hierarchy());
    // A collector made on demand goes on watching in the node's place, as one made at once would.
    if (auto* const collector = dynamic_cast<ContentRefCollector*>(m_contentRefCollector.get()))
        collector->takeWatch(HierarchyElement<INode>::hierarchy(), *this);
    else
        watched.unwatchChildren(*this);
}

} // namespace JXV::worksheet::model
