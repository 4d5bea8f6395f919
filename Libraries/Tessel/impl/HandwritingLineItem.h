/*
 * Holds the settings of a handwriting line item as plain fields, each followed by a FieldProperty
 * that ties the field to a name used in serialized data. The public interface speaks in Qt types
 * such as QColor and QString, while the fields use Color and UniString, so the accessors convert
 * on the way in and out. The field initializers give the state of a newly built item. Text box
 * behaviour comes from AbstractTextBoxItem, and the item adds to it the line, house, row fill and
 * font matching values.
 */
#pragma once

#include <Tessel/AbstractTextBoxItem.h>
#include <Drillforge/Color.h>
#include <Tessel/IHandwritingLineItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Plinth/Comparable.h>

#include <Lexica/UniString.h>

#include <string>

namespace JXV::worksheet::model {

// The using declarations further down pull equals and both comparison operators into this class's
// own scope. A name that is found in several base classes is ambiguous in C++, so dropping them
// can break comparisons or change which overload is chosen.
class JXV_TESSEL_EXPORT HandwritingLineItem : public virtual IHandwritingLineItem,
                                              public AbstractTextBoxItem,
                                              public Comparable<HandwritingLineItem, INode>
{
public:
    using NodeInterface = IHandwritingLineItem;
    static const std::string s_objectTypeID;

    HandwritingLineItem();
    ~HandwritingLineItem() override;

    const std::string& objectTypeID() const override;
    const QString& type() const override;

    LineRatioType lineRatioType() const override;
    void setLineRatioType(LineRatioType type) override;
    bool drawBackground() const override;
    void setDrawBackground(bool draw) override;
    QColor backgroundColor() const override;
    void setBackgroundColor(const QColor& color) override;
    int heightScale() const override;
    void setHeightScale(int scale) override;
    QColor lineColor() const override;
    void setLineColor(const QColor& color) override;
    HandwritingHouseVisibility houseVis() const override;
    void setHouseVis(HandwritingHouseVisibility visibility) override;
    QColor houseColor() const override;
    void setHouseColor(const QColor& color) override;
    bool highlightMainRow() const override;
    void setHighlightMainRow(bool highlight) override;
    bool fillRowContent() const override;
    void setFillRowContent(bool fill) override;
    QColor rowContentFillColor() const override;
    void setRowContentFillColor(const QColor& color) override;
    QColor mainRowBackgroundColor() const override;
    void setMainRowBackgroundColor(const QColor& color) override;
    HandwritingLineType handwritingLineType() const override;
    void setHandwritingLineType(HandwritingLineType type) override;
    int verticalTextOffsetLP() const override;
    void setVerticalTextOffsetLP(int offset) override;
    QString lastMatchedFontName() const override;
    void setLastMatchedFontName(const QString& name) override;
    int lastMatchedFontSizePt() const override;
    void setLastMatchedFontSizePt(int size) override;
    float activeMatchedLineRatio() const override;
    void setActiveMatchedLineRatio(float ratio) override;
    float lineSpacing() const override;
    void setLineSpacing(float spacing) override;

    using AbstractTextBoxItem::equals;
    using Comparable<HandwritingLineItem, INode>::operator==;
    using Comparable<HandwritingLineItem, INode>::operator!=;

private:
    // Members are initialized in declaration order, so each field must stay above the property
    // that is built from it. The quoted name is the key in stored documents: renaming the C++
    // member is harmless, while changing the string stops older documents from matching.
    LineRatioType m_lineRatioType = automaticMode;
    FieldProperty<LineRatioType> m_lineRatioTypeProperty{this, "lineRatioType", m_lineRatioType};
    bool m_drawBackground = false;
    FieldProperty<bool> m_drawBackgroundProperty{this, "drawBackground", m_drawBackground};
    // The colour has its own field and key beside the drawBackground flag, so it holds a value
    // even while the flag is false. The same split applies to the row fill and its colour.
    Color m_backgroundColor{202, 202, 202, 255};
    FieldProperty<Color> m_backgroundColorProperty{this, "backgroundColor", m_backgroundColor};
    int m_heightScale = 100;
    FieldProperty<int> m_heightScaleProperty{this, "heightScale", m_heightScale};
    Color m_lineColor = colors::black;
    FieldProperty<Color> m_lineColorProperty{this, "lineColor", m_lineColor};
    // A new item starts with no house shown, yet the house colour below already has a default for
    // when the visibility changes.
    HandwritingHouseVisibility m_houseVis = none;
    FieldProperty<HandwritingHouseVisibility> m_houseVisProperty{this, "houseVis", m_houseVis};
    Color m_houseColor = colors::black;
    FieldProperty<Color> m_houseColorProperty{this, "houseColor", m_houseColor};
    bool m_highlightMainRow = false;
    FieldProperty<bool> m_highlightMainRowProperty{this, "highlightMainRow", m_highlightMainRow};
    bool m_fillRowContent = false;
    FieldProperty<bool> m_fillRowContentProperty{this, "fillRowContent", m_fillRowContent};
    Color m_rowContentFillColor = colors::white;
    FieldProperty<Color> m_rowContentFillColorProperty{this, "rowContentFillColor", m_rowContentFillColor};
    Color m_mainRowBackgroundColor{230, 230, 230, 255};
    FieldProperty<Color> m_mainRowBackgroundColorProperty{this, "mainRowBackgroundColor", m_mainRowBackgroundColor};
    HandwritingLineType m_handwritingLineType = klasse1;
    FieldProperty<HandwritingLineType> m_handwritingLineTypeProperty{this, "handwritingLineType", m_handwritingLineType};
    // The key carries the LP ending of the field, although the property member's own name leaves
    // it out. The key is what counts for stored data.
    int m_verticalTextOffsetLP = 0;
    FieldProperty<int> m_verticalTextOffsetProperty{this, "verticalTextOffsetLP", m_verticalTextOffsetLP};
    // The name starts empty and the size below starts at 0, so a new item holds no matched font
    // until both are set or read.
    UniString m_lastMatchedFontName;
    FieldProperty<UniString> m_lastMatchedFontNameProperty{this, "lastMatchedFontName", m_lastMatchedFontName};
    int m_lastMatchedFontSizePt = 0;
    FieldProperty<int> m_lastMatchedFontSizeProperty{this, "lastMatchedFontSizePt", m_lastMatchedFontSizePt};
    float m_activeMatchedLineRatio = 1.0f;
    FieldProperty<float> m_activeMatchedLineRatioProperty{this, "activeMatchedLineRatio", m_activeMatchedLineRatio};
    float m_lineSpacing = 1.0f;
    FieldProperty<float> m_lineSpacingProperty{this, "lineSpacing", m_lineSpacing};
};

} // namespace JXV::worksheet::model
