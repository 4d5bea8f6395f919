/*
 * Implements the accessors for the values that single area shapes add to the common shape. Counts
 * and flags are set through setAndNotify with the item's changed signal. Points are stored in
 * another type than the interface uses, so they are converted on the way out and written through
 * setPoint.
 */
#include <Tessel/impl/AreaShapeItems.h>

#include <Tessel/impl/SetAndNotify.h>

namespace JXV::worksheet::model {

bool EllipseShapeItem::markCenter() const
{
    return m_markCenter;
}

void EllipseShapeItem::setMarkCenter(bool value)
{
    setAndNotify(m_markCenter, value, changedSignal());
}

int FractionPieShapeItem::numTotalSegments() const
{
    return m_numTotalSegments;
}

// Touches the total alone: from the defaults of 8 and 3, setting 4 gives 3 filled of 4.
void FractionPieShapeItem::setNumTotalSegments(int value)
{
    setAndNotify(m_numTotalSegments, value, changedSignal());
}

int FractionPieShapeItem::numFilledSegments() const
{
    return m_numFilledSegments;
}

void FractionPieShapeItem::setNumFilledSegments(int value)
{
    setAndNotify(m_numFilledSegments, value, changedSignal());
}

int PolygonShapeItem::numCorners() const
{
    return m_numCorners;
}

void PolygonShapeItem::setNumCorners(int value)
{
    setAndNotify(m_numCorners, value, changedSignal());
}

QPointF RoundedRectShapeItem::cornerRadius() const
{
    // The result is a converted copy, so altering it does not alter the item; a new radius has to
    // go through the setter.
    return toQPointF(m_cornerRadius);
}

void RoundedRectShapeItem::setCornerRadius(const QPointF& value)
{
    setPoint(m_cornerRadius, value);
}

int StarShapeItem::numOuterCorners() const
{
    return m_numOuterCorners;
}

void StarShapeItem::setNumOuterCorners(int value)
{
    setAndNotify(m_numOuterCorners, value, changedSignal());
}

QPointF StarShapeItem::negativeInnerCornerRadius() const
{
    return toQPointF(m_negativeInnerCornerRadius);
}

void StarShapeItem::setNegativeInnerCornerRadius(const QPointF& value)
{
    // Takes the field itself, as its type differs from the QPointF passed in.
    setPoint(m_negativeInnerCornerRadius, value);
}

QPointF TriangleShapeItem::topPoint() const
{
    return toQPointF(m_topPoint);
}

void TriangleShapeItem::setTopPoint(const QPointF& value)
{
    setPoint(m_topPoint, value);
}

} // namespace JXV::worksheet::model
