#include <Tessel/impl/ArrowImageItem.h>

#include <Tessel/impl/ChangeForwarding.h>
#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/HeldFontProperties.h>
#include <Tessel/impl/MemberwiseEquality.h>
#include <Tessel/impl/SetAndNotify.h>

namespace JXV::worksheet::model {

ArrowImageItem::ArrowImageItem()
    : BaseItem(ManualModeAndResultGenerator),
      m_fontProperties(std::make_shared<FontProperties>())
{
    connectFontPropertiesSignal();
}

ArrowImageItem::~ArrowImageItem()
{
    m_fontPropertiesConnection.disconnect();
}

const QString& ArrowImageItem::type() const
{
    return IArrowImageItem::NODE_TYPE_ID;
}

int ArrowImageItem::numBoxes() const
{
    return m_numBoxes;
}

void ArrowImageItem::setNumBoxes(int value)
{
    setAndNotify(m_numBoxes, value, changedSignal());
}

bool ArrowImageItem::bothDirs() const
{
    return m_bothDirs;
}

void ArrowImageItem::setBothDirs(bool value)
{
    setAndNotify(m_bothDirs, value, changedSignal());
}

bool ArrowImageItem::renderOperators() const
{
    return m_renderOperators;
}

void ArrowImageItem::setRenderOperators(bool value)
{
    setAndNotify(m_renderOperators, value, changedSignal());
}

std::shared_ptr<IFontProperties> ArrowImageItem::fontProperties() const
{
    return m_fontProperties;
}

void ArrowImageItem::setFontProperties(const std::shared_ptr<IFontProperties>& properties)
{
    copyIntoHeldFont(m_fontProperties, properties);
}

bool ArrowImageItem::readFontPropertiesInPlace(const serialization::JsonPointer& path, const serialization::Json& json,
                                               serialization::DeSerializer& reader)
{
    return readIntoHeldFont(*m_fontProperties, path, json, reader);
}

void ArrowImageItem::connectFontPropertiesSignal()
{
    m_fontPropertiesConnection = forwardChanges(m_fontProperties->changedSignal(), *this);
}

bool ArrowImageItem::equals(const AbstractNode& other) const
{
    return equalsMemberwise(*this, other, &ArrowImageItem::m_fontProperties, &ArrowImageItem::m_numBoxes,
                            &ArrowImageItem::m_bothDirs, &ArrowImageItem::m_renderOperators);
}

} // namespace JXV::worksheet::model
