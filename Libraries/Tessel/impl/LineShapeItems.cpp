/*
 * Implements the accessors of the line, arrow, curved and block arrow shapes. Points are stored as
 * exercise::PointF and cross to Qt's type through toQPointF on reading and setPoint on writing;
 * flags and the arrow size go through setAndNotify with changedSignal(). The setters treat their
 * values independently, so none of them adjusts a related one.
 */
#include <Tessel/impl/LineShapeItems.h>

#include <Tessel/impl/SetAndNotify.h>

namespace JXV::worksheet::model {

LineShapeBaseItem::LineShapeBaseItem() = default;

LineShapeBaseItem::~LineShapeBaseItem() = default;

QPointF LineShapeBaseItem::startPos() const
{
    return toQPointF(m_startPos);
}

// setPoint is given just the field and the new point; the signal is not passed along here as it is
// for setAndNotify.
void LineShapeBaseItem::setStartPos(const QPointF& value)
{
    setPoint(m_startPos, value);
}

QPointF LineShapeBaseItem::endPos() const
{
    return toQPointF(m_endPos);
}

void LineShapeBaseItem::setEndPos(const QPointF& value)
{
    setPoint(m_endPos, value);
}

bool LineShapeBaseItem::markStart() const
{
    return m_markStart;
}

void LineShapeBaseItem::setMarkStart(bool value)
{
    setAndNotify(m_markStart, value, changedSignal());
}

bool LineShapeBaseItem::markEnd() const
{
    return m_markEnd;
}

void LineShapeBaseItem::setMarkEnd(bool value)
{
    setAndNotify(m_markEnd, value, changedSignal());
}

bool LineShapeBaseItem::showRuler() const
{
    return m_showRuler;
}

void LineShapeBaseItem::setShowRuler(bool value)
{
    setAndNotify(m_showRuler, value, changedSignal());
}

bool LineShapeBaseItem::rulerOnlyBelow() const
{
    return m_rulerOnlyBelow;
}

// Changes this flag alone: showRuler keeps its value, so the setting can be made while the ruler
// is off and is kept for later.
void LineShapeBaseItem::setRulerOnlyBelow(bool value)
{
    setAndNotify(m_rulerOnlyBelow, value, changedSignal());
}

bool LineShapeBaseItem::rulerWithMillimeter() const
{
    return m_rulerWithMillimeter;
}

void LineShapeBaseItem::setRulerWithMillimeter(bool value)
{
    setAndNotify(m_rulerWithMillimeter, value, changedSignal());
}

ArrowShapeBaseItem::ArrowShapeBaseItem() = default;

ArrowShapeBaseItem::~ArrowShapeBaseItem() = default;

bool ArrowShapeBaseItem::showSecondArrow() const
{
    return m_showSecondArrow;
}

void ArrowShapeBaseItem::setShowSecondArrow(bool value)
{
    setAndNotify(m_showSecondArrow, value, changedSignal());
}

int ArrowShapeBaseItem::arrowSize() const
{
    return m_arrowSize;
}

void ArrowShapeBaseItem::setArrowSize(int value)
{
    setAndNotify(m_arrowSize, value, changedSignal());
}

CurvedArrowShapeBaseItem::CurvedArrowShapeBaseItem() = default;

CurvedArrowShapeBaseItem::~CurvedArrowShapeBaseItem() = default;

QPointF CurvedArrowShapeBaseItem::controlPointOffset() const
{
    return toQPointF(m_controlPointOffset);
}

// The curved line class has the same accessor pair over a field of its own, because the two
// classes meet only at the line base. A change to one usually has to be repeated in the other.
void CurvedArrowShapeBaseItem::setControlPointOffset(const QPointF& value)
{
    setPoint(m_controlPointOffset, value);
}

CurvedLineShapeBaseItem::CurvedLineShapeBaseItem() = default;

CurvedLineShapeBaseItem::~CurvedLineShapeBaseItem() = default;

QPointF CurvedLineShapeBaseItem::controlPointOffset() const
{
    return toQPointF(m_controlPointOffset);
}

void CurvedLineShapeBaseItem::setControlPointOffset(const QPointF& value)
{
    setPoint(m_controlPointOffset, value);
}

QPointF BlockArrowShapeItem::trunkInverseRadius() const
{
    return toQPointF(m_trunkInverseRadius);
}

// The block arrow does not derive from the line base, yet its points use the same conversion
// helpers as the line's.
void BlockArrowShapeItem::setTrunkInverseRadius(const QPointF& value)
{
    setPoint(m_trunkInverseRadius, value);
}

QPointF BlockArrowShapeItem::negativeArrowLength() const
{
    return toQPointF(m_negativeArrowLength);
}

void BlockArrowShapeItem::setNegativeArrowLength(const QPointF& value)
{
    setPoint(m_negativeArrowLength, value);
}

} // namespace JXV::worksheet::model
