/*
 * Declares the letter cloud item, which joins the general item behaviour of BaseItem, the font
 * handling of OwnedFontItem and its own settings. A setting consists of a plain field, which the
 * accessors read and write, and a FieldProperty beside it that ties the same field to a JSON key.
 * Because of that pairing, a new setting needs both members, and changing a key string changes the
 * stored format rather than just a name.
 */
#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/ColorVariant.h>
#include <Tessel/ILetterCloudItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>
#include <Tessel/impl/OwnedFontItem.h>

#include <Plinth/Comparable.h>

#include <Lexica/UniString.h>

#include <vector>

namespace JXV::worksheet::model {

// Writes no "$(type)"; empty string lists are written as null. Compared property by property.
class JXV_TESSEL_EXPORT LetterCloudItem : public virtual ILetterCloudItem,
                                          public BaseItem,
                                          public OwnedFontItem<ILetterCloudItem>,
                                          public Comparable<LetterCloudItem, INode>
{
public:
    LetterCloudItem();
    ~LetterCloudItem() override;

    const QString& type() const override;

    content::ColorVariant colorVariant() const override;
    void setColorVariant(content::ColorVariant variant) override;
    DisplayStyle displayStyle() const override;
    void setDisplayStyle(DisplayStyle style) override;
    bool drawBoxFrame() const override;
    void setDrawBoxFrame(bool value) override;
    bool highlightFirstLetter() const override;
    void setHighlightFirstLetter(bool value) override;
    QStringList resultList() const override;
    void setResultList(const QStringList& results) override;
    QString textInput() const override;
    void setTextInput(const QString& text) override;
    bool firstLetterFirst() const override;
    void setFirstLetterFirst(bool value) override;
    int pointDistributionSeed() const override;
    void setPointDistributionSeed(int seed) override;
    QStringList allExerciseValues() const override;
    void setAllExerciseValues(const QStringList& values) override;

    // Combines the node comparison with the property comparison. The using-declarations after it
    // select Comparable's operators for this class: the property container among its bases has an
    // operator== too, and lookup across several bases would otherwise be ambiguous.
    bool equals(const AbstractNode& other) const;

    using Comparable<LetterCloudItem, INode>::operator==;
    using Comparable<LetterCloudItem, INode>::operator!=;

private:
    // Members are initialised in declaration order, so a field stands before the FieldProperty
    // that is given it and already has its default by then. Keep that order when adding a pair.
    content::ColorVariant m_colorVariant = content::ColorVariant::Colored;
    FieldProperty<content::ColorVariant> m_propYcolorVariant{this, "colorVariant", m_colorVariant};
    DisplayStyle m_displayStyle = DisplayStyle::Cloud;
    FieldProperty<DisplayStyle> m_propYdisplayStyle{this, "displayStyle", m_displayStyle};
    bool m_drawBoxFrame = true;
    FieldProperty<bool> m_propYdrawBoxFrame{this, "drawBoxFrame", m_drawBoxFrame};
    bool m_highlightFirstLetter = false;
    FieldProperty<bool> m_propYhighlightFirstLetter{this, "highlightFirstLetter", m_highlightFirstLetter};
    // Starts empty, and an empty list is written as null, so reading has to accept null for this
    // key as well as an array.
    std::vector<UniString> m_resultList;
    FieldProperty<std::vector<UniString>> m_propYresultList{this, "resultList", m_resultList};
    UniString m_textInput;
    FieldProperty<UniString> m_propYtextInput{this, "textInput", m_textInput};
    bool m_firstLetterFirst = false;
    FieldProperty<bool> m_propYfirstLetterFirst{this, "firstLetterFirst", m_firstLetterFirst};
    int m_pointDistributionSeed = 0;
    FieldProperty<int> m_propYpointDistributionSeed{this, "pointDistributionSeed", m_pointDistributionSeed};
    std::vector<UniString> m_allExerciseValues;
    FieldProperty<std::vector<UniString>> m_propYallExerciseValues{this, "allExerciseValues", m_allExerciseValues};
};

} // namespace JXV::worksheet::model
