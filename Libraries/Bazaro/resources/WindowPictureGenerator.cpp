// Draws the marketplace window's pictures into a folder at build time: preview placeholders (paper
// portrait 1 : 1.414, tablet landscape 197 : 102), the large error picture, arrows, cursors and the icons of
// the details panel, the dialog, the category picker, the upload dialog and the report dialog, each at 1x,
// @2x and @4x.
// Shapes only, so no fonts are needed.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

// Set by main before any picture is written. The stems in this program carry their own
// "icons/common/" part, so the folder is used as it is.
QString g_folder;

using Drawing = std::function<void(QPainter&, double unit)>;

// The painter is not scaled here; the drawing gets the factor as its unit and must multiply every
// coordinate and pen width by it. A value left unmultiplied would keep its 1x size in the @2x and
// @4x images. A size of 247 x 350 gives images of 247 x 350, 494 x 700 and 988 x 1400.
bool writeScaled(const QString& stem, int width, int height, const Drawing& drawing)
{
    bool ok = true;
    for (int factor : {1, 2, 4}) {
        QImage image(width * factor, height * factor, QImage::Format_ARGB32);
        // QImage does not clear its memory, so without this the unpainted parts would show
        // arbitrary pixels.
        image.fill(Qt::transparent);
        {
            // The painter's scope ends before the save, so the painting is complete by then.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            drawing(painter, factor);
        }
        const QString suffix = factor == 1 ? QString() : QStringLiteral("@%1x").arg(factor);
        const QString path = g_folder + QLatin1Char('/') + stem + suffix + QStringLiteral(".png");
        // A folder that can't be made shows up as a failed save below, which names the path.
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
            ok = false;
        }
    }
    return ok;
}

bool writeSquare(const QString& stem, int side, const Drawing& drawing)
{
    return writeScaled(stem, side, side, drawing);
}

// A grey sheet with a few text lines, for pages not loaded yet.
Drawing placeholder(int width, int height)
{
    // The size is captured by value because the drawing runs after placeholder has returned.
    return [width, height](QPainter& p, double u) {
        p.fillRect(QRectF(0, 0, width * u, height * u), QColor(0xF4, 0xF5, 0xF6));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xDD, 0xDF, 0xE2));
        const double margin = width * u * 0.12;
        const double line = height * u * 0.035;
        for (int row = 0; row < 6; ++row) {
            // For a sheet 350 high at 1x a bar is 12.25 high, the first starts at 52.5 and the
            // next follow every 29.4, so the sixth ends at 211.75.
            const double top = height * u * 0.15 + row * line * 2.4;
            // Rows 2 and 5 are cut to 60 percent, like the last line of a paragraph. At a width of
            // 247 the full bars are about 188 long and the short ones about 113.
            const double length = (width * u - 2 * margin) * (row % 3 == 2 ? 0.6 : 1.0);
            p.drawRect(QRectF(margin, top, length, line));
        }
    };
}

