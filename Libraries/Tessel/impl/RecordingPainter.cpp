/*
 * Turns drawing calls into lines of text, so that a drawing can be compared or read without a
 * picture. Each call formats its arguments through the helpers and appends one entry with add();
 * text() joins the entries and clear() starts afresh. Floating-point values go through number(),
 * which also remembers whether a NaN or an infinity was met. Apart from the entries and that flag,
 * the brush is the state the calls here change, because setBrush has to return the previous one.
 */
#include <Tessel/RecordingPainter.h>

#include <cmath>
#include <cstdio>
#include <utility>

namespace JXV::worksheet::model {

namespace {

std::string pointText(const exercise::Point& point)
{
    return std::to_string(point.x) + ' ' + std::to_string(point.y);
}

std::string rectangleText(const exercise::Rectangle& rectangle)
{
    return pointText(rectangle.topLeft) + ' ' + std::to_string(rectangle.width) + ' ' +
           std::to_string(rectangle.height);
}

} // namespace

std::string RecordingPainter::colorText(const QColor& color)
{
    if (!color.isValid())
        return "invalid";
    // Room for '#', eight hex digits and the terminating zero. The digits run alpha, red, green,
    // blue, so opaque red gives "#ffff0000".
    char text[10];
    std::snprintf(text, sizeof text, "#%08x", static_cast<unsigned>(color.rgba()));
    return text;
}

std::string RecordingPainter::brushText(const QBrush& brush)
{
    // Tested before the colour, because a brush without a style still carries one and would
    // otherwise read as painting.
    if (brush.style() == Qt::NoBrush)
        return "none";
    return colorText(brush.color());
}

std::string RecordingPainter::number(double value)
{
    // NaN and infinity have no integer to round to, so they are caught before llround. The flag
    // stays set until clear(), even if later values are finite.
    if (std::isnan(value)) {
        m_sawNonFinite = true;
        return "nan";
    }
    if (std::isinf(value)) {
        m_sawNonFinite = true;
        return value > 0 ? "inf" : "-inf";
    }
    // Rounds to the nearest integer, halves away from zero: 2.5 gives "3", -2.5 gives "-3" and
    // -0.4 gives "0". Differences that vanish in this rounding do not show in the recording.
    return std::to_string(std::llround(value));
}

void RecordingPainter::add(std::string line) { m_lines.push_back(std::move(line)); }

void RecordingPainter::save() { add("save"); }

void RecordingPainter::restore() { add("restore"); }

void RecordingPainter::rotate(double angle) { add("rotate " + number(angle)); }

void RecordingPainter::translate(const exercise::Point& offset) { add("translate " + pointText(offset)); }

void RecordingPainter::setFont(const worksheet::model::Font& font)
{
    // The style words appear only when set, as in "setFont Serif 12 700 italic".
    add("setFont " + font.family() + ' ' + std::to_string(font.pointSize()) + ' ' + std::to_string(font.weight()) +
        (font.italic() ? " italic" : "") + (font.underline() ? " underline" : ""));
}

void RecordingPainter::setPenColor(const worksheet::model::Color& color)
{
    add("setPenColor " + (color.isValid() ? colorText(color.toQColor()) : std::string("invalid")));
}

void RecordingPainter::setPenWidth(int width) { add("setPenWidth " + std::to_string(width)); }

void RecordingPainter::setPen(const QBrush& brush, int style, int capStyle, double width)
{
    add("setPen " + brushText(brush) + ' ' + std::to_string(style) + ' ' + std::to_string(capStyle) + ' ' +
        number(width));
}

QBrush RecordingPainter::setBrush(const QBrush& brush)
{
    add("setBrush " + brushText(brush));
    // Stores the new brush and returns the one it replaces, so a caller can put the old one back
    // later.
    return std::exchange(m_brush, brush);
}

void RecordingPainter::drawLine(const exercise::Point& start, const exercise::Point& end)
{
    add("drawLine " + pointText(start) + ' ' + pointText(end));
}

void RecordingPainter::drawLine(const QPointF& start, const QPointF& end)
{
    const std::string first = number(start.x()) + ' ' + number(start.y());
    add("drawLine " + first + ' ' + number(end.x()) + ' ' + number(end.y()));
}

void RecordingPainter::drawTickLine(const exercise::Point& start, const exercise::Point& end)
{
    add("drawTickLine " + pointText(start) + ' ' + pointText(end));
}

void RecordingPainter::drawRect(const exercise::Rectangle& rectangle) { add("drawRect " + rectangleText(rectangle)); }

void RecordingPainter::drawPie(int x, int y, int width, int height, int startAngle, int spanAngle)
{
    add("drawPie " + std::to_string(x) + ' ' + std::to_string(y) + ' ' + std::to_string(width) + ' ' +
        std::to_string(height) + ' ' + std::to_string(startAngle) + ' ' + std::to_string(spanAngle));
}

// Each element of the path: M for a move, L for a line, C for a curve's points.
void RecordingPainter::drawPath(const QPainterPath& path)
{
    std::string line = "drawPath";
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        // Qt keeps a cubic curve as three elements, one for each control point and one for the end
        // point, so a single curve gives three " C " entries. A move to 0,0 and a line to 10,5
        // give "drawPath M 0 0 L 10 5"; an empty path gives "drawPath" alone.
        line += element.isMoveTo() ? " M " : element.isLineTo() ? " L " : " C ";
        line += number(element.x);
        line += ' ';
        line += number(element.y);
    }
    add(std::move(line));
}

void RecordingPainter::drawText(const exercise::Rectangle& rectangle, int flags, const UniString& text, int reserved)
{
    add("drawText " + rectangleText(rectangle) + ' ' + std::to_string(flags) + " \"" + text.toUtf8StdString() + "\" " +
        std::to_string(reserved));
}

void RecordingPainter::takeGraphRectangle(const exercise::Rectangle& rectangle)
{
    add("takeGraphRectangle " + rectangleText(rectangle));
}

std::string RecordingPainter::text() const
{
    std::string all;
    for (const std::string& line : m_lines) {
        all += line;
        // Every entry ends with a newline, the last one included; with nothing recorded the result
        // is empty.
        all += '\n';
    }
    return all;
}

void RecordingPainter::clear()
{
    // m_brush is kept, so the next setBrush still returns the brush set before the clearing.
    m_lines.clear();
    m_sawNonFinite = false;
}

} // namespace JXV::worksheet::model
