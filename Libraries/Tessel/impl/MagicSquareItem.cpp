#include <Tessel/impl/MagicSquareItem.h>

#include <Tessel/impl/ChangeForwarding.h>
#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/HeldFontProperties.h>
#include <Tessel/impl/MemberwiseEquality.h>
#include <Tessel/impl/SetAndNotify.h>

namespace JXV::worksheet::model {

MagicSquareItem::MagicSquareItem()
    : BaseItem(ManualModeAndResultGenerator),
      m_fontProperties(std::make_shared<FontProperties>())
{
    connectFontPropertiesSignal();
}

MagicSquareItem::~MagicSquareItem()
{
    m_fontPropertiesConnection.disconnect();
}

const QString& MagicSquareItem::type() const
{
    return IMagicSquareItem::NODE_TYPE_ID;
}

int MagicSquareItem::size() const
{
    return m_size;
}

void MagicSquareItem::setSize(int value)
{
    setAndNotify(m_size, value, changedSignal());
}

std::shared_ptr<IFontProperties> MagicSquareItem::fontProperties() const
{
    return m_fontProperties;
}

void MagicSquareItem::setFontProperties(const std::shared_ptr<IFontProperties>& properties)
{
    copyIntoHeldFont(m_fontProperties, properties);
}

bool MagicSquareItem::readFontPropertiesInPlace(const serialization::JsonPointer& path, const serialization::Json& json,
                                                serialization::DeSerializer& reader)
{
    return readIntoHeldFont(*m_fontProperties, path, json, reader);
}

void MagicSquareItem::connectFontPropertiesSignal()
{
    m_fontPropertiesConnection = forwardChanges(m_fontProperties->changedSignal(), *this);
}

bool MagicSquareItem::equals(const AbstractNode& other) const
{
    return equalsMemberwise(*this, other, &MagicSquareItem::m_fontProperties, &MagicSquareItem::m_size);
}

} // namespace JXV::worksheet::model
