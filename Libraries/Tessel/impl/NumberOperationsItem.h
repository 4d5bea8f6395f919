#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/INumberOperationsItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>
#include <Tessel/impl/OwnedFontItem.h>

#include <Plinth/Comparable.h>

#include <Serialization/SerializationProperty.h>

#include <nod/nod.hpp>

#include <memory>

namespace JXV::worksheet::model {

// Writes no "$(type)". Its font and configuration are made with it and kept for good: later ones
// are copied into them, and every change of either is relayed as the item's own change.
class JXV_TESSEL_EXPORT NumberOperationsItem : public virtual INumberOperationsItem,
                                               public BaseItem,
                                               public OwnedFontItem<INumberOperationsItem>,
                                               public Comparable<NumberOperationsItem, INode>
{
public:
    NumberOperationsItem();
    ~NumberOperationsItem() override;

    const QString& type() const override;

    float spacingFactor() const override;
    void setSpacingFactor(float factor) override;
    bool alwaysShowRemSymbol() const override;
    void setAlwaysShowRemSymbol(bool show) override;
    std::shared_ptr<INumberOperationsItemConfig> config() const override;

    // Copies the values into the item's configuration; empty or the item's own does nothing.
    void setConfig(const std::shared_ptr<INumberOperationsItemConfig>& config);
    void connectConfigSignal();

    bool equals(const AbstractNode& other) const;

    using Comparable<NumberOperationsItem, INode>::operator==;
    using Comparable<NumberOperationsItem, INode>::operator!=;

private:
    // Reading fills the held objects where it can, instead of copying new ones.
    bool readConfigInPlace(const serialization::JsonPointer& path, const serialization::Json& json,
                           serialization::DeSerializer& reader);

    nod::scoped_connection m_configConnection;
    float m_spacingFactor = 1.0f;
    FieldProperty<float> m_propYspacingFactor{this, "spacingFactor", m_spacingFactor};
    bool m_alwaysShowRemSymbol = true;
    FieldProperty<bool> m_propYalwaysShowRemSymbol{this, "alwaysShowRemSymbol", m_alwaysShowRemSymbol};
    // Compared by value; a document without the key keeps the configuration.
    std::shared_ptr<INumberOperationsItemConfig> m_config;
    serialization::HeldObjectProperty<&NumberOperationsItem::m_config, &NumberOperationsItem::setConfig,
                                      &NumberOperationsItem::readConfigInPlace>
        m_propYconfig{this, "config"};
};

} // namespace JXV::worksheet::model
