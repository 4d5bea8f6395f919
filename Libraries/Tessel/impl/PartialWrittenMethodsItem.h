/*
 * Holds the state of a partial written methods item and binds each stored field to its JSON key.
 * Some fields are declared here, while others are inherited and only get their key here. The
 * property members register with the item through this, so the base classes have to be constructed
 * first, which C++ guarantees for members.
 */
#pragma once

#include <Tessel/BaseItem.h>
#include <Drillforge/Color.h>
#include <Tessel/IPartialWrittenMethodsItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>
#include <Tessel/impl/WrittenItemSettings.h>

#include <Plinth/Comparable.h>

namespace JXV::worksheet::model {

// Writes no "$(type)". Its keys follow the stored layout, "placeLinesCentered" before the math grid
// pair, unlike the interface's order.
class JXV_TESSEL_EXPORT PartialWrittenMethodsItem : public WrittenBlockSettings<IPartialWrittenMethodsItem>,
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
    bool highlightSecondSummandBox() const override;
    void setHighlightSecondSummandBox(bool highlight) override;
    QColor highlightSecondSummandBoxColor() const override;
    void setHighlightSecondSummandBoxColor(const QColor& color) override;

    // Takes any node, not just this class: a node of another class gives false through the cast in
    // the implementation.
    bool equals(const AbstractNode& other) const;

    using Comparable<PartialWrittenMethodsItem, INode>::operator==;
    using Comparable<PartialWrittenMethodsItem, INode>::operator!=;

private:
    // A new item starts as one row by one column. Each field stands before the property bound to
    // it, so it already has its value when the property is constructed.
    int m_numRows = 1;
    FieldProperty<int> m_propYnumRows{this, "numRows", m_numRows};
    int m_numColumns = 1;
    FieldProperty<int> m_propYnumColumns{this, "numColumns", m_numColumns};
    // This field and the next four are inherited. Their properties are declared here because the
    // declaration order sets the key order: moving this line below the grid pair would change the
    // written layout.
    FieldProperty<bool> m_propYplaceLinesCentered{this, "placeLinesCentered", m_placeLinesCentered};
    FieldProperty<bool> m_propYshowMathGrid{this, "showMathGrid", m_showMathGrid};
    FieldProperty<Color> m_propYmathGridLineColor{this, "mathGridLineColor", m_mathGridLineColor};
    FieldProperty<bool> m_propYshowPlaceValueBoard{this, "showPlaceValueBoard", m_showPlaceValueBoard};
    FieldProperty<bool> m_propYshowAllArithmeticOperators{this, "showAllArithmeticOperators",
                                                          m_showAllArithmeticOperators};
    bool m_highlightSecondSummandBox = false;
    FieldProperty<bool> m_propYhighlightSecondSummandBox{this, "highlightSecondSummandBox",
                                                         m_highlightSecondSummandBox};
    // Kept apart from the flag above: switching the highlight off leaves the colour as it was, so
    // switching it on again brings the same colour back.
    Color m_highlightSecondSummandBoxColor{230, 230, 230, 255};
    FieldProperty<Color> m_propYhighlightSecondSummandBoxColor{this, "highlightSecondSummandBoxColor",
                                                               m_highlightSecondSummandBoxColor};
    // The last three keys again belong to inherited fields; they follow the highlight pair in the
    // stored layout.
    FieldProperty<exercise::ArithmeticOperation> m_propYarithmeticOperation{this, "arithmeticOperation",
                                                                            m_arithmeticOperation};
    FieldProperty<int> m_propYcellWidth{this, "cellWidth", m_cellWidth};
    FieldProperty<int> m_propYcellHeight{this, "cellHeight", m_cellHeight};
};

} // namespace JXV::worksheet::model
