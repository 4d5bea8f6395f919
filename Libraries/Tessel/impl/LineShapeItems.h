/*
 * Declares the line-like shapes in two layers. The base classes carry the values and build on each
 * other: arrow extends line, curved arrow extends arrow, and curved line extends line directly.
 * The final classes turn a base into a concrete kind through ShapeKind, which takes the interface,
 * the class itself and the base to build on. Interfaces are inherited virtually, so one that is
 * reached along several paths exists once in the object. A FieldProperty ties a field to its JSON
 * key.
 */
#pragma once

#include <Tessel/IArrowShapeItem.h>
#include <Tessel/IBlockArrowShapeItem.h>
#include <Tessel/ICurvedArrowShapeItem.h>
#include <Tessel/ICurvedLineShapeItem.h>
#include <Tessel/ILineShapeItem.h>
#include <Tessel/ISimpleCurvedArrowShapeItem.h>
#include <Tessel/ISimpleCurvedLineShapeItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/ShapeItem.h>

namespace JXV::worksheet::model {

// The line values, after the shape keys: "startPos", "endPos", the marks and the ruler flags.
class JXV_TESSEL_EXPORT LineShapeBaseItem : public virtual ILineShapeItem, public ShapeItem
{
public:
    ~LineShapeBaseItem() override;

    QPointF startPos() const override;
    void setStartPos(const QPointF& value) override;
    QPointF endPos() const override;
    void setEndPos(const QPointF& value) override;
    bool markStart() const override;
    void setMarkStart(bool value) override;
    bool markEnd() const override;
    void setMarkEnd(bool value) override;
    bool showRuler() const override;
    void setShowRuler(bool value) override;
    bool rulerOnlyBelow() const override;
    void setRulerOnlyBelow(bool value) override;
    bool rulerWithMillimeter() const override;
    void setRulerWithMillimeter(bool value) override;

protected:
    // Protected, so this class serves as a base; objects are made from the final kinds below.
    LineShapeBaseItem();

private:
    // The field comes before its FieldProperty because members are initialised in declaration
    // order and the property is given the field. The same holds for the pairs that follow.
    exercise::PointF m_startPos;
    FieldProperty<exercise::PointF> m_propYstartPos{this, "startPos", m_startPos};
    exercise::PointF m_endPos;
    FieldProperty<exercise::PointF> m_propYendPos{this, "endPos", m_endPos};
    bool m_markStart = false;
    FieldProperty<bool> m_propYmarkStart{this, "markStart", m_markStart};
    bool m_markEnd = false;
    FieldProperty<bool> m_propYmarkEnd{this, "markEnd", m_markEnd};
    bool m_showRuler = false;
    FieldProperty<bool> m_propYshowRuler{this, "showRuler", m_showRuler};
    bool m_rulerOnlyBelow = false;
    FieldProperty<bool> m_propYrulerOnlyBelow{this, "rulerOnlyBelow", m_rulerOnlyBelow};
    // The one flag here that starts as true. On a new line, calling setShowRuler(true) alone
    // therefore gives a ruler with the millimetre flag on.
    bool m_rulerWithMillimeter = true;
    FieldProperty<bool> m_propYrulerWithMillimeter{this, "rulerWithMillimeter", m_rulerWithMillimeter};
};

// The line's keys, then "showSecondArrow" and "arrowSize".
class JXV_TESSEL_EXPORT ArrowShapeBaseItem : public virtual IArrowShapeItem, public LineShapeBaseItem
{
public:
    ~ArrowShapeBaseItem() override;

    bool showSecondArrow() const override;
    void setShowSecondArrow(bool value) override;
    int arrowSize() const override;
    void setArrowSize(int value) override;

protected:
    ArrowShapeBaseItem();

private:
    bool m_showSecondArrow = false;
    FieldProperty<bool> m_propYshowSecondArrow{this, "showSecondArrow", m_showSecondArrow};
    int m_arrowSize = 4;
    FieldProperty<int> m_propYarrowSize{this, "arrowSize", m_arrowSize};
};

// The arrow's keys, then "controlPointOffset".
class JXV_TESSEL_EXPORT CurvedArrowShapeBaseItem : public virtual ICurvedArrowShapeItem, public ArrowShapeBaseItem
{
public:
    ~CurvedArrowShapeBaseItem() override;

