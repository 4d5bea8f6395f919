#include <Tessel/impl/VerifiableNumberTableItem.h>

#include <Tessel/impl/ChangeForwarding.h>
#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/HeldFontProperties.h>
#include <Tessel/impl/SetAndNotify.h>

namespace JXV::worksheet::model {

VerifiableNumberTableItem::VerifiableNumberTableItem()
    : BaseItem(ManualModeAndResultGenerator),
      m_fontProperties(std::make_shared<FontProperties>())
{
    connectFontPropertiesSignal();
}

VerifiableNumberTableItem::~VerifiableNumberTableItem()
{
    m_fontPropertiesConnection.disconnect();
}

const QString& VerifiableNumberTableItem::type() const
{
    return IVerifiableNumberTableItem::NODE_TYPE_ID;
}

IVerifiableNumberTableItem::DisplayStyle VerifiableNumberTableItem::displayType() const
{
    return m_displayType;
}

void VerifiableNumberTableItem::setDisplayType(DisplayStyle style)
{
    setAndNotify(m_displayType, style, changedSignal());
}

std::shared_ptr<IFontProperties> VerifiableNumberTableItem::fontProperties() const
{
    return m_fontProperties;
}

void VerifiableNumberTableItem::setFontProperties(const std::shared_ptr<IFontProperties>& properties)
{
    copyIntoHeldFont(m_fontProperties, properties);
}

bool VerifiableNumberTableItem::readFontPropertiesInPlace(const serialization::JsonPointer& path,
                                                          const serialization::Json& json,
                                                          serialization::DeSerializer& reader)
{
    return readIntoHeldFont(*m_fontProperties, path, json, reader);
}

void VerifiableNumberTableItem::connectFontPropertiesSignal()
{
    m_fontPropertiesConnection = forwardChanges(m_fontProperties->changedSignal(), *this);
}

bool VerifiableNumberTableItem::equals(const AbstractNode& other) const
{
    const auto* table = dynamic_cast<const VerifiableNumberTableItem*>(&other);
    return BaseItem::equals(other) && table && *m_fontProperties == *table->m_fontProperties &&
           m_displayType == table->m_displayType;
}

} // namespace JXV::worksheet::model
