#pragma once

#include <Tessel/BaseItem.h>
#include <Drillforge/Color.h>
#include <Tessel/ISinglePartialWrittenMethodItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Plinth/Comparable.h>

#include <Drillforge/Size.h>

namespace JXV::worksheet::model {

// Writes no "$(type)". Equal to another such item when the nodes and every property, the base
// item's included, are equal.
class JXV_TESSEL_EXPORT SinglePartialWrittenMethodItem : public virtual ISinglePartialWrittenMethodItem,
                                                         public BaseItem,
                                                         public Comparable<SinglePartialWrittenMethodItem, INode>
{
public:
    SinglePartialWrittenMethodItem();
    ~SinglePartialWrittenMethodItem() override;

    const QString& type() const override;

    exercise::ArithmeticOperation arithmeticOperation() const override;
    void setArithmeticOperation(exercise::ArithmeticOperation operation) override;
    QSize cellSizeLP() const override;
    void setCellSizeLP(const QSize& size) override;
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

    // The text of the third child that is an item; empty when there is none or it holds no text.
    QList<QString> solutions() const override;

    bool equals(const SinglePartialWrittenMethodItem& other) const;

    using Comparable<SinglePartialWrittenMethodItem, INode>::operator==;
    using Comparable<SinglePartialWrittenMethodItem, INode>::operator!=;

private:
    std::shared_ptr<INode> resultLine() const;

    exercise::ArithmeticOperation m_arithmeticOperation = exercise::ArithmeticOperation::Addition;
    FieldProperty<exercise::ArithmeticOperation> m_arithmeticOperationProperty{this, "arithmeticOperation",
                                                                               m_arithmeticOperation};
    exercise::Size m_cellSizeLP{500, 500};
    FieldProperty<exercise::Size> m_cellSizeLPProperty{this, "cellSizeLP", m_cellSizeLP};
    bool m_placeLinesCentered = false;
    FieldProperty<bool> m_placeLinesCenteredProperty{this, "placeLinesCentered", m_placeLinesCentered};
    bool m_showPlaceValueBoard = false;
    FieldProperty<bool> m_showPlaceValueBoardProperty{this, "showPlaceValueBoard", m_showPlaceValueBoard};
    bool m_showAllArithmeticOperators = true;
    FieldProperty<bool> m_showAllArithmeticOperatorsProperty{this, "showAllArithmeticOperators",
                                                             m_showAllArithmeticOperators};
    bool m_highlightSecondSummandBox = false;
    FieldProperty<bool> m_highlightSecondSummandBoxProperty{this, "highlightSecondSummandBox",
                                                            m_highlightSecondSummandBox};
    Color m_highlightSecondSummandBoxColor{230, 230, 230, 255};
    FieldProperty<Color> m_highlightSecondSummandBoxColorProperty{this, "highlightSecondSummandBoxColor",
                                                                  m_highlightSecondSummandBoxColor};
};

} // namespace JXV::worksheet::model
