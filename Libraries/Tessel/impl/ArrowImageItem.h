/*
 * Declares an item made of three plain settings and a font record. BaseItem supplies the common
 * item part, OwnedFontItem the font and Comparable the operators, which rest on equals.
 */
#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/IArrowImageItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>
#include <Tessel/impl/OwnedFontItem.h>

#include <Plinth/Comparable.h>

#include <Serialization/SerializationProperty.h>

#include <nod/nod.hpp>

#include <memory>

namespace JXV::worksheet::model {

// Writes no "$(type)". Keeps its first font record for good and relays its changes.
class JXV_TESSEL_EXPORT ArrowImageItem : public virtual IArrowImageItem,
                                      public BaseItem,
                                      public OwnedFontItem<IArrowImageItem>,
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

    // Accepts any node, so items of different kinds can be compared. The using lines below make
    // the operators of this Comparable base the ones that are found for the class.
    bool equals(const AbstractNode& other) const;

    using Comparable<ArrowImageItem, INode>::operator==;
    using Comparable<ArrowImageItem, INode>::operator!=;

private:
    // A new item has no boxes until a count is set or read. The field precedes its property, which
    // is handed a reference to it.
    int m_numBoxes = 0;
    FieldProperty<int> m_propYnumBoxes{this, "numBoxes", m_numBoxes};
    bool m_bothDirs = false;
    FieldProperty<bool> m_propYbothDirs{this, "bothDirs", m_bothDirs};
    bool m_renderOperators = false;
    FieldProperty<bool> m_propYrenderOperators{this, "renderOperators", m_renderOperators};
};

} // namespace JXV::worksheet::model
