/*
 * Holds two painters to what they leave behind. The recording painter is driven through a fixed
 * series of calls and its text compared as a whole, so wording, rounding and order are all part of
 * the check. The image painter draws in painter units, maps them through an area, a scale and a
 * margin, and is judged by single pixels after finish(). Drawing therefore comes first, finish()
 * next and the pixel checks last. The pixel positions follow from pixel = (unit - area origin) *
 * scale + margin.
 */
#include <Tessel/ImagePainter.h>
#include <Tessel/RecordingPainter.h>

#include <gtest/gtest.h>

#include <QSet>

#include <cmath>
#include <limits>

namespace JXV::worksheet::model::test {
namespace {

TEST(RecordingPainterTest, WritesOneLinePerCall)
{
    RecordingPainter painter;
    painter.save();
    // Recorded numbers are rounded to whole ones: -89.6 becomes -90 here, and the pen width 60.4
    // further down becomes 60.
    painter.rotate(-89.6);
    painter.translate({10, -20});
    worksheet::model::Font font("DejaVu Sans");
    font.setPointSize(12);
    font.setWeight(700);
    font.setItalic(true);
    painter.setFont(font);
    // The text puts alpha first, so red 1, green 2, blue 3 and alpha 4 come out as #04010203.
    painter.setPenColor(Color(1, 2, 3, 4));
    painter.setPenColor(worksheet::model::colors::invalid);
    painter.setPenWidth(7);
    painter.setPen(QBrush(QColor(200, 30, 30)), 1, 0, 60.4);
    // setBrush hands back the brush it replaces. The first call returns the initial empty brush,
    // the second the one with the invalid colour set just before it. The two are also recorded
    // differently, as "invalid" and "none".
    EXPECT_EQ(painter.setBrush(QBrush(QColor())).style(), Qt::NoBrush);
    EXPECT_EQ(painter.setBrush(QBrush(Qt::NoBrush)).color(), QColor());
    painter.drawLine(exercise::Point{1, 2}, exercise::Point{3, 4});
    // Finite coordinates are rounded (1.4 to 1, 2.6 to 3), while NaN and infinity are written out
    // as nan and -inf and remembered by the flag checked at the end.
    painter.drawLine(QPointF(1.4, 2.6), QPointF(std::numeric_limits<double>::quiet_NaN(), -INFINITY));
    painter.drawTickLine({0, 0}, {0, 5});
    painter.drawRect({{1, 2}, 30, 40});
    painter.drawPie(0, 0, 100, 100, 0, 1440);
    QPainterPath path;
    // addPolygon moves to the first point and adds lines to the others without closing the
    // outline, hence one M and two L entries for three points.
    path.addPolygon(QPolygonF({QPointF(0, 0), QPointF(10, 0), QPointF(0, 10)}));
    painter.drawPath(path);
    painter.drawText({{0, 0}, 100, 20}, 33, UniString("Zeile"), 0);
    painter.takeGraphRectangle({{5, 5}, 50, 60});
    painter.restore();

    EXPECT_EQ(painter.text(), "save\n"
                              "rotate -90\n"
                              "translate 10 -20\n"
                              "setFont DejaVu Sans 12 700 italic\n"
                              "setPenColor #04010203\n"
                              "setPenColor invalid\n"
                              "setPenWidth 7\n"
                              "setPen #ffc81e1e 1 0 60\n"
                              "setBrush invalid\n"
                              "setBrush none\n"
                              "drawLine 1 2 3 4\n"
                              "drawLine 1 3 nan -inf\n"
                              "drawTickLine 0 0 0 5\n"
                              "drawRect 1 2 30 40\n"
                              "drawPie 0 0 100 100 0 1440\n"
                              "drawPath M 0 0 L 10 0 L 0 10\n"
                              "drawText 0 0 100 20 33 \"Zeile\" 0\n"
                              "takeGraphRectangle 5 5 50 60\n"
                              "restore\n");
    EXPECT_TRUE(painter.sawNonFinite());
    // clear() has to drop the non-finite flag along with the lines, or a reused painter would
    // still report the earlier NaN.
    painter.clear();
    EXPECT_TRUE(painter.lines().empty());
    EXPECT_FALSE(painter.sawNonFinite());
}

// 0.01 pixels per painter unit and a margin of 5: painter point (1000, 2000) is pixel (5, 5).
ImagePainter smallPainter(bool antialiasing = false)
{
    // The image comes to 4000 * 0.01 + 2 * 5 = 50 pixels wide and 3000 * 0.01 + 2 * 5 = 40 pixels
    // high.
    return ImagePainter(QRectF(1000, 2000, 4000, 3000), 0.01, 5, antialiasing);
}

TEST(ImagePainterTest, PaintsOnAWhiteImageOfTheAreaAndItsMargin)
{
    ImagePainter painter(QRectF(1000, 2000, 4000, 3000), 0.01, 5, false);
    EXPECT_EQ(painter.pixelOf(QPointF(1000, 2000)), QPoint(5, 5));
    painter.setPen(QBrush(QColor(0, 0, 255)), 1, 0, 200);
    // The line lies at y = (3000 - 2000) * 0.01 + 5 = 15 and runs from x = 5 to x = 45. The pen of
    // 200 units is 2 pixels thick, so row 15 is blue and row 17 is already white.
    painter.drawLine(QPointF(1000, 3000), QPointF(5000, 3000));
    const QImage& image = painter.finish();
    EXPECT_EQ(image.size(), QSize(50, 40));
    EXPECT_TRUE(image.hasAlphaChannel());
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(20, 15), QColor(0, 0, 255));
    // A flat cap: the stroke ends where the line ends.
    EXPECT_EQ(image.pixelColor(4, 15), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(20, 17), QColor(Qt::white));
}

TEST(ImagePainterTest, BrushesPensAndColours)
{
    // 4000 units at 0.01 without a margin give 40 by 40 pixels, so a painter coordinate divided by
    // 100 is its pixel.
    ImagePainter painter(QRectF(0, 0, 4000, 4000), 0.01, 0, false);
    EXPECT_EQ(painter.setBrush(QBrush(QColor(0, 200, 0))).style(), Qt::NoBrush);
    EXPECT_EQ(painter.setBrush(QBrush(QColor())).color(), QColor(0, 200, 0));
    // An invalid brush fills nothing; no pen draws no outline.
    painter.setPen(QBrush(Qt::black), 0, 0, 0);
    // Covers pixels 0 to 10 in both directions; pixel (5, 5) in its middle must stay white.
    painter.drawRect({{0, 0}, 1000, 1000});
    // An unset pen colour draws black.
    painter.setPenColor(worksheet::model::colors::invalid);
    painter.setPen(QBrush(QColor(10, 20, 30)), 1, 0, 300);
    // Must follow setPen, which has just brought its own colour (10, 20, 30). The black pixel
    // expected at (30, 5) shows that the later call wins over the brush of the pen.
    painter.setPenColor(worksheet::model::colors::invalid);
    painter.drawTickLine({2000, 500}, {3500, 500});
    painter.setBrush(QBrush(QColor(0, 200, 0)));
    painter.setPen(QBrush(Qt::black), 0, 0, 0);
    QPainterPath path;
    // Covers pixels 0 to 20 across and 20 to 40 down. The outline is left open, yet filling treats
    // it as closed, so (10, 30) is green.
    path.addPolygon(QPolygonF({QPointF(0, 2000), QPointF(2000, 2000), QPointF(2000, 4000), QPointF(0, 4000)}));
    painter.drawPath(path);
    const QImage& image = painter.finish();
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(30, 5), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(10, 30), QColor(0, 200, 0));
}