// A red circle with a white cross: a page that could not be loaded.
void drawError(QPainter& p, double side)
{
    // Here side is the finished edge length in pixels, already multiplied by the unit; the same
    // holds for the arrow and magnifier functions below.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC6, 0x28, 0x28));
    p.drawEllipse(QRectF(side * 0.06, side * 0.06, side * 0.88, side * 0.88));
    p.setPen(QPen(Qt::white, side * 0.1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(side * 0.33, side * 0.33), QPointF(side * 0.67, side * 0.67));
    p.drawLine(QPointF(side * 0.67, side * 0.33), QPointF(side * 0.33, side * 0.67));
}

void drawArrow(QPainter& p, double side, bool left)
{
    p.setPen(QPen(QColor(0x33, 0x66, 0x99), side * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The right arrow mirrors the left one about the middle: tips at 0.3 and 0.7, back ends at
    // 0.62 and 0.38. For side 32 the left arrow runs from x 19.84 to its tip at 9.6.
    const double tip = left ? side * 0.3 : side * 0.7;
    const double back = left ? side * 0.62 : side * 0.38;
    QPainterPath chevron;
    chevron.moveTo(back, side * 0.2);
    chevron.lineTo(tip, side * 0.5);
    chevron.lineTo(back, side * 0.8);
    // The path stays open and the new painter has no brush, so just the two strokes appear.
    p.drawPath(chevron);
}

void drawMagnifier(QPainter& p, double side)
{
    p.setPen(QPen(Qt::black, side * 0.09, Qt::SolidLine, Qt::RoundCap));
    // The lens is filled with partly transparent white, so the background shows through a little.
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QRectF(side * 0.12, side * 0.12, side * 0.5, side * 0.5));
    p.drawLine(QPointF(side * 0.56, side * 0.56), QPointF(side * 0.88, side * 0.88));
}

void drawSheet(QPainter& p, const QRectF& r, QColor edge)
{
    // The outline is centred on the edge of r, so half its width lies outside; callers must leave
    // 4 percent of the sheet's width free around it.
    p.setPen(QPen(edge, r.width() * 0.08));
    p.setBrush(Qt::white);
    p.drawRect(r);
}

bool writePreviewPictures()
{
    // The size appears twice, once for the image and once for the sheet drawn in it. The two must
    // agree, or the sheet will be cut off or leave a transparent strip.
    bool ok = writeScaled(QStringLiteral("icons/common/small_preview_placeholder"), 247, 350, placeholder(247, 350));
    ok = writeScaled(QStringLiteral("icons/common/large_preview_placeholder"), 495, 700, placeholder(495, 700)) && ok;
    ok = writeScaled(QStringLiteral("icons/common/small_preview_placeholder_tablet"), 350, 181, placeholder(350, 181)) && ok;
    ok = writeScaled(QStringLiteral("icons/common/large_preview_placeholder_tablet"), 700, 362, placeholder(700, 362)) && ok;
    ok = writeSquare(QStringLiteral("icons/common/large_preview_placeholder_error_384px"), 384,
                     [](QPainter& p, double u) { drawError(p, 384 * u); }) && ok;
    // Two sizes and two directions give four stems, each written at three scales.
    for (int side : {32, 48}) {
        ok = writeSquare(QStringLiteral("icons/common/left-arrow_%1px").arg(side), side,
                         [side](QPainter& p, double u) { drawArrow(p, side * u, true); }) && ok;
        ok = writeSquare(QStringLiteral("icons/common/right-arrow_%1px").arg(side), side,
                         [side](QPainter& p, double u) { drawArrow(p, side * u, false); }) && ok;
    }
    ok = writeSquare(QStringLiteral("icons/common/magnifying_glass_32px"), 32,
                     [](QPainter& p, double u) { drawMagnifier(p, 32 * u); }) && ok;
    ok = writeSquare(QStringLiteral("icons/common/no_preview_32px"), 32, [](QPainter& p, double u) {
        drawMagnifier(p, 32 * u);
        // drawMagnifier leaves its black pen on the painter, so the red one must be set after it;
        // the stroke then crosses the finished glass.
        p.setPen(QPen(QColor(0xC6, 0x28, 0x28), 3 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4 * u, 28 * u), QPointF(28 * u, 4 * u));
    }) && ok;
    ok = writeSquare(QStringLiteral("icons/common/cross_48px"), 48, [](QPainter& p, double u) {
        p.setPen(QPen(QColor(0x4F, 0x4F, 0x4F), 4 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(14 * u, 14 * u), QPointF(34 * u, 34 * u));
        p.drawLine(QPointF(34 * u, 14 * u), QPointF(14 * u, 34 * u));
    }) && ok;
    return ok;
}

// The gallery's and the top bar's pictures: download, copy, the logo, the output targets' sheets
// and the language flags.
bool writeBrowsingIcons()
{
    bool ok = writeSquare(QStringLiteral("icons/common/download_24px"), 24, [](QPainter& p, double u) {
        // White strokes on a transparent ground: the picture needs a darker surface behind it to
        // be seen.
        p.setPen(QPen(Qt::white, 2.5 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(12 * u, 3 * u), QPointF(12 * u, 15 * u));
        p.drawPolyline(QPolygonF({QPointF(7 * u, 10 * u), QPointF(12 * u, 15 * u), QPointF(17 * u, 10 * u)}));
        p.drawLine(QPointF(4 * u, 20 * u), QPointF(20 * u, 20 * u));
    });
    ok = writeSquare(QStringLiteral("icons/common/copy_16px"), 16, [](QPainter& p, double u) {
        // The rear sheet goes first, from 5 to 14; the front one, from 2 to 11, then hides the
        // corner where they overlap.
        drawSheet(p, QRectF(5 * u, 5 * u, 9 * u, 9 * u), QColor(0x4F, 0x4F, 0x4F));
        drawSheet(p, QRectF(2 * u, 2 * u, 9 * u, 9 * u), QColor(0x4F, 0x4F, 0x4F));
    }) && ok;
    ok = writeSquare(QStringLiteral("icons/common/marketplace_logo_32px"), 32, [](QPainter& p, double u) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x33, 0x66, 0x99));
        p.drawRoundedRect(QRectF(2 * u, 10 * u, 28 * u, 20 * u), 3 * u, 3 * u);
        p.setBrush(QColor(0xF2, 0xA9, 0x00));
        // The roof reaches down to 11 while the base starts at 10, so it covers the base's rounded
        // upper corners without a gap.
        p.drawPolygon(QPolygonF({QPointF(1 * u, 11 * u), QPointF(6 * u, 3 * u), QPointF(26 * u, 3 * u),
                                 QPointF(31 * u, 11 * u)}));
    }) && ok;
    const struct
    {
        const char* stem;
        // Width and height in units on the 24-unit canvas. The widest sheet, 22, has an outline of
        // 1.76, which still fits: its outer edge lies at 0.12.
        QSizeF sheet;
    } targets[] = {{"paper", {12, 17}}, {"tablet", {20, 12}}, {"board", {22, 13}}};
    for (const auto& target : targets) {
        ok = writeSquare(QStringLiteral("icons/common/menu_dropdown_%1").arg(QLatin1String(target.stem)), 24,
                         [target](QPainter& p, double u) {
                             const QSizeF size = target.sheet * u;
                             // Half of the remaining space goes on each side: the paper sheet of
                             // 12 x 17 starts at (6, 3.5).
                             drawSheet(p, QRectF(QPointF((24 * u - size.width()) / 2, (24 * u - size.height()) / 2), size),
                                       QColor(0x33, 0x66, 0x99));
                         }) && ok;
    }
    const struct
    {
        const char* code;
        QColor top;
        QColor middle;
        QColor bottom;
    } flags[] = {{"de", Qt::black, QColor(0xDD, 0x00, 0x00), QColor(0xFF, 0xCE, 0x00)},
                 {"en", QColor(0x01, 0x21, 0x69), Qt::white, QColor(0xC8, 0x10, 0x2E)},
                 {"fr", QColor(0x00, 0x23, 0x95), Qt::white, QColor(0xED, 0x29, 0x39)}};
    for (const auto& flag : flags) {
        ok = writeScaled(QStringLiteral("icons/common/flag_%1").arg(QLatin1String(flag.code)), 24, 16,
                         [flag](QPainter& p, double u) {
                             // Three equal bands share the height of 16 units, starting at 0, 5.33
                             // and 10.67 at 1x.
                             p.fillRect(QRectF(0, 0, 24 * u, 16 * u / 3), flag.top);
                             p.fillRect(QRectF(0, 16 * u / 3, 24 * u, 16 * u / 3), flag.middle);
                             p.fillRect(QRectF(0, 32 * u / 3, 24 * u, 16 * u / 3), flag.bottom);
                         }) && ok;
    }
    return ok;
}

// The dialogs' pictures: folder, upload, information, the upload arrow and the report flag.
bool writeDialogIcons()
{
    bool ok = true;
    ok = writeSquare(QStringLiteral("icons/common/folder_blue_32px"), 32, [](QPainter& p, double u) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x4A, 0x86, 0xC8));
        // The tab reaches down to 12 and the body starts at 9. With the same colour and no outline
        // they merge into one shape.
        p.drawRoundedRect(QRectF(2 * u, 6 * u, 12 * u, 6 * u), 1.5 * u, 1.5 * u);
        p.drawRoundedRect(QRectF(2 * u, 9 * u, 28 * u, 19 * u), 2 * u, 2 * u);
    }) && ok;
    ok = writeSquare(QStringLiteral("icons/common/marketplace_upload_32px"), 32, [](QPainter& p, double u) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x33, 0x66, 0x99));
        p.drawRoundedRect(QRectF(2 * u, 14 * u, 28 * u, 16 * u), 3 * u, 3 * u);
        p.setBrush(QColor(0x3C, 0xA5, 0x3C));
        // The arrow is drawn after the box so that it stands in front of it. Head and shaft
        // overlap between 10 and 11, which avoids a seam.
        p.drawPolygon(QPolygonF({QPointF(16 * u, 1 * u), QPointF(25 * u, 11 * u), QPointF(7 * u, 11 * u)}));
        p.drawRect(QRectF(13 * u, 10 * u, 6 * u, 9 * u));
    }) && ok;
    ok = writeSquare(QStringLiteral("icons/common/information2_48px"), 48, [](QPainter& p, double u) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x33, 0x66, 0x99));
        p.drawEllipse(QRectF(3 * u, 3 * u, 42 * u, 42 * u));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(24 * u, 14 * u), 3.5 * u, 3.5 * u);
        // The bar is 7 wide from 20.5, so its middle is at 24, in line with the dot above and the
        // circle.
        p.drawRoundedRect(QRectF(20.5 * u, 20 * u, 7 * u, 18 * u), 2 * u, 2 * u);
    }) && ok;
    ok = writeSquare(QStringLiteral("icons/common/arrow_up_green_16px"), 16, [](QPainter& p, double u) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3C, 0xA5, 0x3C));
        p.drawPolygon(QPolygonF({QPointF(8 * u, 1 * u), QPointF(15 * u, 9 * u), QPointF(1 * u, 9 * u)}));
        p.drawRect(QRectF(5.5 * u, 8 * u, 5 * u, 7 * u));
    }) && ok;
    // A red flag on a grey pole: reporting a worksheet.
    ok = writeSquare(QStringLiteral("icons/common/report_abuse_32px"), 32, [](QPainter& p, double u) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x66, 0x66, 0x66));
        p.drawRoundedRect(QRectF(5 * u, 2 * u, 3 * u, 28 * u), 1.5 * u, 1.5 * u);
        p.setBrush(QColor(0xCC, 0x22, 0x22));
        // The cloth starts at 8, exactly where the pole ends, and the point at (23, 10) cuts the
        // notch into its free side. ReportAbuseDialog asks for an icon of this same name, so
        // renaming the stem means changing it there too.
        p.drawPolygon(QPolygonF({QPointF(8 * u, 3 * u), QPointF(28 * u, 3 * u), QPointF(23 * u, 10 * u),
                                 QPointF(28 * u, 17 * u), QPointF(8 * u, 17 * u)}));
    }) && ok;
    return ok;
}

bool writeWindowIcons()
{
    // Stored first so that the dialog pictures are written even when a browsing picture has
    // failed.
    const bool browsing = writeBrowsingIcons();
    return writeDialogIcons() && browsing;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[1]);
    // If a preview picture fails, the window icons are not attempted, and the exit code 1 tells
    // the build. A wrong argument count gives 2 before anything is written.
    const bool ok = writePreviewPictures() && writeWindowIcons();
    return ok ? 0 : 1;
}
