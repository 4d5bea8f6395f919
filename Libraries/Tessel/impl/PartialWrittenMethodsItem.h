#pragma once

#include <Tessel/BaseItem.h>
#include <Drillforge/Color.h>
#include <Tessel/IPartialWrittenMethodsItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Plinth/Comparable.h>

namespace JXV::worksheet::model {

// Writes no "$(type)". Its keys follow the stored layout, "placeLinesCentered" before the math grid
// pair, unlike the interface's order.
class JXV_TESSEL_EXPORT PartialWrittenMethodsItem : public virtual IPartialWrittenMethodsItem,
                                                    public BaseItem,
                                                    public Comparable<PartialWrittenMethodsItem, INode>
{
public:
    PartialWrittenMethodsItem();
    ~PartialWrittenMethodsItem() override;

    const QString& type() const override;

    int numRows() const override;
    void setNumRows(int rows) override;
    int numColumns() const override;
    void setNumColumns(int columns) override;
    bool showMathGrid() const override;
    void setShowMathGrid(bool show) override;
    QColor mathGridLineColor() const override;
    void setMathGridLineColor(const QColor& color) override;
    bool placeLinesCentered() const override;
    void setPlaceLinesCentered(bool centered) override;
    bool showPlaceValueBoard() const override;
    void setShowPlaceValueBoard(bool show) override;
    bool showAllArithmeticOperators() const override;
    void setShowAllArithmeticOperators(bool show) override;
    bool highlightSecondSummandBox() const override;
    void setHighlightSecondSummandBox(bool highlight) override;
    QColor highlightSecondSummandBoxColor() const override;
    void setHighlightSecondSummandBoxColor(const QColor& color) override;
    exercise::ArithmeticOperation arithmeticOperation() const override;
    void setArithmeticOperation(exercise::ArithmeticOperation operation) override;
    int cellWidth() const override;
    void setCellWidth(int width) override;
    int cellHeight() const override;
    void setCellHeight(int height) override;

    bool equals(const AbstractNode& other) const;

    using Comparable<PartialWrittenMethodsItem, INode>::operator==;
    using Comparable<PartialWrittenMethodsItem, INode>::operator!=;

private:
    int m_numRows = 1;
    FieldProperty<int> m_propYnumRows{this, "numRows", m_numRows};
    int m_numColumns = 1;
    FieldProperty<int> m_propYnumColumns{this, "numColumns", m_numColumns};
    bool m_placeLinesCentered = false;
    FieldProperty<bool> m_propYplaceLinesCentered{this, "placeLinesCentered", m_placeLinesCentered};
    bool m_showMathGrid = true;
    FieldProperty<bool> m_propYshowMathGrid{this, "showMathGrid", m_showMathGrid};
    Color m_mathGridLineColor{160, 160, 164, 255};
    FieldProperty<Color> m_propYmathGridLineColor{this, "mathGridLineColor", m_mathGridLineColor};
    bool m_showPlaceValueBoard = false;
    FieldProperty<bool> m_propYshowPlaceValueBoard{this, "showPlaceValueBoard", m_showPlaceValueBoard};
    bool m_showAllArithmeticOperators = true;
    FieldProperty<bool> m_propYshowAllArithmeticOperators{this, "showAllArithmeticOperators",
                                                          m_showAllArithmeticOperators};
    bool m_highlightSecondSummandBox = false;
    FieldProperty<bool> m_propYhighlightSecondSummandBox{this, "highlightSecondSummandBox",
                                                         m_highlightSecondSummandBox};
    Color m_highlightSecondSummandBoxColor{230, 230, 230, 255};
    FieldProperty<Color> m_propYhighlightSecondSummandBoxColor{this, "highlightSecondSummandBoxColor",
                                                               m_highlightSecondSummandBoxColor};
    exercise::ArithmeticOperation m_arithmeticOperation = exercise::ArithmeticOperation::Addition;
    FieldProperty<exercise::ArithmeticOperation> m_propYarithmeticOperation{this, "arithmeticOperation",
                                                                            m_arithmeticOperation};
    int m_cellWidth = 500;
    FieldProperty<int> m_propYcellWidth{this, "cellWidth", m_cellWidth};
    int m_cellHeight = 500;
    FieldProperty<int> m_propYcellHeight{this, "cellHeight", m_cellHeight};
};

} // namespace JXV::worksheet::model
