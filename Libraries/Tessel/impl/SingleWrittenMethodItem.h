/*
 * Declares the written-calculation item: settings inherited from WrittenTaskSettings, node
 * behaviour from BaseItem and comparison operators from Comparable. The class adds the number of
 * values and the subtraction method as fields of its own. Each property object ties a quoted name
 * to one field, whether that field is declared here or inherited.
 */
#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/ISingleWrittenMethodItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>
#include <Tessel/impl/WrittenItemSettings.h>

#include <Plinth/Comparable.h>

#include <Drillforge/Size.h>

#include <memory>

namespace JXV::worksheet::model {

// Writes no "$(type)". Equal to another such item when the nodes and every property, the base
// item's included, are equal.
class JXV_TESSEL_EXPORT SingleWrittenMethodItem : public WrittenTaskSettings<ISingleWrittenMethodItem>,
                                                  public BaseItem,
                                                  public Comparable<SingleWrittenMethodItem, INode>
{
public:
    SingleWrittenMethodItem();
    ~SingleWrittenMethodItem() override;

    const QString& type() const override;

    int numExerciseValues() const override;
    void setNumExerciseValues(int count) override;
    SubtractionMethod subtractionMethod() const override;
    void setSubtractionMethod(SubtractionMethod method) override;

    // The text of the result line. A result index outside the children (none yet, a negative
    // number of values) throws the hierarchy's out-of-range BaseException.
    QList<QString> solutions() const override;

    bool equals(const SingleWrittenMethodItem& other) const;

    using Comparable<SingleWrittenMethodItem, INode>::operator==;
    using Comparable<SingleWrittenMethodItem, INode>::operator!=;

private:
    // Depends on the operation and, for additions and subtractions, on the number of values; it
    // does not check that such a child exists.
    int resultLineIndex() const;
    // Throws for a negative index or when the item has no hierarchy.
    std::shared_ptr<INode> childAt(int index) const;

    // With the default of 2 the result index is 2 for every operation.
    int m_numExerciseValues = 2;
    // Keep the property below its field: members are built in declaration order, and this one is
    // handed the field.
    FieldProperty<int> m_numExerciseValuesProperty{this, "numExerciseValues", m_numExerciseValues};
    // The field belongs to a base class, which is built before the members here, so it exists when
    // the property is bound.
    FieldProperty<bool> m_placeLinesCenteredProperty{this, "placeLinesCentered", m_placeLinesCentered};
    FieldProperty<bool> m_showPlaceValueBoardProperty{this, "showPlaceValueBoard", m_showPlaceValueBoard};
    FieldProperty<bool> m_showAllArithmeticOperatorsProperty{this, "showAllArithmeticOperators",
                                                             m_showAllArithmeticOperators};
    FieldProperty<exercise::ArithmeticOperation> m_arithmeticOperationProperty{this, "arithmeticOperation",
                                                                               m_arithmeticOperation};
    SubtractionMethod m_subtractionMethod = SubtractionMethod::Austrian;
    FieldProperty<SubtractionMethod> m_subtractionMethodProperty{this, "subtractionMethod", m_subtractionMethod};
    FieldProperty<exercise::Size> m_cellSizeLPProperty{this, "cellSizeLP", m_cellSizeLP};
};

} // namespace JXV::worksheet::model
