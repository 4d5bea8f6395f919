#include <Tessel/impl/OperatorFieldItem.h>

#include <Tessel/impl/ChangeForwarding.h>
#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/HeldFontProperties.h>
#include <Tessel/impl/SetAndNotify.h>

namespace JXV::worksheet::model {

OperatorFieldItem::OperatorFieldItem()
    : BaseItem(ManualModeAndResultGenerator),
      m_fontProperties(std::make_shared<FontProperties>())
{
    connectFontPropertiesSignal();
}

OperatorFieldItem::~OperatorFieldItem()
{
    m_fontPropertiesConnection.disconnect();
}

const QString& OperatorFieldItem::type() const
{
    return IOperatorFieldItem::NODE_TYPE_ID;
}

bool OperatorFieldItem::renderOperators() const
{
    return m_renderOperators;
}

void OperatorFieldItem::setRenderOperators(bool render)
{
    setAndNotify(m_renderOperators, render, changedSignal());
}

bool OperatorFieldItem::addCenterOperator() const
{
    return m_addCenterOperator;
}

void OperatorFieldItem::setAddCenterOperator(bool add)
{
    setAndNotify(m_addCenterOperator, add, changedSignal());
}

std::shared_ptr<IFontProperties> OperatorFieldItem::fontProperties() const
{
    return m_fontProperties;
}

void OperatorFieldItem::setFontProperties(const std::shared_ptr<IFontProperties>& properties)
{
    copyIntoHeldFont(m_fontProperties, properties);
}

bool OperatorFieldItem::readFontPropertiesInPlace(const serialization::JsonPointer& path,
                                                  const serialization::Json& json, serialization::DeSerializer& reader)
{
    return readIntoHeldFont(*m_fontProperties, path, json, reader);
}

void OperatorFieldItem::connectFontPropertiesSignal()
{
    m_fontPropertiesConnection = forwardChanges(m_fontProperties->changedSignal(), *this);
}

bool OperatorFieldItem::equals(const AbstractNode& other) const
{
    const auto* field = dynamic_cast<const OperatorFieldItem*>(&other);
    return BaseItem::equals(other) && field && *m_fontProperties == *field->m_fontProperties &&
           m_renderOperators == field->m_renderOperators && m_addCenterOperator == field->m_addCenterOperator;
}

} // namespace JXV::worksheet::model
