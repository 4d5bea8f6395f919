/*
 * Draws worksheet primitives with a QPainter into an image held in memory. The constructor sizes
 * the image, fills it white and installs the transform from the caller's area to pixels, so
 * drawing calls take area coordinates. Drawing and state changes take effect only while the
 * painter is active. finish ends the painting and hands out the image; later drawing calls do
 * nothing, while pixelOf still maps points.
 */
#include <Tessel/ImagePainter.h>
#include <Tessel/QtFont.h>

#include <QColor>
#include <QPen>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace JXV::worksheet::model {

namespace {

QPointF toQPointF(const exercise::Point& point) { return QPointF(point.x, point.y); }

QRect toQRect(const exercise::Rectangle& rectangle)
{
    return QRect(rectangle.topLeft.x, rectangle.topLeft.y, rectangle.width, rectangle.height);
}

// An unset or otherwise invalid colour draws black.
QColor penColorOf(const worksheet::model::Color& color)
{
    return color.isValid() ? color.toQColor() : QColor(Qt::black);
}

// At most 4096 pixels a side (64 MB), whatever area and scale the caller gives.
QSize imageSizeOf(const QRectF& area, double scale, int margin)
{
    // A length of 10.2 at scale 2 with margin 3 gives 21 + 6 = 27 pixels. The lower bound of 1 and
    // the fallback for non-finite values keep the image from having an empty side.
    const auto extent = [&](double length) {
        const double pixels = std::ceil(length * scale) + 2.0 * margin;
        return std::isfinite(pixels) ? static_cast<int>(std::clamp(pixels, 1.0, 4096.0)) : 1;
    };
    return QSize(extent(area.width()), extent(area.height()));
}

} // namespace

