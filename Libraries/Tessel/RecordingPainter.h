// RecordingPainter, a painter that draws nothing and writes one text line per call instead.
#pragma once

#include <Tessel/IPainter.h>
#include <Tessel/TesselExport.h>

#include <string>
#include <vector>

namespace JXV::worksheet::model {

// A painter that draws nothing and writes one text line per call instead: the operation's name and
// its arguments, numbers rounded to integers (non-finite ones as nan, inf or -inf), colours as
// #aarrggbb, brushes by their colour, "none" without a fill or "invalid" for an invalid colour. For
// golden logs of what a renderer asks of the host.
class JXV_TESSEL_EXPORT RecordingPainter : public worksheet::model::IPainter
{
public:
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

    const std::vector<std::string>& lines() const { return m_lines; }
    // The lines, each ended by a newline.
    std::string text() const;
    // Whether any number handed over was NaN or infinite.
    bool sawNonFinite() const { return m_sawNonFinite; }
    void clear();

    // The texts the log uses for one value.
    static std::string colorText(const QColor& color);
    static std::string brushText(const QBrush& brush);

private:
    std::string number(double value);
    void add(std::string line);

    std::vector<std::string> m_lines;
    QBrush m_brush;
    bool m_sawNonFinite = false;
};

} // namespace JXV::worksheet::model
