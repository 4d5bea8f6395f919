#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/ISingleWrittenMethodItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Plinth/Comparable.h>

#include <Drillforge/Size.h>

#include <memory>

namespace JXV::worksheet::model {

// Writes no "$(type)". Equal to another such item when the nodes and every property, the base
// item's included, are equal.
class JXV_TESSEL_EXPORT SingleWrittenMethodItem : public virtual ISingleWrittenMethodItem,
                                                  public BaseItem,
                                                  public Comparable<SingleWrittenMethodItem, INode>
{
public:
    SingleWrittenMethodItem();
    ~SingleWrittenMethodItem() override;

    const QString& type() const override;

    int numExerciseValues() const override;
    void setNumExerciseValues(int count) override;
    bool placeLinesCentered() const override;
    void setPlaceLinesCentered(bool centered) override;
    bool showPlaceValueBoard() const override;
    void setShowPlaceValueBoard(bool show) override;
    bool showAllArithmeticOperators() const override;
    void setShowAllArithmeticOperators(bool show) override;
    exercise::ArithmeticOperation arithmeticOperation() const override;
    void setArithmeticOperation(exercise::ArithmeticOperation operation) override;
    SubtractionMethod subtractionMethod() const override;
    void setSubtractionMethod(SubtractionMethod method) override;
    QSize cellSizeLP() const override;
    void setCellSizeLP(const QSize& size) override;

    // The text of the result line. A result index outside the children (none yet, a negative
    // number of values) throws the hierarchy's out-of-range BaseException.
    QList<QString> solutions() const override;

    bool equals(const SingleWrittenMethodItem& other) const;

    using Comparable<SingleWrittenMethodItem, INode>::operator==;
    using Comparable<SingleWrittenMethodItem, INode>::operator!=;

private:
    int resultLineIndex() const;
    std::shared_ptr<INode> childAt(int index) const;

    int m_numExerciseValues = 2;
    FieldProperty<int> m_numExerciseValuesProperty{this, "numExerciseValues", m_numExerciseValues};
    bool m_placeLinesCentered = false;
    FieldProperty<bool> m_placeLinesCenteredProperty{this, "placeLinesCentered", m_placeLinesCentered};
    bool m_showPlaceValueBoard = false;
    FieldProperty<bool> m_showPlaceValueBoardProperty{this, "showPlaceValueBoard", m_showPlaceValueBoard};
    bool m_showAllArithmeticOperators = true;
    FieldProperty<bool> m_showAllArithmeticOperatorsProperty{this, "showAllArithmeticOperators",
                                                             m_showAllArithmeticOperators};
    exercise::ArithmeticOperation m_arithmeticOperation = exercise::ArithmeticOperation::Addition;
    FieldProperty<exercise::ArithmeticOperation> m_arithmeticOperationProperty{this, "arithmeticOperation",
                                                                               m_arithmeticOperation};
    SubtractionMethod m_subtractionMethod = SubtractionMethod::Austrian;
    FieldProperty<SubtractionMethod> m_subtractionMethodProperty{this, "subtractionMethod", m_subtractionMethod};
    exercise::Size m_cellSizeLP{500, 500};
    FieldProperty<exercise::Size> m_cellSizeLPProperty{this, "cellSizeLP", m_cellSizeLP};
};

} // namespace JXV::worksheet::model
