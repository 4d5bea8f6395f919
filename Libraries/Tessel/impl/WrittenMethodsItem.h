#pragma once

#include <Tessel/BaseItem.h>
#include <Drillforge/Color.h>
#include <Tessel/IWrittenMethodsItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Plinth/Comparable.h>

namespace JXV::worksheet::model {

// Writes no "$(type)".
class JXV_TESSEL_EXPORT WrittenMethodsItem : public virtual IWrittenMethodsItem,
                                             public BaseItem,
                                             public Comparable<WrittenMethodsItem, INode>
{
public:
    WrittenMethodsItem();
    ~WrittenMethodsItem() override;

    const QString& type() const override;

    int numInputValues() const override;
    void setNumInputValues(int count) override;
    bool placeLinesCentered() const override;
    void setPlaceLinesCentered(bool centered) override;
    bool showMathGrid() const override;
    void setShowMathGrid(bool show) override;
    bool showPlaceValueBoard() const override;
    void setShowPlaceValueBoard(bool show) override;
    bool showAllArithmeticOperators() const override;
    void setShowAllArithmeticOperators(bool show) override;
    QColor mathGridLineColor() const override;
    void setMathGridLineColor(const QColor& color) override;
    exercise::ArithmeticOperation arithmeticOperation() const override;
    void setArithmeticOperation(exercise::ArithmeticOperation operation) override;
    SubtractionMethod subtractionMethod() const override;
    void setSubtractionMethod(SubtractionMethod method) override;
    int cellWidth() const override;
    void setCellWidth(int width) override;
    int cellHeight() const override;
    void setCellHeight(int height) override;

    bool equals(const WrittenMethodsItem& other) const;

    using Comparable<WrittenMethodsItem, INode>::operator==;
    using Comparable<WrittenMethodsItem, INode>::operator!=;

private:
    int m_numInputValues = 2;
    FieldProperty<int> m_numInputValuesProperty{this, "numInputValues", m_numInputValues};
    bool m_placeLinesCentered = false;
    FieldProperty<bool> m_placeLinesCenteredProperty{this, "placeLinesCentered", m_placeLinesCentered};
    bool m_showMathGrid = true;
    FieldProperty<bool> m_showMathGridProperty{this, "showMathGrid", m_showMathGrid};
    bool m_showPlaceValueBoard = false;
    FieldProperty<bool> m_showPlaceValueBoardProperty{this, "showPlaceValueBoard", m_showPlaceValueBoard};
    bool m_showAllArithmeticOperators = true;
    FieldProperty<bool> m_showAllArithmeticOperatorsProperty{this, "showAllArithmeticOperators",
                                                             m_showAllArithmeticOperators};
    Color m_mathGridLineColor{160, 160, 164, 255};
    FieldProperty<Color> m_mathGridLineColorProperty{this, "mathGridLineColor", m_mathGridLineColor};
    exercise::ArithmeticOperation m_arithmeticOperation = exercise::ArithmeticOperation::Addition;
    FieldProperty<exercise::ArithmeticOperation> m_arithmeticOperationProperty{this, "arithmeticOperation",
                                                                               m_arithmeticOperation};
    SubtractionMethod m_subtractionMethod = SubtractionMethod::Austrian;
    FieldProperty<SubtractionMethod> m_subtractionMethodProperty{this, "subtractionMethod", m_subtractionMethod};
    int m_cellWidth = 500;
    FieldProperty<int> m_cellWidthProperty{this, "cellWidth", m_cellWidth};
    int m_cellHeight = 500;
    FieldProperty<int> m_cellHeightProperty{this, "cellHeight", m_cellHeight};
};

} // namespace JXV::worksheet::model
