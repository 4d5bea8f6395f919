#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/INumberChainItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Plinth/Comparable.h>

#include <Serialization/SerializationProperty.h>

#include <nod/nod.hpp>

#include <memory>

namespace JXV::worksheet::model {

// Writes no "$(type)". Keeps its first font record for good and relays its changes.
class JXV_TESSEL_EXPORT NumberChainItem : public virtual INumberChainItem,
                                       public BaseItem,
                                       public Comparable<NumberChainItem, INode>
{
public:
    NumberChainItem();
    ~NumberChainItem() override;

    const QString& type() const override;

    int numItems() const override;
    void setNumItems(int value) override;
    std::shared_ptr<IFontProperties> fontProperties() const override;
    void setFontProperties(const std::shared_ptr<IFontProperties>& properties) override;

    void connectFontPropertiesSignal();

    bool equals(const AbstractNode& other) const;

    using Comparable<NumberChainItem, INode>::operator==;
    using Comparable<NumberChainItem, INode>::operator!=;

private:
    bool readFontPropertiesInPlace(const serialization::JsonPointer& path, const serialization::Json& json,
                                   serialization::DeSerializer& reader);

    nod::scoped_connection m_fontPropertiesConnection;
    // Compared by value; a document without the key keeps the font.
    std::shared_ptr<IFontProperties> m_fontProperties;
    serialization::HeldObjectProperty<&NumberChainItem::m_fontProperties, &NumberChainItem::setFontProperties,
                                      &NumberChainItem::readFontPropertiesInPlace>
        m_propYfontProperties{this, "fontProperties"};
    int m_numItems = 0;
    FieldProperty<int> m_propYnumItems{this, "numItems", m_numItems};
};

} // namespace JXV::worksheet::model
