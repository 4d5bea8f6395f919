/*
 * Joins the shared block settings, the base item and two settings of its own into one worksheet
 * item. The shared template holds its fields without giving them a stored form, so this class
 * binds each of them, like its own two, to a named property. Setters change the field and emit the
 * item's change signal, and the properties work on those same fields.
 */
#pragma once

#include <Tessel/BaseItem.h>
#include <Drillforge/Color.h>
#include <Tessel/IWrittenMethodsItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>
#include <Tessel/impl/WrittenItemSettings.h>

#include <Plinth/Comparable.h>

namespace JXV::worksheet::model {

// Writes no "$(type)".
class JXV_TESSEL_EXPORT WrittenMethodsItem : public WrittenBlockSettings<IWrittenMethodsItem>,
                                             public BaseItem,
                                             public Comparable<WrittenMethodsItem, INode>
{
public:
    WrittenMethodsItem();
    ~WrittenMethodsItem() override;

    const QString& type() const override;

    int numInputValues() const override;
    void setNumInputValues(int count) override;
    SubtractionMethod subtractionMethod() const override;
    void setSubtractionMethod(SubtractionMethod method) override;

    bool equals(const WrittenMethodsItem& other) const;

    using Comparable<WrittenMethodsItem, INode>::operator==;
    using Comparable<WrittenMethodsItem, INode>::operator!=;

private:
    int m_numInputValues = 2;
    // The properties stand in the order of the stored form, so moving one changes that order. Each
    // must also come after the field it binds: the shared fields belong to a base class and are
    // constructed already, the item's own stand directly above their property.
    FieldProperty<int> m_numInputValuesProperty{this, "numInputValues", m_numInputValues};
    FieldProperty<bool> m_placeLinesCenteredProperty{this, "placeLinesCentered", m_placeLinesCentered};
    FieldProperty<bool> m_showMathGridProperty{this, "showMathGrid", m_showMathGrid};
    FieldProperty<bool> m_showPlaceValueBoardProperty{this, "showPlaceValueBoard", m_showPlaceValueBoard};
    FieldProperty<bool> m_showAllArithmeticOperatorsProperty{this, "showAllArithmeticOperators",
                                                             m_showAllArithmeticOperators};
    FieldProperty<Color> m_mathGridLineColorProperty{this, "mathGridLineColor", m_mathGridLineColor};
    FieldProperty<exercise::ArithmeticOperation> m_arithmeticOperationProperty{this, "arithmeticOperation",
                                                                               m_arithmeticOperation};
    SubtractionMethod m_subtractionMethod = SubtractionMethod::Austrian;
    FieldProperty<SubtractionMethod> m_subtractionMethodProperty{this, "subtractionMethod", m_subtractionMethod};
    FieldProperty<int> m_cellWidthProperty{this, "cellWidth", m_cellWidth};
    FieldProperty<int> m_cellHeightProperty{this, "cellHeight", m_cellHeight};
};

} // namespace JXV::worksheet::model
