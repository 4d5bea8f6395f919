/*
 * Implements a node with an owned font, two display settings and a configuration object that has
 * its own changed signal. The constructor makes the configuration and links its signal to the
 * item; later configurations are copied into that object, so the link and the pointers handed out
 * by config() stay valid.
 */
#include <Tessel/impl/NumberOperationsItem.h>

#include <Tessel/impl/ChangeForwarding.h>
#include <Tessel/impl/NumberOperationsItemConfig.h>
#include <Tessel/impl/SetAndNotify.h>

#include <Serialization/DefaultSerializationFactory.h>

namespace JXV::worksheet::model {

NumberOperationsItem::NumberOperationsItem()
    : BaseItem(ManualModeAndResultGenerator),
      OwnedFontItem(this)
{
    // Has to come before connectConfigSignal(), which dereferences m_config.
    m_config = std::make_shared<NumberOperationsItemConfig>();
    connectConfigSignal();
}

NumberOperationsItem::~NumberOperationsItem()
{
    // Cuts the link before any member is destroyed. The connection is declared ahead of m_config,
    // so left to itself it would go only after the configuration.
    m_configConnection.disconnect();
}

const QString& NumberOperationsItem::type() const
{
    return INumberOperationsItem::NODE_TYPE_ID;
}

float NumberOperationsItem::spacingFactor() const
{
    return m_spacingFactor;
}

void NumberOperationsItem::setSpacingFactor(float factor)
{
    setAndNotify(m_spacingFactor, factor, changedSignal());
}

bool NumberOperationsItem::alwaysShowRemSymbol() const
{
    return m_alwaysShowRemSymbol;
}

void NumberOperationsItem::setAlwaysShowRemSymbol(bool show)
{
    setAndNotify(m_alwaysShowRemSymbol, show, changedSignal());
}

std::shared_ptr<INumberOperationsItemConfig> NumberOperationsItem::config() const
{
    return m_config;
}

void NumberOperationsItem::setConfig(const std::shared_ptr<INumberOperationsItemConfig>& config)
{
    if (config && config != m_config)
        *m_config = *config;
}

void NumberOperationsItem::connectConfigSignal()
{
    // Assigning to the scoped connection drops the one held before, so a repeated call does not
    // relay a change twice.
    m_configConnection = forwardChanges(m_config->changedSignal(), *this);
}

bool NumberOperationsItem::equals(const AbstractNode& other) const
{
    if (!BaseItem::equals(other))
        return false;
    const auto* item = dynamic_cast<const NumberOperationsItem*>(&other);
    // Font and configuration are compared through their pointers, so two items with separate but
    // equal objects are equal.
    return item && *m_fontProperties == *item->m_fontProperties && m_spacingFactor == item->m_spacingFactor &&
           m_alwaysShowRemSymbol == item->m_alwaysShowRemSymbol && *m_config == *item->m_config;
}

bool NumberOperationsItem::readConfigInPlace(const serialization::JsonPointer& path, const serialization::Json& json,
                                             serialization::DeSerializer& reader)
{
    // Reading in place needs the concrete class. If the held object is of another one, the result
    // is false and nothing has been read.
    auto* held = dynamic_cast<NumberOperationsItemConfig*>(m_config.get());
    return held && serialization::readInPlace(reader, typeid(INumberOperationsItemConfig), path, json, *held);
}

} // namespace JXV::worksheet::model
