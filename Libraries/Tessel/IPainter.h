// IPainter, the drawing surface the host hands to the model's renderers.
#pragma once

#include <Drillforge/Color.h>
#include <Tessel/Font.h>

#include <Drillforge/GeometryTypes.h>

#include <Lexica/UniString.h>

#include <QBrush>
#include <QPainterPath>
#include <QPointF>

namespace JXV::worksheet::model {

// The drawing surface the host hands to the model's renderers (table frames, chart graphs, chart
// legends). Painter coordinates are thousandths of the model's length unit.
class IPainter
{
public:
    virtual ~IPainter() = default;

    virtual void save() = 0;
    virtual void restore() = 0;
    // Degrees; positive turns clockwise on the page.
    virtual void rotate(double angle) = 0;
    virtual void translate(const exercise::Point& offset) = 0;
    virtual void setFont(const Font& font) = 0;
    // An unset colour (all components -1) draws black.
    virtual void setPenColor(const Color& color) = 0;
    virtual void setPenWidth(int width) = 0;
    // style: 1 a solid line, 0 no pen; capStyle 0 ends the line flat at its end points.
    virtual void setPen(const QBrush& brush, int style, int capStyle, double width) = 0;
    // Returns the brush that was set before. A brush of an invalid colour fills nothing.
    virtual QBrush setBrush(const QBrush& brush) = 0;
    virtual void drawLine(const exercise::Point& start, const exercise::Point& end) = 0;
    virtual void drawLine(const QPointF& start, const QPointF& end) = 0;
    // A tick mark of an axis; drawn like a line.
    virtual void drawTickLine(const exercise::Point& start, const exercise::Point& end) = 0;
    virtual void drawRect(const exercise::Rectangle& rectangle) = 0;
    // Angles in sixteenths of a degree, 0 at 3 o'clock, positive counter-clockwise.
    virtual void drawPie(int x, int y, int width, int height, int startAngle, int spanAngle) = 0;
    virtual void drawPath(const QPainterPath& path) = 0;
    virtual void drawText(const exercise::Rectangle& rectangle, int flags, const UniString& text, int reserved) = 0;
    // The rectangle a chart graph occupies, handed over before it draws.
    virtual void takeGraphRectangle(const exercise::Rectangle& rectangle) = 0;
};

} // namespace JXV::worksheet::model
