// Draws the base UI's pictures into a folder at build time: the start screen's icons (with @2x and
// @4x variants), background, greeting pictures and placeholder, the common close and board icons and
// the board introduction's pictures and animations. Shapes only, so no fonts are needed.

#include <Vistrel/resources/GifWriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using JXV::uibase::resources::GifFrame;
using JXV::uibase::resources::GifOptions;

// Set by main before the writers run; file names passed to writeFile and writePng are relative to
// it.
QString g_folder;

// Creates missing parent folders first, as QFile does not. A failed open or an incomplete write is
// reported on stderr and returned as false, so main can end with a failing exit code.
bool writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = g_folder + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool writePng(const QString& name, const QImage& image)
{
    const QString path = g_folder + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

using Drawing = std::function<void(QPainter&, double unit)>;

// Calls the drawing with a painter on a fresh transparent image. The unit is the number of pixels
// per design unit, so one drawing in design coordinates serves several sizes: unit 2 puts the
// design point (14, 6) at pixel (28, 12).
QImage draw(int width, int height, const Drawing& drawing, double unit)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so without this the parts left undrawn would hold noise.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawing(painter, unit);
    return image;
}

// The base name at 1x, "@2x" and "@4x": "name.png", "name@2x.png", "name@4x.png".
bool writeScaledPng(const QString& stem, int side, const Drawing& drawing)
{
    bool ok = true;
    for (int factor : {1, 2, 4}) {
        const QString suffix = factor == 1 ? QString() : QStringLiteral("@%1x").arg(factor);
        // The call stands before && ok, so the remaining sizes are still written after one has
        // failed. For side 64 and factor 2 this draws 128 by 128 pixels with unit 2 into the @2x
        // file.
        ok = writePng(stem + suffix + QStringLiteral(".png"), draw(side * factor, side * factor, drawing, factor)) && ok;
    }
    return ok;
}

// A sheet of paper with a folded corner in the given colour, and a mark of its own.
Drawing documentIcon(QColor colour, const std::function<void(QPainter&, double)>& mark)
{
    return [colour, mark](QPainter& painter, double u) {
        QPainterPath sheet;
        // On a grid of 64 units the sheet spans 14 to 52 across and 6 to 58 down, with its upper
        // right corner cut from (40, 6) to (52, 18).
        sheet.moveTo(14 * u, 6 * u);
        sheet.lineTo(40 * u, 6 * u);
        sheet.lineTo(52 * u, 18 * u);
        sheet.lineTo(52 * u, 58 * u);
        sheet.lineTo(14 * u, 58 * u);
        sheet.closeSubpath();
        painter.setPen(QPen(colour.darker(130), 2 * u));
        painter.setBrush(Qt::white);
        painter.drawPath(sheet);
        painter.setBrush(colour.lighter(150));
        painter.drawPolygon(QPolygonF({QPointF(40 * u, 6 * u), QPointF(40 * u, 18 * u), QPointF(52 * u, 18 * u)}));
        painter.setPen(QPen(colour, 2.5 * u));
        // The mark starts with a pen in the icon's colour and the fold's lighter brush, so closed
        // shapes in a mark come out filled.
        mark(painter, u);
    };
}

void lines(QPainter& painter, double u)
{
    // The lines lie at y = 26, 33, 40 and 47 and run from x = 20 to 46, inside the sheet's edges
    // at 14 and 52.
    for (int i = 0; i < 4; ++i)
        painter.drawLine(QPointF(20 * u, (26 + 7 * i) * u), QPointF(46 * u, (26 + 7 * i) * u));
}