TEST(ImagePainterTest, AntialiasingIsSwitchable)
{
    for (const bool antialiasing : {false, true}) {
        ImagePainter painter(QRectF(0, 0, 4000, 4000), 0.01, 0, antialiasing);
        painter.setPen(QBrush(Qt::black), 1, 0, 150);
        // The line is slanted on purpose: its edges cut through pixels, which antialiasing blends
        // into shades between black and white. Without it exactly those two colours remain, so
        // more than two means blending.
        painter.drawLine(QPointF(0, 0), QPointF(4000, 3000));
        const QImage image = painter.finish().convertToFormat(QImage::Format_ARGB32);
        QSet<QRgb> colors;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                colors.insert(image.pixel(x, y));
        EXPECT_EQ(colors.size() > 2, antialiasing) << colors.size();
    }
}

TEST(ImagePainterTest, DrawsTextAndStopsDrawingOnceFinished)
{
    ImagePainter painter(QRectF(0, 0, 20000, 5000), 0.01, 0, false);
    worksheet::model::Font font("DejaVu Sans");
    font.setPointSize(20);
    painter.setFont(font);
    painter.setPenColor(Color(0, 0, 0, 255));
    painter.save();
    painter.translate({0, 0});
    painter.rotate(0.0);
    painter.drawText({{0, 0}, 20000, 5000}, Qt::AlignLeft | Qt::AlignTop, UniString("Velmora"), 0);
    painter.restore();
    painter.setOutlineGraphRectangles(true);
    painter.takeGraphRectangle({{100, 100}, 1000, 1000});
    ASSERT_TRUE(painter.graphRectangle());
    // finish() returns a reference to the painter's image. The deep copy freezes the pixels, so
    // the comparison after the late drawRect is not the image against itself.
    const QImage first = painter.finish().copy();
    bool inked = false;
    for (int y = 0; y < first.height() && !inked; ++y)
        for (int x = 0; x < first.width() && !inked; ++x)
            inked = first.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_TRUE(inked);
    painter.drawRect({{0, 0}, 20000, 5000});
    EXPECT_EQ(painter.finish(), first);
}

TEST(ImagePainterTest, AbsurdAreasGiveABoundedImage)
{
    // Unbounded, this would ask for about 1e12 pixels in width; the painter stops at 4096.
    ImagePainter huge(QRectF(0, 0, 1e12, 10), 1.0, 10, false);
    EXPECT_EQ(huge.finish().width(), 4096);
    // A NaN width, a zero height and a negative margin together must still end in an image at
    // least one pixel wide.
    ImagePainter empty(QRectF(0, 0, std::nan(""), 0), 1.0, -3, false);
    EXPECT_GE(empty.finish().width(), 1);
    EXPECT_GE(smallPainter().finish().width(), 1);
}

} // namespace
} // namespace JXV::worksheet::model::test