    QPointF controlPointOffset() const override;
    void setControlPointOffset(const QPointF& value) override;

protected:
    CurvedArrowShapeBaseItem();

private:
    // Declared separately here and in the curved line base, under the same key. Neither class
    // derives from the other, so an object holds just one of the two.
    exercise::PointF m_controlPointOffset;
    FieldProperty<exercise::PointF> m_propYcontrolPointOffset{this, "controlPointOffset", m_controlPointOffset};
};

// The line's keys, then "controlPointOffset".
class JXV_TESSEL_EXPORT CurvedLineShapeBaseItem : public virtual ICurvedLineShapeItem, public LineShapeBaseItem
{
public:
    ~CurvedLineShapeBaseItem() override;

    QPointF controlPointOffset() const override;
    void setControlPointOffset(const QPointF& value) override;

protected:
    CurvedLineShapeBaseItem();

private:
    exercise::PointF m_controlPointOffset;
    FieldProperty<exercise::PointF> m_propYcontrolPointOffset{this, "controlPointOffset", m_controlPointOffset};
};

// Passes its own name to ShapeKind, so that the template knows the concrete type. The body is
// empty because the values and accessors come from the base.
class JXV_TESSEL_EXPORT LineShapeItem final : public ShapeKind<ILineShapeItem, LineShapeItem, LineShapeBaseItem>
{
};

class JXV_TESSEL_EXPORT ArrowShapeItem final : public ShapeKind<IArrowShapeItem, ArrowShapeItem, ArrowShapeBaseItem>
{
};

class JXV_TESSEL_EXPORT CurvedArrowShapeItem final
    : public ShapeKind<ICurvedArrowShapeItem, CurvedArrowShapeItem, CurvedArrowShapeBaseItem>
{
};

// Built on the same base as CurvedArrowShapeItem, so it has the same values, defaults and
// accessors. What sets the two apart is the interface and the concrete type given to ShapeKind.
class JXV_TESSEL_EXPORT SimpleCurvedArrowShapeItem final
    : public ShapeKind<ISimpleCurvedArrowShapeItem, SimpleCurvedArrowShapeItem, CurvedArrowShapeBaseItem>
{
};

class JXV_TESSEL_EXPORT CurvedLineShapeItem final
    : public ShapeKind<ICurvedLineShapeItem, CurvedLineShapeItem, CurvedLineShapeBaseItem>
{
};

// Relates to CurvedLineShapeItem as the simple curved arrow does to the curved one: a value added
// to the shared base appears in both.
class JXV_TESSEL_EXPORT SimpleCurvedLineShapeItem final
    : public ShapeKind<ISimpleCurvedLineShapeItem, SimpleCurvedLineShapeItem, CurvedLineShapeBaseItem>
{
};

// Not a line: the shape keys, then "trunkInverseRadius" and "negativeArrowLength".
class JXV_TESSEL_EXPORT BlockArrowShapeItem final : public ShapeKind<IBlockArrowShapeItem, BlockArrowShapeItem>
{
public:
    QPointF trunkInverseRadius() const override;
    void setTrunkInverseRadius(const QPointF& value) override;
    QPointF negativeArrowLength() const override;
    void setNegativeArrowLength(const QPointF& value) override;

private:
    // Unlike the line's points, these two start from explicit values, so a new block arrow already
    // holds 0 and 336 here and -600 and 0 below. Changing a default alters every block arrow whose
    // value is never set.
    exercise::PointF m_trunkInverseRadius{0.0, 336.0};
    FieldProperty<exercise::PointF> m_propYtrunkInverseRadius{this, "trunkInverseRadius", m_trunkInverseRadius};
    exercise::PointF m_negativeArrowLength{-600.0, 0.0};
    FieldProperty<exercise::PointF> m_propYnegativeArrowLength{this, "negativeArrowLength", m_negativeArrowLength};
};

} // namespace JXV::worksheet::model
