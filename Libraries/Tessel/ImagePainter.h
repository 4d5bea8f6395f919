// ImagePainter, a painter onto a white ARGB image through QPainter.
#pragma once

#include <Tessel/IPainter.h>
#include <Tessel/TesselExport.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>

#include <optional>

namespace JXV::worksheet::model {

// A painter onto a white ARGB image through QPainter. The image shows area (painter coordinates)
// scaled by scale pixels per painter unit, with margin pixels of white around it. It starts with a
// black pen of startPenWidth painter units and no brush. At most 4096 pixels a side. Needs a
// QGuiApplication.
class JXV_TESSEL_EXPORT ImagePainter : public worksheet::model::IPainter
{
public:
    ImagePainter(const QRectF& area, double scale, int margin, bool antialiasing, int startPenWidth = 0);
    ~ImagePainter() override;
    ImagePainter(const ImagePainter&) = delete;
    ImagePainter& operator=(const ImagePainter&) = delete;

    void save() override;
    void restore() override;
    void rotate(double angle) override;
    void translate(const exercise::Point& offset) override;
    void setFont(const worksheet::model::Font& font) override;
    void setPenColor(const worksheet::model::Color& color) override;
    void setPenWidth(int width) override;
    void setPen(const QBrush& brush, int style, int capStyle, double width) override;
    QBrush setBrush(const QBrush& brush) override;
    void drawLine(const exercise::Point& start, const exercise::Point& end) override;
    void drawLine(const QPointF& start, const QPointF& end) override;
    void drawTickLine(const exercise::Point& start, const exercise::Point& end) override;
    void drawRect(const exercise::Rectangle& rectangle) override;
    void drawPie(int x, int y, int width, int height, int startAngle, int spanAngle) override;
    void drawPath(const QPainterPath& path) override;
    void drawText(const exercise::Rectangle& rectangle, int flags, const UniString& text, int reserved) override;
    void takeGraphRectangle(const exercise::Rectangle& rectangle) override;

    // The graph rectangles handed over are outlined in grey when set.
    void setOutlineGraphRectangles(bool outline) { m_outlineGraphRectangles = outline; }
    // Texts are drawn at their point size times scale (1 unless set): the factor from points to
    // painter units that their measuring used.
    void setFontScale(double scale) { m_fontScale = scale; }
    const std::optional<exercise::Rectangle>& graphRectangle() const { return m_graphRectangle; }

    // Ends the painting and gives the picture; later calls draw nothing.
    const QImage& finish();
    // The pixel that shows the painter point (x, y).
    QPoint pixelOf(const QPointF& point) const;

private:
    QImage m_image;
    QPainter m_painter;
    QTransform m_toPixels;
    std::optional<exercise::Rectangle> m_graphRectangle;
    bool m_outlineGraphRectangles = false;
    double m_fontScale = 1.0;
};

} // namespace JXV::worksheet::model
