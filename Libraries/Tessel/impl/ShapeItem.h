/*
 * Declares the common base of the shape kinds and the ShapeKind template that turns it into a
 * concrete one. ShapeItem owns the fields, their defaults and the serialization properties bound
 * to them; ShapeKind adds the type id of its interface and typed equality. The base stays free of
 * Comparable, since each kind brings in the operators for its own class. Derived classes with
 * further points, colors or paths change them through the protected helpers, which keep the rule
 * of signalling only real changes.
 */
#pragma once

#include <Tessel/BaseItem.h>
#include <Drillforge/Color.h>
#include <Tessel/IShapeItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Plinth/Comparable.h>

#include <Drillforge/GeometryTypes.h>

#include <Lexica/UniString.h>

#include <QPointF>
#include <QString>

namespace JXV::worksheet::model {

// The base of the sixteen shape kinds: the base item's keys, then the fifteen shape keys. Only the
// kinds are made.
class JXV_TESSEL_EXPORT ShapeItem : public virtual IShapeItem, public BaseItem
{
public:
    ~ShapeItem() override;

    int x() const override;
    void setX(int x) override;
    int y() const override;
    void setY(int y) override;
    int width() const override;
    void setWidth(int width) override;
    int height() const override;
    void setHeight(int height) override;
    int scriptVersion() const override;
    void setScriptVersion(int version) override;
    FillStyle defaultFillStyle() const override;
    void setDefaultFillStyle(FillStyle style) override;
    int defaultLineThickness() const override;
    void setDefaultLineThickness(int thickness) override;
    QColor defaultLineColor() const override;
    void setDefaultLineColor(const QColor& color) override;
    QColor defaultFillColor() const override;
    void setDefaultFillColor(const QColor& color) override;
    bool isForcedQuadratic() const override;
    void setIsForcedQuadratic(bool forced) override;
    QString textureFilePath() const override;
    void setTextureFilePath(const QString& path) override;
    QString fillLiningFilePath() const override;
    void setFillLiningFilePath(const QString& path) override;
    float fillTextureScale() const override;
    void setFillTextureScale(float scale) override;
    bool showTextureAsGrayScale() const override;
    void setShowTextureAsGrayScale(bool gray) override;
    PenStyle defaultPenStyle() const override;
    void setDefaultPenStyle(PenStyle style) override;

    // The base item's comparison, then every property in order, exactly (points coordinate by
    // coordinate, unlike the setters).
    bool equalsShape(const ShapeItem& other) const;

protected:
    ShapeItem();

    // Points compare as QPointF does (fuzzily) before they are stored and signalled.
    void setPoint(exercise::PointF& field, const QPointF& value);
    // Gives a stored point the Qt form that setPoint compares in.
    static QPointF toQPointF(const exercise::PointF& point) { return QPointF(point.x, point.y); }

    // The field is passed by reference, so one helper serves both colors here and those of derived
    // classes; it emits the changed signal itself, and the caller must not emit again.
    void setColor(Color& field, const QColor& color);
    // Works like setColor, for file paths. The path is only stored: the helper does not check that
    // the file exists, and an empty path is accepted.
    void setPath(UniString& field, const QString& path);

private:
    // From here on each field is followed by the property that refers to it. Members are
    // initialised from top to bottom, so keep the field first. The string is the key the value is
    // stored under: renaming it changes the stored form, while renaming the field does not.
    int m_x = 0;
    FieldProperty<int> m_propYx{this, "x", m_x};
    int m_y = 0;
    FieldProperty<int> m_propYy{this, "y", m_y};
    // A new shape measures 4000 by 2500, which makes it 1.6 times as wide as it is high. The
    // setters do not keep this ratio.
    int m_width = 4000;
    FieldProperty<int> m_propYwidth{this, "width", m_width};
    int m_height = 2500;
    FieldProperty<int> m_propYheight{this, "height", m_height};
    int m_scriptVersion = 1;
    FieldProperty<int> m_propYscriptVersion{this, "scriptVersion", m_scriptVersion};
    // Starts at None although a fill color is preset further down. The two are independent:
    // setting the color does not change the style.
    FillStyle m_defaultFillStyle = FillStyle::None;
    FieldProperty<FillStyle> m_propYdefaultFillStyle{this, "defaultFillStyle", m_defaultFillStyle};
    int m_defaultLineThickness = 30;
    FieldProperty<int> m_propYdefaultLineThickness{this, "defaultLineThickness", m_defaultLineThickness};
    Color m_defaultLineColor{0, 0, 0, 255};
    FieldProperty<Color> m_propYdefaultLineColor{this, "defaultLineColor", m_defaultLineColor};
    Color m_defaultFillColor{165, 197, 229, 255};
    FieldProperty<Color> m_propYdefaultFillColor{this, "defaultFillColor", m_defaultFillColor};
    bool m_isForcedQuadratic = false;
    FieldProperty<bool> m_propYisForcedQuadratic{this, "isForcedQuadratic", m_isForcedQuadratic};
    // Both paths start empty and are kept as UniString, the type their properties are bound to;
    // the accessors convert from and to QString.
    UniString m_textureFilePath;
    FieldProperty<UniString> m_propYtextureFilePath{this, "textureFilePath", m_textureFilePath};
    UniString m_fillLiningFilePath;
    FieldProperty<UniString> m_propYfillLiningFilePath{this, "fillLiningFilePath", m_fillLiningFilePath};
    float m_fillTextureScale = 5.0f;
    FieldProperty<float> m_propYfillTextureScale{this, "fillTextureScale", m_fillTextureScale};
    bool m_showTextureAsGrayScale = false;
    FieldProperty<bool> m_propYshowTextureAsGrayScale{this, "showTextureAsGrayScale", m_showTextureAsGrayScale};
    PenStyle m_defaultPenStyle = PenStyle::SolidLine;
    FieldProperty<PenStyle> m_propYdefaultPenStyle{this, "defaultPenStyle", m_defaultPenStyle};
};

// A concrete shape kind over its interface, its implementation base and itself: its type id and the
// shape comparison, which holds only between items of one class.
template <class Interface, class Item, class Base = ShapeItem>
class ShapeKind : public virtual Interface, public Base, public Comparable<Item, INode>
{
public:
    // Reads the id from the interface, so one template serves every kind; an interface used here
    // must have a NODE_TYPE_ID defined.
    const QString& type() const override { return Interface::NODE_TYPE_ID; }

    // The explicit this is needed because Base is a template parameter, so its members are not
    // found by plain name. Another Base must offer equalsShape too, as a class derived from
    // ShapeItem does. The parameter type Item limits the comparison to the same kind.
    bool equals(const Item& other) const { return this->equalsShape(other); }

    using Comparable<Item, INode>::operator==;
    using Comparable<Item, INode>::operator!=;
};

} // namespace JXV::worksheet::model
