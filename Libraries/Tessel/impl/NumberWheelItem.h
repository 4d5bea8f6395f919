#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/INumberWheelItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Plinth/Comparable.h>

#include <Serialization/SerializationProperty.h>

#include <nod/nod.hpp>

#include <memory>

namespace JXV::worksheet::model {

// Writes no "$(type)". Keeps its first font record for good and relays its changes.
class JXV_TESSEL_EXPORT NumberWheelItem : public virtual INumberWheelItem,
                                       public BaseItem,
                                       public Comparable<NumberWheelItem, INode>
{
public:
    NumberWheelItem();
    ~NumberWheelItem() override;

    const QString& type() const override;

    unsigned int numSegments() const override;
    void setNumSegments(unsigned int value) override;
    unsigned int numRings() const override;
    void setNumRings(unsigned int value) override;
    std::shared_ptr<IFontProperties> fontProperties() const override;
    void setFontProperties(const std::shared_ptr<IFontProperties>& properties) override;

    void connectFontPropertiesSignal();

    bool equals(const AbstractNode& other) const;

    using Comparable<NumberWheelItem, INode>::operator==;
    using Comparable<NumberWheelItem, INode>::operator!=;

private:
    bool readFontPropertiesInPlace(const serialization::JsonPointer& path, const serialization::Json& json,
                                   serialization::DeSerializer& reader);

    nod::scoped_connection m_fontPropertiesConnection;
    // Compared by value; a document without the key keeps the font.
    std::shared_ptr<IFontProperties> m_fontProperties;
    serialization::HeldObjectProperty<&NumberWheelItem::m_fontProperties, &NumberWheelItem::setFontProperties,
                                      &NumberWheelItem::readFontPropertiesInPlace>
        m_propYfontProperties{this, "fontProperties"};
    unsigned int m_numSegments = 6;
    FieldProperty<unsigned int> m_propYnumSegments{this, "numSegments", m_numSegments};
    unsigned int m_numRings = 2;
    FieldProperty<unsigned int> m_propYnumRings{this, "numRings", m_numRings};
};

} // namespace JXV::worksheet::model
