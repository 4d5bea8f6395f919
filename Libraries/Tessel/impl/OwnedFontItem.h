#pragma once

#include <Tessel/IFontProperties.h>
#include <Tessel/impl/ChangeForwarding.h>
#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/HeldFontProperties.h>

#include <Serialization/SerializationProperty.h>

#include <nod/nod.hpp>

#include <memory>

namespace JXV::worksheet::model {

// The font record a kind keeps for good beside its base font, as the kind's interface declares it:
// later records are copied into it and each of its changes is the item's own change. Placed right
// after BaseItem among the kind's bases, so that "fontProperties" is the first key after the base
// item's.
template <class Interface>
class OwnedFontItem : public virtual Interface
{
public:
    std::shared_ptr<IFontProperties> fontProperties() const override { return m_fontProperties; }
    void setFontProperties(const std::shared_ptr<IFontProperties>& properties) override
    {
        copyIntoHeldFont(m_fontProperties, properties);
    }

    void connectFontPropertiesSignal()
    {
        m_ownFontConnection = forwardChanges(m_fontProperties->changedSignal(), *this);
    }

protected:
    // The item's property list, which the base item heads.
    explicit OwnedFontItem(serialization::AbstractSerializationPropContainer* item)
        : m_propYfontProperties{item, this, "fontProperties"}
    {
        connectFontPropertiesSignal();
    }

    // Compared by value; a document without the key keeps the font.
    std::shared_ptr<IFontProperties> m_fontProperties = std::make_shared<FontProperties>();

private:
    bool readFontPropertiesInPlace(const serialization::JsonPointer& path, const serialization::Json& json,
                                   serialization::DeSerializer& reader)
    {
        return readIntoHeldFont(*m_fontProperties, path, json, reader);
    }

    // Dropped before the font it listens to.
    nod::scoped_connection m_ownFontConnection;
    serialization::HeldObjectProperty<&OwnedFontItem::m_fontProperties, &OwnedFontItem::setFontProperties,
                                      &OwnedFontItem::readFontPropertiesInPlace>
        m_propYfontProperties;
};

} // namespace JXV::worksheet::model
