#include <Tessel/impl/NumberWheelItem.h>

#include <Tessel/impl/ChangeForwarding.h>
#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/HeldFontProperties.h>
#include <Tessel/impl/MemberwiseEquality.h>
#include <Tessel/impl/SetAndNotify.h>

namespace JXV::worksheet::model {

NumberWheelItem::NumberWheelItem()
    : BaseItem(ManualModeAndResultGenerator),
      m_fontProperties(std::make_shared<FontProperties>())
{
    connectFontPropertiesSignal();
}

NumberWheelItem::~NumberWheelItem()
{
    m_fontPropertiesConnection.disconnect();
}

const QString& NumberWheelItem::type() const
{
    return INumberWheelItem::NODE_TYPE_ID;
}

unsigned int NumberWheelItem::numSegments() const
{
    return m_numSegments;
}

void NumberWheelItem::setNumSegments(unsigned int value)
{
    setAndNotify(m_numSegments, value, changedSignal());
}

unsigned int NumberWheelItem::numRings() const
{
    return m_numRings;
}

void NumberWheelItem::setNumRings(unsigned int value)
{
    setAndNotify(m_numRings, value, changedSignal());
}

std::shared_ptr<IFontProperties> NumberWheelItem::fontProperties() const
{
    return m_fontProperties;
}

void NumberWheelItem::setFontProperties(const std::shared_ptr<IFontProperties>& properties)
{
    copyIntoHeldFont(m_fontProperties, properties);
}

bool NumberWheelItem::readFontPropertiesInPlace(const serialization::JsonPointer& path, const serialization::Json& json,
                                                serialization::DeSerializer& reader)
{
    return readIntoHeldFont(*m_fontProperties, path, json, reader);
}

void NumberWheelItem::connectFontPropertiesSignal()
{
    m_fontPropertiesConnection = forwardChanges(m_fontProperties->changedSignal(), *this);
}

bool NumberWheelItem::equals(const AbstractNode& other) const
{
    return equalsMemberwise(*this, other, &NumberWheelItem::m_fontProperties, &NumberWheelItem::m_numSegments,
                            &NumberWheelItem::m_numRings);
}

} // namespace JXV::worksheet::model
