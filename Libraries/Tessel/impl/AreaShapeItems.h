/*
 * Declares the concrete area shapes as final classes over ShapeKind, which receives the interface
 * and the class itself. A shape adds just its own values, each a plain field followed by a
 * FieldProperty that binds it to a document key. Accessors and properties work on the same field,
 * so a value read from a document is what the getter returns.
 */
#pragma once

#include <Tessel/IDiamondShapeItem.h>
#include <Tessel/IDynamicShapeItem.h>
#include <Tessel/IEllipseShapeItem.h>
#include <Tessel/IFractionPieShapeItem.h>
#include <Tessel/IPolygonShapeItem.h>
#include <Tessel/IRectShapeItem.h>
#include <Tessel/IRoundedRectShapeItem.h>
#include <Tessel/IStarShapeItem.h>
#include <Tessel/ITriangleShapeItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/ShapeItem.h>

namespace JXV::worksheet::model {

// The area kinds: the shape keys, then each kind's own keys. Diamond, dynamic shape and rectangle
// have none.
class JXV_TESSEL_EXPORT DiamondShapeItem final : public ShapeKind<IDiamondShapeItem, DiamondShapeItem>
{
};

// Both template arguments differ from those of the other empty kinds, so its base is a distinct
// class even though the body is empty.
class JXV_TESSEL_EXPORT DynamicShapeItem final : public ShapeKind<IDynamicShapeItem, DynamicShapeItem>
{
};

class JXV_TESSEL_EXPORT RectShapeItem final : public ShapeKind<IRectShapeItem, RectShapeItem>
{
};

class JXV_TESSEL_EXPORT EllipseShapeItem final : public ShapeKind<IEllipseShapeItem, EllipseShapeItem>
{
public:
    bool markCenter() const override;
    void setMarkCenter(bool value) override;

private:
    // Stands before its property because members are initialised in declaration order, and the
    // property is handed this field. The same order holds for the pairs below.
    bool m_markCenter = false;
    // The string is the document key and is independent of the C++ names. Renaming the member
    // leaves documents alone; renaming the key would leave their stored value unmatched.
    FieldProperty<bool> m_propYmarkCenter{this, "markCenter", m_markCenter};
};

// No rule ties the filled count to the total.
class JXV_TESSEL_EXPORT FractionPieShapeItem final : public ShapeKind<IFractionPieShapeItem, FractionPieShapeItem>
{
public:
    int numTotalSegments() const override;
    void setNumTotalSegments(int value) override;
    int numFilledSegments() const override;
    void setNumFilledSegments(int value) override;

private:
    // A new item starts with 3 of 8 segments filled. Both numbers are stored under keys of their
    // own.
    int m_numTotalSegments = 8;
    FieldProperty<int> m_propYnumTotalSegments{this, "numTotalSegments", m_numTotalSegments};
    int m_numFilledSegments = 3;
    FieldProperty<int> m_propYnumFilledSegments{this, "numFilledSegments", m_numFilledSegments};
};

class JXV_TESSEL_EXPORT PolygonShapeItem final : public ShapeKind<IPolygonShapeItem, PolygonShapeItem>
{
public:
    int numCorners() const override;
    void setNumCorners(int value) override;

private:
    // A new polygon is a pentagon until a count is set or read.
    int m_numCorners = 5;
    FieldProperty<int> m_propYnumCorners{this, "numCorners", m_numCorners};
};

// Also a rectangle by interface, never by class.
class JXV_TESSEL_EXPORT RoundedRectShapeItem final : public ShapeKind<IRoundedRectShapeItem, RoundedRectShapeItem>
{
public:
    QPointF cornerRadius() const override;
    void setCornerRadius(const QPointF& value) override;

private:
    // Has no initialiser here, so the starting radius is the one that the default constructor of
    // exercise::PointF gives.
    exercise::PointF m_cornerRadius;
    // Bound to the stored point type and not to QPointF, so the conversion in the accessors plays
    // no part in reading or writing documents.
    FieldProperty<exercise::PointF> m_propYcornerRadius{this, "cornerRadius", m_cornerRadius};
};

class JXV_TESSEL_EXPORT StarShapeItem final : public ShapeKind<IStarShapeItem, StarShapeItem>
{
public:
    int numOuterCorners() const override;
    void setNumOuterCorners(int value) override;
    QPointF negativeInnerCornerRadius() const override;
    void setNegativeInnerCornerRadius(const QPointF& value) override;

private:
    // Counts the outer corners alone, so a new star has five of them whatever the inner radius is.
    int m_numOuterCorners = 5;
    FieldProperty<int> m_propYnumOuterCorners{this, "numOuterCorners", m_numOuterCorners};
    exercise::PointF m_negativeInnerCornerRadius;
    FieldProperty<exercise::PointF> m_propYnegativeInnerCornerRadius{this, "negativeInnerCornerRadius",
                                                                    m_negativeInnerCornerRadius};
};

class JXV_TESSEL_EXPORT TriangleShapeItem final : public ShapeKind<ITriangleShapeItem, TriangleShapeItem>
{
public:
    QPointF topPoint() const override;
    void setTopPoint(const QPointF& value) override;

private:
    exercise::PointF m_topPoint;
    // Handles the point as one value under a single key, not as two separate coordinates.
    FieldProperty<exercise::PointF> m_propYtopPoint{this, "topPoint", m_topPoint};
};

} // namespace JXV::worksheet::model