// Each step keeps an earlier failure in ok but still runs, so one run can report several files
// that could not be written.
bool writeStartLayer()
{
    bool ok = true;
    ok = writeScaledPng(QStringLiteral("StartLayer/document_paper_64px"), 64,
                        documentIcon(QColor(0x34, 0x67, 0x9A), lines)) && ok;
    ok = writeScaledPng(QStringLiteral("StartLayer/document_interactive_64px"), 64,
                        documentIcon(QColor(0x2E, 0x9C, 0x6B), [](QPainter& p, double u) {
                            p.drawEllipse(QPointF(33 * u, 38 * u), 10 * u, 10 * u);
                            p.drawLine(QPointF(33 * u, 33 * u), QPointF(33 * u, 43 * u));
                        })) && ok;
    ok = writeScaledPng(QStringLiteral("StartLayer/document_boardwork_64px"), 64,
                        documentIcon(QColor(0x58, 0xA5, 0xB0), [](QPainter& p, double u) {
                            p.drawRect(QRectF(19 * u, 26 * u, 28 * u, 18 * u));
                            p.drawLine(QPointF(33 * u, 44 * u), QPointF(33 * u, 52 * u));
                        })) && ok;
    ok = writeScaledPng(QStringLiteral("StartLayer/document_workbook_64px"), 64,
                        documentIcon(QColor(0x9A, 0x5B, 0x34), [](QPainter& p, double u) {
                            p.drawLine(QPointF(20 * u, 24 * u), QPointF(20 * u, 52 * u));
                            lines(p, u);
                        })) && ok;
    ok = writeScaledPng(QStringLiteral("StartLayer/document_marketplace_64px"), 64,
                        documentIcon(QColor(0xC0, 0x6A, 0x2B), [](QPainter& p, double u) {
                            p.drawRect(QRectF(21 * u, 32 * u, 24 * u, 18 * u));
                            // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is a
                            // half turn. It covers the upper half of its box, whose middle is at y
                            // = 24 + 8 = 32, so the arc ends on the rectangle's top edge.
                            p.drawArc(QRectF(26 * u, 24 * u, 14 * u, 16 * u), 0, 180 * 16);
                        })) && ok;
    ok = writeScaledPng(QStringLiteral("StartLayer/document_template_64px"), 64,
                        documentIcon(QColor(0x6B, 0x4E, 0x9A), [](QPainter& p, double u) {
                            // Reads the icon's colour from the pen documentIcon set, before
                            // replacing that pen with a dashed one.
                            p.setPen(QPen(p.pen().color(), 2 * u, Qt::DashLine));
                            p.drawRect(QRectF(20 * u, 26 * u, 26 * u, 24 * u));
                        })) && ok;
    // This design uses a grid of 32 units and sets its own pen and brush, since it does not go
    // through documentIcon.
    ok = writeScaledPng(QStringLiteral("StartLayer/preview_placeholder"), 32, [](QPainter& p, double u) {
        p.setPen(QPen(QColor(0xAC, 0xC5, 0xDC), 1.5 * u));
        p.setBrush(QColor(0xF2, 0xF6, 0xFA));
        p.drawRect(QRectF(6 * u, 2 * u, 20 * u, 28 * u));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(10 * u, (10 + 6 * i) * u), QPointF(22 * u, (10 + 6 * i) * u));
    }) && ok;

    // The start screen's background: a soft vertical gradient with a light wave.
    QImage background(1052, 588, QImage::Format_ARGB32);
    {
        // The painter lives in this block only, so it has let go of the image before writePng
        // saves it.
        QPainter painter(&background);
        QLinearGradient gradient(0, 0, 0, 588);
        gradient.setColorAt(0, QColor(0xF7, 0xFA, 0xFD));
        gradient.setColorAt(1, QColor(0xE3, 0xEE, 0xF7));
        painter.fillRect(background.rect(), gradient);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath wave;
        wave.moveTo(0, 470);
        wave.cubicTo(300, 400, 700, 560, 1052, 450);
        wave.lineTo(1052, 588);
        wave.lineTo(0, 588);
        wave.closeSubpath();
        painter.fillPath(wave, QColor(0xD6, 0xE6, 0xF3));
    }
    ok = writePng(QStringLiteral("StartLayer/start_widget_background.png"), background) && ok;

    // Vector pictures need no @2x or @4x variants. The disc spans 16 - 7 = 9 to 16 + 7 = 23, which
    // leaves 3 units to the straight rays ending at 6 and starting at 26.
    ok = writeFile(QStringLiteral("StartLayer/greeting_day.svg"),
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">\n"
                   "  <circle cx=\"16\" cy=\"16\" r=\"7\" fill=\"#F6B93B\"/>\n"
                   "  <g stroke=\"#F6B93B\" stroke-width=\"2\" stroke-linecap=\"round\">\n"
                   "    <line x1=\"16\" y1=\"2\" x2=\"16\" y2=\"6\"/><line x1=\"16\" y1=\"26\" x2=\"16\" y2=\"30\"/>\n"
                   "    <line x1=\"2\" y1=\"16\" x2=\"6\" y2=\"16\"/><line x1=\"26\" y1=\"16\" x2=\"30\" y2=\"16\"/>\n"
                   "    <line x1=\"6\" y1=\"6\" x2=\"9\" y2=\"9\"/><line x1=\"23\" y1=\"23\" x2=\"26\" y2=\"26\"/>\n"
                   "    <line x1=\"6\" y1=\"26\" x2=\"9\" y2=\"23\"/><line x1=\"23\" y1=\"9\" x2=\"26\" y2=\"6\"/>\n"
                   "  </g>\n</svg>\n") && ok;
    ok = writeFile(QStringLiteral("StartLayer/greeting_night.svg"),
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">\n"
                   "  <path d=\"M20 4 A12 12 0 1 0 28 22 A10 10 0 1 1 20 4 Z\" fill=\"#34679A\"/>\n"
                   "  <circle cx=\"8\" cy=\"8\" r=\"1.5\" fill=\"#58A5B0\"/>\n"
                   "  <circle cx=\"13\" cy=\"4\" r=\"1\" fill=\"#58A5B0\"/>\n"
                   "</svg>\n") && ok;
    return ok;
}

