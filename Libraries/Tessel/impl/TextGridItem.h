/*
 * Pairs each stored value of a grid item with a property object that carries its serialized name,
 * and declares the factory that makes such items. Code changes the values through the setters. The
 * font record and the content are bound to their setters as well as to their members, because a
 * new value for them has to be copied into the existing object.
 */
#pragma once

#include <Tessel/AbstractItemFactory.h>
#include <Tessel/BaseItem.h>
#include <Tessel/ITextGridItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Plinth/Comparable.h>

#include <Drillforge/Size.h>

#include <Serialization/SerializationProperty.h>

#include <nod/nod.hpp>

#include <memory>

namespace JXV::worksheet::model {

// Writes no "$(type)"; its font record and content are never replaced, only copied into.
class JXV_TESSEL_EXPORT TextGridItem : public virtual ITextGridItem,
                                       public BaseItem,
                                       public Comparable<TextGridItem, INode>
{
public:
    TextGridItem();
    ~TextGridItem() override;

    const QString& type() const override;

    QSize charSizeLP() const override;
    void setCharSizeLP(const QSize& size) override;
    int posInText() const override;
    void setPosInText(int position) override;
    int currentAutoFontSizePt() const override;
    void setCurrentAutoFontSizePt(int size) override;
    FontSizeAdjustmentMode fontSizeAdjustMode() const override;
    void setFontSizeAdjustMode(FontSizeAdjustmentMode mode) override;
    std::shared_ptr<IUserDataString> content() const override;
    void setContent(const std::shared_ptr<IUserDataString>& content) override;
    std::shared_ptr<IFontProperties> fontProperties() const override;
    // The argument is only a source of values and is not kept; null leaves the font as it is.
    void setFontProperties(const std::shared_ptr<IFontProperties>& properties) override;

    // Needs a non-null font record. A second call replaces the stored connection instead of adding
    // one.
    void connectFontPropertiesSignal();
    void connectContentSignal();

    // Covers the base item, the font, the content and the four plain values; the connections take
    // no part.
    bool equals(const TextGridItem& other) const;

    using Comparable<TextGridItem, INode>::operator==;
    using Comparable<TextGridItem, INode>::operator!=;

private:
    // Holds the link from the font record to this item; being scoped, it is also cut when it is
    // destroyed.
    nod::scoped_connection m_fontPropertiesConnection;
    nod::scoped_connection m_contentConnection;
    std::shared_ptr<IFontProperties> m_fontProperties;
    serialization::MemberProperty<&TextGridItem::m_fontProperties, &TextGridItem::setFontProperties>
        m_fontPropertiesProperty{this, "fontProperties"};
    std::shared_ptr<IUserDataString> m_content;
    serialization::MemberProperty<&TextGridItem::m_content, &TextGridItem::setContent> m_contentProperty{this,
                                                                                                        "content"};
    // The field stands before its property, which is constructed with a reference to it; keep this
    // order for the pairs below.
    exercise::Size m_charSizeLP{500, 500};
    FieldProperty<exercise::Size> m_charSizeProperty{this, "charSizeLP", m_charSizeLP};
    int m_posInText = 0;
    FieldProperty<int> m_posInTextProperty{this, "posInText", m_posInText};
    int m_currentAutoFontSizePt = 0;
    FieldProperty<int> m_currentAutoFontSizeProperty{this, "currentAutoFontSizePt", m_currentAutoFontSizePt};
    FontSizeAdjustmentMode m_fontSizeAdjustMode = AutoAdjustFontSize;
    FieldProperty<FontSizeAdjustmentMode> m_fontSizeAdjustModeProperty{this, "fontSizeAdjustMode",
                                                                       m_fontSizeAdjustMode};
};

// Makes "TEXTGRID_ITEM" nodes whose font record takes the application memory's face and size.
class JXV_TESSEL_EXPORT TextGridItemFactory : public AbstractItemFactory
{
public:
    explicit TextGridItemFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~TextGridItemFactory() override;

    // Gives null when no item could be made for the type.
    std::shared_ptr<INode> createNode(QString type) const override;
};

} // namespace JXV::worksheet::model