ImagePainter::ImagePainter(const QRectF& area, double scale, int margin, bool antialiasing, int startPenWidth)
    : m_image(imageSizeOf(area, scale, std::max(0, margin)), QImage::Format_ARGB32_Premultiplied)
{
    m_image.fill(Qt::white);
    // QTransform applies the call made last to a point first: subtract the area's corner, scale,
    // then add the margin, which is therefore in unscaled pixels. With left 10, scale 2 and margin
    // 3, x = 15 maps to 13.
    m_toPixels.translate(std::max(0, margin), std::max(0, margin));
    m_toPixels.scale(scale, scale);
    m_toPixels.translate(-area.left(), -area.top());
    m_painter.begin(&m_image);
    m_painter.setRenderHint(QPainter::Antialiasing, antialiasing);
    m_painter.setRenderHint(QPainter::TextAntialiasing, antialiasing);
    m_painter.setTransform(m_toPixels);
    m_painter.setPen(QPen(QBrush(Qt::black), startPenWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    m_painter.setBrush(Qt::NoBrush);
}

// Ends the painting while the image still exists, since members are destroyed only after this body
// has run.
ImagePainter::~ImagePainter()
{
    if (m_painter.isActive())
        m_painter.end();
}

void ImagePainter::save()
{
    if (m_painter.isActive())
        m_painter.save();
}

// Brings back the pen, brush, font and transform of the matching save; the recorded graph
// rectangle and the font scale are not part of that state.
void ImagePainter::restore()
{
    if (m_painter.isActive())
        m_painter.restore();
}

// The angle is in degrees about the current origin and adds to earlier rotations and translations
// until restore.
void ImagePainter::rotate(double angle)
{
    if (m_painter.isActive())
        m_painter.rotate(angle);
}

void ImagePainter::translate(const exercise::Point& offset)
{
    if (m_painter.isActive())
        m_painter.translate(toQPointF(offset));
}

void ImagePainter::setFont(const worksheet::model::Font& font)
{
    if (!m_painter.isActive())
        return;
    // A 12 pt font at a font scale of 1.5 becomes 18 pt. A font sized in pixels reports a point
    // size of -1 and is left as it is.
    QFont scaled = toQFont(font);
    if (m_fontScale != 1.0 && scaled.pointSizeF() > 0)
        scaled.setPointSizeF(scaled.pointSizeF() * m_fontScale);
    m_painter.setFont(scaled);
}

void ImagePainter::setPenColor(const worksheet::model::Color& color)
{
    if (!m_painter.isActive())
        return;
    // Works on a copy of the current pen so that its width, style and caps survive the colour
    // change.
    QPen pen = m_painter.pen();
    pen.setColor(penColorOf(color));
    m_painter.setPen(pen);
}

void ImagePainter::setPenWidth(int width)
{
    if (!m_painter.isActive())
        return;
    QPen pen = m_painter.pen();
    // A negative width counts as 0, which Qt draws one pixel wide at any scale.
    pen.setWidth(std::max(0, width));
    m_painter.setPen(pen);
}

void ImagePainter::setPen(const QBrush& brush, int style, int capStyle, double width)
{
    if (!m_painter.isActive())
        return;
    // Style 0 means no line and any other value a solid one. Cap values other than square and
    // round become flat, and a negative or non-finite width becomes 0.
    QPen pen(brush, std::isfinite(width) ? std::max(0.0, width) : 0.0, style == 0 ? Qt::NoPen : Qt::SolidLine,
             capStyle == Qt::SquareCap || capStyle == Qt::RoundCap ? static_cast<Qt::PenCapStyle>(capStyle)
                                                                    : Qt::FlatCap,
             Qt::MiterJoin);
    // An invalid colour suppresses the line here, whereas setPenColor falls back to black.
    if (!brush.color().isValid())
        pen.setStyle(Qt::NoPen);
    m_painter.setPen(pen);
}

// Returns the brush in use before the call, so that the caller can put it back; once painting has
// ended this is a default brush.
QBrush ImagePainter::setBrush(const QBrush& brush)
{
    const QBrush previous = m_painter.isActive() ? m_painter.brush() : QBrush();
    if (m_painter.isActive())
        m_painter.setBrush(brush.color().isValid() ? brush : QBrush(Qt::NoBrush));
    return previous;
}

void ImagePainter::drawLine(const exercise::Point& start, const exercise::Point& end)
{
    if (m_painter.isActive())
        m_painter.drawLine(toQPointF(start), toQPointF(end));
}

void ImagePainter::drawLine(const QPointF& start, const QPointF& end)
{
    if (m_painter.isActive())
        m_painter.drawLine(start, end);
}

void ImagePainter::drawTickLine(const exercise::Point& start, const exercise::Point& end) { drawLine(start, end); }

void ImagePainter::drawRect(const exercise::Rectangle& rectangle)
{
    if (m_painter.isActive())
        m_painter.drawRect(toQRect(rectangle));
}

// As in QPainter, angles are in sixteenths of a degree, counted counter-clockwise from three
// o'clock; a quarter circle spans 1440.
void ImagePainter::drawPie(int x, int y, int width, int height, int startAngle, int spanAngle)
{
    if (m_painter.isActive())
        m_painter.drawPie(x, y, width, height, startAngle, spanAngle);
}

void ImagePainter::drawPath(const QPainterPath& path)
{
    if (m_painter.isActive())
        m_painter.drawPath(path);
}

// The flags go to QPainter unchanged, and the last argument has no effect on the drawing.
void ImagePainter::drawText(const exercise::Rectangle& rectangle, int flags, const UniString& text, int)
{
    if (m_painter.isActive())
        m_painter.drawText(toQRect(rectangle), flags, QString::fromStdString(text.toUtf8StdString()));
}

void ImagePainter::takeGraphRectangle(const exercise::Rectangle& rectangle)
{
    // Recorded before the checks, so the rectangle is kept even when no outline is drawn.
    m_graphRectangle = rectangle;
    if (!m_outlineGraphRectangles || !m_painter.isActive())
        return;
    // The outline needs its own pen and brush; saving and restoring keeps the caller's settings
    // intact.
    m_painter.save();
    m_painter.setPen(QPen(QColor(Qt::gray), 0));
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRect(toQRect(rectangle));
    m_painter.restore();
}

// Can be called repeatedly. The reference points into this object and is valid only as long as it
// lives.
const QImage& ImagePainter::finish()
{
    if (m_painter.isActive())
        m_painter.end();
    return m_image;
}

QPoint ImagePainter::pixelOf(const QPointF& point) const
{
    // Uses the constructor's transform alone, so rotate and translate have no influence. Rounding
    // down sends -0.5 to pixel -1, where a plain cast would give 0.
    const QPointF pixel = m_toPixels.map(point);
    return QPoint(static_cast<int>(std::floor(pixel.x())), static_cast<int>(std::floor(pixel.y())));
}

} // namespace JXV::worksheet::model
