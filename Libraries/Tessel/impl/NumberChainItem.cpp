#include <Tessel/impl/NumberChainItem.h>

#include <Tessel/impl/ChangeForwarding.h>
#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/HeldFontProperties.h>
#include <Tessel/impl/MemberwiseEquality.h>
#include <Tessel/impl/SetAndNotify.h>

namespace JXV::worksheet::model {

NumberChainItem::NumberChainItem()
    : BaseItem(ManualModeAndResultGenerator),
      m_fontProperties(std::make_shared<FontProperties>())
{
    connectFontPropertiesSignal();
}

NumberChainItem::~NumberChainItem()
{
    m_fontPropertiesConnection.disconnect();
}

const QString& NumberChainItem::type() const
{
    return INumberChainItem::NODE_TYPE_ID;
}

int NumberChainItem::numItems() const
{
    return m_numItems;
}

void NumberChainItem::setNumItems(int value)
{
    setAndNotify(m_numItems, value, changedSignal());
}

std::shared_ptr<IFontProperties> NumberChainItem::fontProperties() const
{
    return m_fontProperties;
}

void NumberChainItem::setFontProperties(const std::shared_ptr<IFontProperties>& properties)
{
    copyIntoHeldFont(m_fontProperties, properties);
}

bool NumberChainItem::readFontPropertiesInPlace(const serialization::JsonPointer& path, const serialization::Json& json,
                                                serialization::DeSerializer& reader)
{
    return readIntoHeldFont(*m_fontProperties, path, json, reader);
}

void NumberChainItem::connectFontPropertiesSignal()
{
    m_fontPropertiesConnection = forwardChanges(m_fontProperties->changedSignal(), *this);
}

bool NumberChainItem::equals(const AbstractNode& other) const
{
    return equalsMemberwise(*this, other, &NumberChainItem::m_fontProperties, &NumberChainItem::m_numItems);
}

} // namespace JXV::worksheet::model
