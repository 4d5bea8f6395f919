#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/IMagicSquareItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Plinth/Comparable.h>

#include <Serialization/SerializationProperty.h>

#include <nod/nod.hpp>

#include <memory>

namespace JXV::worksheet::model {

// Writes no "$(type)". Keeps its first font record for good and relays its changes.
class JXV_TESSEL_EXPORT MagicSquareItem : public virtual IMagicSquareItem,
                                       public BaseItem,
                                       public Comparable<MagicSquareItem, INode>
{
public:
    MagicSquareItem();
    ~MagicSquareItem() override;

    const QString& type() const override;

    int size() const override;
    void setSize(int value) override;
    std::shared_ptr<IFontProperties> fontProperties() const override;
    void setFontProperties(const std::shared_ptr<IFontProperties>& properties) override;

    void connectFontPropertiesSignal();

    bool equals(const AbstractNode& other) const;

    using Comparable<MagicSquareItem, INode>::operator==;
    using Comparable<MagicSquareItem, INode>::operator!=;

private:
    bool readFontPropertiesInPlace(const serialization::JsonPointer& path, const serialization::Json& json,
                                   serialization::DeSerializer& reader);

    nod::scoped_connection m_fontPropertiesConnection;
    // Compared by value; a document without the key keeps the font.
    std::shared_ptr<IFontProperties> m_fontProperties;
    serialization::HeldObjectProperty<&MagicSquareItem::m_fontProperties, &MagicSquareItem::setFontProperties,
                                      &MagicSquareItem::readFontPropertiesInPlace>
        m_propYfontProperties{this, "fontProperties"};
    int m_size = 0;
    FieldProperty<int> m_propYsize{this, "size", m_size};
};

} // namespace JXV::worksheet::model
