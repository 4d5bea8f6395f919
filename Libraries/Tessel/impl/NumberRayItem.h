/*
 * Defines the state of a number ray item: seven settings, each paired with a property that exposes
 * it to serialization under a fixed key. Code changes a setting through its setter, which raises
 * the changed signal. The font comes from a base class, and the comparison operators from another.
 */
#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/INumberRayItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>
#include <Tessel/impl/OwnedFontItem.h>

#include <Plinth/Comparable.h>

#include <Serialization/SerializationProperty.h>

#include <nod/nod.hpp>

#include <memory>

namespace JXV::worksheet::model {

// Writes no "$(type)". Keeps its first font record for good and relays its changes.
class JXV_TESSEL_EXPORT NumberRayItem : public virtual INumberRayItem,
                                     public BaseItem,
                                     public OwnedFontItem<INumberRayItem>,
                                     public Comparable<NumberRayItem, INode>
{
public:
    // Does not take a font; the factory passes a new font record to the item right after
    // construction.
    NumberRayItem();
    ~NumberRayItem() override;

    const QString& type() const override;

    int numSteps() const override;
    // The setters share the item's one changed signal rather than having one each, so a listener
    // that needs to know what changed must read the values again.
    void setNumSteps(int value) override;
    int midSizeStepRepeat() const override;
    void setMidSizeStepRepeat(int value) override;
    int fullSizeStepRepeat() const override;
    void setFullSizeStepRepeat(int value) override;
    int midHighStepsOffset() const override;
    void setMidHighStepsOffset(int value) override;
    bool onlyBorderFullSizeSteps() const override;
    void setOnlyBorderFullSizeSteps(bool value) override;
    bool arrowAtEnd() const override;
    void setArrowAtEnd(bool value) override;
    bool crossingStepLines() const override;
    void setCrossingStepLines(bool value) override;

    // Takes the general node type, so the other side may be a different kind of item.
    bool equals(const AbstractNode& other) const;

    using Comparable<NumberRayItem, INode>::operator==;
    using Comparable<NumberRayItem, INode>::operator!=;

private:
    // Declared before its property because members are initialised in declaration order, and the
    // property is handed this field while the object is being built. The pairs below follow the
    // same rule. The counts start at 0 and the flags at false.
    int m_numSteps = 0;
    // The string is the key used in serialized data. Renaming the C++ member is harmless, but
    // changing the string would leave existing data under the old key unmatched.
    FieldProperty<int> m_propYnumSteps{this, "numSteps", m_numSteps};
    int m_midSizeStepRepeat = 0;
    FieldProperty<int> m_propYmidSizeStepRepeat{this, "midSizeStepRepeat", m_midSizeStepRepeat};
    int m_fullSizeStepRepeat = 0;
    FieldProperty<int> m_propYfullSizeStepRepeat{this, "fullSizeStepRepeat", m_fullSizeStepRepeat};
    int m_midHighStepsOffset = 0;
    FieldProperty<int> m_propYmidHighStepsOffset{this, "midHighStepsOffset", m_midHighStepsOffset};
    bool m_onlyBorderFullSizeSteps = false;
    FieldProperty<bool> m_propYonlyBorderFullSizeSteps{this, "onlyBorderFullSizeSteps", m_onlyBorderFullSizeSteps};
    bool m_arrowAtEnd = false;
    FieldProperty<bool> m_propYarrowAtEnd{this, "arrowAtEnd", m_arrowAtEnd};
    bool m_crossingStepLines = false;
    FieldProperty<bool> m_propYcrossingStepLines{this, "crossingStepLines", m_crossingStepLines};
};

} // namespace JXV::worksheet::model