bool writeCommonIcons()
{
    bool ok = writeScaledPng(QStringLiteral("icons/common/close"), 12, [](QPainter& p, double u) {
        // The round caps add 0.8 units at each end, which the 2 unit distance from the edge leaves
        // room for.
        p.setPen(QPen(Qt::black, 1.6 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2 * u, 2 * u), QPointF(10 * u, 10 * u));
        p.drawLine(QPointF(10 * u, 2 * u), QPointF(2 * u, 10 * u));
    });
    // The information sign: a blue letter i in a grey ring.
    ok = writeScaledPng(QStringLiteral("icons/common/sign_info"), 32, [](QPainter& p, double u) {
        p.setPen(QPen(QColor(0x9B, 0x9C, 0x9F), 2.5 * u));
        p.setBrush(Qt::white);
        // The ring reaches 13.5 + 1.25 = 14.75 units from the centre, so it fits in the half width
        // of 16.
        p.drawEllipse(QPointF(16 * u, 16 * u), 13.5 * u, 13.5 * u);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x25, 0x5A, 0x91));
        p.drawEllipse(QPointF(16 * u, 9.5 * u), 2.2 * u, 2.2 * u);
        p.drawRoundedRect(QRectF(14 * u, 13.5 * u, 4 * u, 11 * u), 1 * u, 1 * u);
    }) && ok;
    // The warning sign: a black exclamation mark in a yellow triangle, at 32 and at 24 pixels.
    for (int side : {32, 24}) {
        const QString stem = QStringLiteral("icons/common/sign_warning_%1px").arg(side);
        ok = writeScaledPng(stem, side, [side](QPainter& p, double u) {
            // Turns units of a 32 unit grid into pixels for either side: side 24 with u = 2 gives
            // s = 1.5, and 32 * 1.5 = 48 is the image's width.
            const double s = side * u / 32.0;
            QPainterPath triangle;
            triangle.moveTo(16 * s, 2.5 * s);
            triangle.lineTo(30 * s, 28.5 * s);
            triangle.lineTo(2 * s, 28.5 * s);
            triangle.closeSubpath();
            p.setPen(QPen(QColor(0x8A, 0x6D, 0x00), 1.5 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(QColor(0xFC, 0xD3, 0x56));
            p.drawPath(triangle);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawRoundedRect(QRectF(14.5 * s, 10 * s, 3 * s, 10.5 * s), 1 * s, 1 * s);
            p.drawEllipse(QPointF(16 * s, 24 * s), 1.8 * s, 1.8 * s);
        }) && ok;
    }
    ok = writeFile(QStringLiteral("icons/common/file_board.svg"),
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">\n"
                   "  <rect x=\"3\" y=\"5\" width=\"26\" height=\"17\" rx=\"2\" fill=\"#FFFFFF\" stroke=\"#34679A\" "
                   "stroke-width=\"2\"/>\n"
                   "  <line x1=\"16\" y1=\"22\" x2=\"16\" y2=\"29\" stroke=\"#34679A\" stroke-width=\"2\"/>\n"
                   "  <line x1=\"10\" y1=\"29\" x2=\"22\" y2=\"29\" stroke=\"#34679A\" stroke-width=\"2\"/>\n"
                   "</svg>\n") && ok;
    return ok;
}

// A board with a shape that moves, appears or fades, per animation.
QImage boardFrame(int kind, int frame, int frames)
{
    const int w = 240;
    const int h = 135;
    QImage image(w, h, QImage::Format_RGB32);
    // writeGif turns this colour into white: 0xF7 is 247, and (247 * 5 + 127) / 255 = 5 is the
    // cube's top level. In the finished animation the outline alone separates board and
    // background.
    image.fill(QColor(0xF7, 0xFA, 0xFD));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x34, 0x67, 0x9A), 3));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(12, 10, w - 24, h - 30));
    // Runs from 0 up to but not including 1: with 12 frames the last value is 11/12, so the loop
    // does not show its start state twice.
    const double t = static_cast<double>(frame) / frames;
    const QColor accent = QColor::fromHsv((kind * 47) % 360, 160, 200);
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    // Kinds beyond 3 reuse the motions: 4 moves like 0, 5 appears like 1 and 6 disappears like 2,
    // each in its own colour.
    switch (kind % 4) {
    case 0: // moves across
        // With 12 frames the centre goes from x = 30 to 30 + 180 * 11 / 12 = 195, so the circle of
        // radius 14 stays within the board's right edge at 228.
        painter.drawEllipse(QPointF(30 + t * (w - 60), h / 2.0 - 10), 14, 14);
        break;
    case 1: // appears
        painter.setOpacity(t);
        painter.drawRect(QRectF(w / 2.0 - 30, h / 2.0 - 30, 60, 40));
        break;
    case 2: // disappears
        painter.setOpacity(1.0 - t);
        painter.drawRect(QRectF(w / 2.0 - 30, h / 2.0 - 30, 60, 40));
        break;
    default: // a pointer taps
        painter.drawEllipse(QPointF(w / 2.0, h / 2.0 - 10), 8 + 8 * std::sin(t * 3.14159), 8 + 8 * std::sin(t * 3.14159));
        break;
    }
    return image;
}

