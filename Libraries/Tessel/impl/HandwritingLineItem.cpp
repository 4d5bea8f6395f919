/*
 * Holds the settings of an item of handwriting lines: line type and ratio, colours, spacing and
 * the font last matched. Every setter writes a single field and works with the item's changed
 * signal, so no setter adjusts another field. Colours are kept as Color and turned into QColor at
 * the interface, the font name is kept as UniString. Drawing and font matching do not happen here;
 * their inputs or results are just stored.
 */
#include <Tessel/impl/HandwritingLineItem.h>

#include <Tessel/impl/SetAndNotify.h>

#include <Lexica/ToUniString.h>

namespace JXV::worksheet::model {

const std::string HandwritingLineItem::s_objectTypeID = "HandwritingLineItem";

HandwritingLineItem::HandwritingLineItem() = default;

HandwritingLineItem::~HandwritingLineItem() = default;

const std::string& HandwritingLineItem::objectTypeID() const
{
    return s_objectTypeID;
}

const QString& HandwritingLineItem::type() const
{
    return IHandwritingLineItem::NODE_TYPE_ID;
}

IHandwritingLineItem::LineRatioType HandwritingLineItem::lineRatioType() const
{
    return m_lineRatioType;
}

void HandwritingLineItem::setLineRatioType(LineRatioType type)
{
    setAndNotify(m_lineRatioType, type, changedSignal());
}

bool HandwritingLineItem::drawBackground() const
{
    return m_drawBackground;
}

// Leaves the background colour alone, so a colour set earlier is there again when drawing is
// switched back on.
void HandwritingLineItem::setDrawBackground(bool draw)
{
    setAndNotify(m_drawBackground, draw, changedSignal());
}

QColor HandwritingLineItem::backgroundColor() const
{
    return m_backgroundColor.toQColor();
}

// Converted to the stored Color type first, so setAndNotify gets field and new value in the same
// type; the other colour setters do the same.
void HandwritingLineItem::setBackgroundColor(const QColor& color)
{
    setAndNotify(m_backgroundColor, Color(color), changedSignal());
}

int HandwritingLineItem::heightScale() const
{
    return m_heightScale;
}

void HandwritingLineItem::setHeightScale(int scale)
{
    setAndNotify(m_heightScale, scale, changedSignal());
}

QColor HandwritingLineItem::lineColor() const
{
    return m_lineColor.toQColor();
}

void HandwritingLineItem::setLineColor(const QColor& color)
{
    setAndNotify(m_lineColor, Color(color), changedSignal());
}

IHandwritingLineItem::HandwritingHouseVisibility HandwritingLineItem::houseVis() const
{
    return m_houseVis;
}

void HandwritingLineItem::setHouseVis(HandwritingHouseVisibility visibility)
{
    setAndNotify(m_houseVis, visibility, changedSignal());
}

QColor HandwritingLineItem::houseColor() const
{
    return m_houseColor.toQColor();
}

void HandwritingLineItem::setHouseColor(const QColor& color)
{
    setAndNotify(m_houseColor, Color(color), changedSignal());
}

bool HandwritingLineItem::highlightMainRow() const
{
    return m_highlightMainRow;
}

void HandwritingLineItem::setHighlightMainRow(bool highlight)
{
    setAndNotify(m_highlightMainRow, highlight, changedSignal());
}

bool HandwritingLineItem::fillRowContent() const
{
    return m_fillRowContent;
}

void HandwritingLineItem::setFillRowContent(bool fill)
{
    setAndNotify(m_fillRowContent, fill, changedSignal());
}

QColor HandwritingLineItem::rowContentFillColor() const
{
    return m_rowContentFillColor.toQColor();
}

// Setting the colour does not switch filling on; that takes setFillRowContent.
void HandwritingLineItem::setRowContentFillColor(const QColor& color)
{
    setAndNotify(m_rowContentFillColor, Color(color), changedSignal());
}

QColor HandwritingLineItem::mainRowBackgroundColor() const
{
    return m_mainRowBackgroundColor.toQColor();
}

void HandwritingLineItem::setMainRowBackgroundColor(const QColor& color)
{
    setAndNotify(m_mainRowBackgroundColor, Color(color), changedSignal());
}

IHandwritingLineItem::HandwritingLineType HandwritingLineItem::handwritingLineType() const
{
    return m_handwritingLineType;
}

void HandwritingLineItem::setHandwritingLineType(HandwritingLineType type)
{
    setAndNotify(m_handwritingLineType, type, changedSignal());
}

int HandwritingLineItem::verticalTextOffsetLP() const
{
    return m_verticalTextOffsetLP;
}

void HandwritingLineItem::setVerticalTextOffsetLP(int offset)
{
    setAndNotify(m_verticalTextOffsetLP, offset, changedSignal());
}

QString HandwritingLineItem::lastMatchedFontName() const
{
    // Goes through UTF-8 on both sides, which keeps characters outside ASCII whole: "Ü" leaves
    // UniString as the bytes C3 9C and fromStdString reads them as one character again.
    return QString::fromStdString(m_lastMatchedFontName.toUtf8StdString());
}

void HandwritingLineItem::setLastMatchedFontName(const QString& name)
{
    // Converted before the comparison, because the test below has to use UniString's own equality.
    const UniString text = toUniString(name);
    // Collation equality: a name that differs only in letter case is a change.
    if (text == m_lastMatchedFontName)
        return;
    // Stored before the signal, so a listener that asks for the name gets the new one.
    m_lastMatchedFontName = text;
    changedSignal().emit();
}

int HandwritingLineItem::lastMatchedFontSizePt() const
{
    return m_lastMatchedFontSizePt;
}

// Name, size and line ratio of a match have a setter each, and each reports by itself: a caller
// that sets the name first lets listeners see the new name with the old size for a moment.
void HandwritingLineItem::setLastMatchedFontSizePt(int size)
{
    setAndNotify(m_lastMatchedFontSizePt, size, changedSignal());
}

float HandwritingLineItem::activeMatchedLineRatio() const
{
    return m_activeMatchedLineRatio;
}

void HandwritingLineItem::setActiveMatchedLineRatio(float ratio)
{
    setAndNotify(m_activeMatchedLineRatio, ratio, changedSignal());
}

float HandwritingLineItem::lineSpacing() const
{
    return m_lineSpacing;
}

void HandwritingLineItem::setLineSpacing(float spacing)
{
    setAndNotify(m_lineSpacing, spacing, changedSignal());
}

} // namespace JXV::worksheet::model
