// IHandwritingLineItem, a text box drawn as ruled handwriting lines.
#pragma once

#include <Tessel/ITextBoxItem.h>
#include <Tessel/TesselExport.h>

#include <Serialization/EnumNameTable.h>

#include <QColor>
#include <QString>

namespace JXV::worksheet::model {

// A text box drawn as ruled handwriting lines. The model only stores the settings; the drawing
// code derives the ruling, and the font matching code writes the three "lastMatched" values.
class JXV_TESSEL_EXPORT IHandwritingLineItem : public virtual ITextBoxItem
{
public:
    // Declared here and defined once in a source file. A QString is built at run time, so static
    // initialisers in other source files must not rely on it being filled yet.
    static const QString NODE_TYPE_ID;

    // Each number is one below the digit in its name: klasse1 is 0 and klasse4 is 3. Convert by
    // enumerator, not by reading the digit.
    enum HandwritingLineType : int
    {
        klasse1 = 0,
        klasse2 = 1,
        klasse3 = 2,
        klasse4 = 3
    };

    // The values combine as bits: leftSide (1) | rightSide (2) gives 3, bothSides, so value &
    // leftSide is non-zero for leftSide and bothSides alone. Renumbering would break such tests.
    enum HandwritingHouseVisibility : int
    {
        none = 0,
        leftSide = 1,
        rightSide = 2,
        bothSides = 3
    };

    // These enums are unscoped, so their enumerators share the class's scope: a second "none" in
    // another of them would not compile. A new ratio also needs a row in the name table below the
    // class.
    enum LineRatioType : int
    {
        matchFont = 0,
        oneOneOne = 1,
        oneTwoOne = 2,
        twoThreeTwo = 3,
        threeFourThree = 4,
        automaticMode = 5
    };

    ~IHandwritingLineItem() override = default;

    virtual LineRatioType lineRatioType() const = 0;
    virtual void setLineRatioType(LineRatioType type) = 0;
    virtual bool drawBackground() const = 0;
    virtual void setDrawBackground(bool draw) = 0;
    virtual QColor backgroundColor() const = 0;
    virtual void setBackgroundColor(const QColor& color) = 0;
    // A whole number: a fractional factor is cut on conversion, so 1.5 would arrive as 1.
    virtual int heightScale() const = 0;
    virtual void setHeightScale(int scale) = 0;
    virtual QColor lineColor() const = 0;
    virtual void setLineColor(const QColor& color) = 0;
    virtual HandwritingHouseVisibility houseVis() const = 0;
    virtual void setHouseVis(HandwritingHouseVisibility visibility) = 0;
    virtual QColor houseColor() const = 0;
    virtual void setHouseColor(const QColor& color) = 0;
    virtual bool highlightMainRow() const = 0;
    virtual void setHighlightMainRow(bool highlight) = 0;
    virtual bool fillRowContent() const = 0;
    virtual void setFillRowContent(bool fill) = 0;
    virtual QColor rowContentFillColor() const = 0;
    virtual void setRowContentFillColor(const QColor& color) = 0;
    virtual QColor mainRowBackgroundColor() const = 0;
    virtual void setMainRowBackgroundColor(const QColor& color) = 0;
    virtual HandwritingLineType handwritingLineType() const = 0;
    virtual void setHandwritingLineType(HandwritingLineType type) = 0;
    // A signed whole number in the model's length unit, whereas the matched font size below is in
    // points. Both are plain int, so the compiler will not catch a mix-up.
    virtual int verticalTextOffsetLP() const = 0;
    virtual void setVerticalTextOffsetLP(int offset) = 0;
    // The match results are set through separate calls, so code that reads between them can see a
    // new name beside an old size or ratio.
    virtual QString lastMatchedFontName() const = 0;
    virtual void setLastMatchedFontName(const QString& name) = 0;
    virtual int lastMatchedFontSizePt() const = 0;
    virtual void setLastMatchedFontSizePt(int size) = 0;
    virtual float activeMatchedLineRatio() const = 0;
    virtual void setActiveMatchedLineRatio(float ratio) = 0;
    // A plain float with no empty state, unlike the optional spacing of IFormattedText, which has
    // to be unwrapped before it can be passed here.
    virtual float lineSpacing() const = 0;
    virtual void setLineSpacing(float spacing) = 0;
};

// The tables pair each enumerator with its text, so the C++ name can change while the quoted text
// stays.
JXV_SERIALIZATION_ENUM(IHandwritingLineItem::HandwritingLineType,
                       {{IHandwritingLineItem::klasse1, "klasse1"},
                        {IHandwritingLineItem::klasse2, "klasse2"},
                        {IHandwritingLineItem::klasse3, "klasse3"},
                        {IHandwritingLineItem::klasse4, "klasse4"}})

JXV_SERIALIZATION_ENUM(IHandwritingLineItem::HandwritingHouseVisibility,
                       {{IHandwritingLineItem::none, "none"},
                        {IHandwritingLineItem::leftSide, "leftSide"},
                        {IHandwritingLineItem::rightSide, "rightSide"},
                        {IHandwritingLineItem::bothSides, "bothSides"}})

JXV_SERIALIZATION_ENUM(IHandwritingLineItem::LineRatioType,
                       {{IHandwritingLineItem::matchFont, "matchFont"},
                        {IHandwritingLineItem::oneOneOne, "oneOneOne"},
                        {IHandwritingLineItem::oneTwoOne, "oneTwoOne"},
                        {IHandwritingLineItem::twoThreeTwo, "twoThreeTwo"},
                        {IHandwritingLineItem::threeFourThree, "threeFourThree"},
                        {IHandwritingLineItem::automaticMode, "automaticMode"}})

} // namespace JXV::worksheet::model
