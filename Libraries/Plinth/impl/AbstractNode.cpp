#include <Plinth/AbstractNode.h>

namespace JXV::worksheet::model {

AbstractNode::AbstractNode() = default;

AbstractNode::~AbstractNode() = default;

void AbstractNode::adjustTo(const INode& other)
{
    const auto* object = dynamic_cast<const serialization::ISerializationObject*>(&other);
    const auto* source = dynamic_cast<const serialization::AbstractSerializationPropContainer*>(object);
    if (!source)
        return;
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
    return m_contentRefCollector;
}

std::shared_ptr<IContentRefCollector> AbstractNode::contentRefCollector() const
{
    return m_contentRefCollector;
}

bool AbstractNode::equals(const AbstractNode&) const
{
    return true;
}

void AbstractNode::setContentRefCollector(const std::shared_ptr<IContentRefCollector>& collector)
{
    m_contentRefCollector = collector;
}

} // namespace JXV::worksheet::model
