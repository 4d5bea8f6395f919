#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/IArrowImageItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Plinth/Comparable.h>

#include <Serialization/SerializationProperty.h>

#include <nod/nod.hpp>

#include <memory>

namespace JXV::worksheet::model {

// Writes no "$(type)". Keeps its first font record for good and relays its changes.
class JXV_TESSEL_EXPORT ArrowImageItem : public virtual IArrowImageItem,
                                      public BaseItem,
                                      public Comparable<ArrowImageItem, INode>
{
public:
    ArrowImageItem();
    ~ArrowImageItem() override;

    const QString& type() const override;

    int numBoxes() const override;
    void setNumBoxes(int value) override;
    bool bothDirs() const override;
    void setBothDirs(bool value) override;
    bool renderOperators() const override;
    void setRenderOperators(bool value) override;
    std::shared_ptr<IFontProperties> fontProperties() const override;
    void setFontProperties(const std::shared_ptr<IFontProperties>& properties) override;

    void connectFontPropertiesSignal();

    bool equals(const AbstractNode& other) const;

    using Comparable<ArrowImageItem, INode>::operator==;
    using Comparable<ArrowImageItem, INode>::operator!=;

private:
    bool readFontPropertiesInPlace(const serialization::JsonPointer& path, const serialization::Json& json,
                                   serialization::DeSerializer& reader);

    nod::scoped_connection m_fontPropertiesConnection;
    // Compared by value; a document without the key keeps the font.
    std::shared_ptr<IFontProperties> m_fontProperties;
    serialization::HeldObjectProperty<&ArrowImageItem::m_fontProperties, &ArrowImageItem::setFontProperties,
                                      &ArrowImageItem::readFontPropertiesInPlace>
        m_propYfontProperties{this, "fontProperties"};
    int m_numBoxes = 0;
    FieldProperty<int> m_propYnumBoxes{this, "numBoxes", m_numBoxes};
    bool m_bothDirs = false;
    FieldProperty<bool> m_propYbothDirs{this, "bothDirs", m_bothDirs};
    bool m_renderOperators = false;
    FieldProperty<bool> m_propYrenderOperators{this, "renderOperators", m_renderOperators};
};

} // namespace JXV::worksheet::model
