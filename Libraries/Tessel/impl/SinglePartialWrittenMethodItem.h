/*
 * Declares a calculation item that combines the settings shared by written tasks with a highlight
 * flag and its color. The shared fields and their accessors come from WrittenTaskSettings, while
 * the properties that serialize them are created here, next to those of the item's own fields.
 * Solutions are derived from the child nodes and have no field or property.
 */
#pragma once

#include <Tessel/BaseItem.h>
#include <Drillforge/Color.h>
#include <Tessel/ISinglePartialWrittenMethodItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>
#include <Tessel/impl/WrittenItemSettings.h>

#include <Plinth/Comparable.h>

#include <Drillforge/Size.h>

namespace JXV::worksheet::model {

// Writes no "$(type)". Equal to another such item when the nodes and every property, the base
// item's included, are equal.
class JXV_TESSEL_EXPORT SinglePartialWrittenMethodItem : public WrittenTaskSettings<ISinglePartialWrittenMethodItem>,
                                                         public BaseItem,
                                                         public Comparable<SinglePartialWrittenMethodItem, INode>
{
public:
    SinglePartialWrittenMethodItem();
    ~SinglePartialWrittenMethodItem() override;

    const QString& type() const override;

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
    // Looked up again on each call and not cached, so a child added, removed or moved is taken
    // into account the next time. Null when there is no such child.
    std::shared_ptr<INode> resultLine() const;

    // This property and the next four bind to fields inherited from WrittenTaskSettings. Bases are
    // complete before the members of this class are initialised, so those fields already exist.
    FieldProperty<exercise::ArithmeticOperation> m_arithmeticOperationProperty{this, "arithmeticOperation",
                                                                               m_arithmeticOperation};
    FieldProperty<exercise::Size> m_cellSizeLPProperty{this, "cellSizeLP", m_cellSizeLP};
    FieldProperty<bool> m_placeLinesCenteredProperty{this, "placeLinesCentered", m_placeLinesCentered};
    FieldProperty<bool> m_showPlaceValueBoardProperty{this, "showPlaceValueBoard", m_showPlaceValueBoard};
    FieldProperty<bool> m_showAllArithmeticOperatorsProperty{this, "showAllArithmeticOperators",
                                                             m_showAllArithmeticOperators};
    // Off by default. The flag and the color are set separately, so switching the highlight off
    // and on again keeps the chosen color.
    bool m_highlightSecondSummandBox = false;
    FieldProperty<bool> m_highlightSecondSummandBoxProperty{this, "highlightSecondSummandBox",
                                                            m_highlightSecondSummandBox};
    // The color has a default even while the highlight is off, so turning on the flag alone is
    // enough to have one. It may also hold an invalid color, which the getter returns as a default
    // QColor.
    Color m_highlightSecondSummandBoxColor{230, 230, 230, 255};
    FieldProperty<Color> m_highlightSecondSummandBoxColorProperty{this, "highlightSecondSummandBoxColor",
                                                                  m_highlightSecondSummandBoxColor};
};

} // namespace JXV::worksheet::model
