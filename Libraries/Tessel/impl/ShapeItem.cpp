/*
 * Implements the state shared by the shape kinds: position, size, line, fill and texture settings.
 * Plain values go through setAndNotify; points, colors and paths have helpers of their own,
 * because their stored type differs from the Qt type in the interface. Either way an equal value
 * is dropped and a different one is stored before the changed signal is emitted, so listeners read
 * the new state.
 */
#include <Tessel/impl/ShapeItem.h>

#include <Tessel/impl/SetAndNotify.h>
#include <Tessel/impl/UniStringText.h>

#include <Lexica/ToUniString.h>

#include <typeinfo>

namespace JXV::worksheet::model {

ShapeItem::ShapeItem() : BaseItem(NoGeneratorMode) {}

ShapeItem::~ShapeItem() = default;

int ShapeItem::x() const
{
    return m_x;
}

void ShapeItem::setX(int x)
{
    // Each coordinate signals for itself: moving a shape from (0, 0) to (10, 20) with setX and
    // setY emits twice, and the first time y is still 0.
    setAndNotify(m_x, x, changedSignal());
}

int ShapeItem::y() const
{
    return m_y;
}

void ShapeItem::setY(int y)
{
    setAndNotify(m_y, y, changedSignal());
}

int ShapeItem::width() const
{
    return m_width;
}

void ShapeItem::setWidth(int width)
{
    // Stored as given, with no lower limit: zero and negative widths are accepted, and the height
    // is not adjusted.
    setAndNotify(m_width, width, changedSignal());
}

int ShapeItem::height() const
{
    return m_height;
}

void ShapeItem::setHeight(int height)
{
    setAndNotify(m_height, height, changedSignal());
}

int ShapeItem::scriptVersion() const
{
    return m_scriptVersion;
}

void ShapeItem::setScriptVersion(int version)
{
    setAndNotify(m_scriptVersion, version, changedSignal());
}

IShapeItem::FillStyle ShapeItem::defaultFillStyle() const
{
    return m_defaultFillStyle;
}

void ShapeItem::setDefaultFillStyle(FillStyle style)
{
    setAndNotify(m_defaultFillStyle, style, changedSignal());
}

int ShapeItem::defaultLineThickness() const
{
    return m_defaultLineThickness;
}

void ShapeItem::setDefaultLineThickness(int thickness)
{
    setAndNotify(m_defaultLineThickness, thickness, changedSignal());
}

QColor ShapeItem::defaultLineColor() const
{
    // The color is kept as Color and converted on each call, so the caller gets a copy and can
    // change the shape only through the setter.
    return m_defaultLineColor.toQColor();
}

void ShapeItem::setDefaultLineColor(const QColor& color)
{
    setColor(m_defaultLineColor, color);
}

QColor ShapeItem::defaultFillColor() const
{
    return m_defaultFillColor.toQColor();
}

void ShapeItem::setDefaultFillColor(const QColor& color)
{
    setColor(m_defaultFillColor, color);
}

bool ShapeItem::isForcedQuadratic() const
{
    return m_isForcedQuadratic;
}

void ShapeItem::setIsForcedQuadratic(bool forced)
{
    setAndNotify(m_isForcedQuadratic, forced, changedSignal());
}

QString ShapeItem::textureFilePath() const
{
    return toQString(m_textureFilePath);
}

void ShapeItem::setTextureFilePath(const QString& path)
{
    setPath(m_textureFilePath, path);
}

QString ShapeItem::fillLiningFilePath() const
{
    return toQString(m_fillLiningFilePath);
}

void ShapeItem::setFillLiningFilePath(const QString& path)
{
    setPath(m_fillLiningFilePath, path);
}

float ShapeItem::fillTextureScale() const
{
    return m_fillTextureScale;
}

void ShapeItem::setFillTextureScale(float scale)
{
    // Exact: a NaN never equals, so it is stored and signalled every time.
    setAndNotify(m_fillTextureScale, scale, changedSignal());
}

bool ShapeItem::showTextureAsGrayScale() const
{
    return m_showTextureAsGrayScale;
}

void ShapeItem::setShowTextureAsGrayScale(bool gray)
{
    setAndNotify(m_showTextureAsGrayScale, gray, changedSignal());
}

IShapeItem::PenStyle ShapeItem::defaultPenStyle() const
{
    return m_defaultPenStyle;
}

void ShapeItem::setDefaultPenStyle(PenStyle style)
{
    setAndNotify(m_defaultPenStyle, style, changedSignal());
}

bool ShapeItem::equalsShape(const ShapeItem& other) const
{
    // The base item is compared first, and the properties only when it matches; an empty list of
    // differences means equal. A bad_cast thrown on the way counts as unequal, so it does not
    // reach the caller.
    try {
        return BaseItem::equals(other) && differingProperties(other, true).empty();
    } catch (const std::bad_cast&) {
        return false;
    }
}

void ShapeItem::setPoint(exercise::PointF& field, const QPointF& value)
{
    // Compared as QPointF, with its tolerance: with 100 stored, an x of 100.00000000000001 and the
    // same y counts as equal, so the old value stays and nothing is emitted.
    if (toQPointF(field) == value)
        return;
    field = exercise::PointF{value.x(), value.y()};
    changedSignal().emit();
}

void ShapeItem::setColor(Color& field, const QColor& color)
{
    // The test is made on the QColor a getter would return, not on the stored Color, so the
    // caller's value is compared in its own type.
    if (field.toQColor() == color)
        return;
    field = Color(color);
    changedSignal().emit();
}

void ShapeItem::setPath(UniString& field, const QString& path)
{
    // Compared as QString; the conversion to UniString is made only for a path that will be
    // stored.
    if (toQString(field) == path)
        return;
    field = toUniString(path);
    changedSignal().emit();
}

} // namespace JXV::worksheet::model
