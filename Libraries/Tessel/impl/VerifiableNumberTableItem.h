#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/IVerifiableNumberTableItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Plinth/Comparable.h>

#include <Serialization/SerializationProperty.h>

#include <nod/nod.hpp>

#include <memory>

namespace JXV::worksheet::model {

// Writes no "$(type)". Keeps its first font record for good and relays its changes.
class JXV_TESSEL_EXPORT VerifiableNumberTableItem : public virtual IVerifiableNumberTableItem,
                                                    public BaseItem,
                                                    public Comparable<VerifiableNumberTableItem, INode>
{
public:
    VerifiableNumberTableItem();
    ~VerifiableNumberTableItem() override;

    const QString& type() const override;

    DisplayStyle displayType() const override;
    void setDisplayType(DisplayStyle style) override;
    std::shared_ptr<IFontProperties> fontProperties() const override;
    void setFontProperties(const std::shared_ptr<IFontProperties>& properties) override;

    void connectFontPropertiesSignal();

    bool equals(const AbstractNode& other) const;

    using Comparable<VerifiableNumberTableItem, INode>::operator==;
    using Comparable<VerifiableNumberTableItem, INode>::operator!=;

private:
    bool readFontPropertiesInPlace(const serialization::JsonPointer& path, const serialization::Json& json,
                                   serialization::DeSerializer& reader);

    nod::scoped_connection m_fontPropertiesConnection;
    // Compared by value; a document without the key keeps the font.
    std::shared_ptr<IFontProperties> m_fontProperties;
    serialization::HeldObjectProperty<&VerifiableNumberTableItem::m_fontProperties,
                                      &VerifiableNumberTableItem::setFontProperties,
                                      &VerifiableNumberTableItem::readFontPropertiesInPlace>
        m_propYfontProperties{this, "fontProperties"};
    DisplayStyle m_displayType = DombrelOneColored;
    FieldProperty<DisplayStyle> m_propYdisplayType{this, "displayType", m_displayType};
};

} // namespace JXV::worksheet::model