bool writeBoardwork()
{
    bool ok = true;
    // The position in this list is the kind passed to boardFrame, so reordering names changes
    // which motion a file gets; the loop bound of 7 must match the list.
    const char* animations[] = {"introduction_interaction_menu", "introduction_move",
                                "introduction_show",             "introduction_hide",
                                "introduction_exercise_items",   "introduction_show_on_whiteboard",
                                "introduction_examples"};
    for (int kind = 0; kind < 7; ++kind) {
        std::vector<GifFrame> frames;
        constexpr int count = 12;
        for (int frame = 0; frame < count; ++frame)
            frames.push_back({boardFrame(kind, frame, count), 120});
        GifOptions options;
        options.loopCount = 0;
        ok = writeFile(QStringLiteral("Boardwork/%1.gif").arg(QLatin1String(animations[kind])),
                       JXV::uibase::resources::writeGif(frames, options)) && ok;
    }
    const auto picture = [](int w, int h, QColor accent) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x34, 0x67, 0x9A), 4));
        painter.setBrush(QColor(0xF7, 0xFA, 0xFD));
        painter.drawRoundedRect(QRectF(8, 8, w - 16, h - 16), 12, 12);
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        // Centres lie at the quarter points: for w = 480 they are 120, 240 and 360, with radius
        // 200 / 8 = 25.
        for (int i = 0; i < 3; ++i)
            painter.drawEllipse(QPointF(w * (i + 1) / 4.0, h / 2.0), h / 8.0, h / 8.0);
        return image;
    };
    ok = writePng(QStringLiteral("Boardwork/introduction_welcome.png"), picture(480, 200, QColor(0x58, 0xA5, 0xB0))) && ok;
    ok = writePng(QStringLiteral("Boardwork/introduction_examples_tutorial.png"),
                  picture(960, 540, QColor(0xF6, 0xB9, 0x3B))) && ok;
    return ok;
}

// The toolbar's add and remove signs: a green plus and a red minus in a circle.
bool writeToolbarIcons()
{
    const auto sign = [](QColor colour, bool plus) {
        // Captures copies, as the returned drawing outlives the call to sign.
        return [colour, plus](QPainter& p, double u) {
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawEllipse(QPointF(8 * u, 8 * u), 7 * u, 7 * u);
            p.setPen(QPen(Qt::white, 2 * u, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(4.5 * u, 8 * u), QPointF(11.5 * u, 8 * u));
            if (plus)
                p.drawLine(QPointF(8 * u, 4.5 * u), QPointF(8 * u, 11.5 * u));
        };
    };
    bool ok = writeScaledPng(QStringLiteral("Toolbar/add"), 16, sign(QColor(0x3C, 0x9A, 0x4A), true));
    return writeScaledPng(QStringLiteral("Toolbar/remove"), 16, sign(QColor(0xC8, 0x3A, 0x32), false)) && ok;
}

} // namespace

// No QGuiApplication is created, so the drawings must keep to shapes: Qt needs it for text.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        // Exit code 2 marks wrong usage, 1 a picture that could not be written.
        return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[1]);
    // Here && stops at the first group that fails, while the steps within a group go on after a
    // failure.
    const bool ok = writeStartLayer() && writeCommonIcons() && writeBoardwork() && writeToolbarIcons();
    return ok ? 0 : 1;
}
