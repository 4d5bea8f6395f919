// Draws the marketplace widgets' pictures into a folder at build time, each in plain, @2x and @4x:
// folder icons, the search and view buttons, preview placeholders, the more-pages stacks, the
// overlays and the busy animation. Shapes only, so no fonts are needed.

#include <Vistrel/resources/GifWriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Output root, set by main before the first picture is written; both writers below add
// "/icons/common/" to it.
QString g_folder;

using Drawing = std::function<void(QPainter&, double w, double h)>;

// Draws the same picture three times: a logical size of 16 x 16 gives images of 16, 32 and 64
// pixels. A file that can't be saved is reported and makes the result false, but the remaining
// sizes are still tried.
bool writeScaled(const QString& stem, QSize logical, const Drawing& drawing)
{
    bool ok = true;
    for (int factor : {1, 2, 4}) {
        QImage image(logical * factor, QImage::Format_ARGB32);
        // A new QImage holds uninitialised pixels, so the background must be cleared before
        // drawing.
        image.fill(Qt::transparent);
        {
            // The inner block destroys the painter, which finishes the painting before the image
            // is saved.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            // With the painter scaled, the drawing functions work in logical units and need not
            // know the factor.
            painter.scale(factor, factor);
            drawing(painter, logical.width(), logical.height());
        }
        const QString name = factor == 1 ? stem + QStringLiteral(".png") : stem + QStringLiteral("@%1x.png").arg(factor);
        const QString path = g_folder + QStringLiteral("/icons/common/") + name;
        // Creates missing folders. The result isn't checked here; if it fails, the save below
        // fails and reports the path.
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
            ok = false;
        }
    }
    return ok;
}

// The tab is drawn first and the body over it. Positions ending in .5 let the 1-unit outline fill
// whole pixels at 1x. For 16 x 16 the closed body spans 1.5 to 14.5 across and 5.5 to 13.5 down;
// the open one is a slanted front between the same lower edge and 6.5.
void folder(QPainter& painter, double w, double h, QColor fill, bool open, bool document)
{
    painter.setPen(QPen(QColor(0x2A, 0x5D, 0x9F), 1));
    painter.setBrush(fill);
    painter.drawRect(QRectF(1.5, 3.5, w * 0.4, 2));
    if (open) {
        QPainterPath path;
        path.moveTo(1.5, h - 2.5);
        path.lineTo(4.5, 6.5);
        path.lineTo(w - 0.5, 6.5);
        path.lineTo(w - 3.5, h - 2.5);
        path.closeSubpath();
        painter.drawPath(path);
    } else {
        painter.drawRect(QRectF(1.5, 5.5, w - 3, h - 8));
    }
    if (document) {
        // The sheet comes last so that it lies over the folder; it keeps the folder's blue outline
        // because the pen is unchanged.
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(w * 0.45, h * 0.4, w * 0.35, h * 0.45));
    }
}

void page(QPainter& painter, QRectF rect, QColor border)
{
    painter.setPen(QPen(border, 1));
    painter.setBrush(QColor(0xFA, 0xFA, 0xFA));
    // Moving the frame in by half a unit keeps the whole 1-unit outline inside rect, which here
    // fills the image and would otherwise lose half its border.
    painter.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(QPen(QColor(0xD0, 0xD0, 0xD0), 2));
    for (int line = 1; line < 6; ++line) {
        // Lines sit at one to five sevenths of the height: on a sheet 282 high they run from about
        // 40 to 201, leaving the bottom blank.
        const double y = rect.top() + rect.height() * line / 7.0;
        painter.drawLine(QPointF(rect.left() + rect.width() * 0.15, y), QPointF(rect.right() - rect.width() * 0.15, y));
    }
}

// Two sheets behind a preview: offset 6 up and 8 right of the preview's place.
void morePages(QPainter& painter, double w, double h)
{
    // The rear sheet must be drawn first, as the front one covers most of it. At 208 x 288 both
    // measure 199 x 281, the rear at (8.5, 0.5) and the front at (4.5, 3.5).
    painter.setPen(QPen(QColor(0x9B, 0x9C, 0x9F), 1));
    painter.setBrush(QColor(0xEE, 0xEE, 0xEE));
    painter.drawRect(QRectF(8.5, 0.5, w - 9, h - 7));
    painter.setBrush(QColor(0xF6, 0xF6, 0xF6));
    painter.drawRect(QRectF(4.5, 3.5, w - 9, h - 7));
}

void magnifier(QPainter& painter, double w, double h, bool check)
{
    painter.setPen(QPen(QColor(0x60, 0x60, 0x60), w / 10, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(w * 0.15, h * 0.15, w * 0.5, h * 0.5));
    painter.drawLine(QPointF(w * 0.58, h * 0.58), QPointF(w * 0.88, h * 0.88));
    if (check) {
        painter.setPen(QPen(QColor(0x2E, 0x9E, 0x3F), w / 10, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(w * 0.25, h * 0.4), QPointF(w * 0.37, h * 0.52));
        painter.drawLine(QPointF(w * 0.37, h * 0.52), QPointF(w * 0.56, h * 0.28));
    }
}

bool writeIcons()
{
    const QColor blue(0x59, 0xA9, 0xFF);
    bool ok = true;
    // The call stands before "&& ok" in all these lines so that it runs even after an earlier
    // failure; the other way round, the first failure would skip every later picture.
    ok = writeScaled("folder_closed_blue_16px", {16, 16}, [&](QPainter& p, double w, double h) { folder(p, w, h, blue, false, false); }) && ok;
    ok = writeScaled("folder_blue_16px", {16, 16}, [&](QPainter& p, double w, double h) { folder(p, w, h, blue, true, false); }) && ok;
    ok = writeScaled("folder_document_blue_16px", {16, 16}, [&](QPainter& p, double w, double h) { folder(p, w, h, blue, false, true); }) && ok;
    ok = writeScaled("magnifying_glass_gray_32px", {32, 32}, [](QPainter& p, double w, double h) { magnifier(p, w, h, false); }) && ok;
    ok = writeScaled("magnifying_glass_checkmark_32px", {32, 32}, [](QPainter& p, double w, double h) { magnifier(p, w, h, true); }) && ok;
    ok = writeScaled("backspace_16px", {16, 16}, [](QPainter& p, double w, double h) {
        QPainterPath path;
        path.moveTo(1, h / 2);
        path.lineTo(5, 3);
        path.lineTo(w - 1, 3);
        path.lineTo(w - 1, h - 3);
        path.lineTo(5, h - 3);
        path.closeSubpath();
        p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1.2));
        p.drawPath(path);
        p.drawLine(QPointF(7, 6), QPointF(12, 10));
        p.drawLine(QPointF(12, 6), QPointF(7, 10));
    }) && ok;
    ok = writeScaled("grid_view_16px", {16, 16}, [](QPainter& p, double, double) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x50, 0x50, 0x50));
        // Squares of 5 at 2 and 9 leave a gap of 2 and end at 14, which gives the same margin of 2
        // on all sides.
        for (int x = 0; x < 2; ++x)
            for (int y = 0; y < 2; ++y)
                p.drawRect(QRectF(2 + x * 7, 2 + y * 7, 5, 5));
    }) && ok;
    ok = writeScaled("table_view_16px", {16, 16}, [](QPainter& p, double, double) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x50, 0x50, 0x50));
        for (int y = 0; y < 4; ++y)
            p.drawRect(QRectF(2, 2 + y * 3.5, 12, 2));
    }) && ok;
    // Portrait paper 1 : 1.414, tablet landscape 197 : 102.
    ok = writeScaled("gallery_preview_placeholder", {200, 282}, [](QPainter& p, double w, double h) {
        page(p, QRectF(0, 0, w, h), QColor(0xB2, 0xB2, 0xB2));
    }) && ok;
    ok = writeScaled("gallery_preview_placeholder_tablet", {270, 139}, [](QPainter& p, double w, double h) {
        page(p, QRectF(0, 0, w, h), QColor(0xB2, 0xB2, 0xB2));
    }) && ok;
    // The portrait and tablet canvases are the placeholder sizes above plus 8 across and 6 down,
    // the room the offset sheets need: 200 x 282 becomes 208 x 288, and 270 x 139 becomes 278 x
    // 145.
    ok = writeScaled("more_pages_portrait", {208, 288}, morePages) && ok;
    ok = writeScaled("more_pages_landscape", {208, 148}, morePages) && ok;
    ok = writeScaled("more_pages_tablet", {278, 145}, morePages) && ok;
    ok = writeScaled("more_pages_boardwork_4_3", {278, 186}, morePages) && ok;
    ok = writeScaled("content_locked_24px", {24, 24}, [](QPainter& p, double w, double h) {
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 2.5));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, so this is the upper half of the
        // ellipse. Its ends lie at 8.4, and the pen's square caps carry them to 9.65, just onto
        // the body that starts at 9.6.
        p.drawArc(QRectF(w * 0.28, h * 0.1, w * 0.44, h * 0.5), 0, 180 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xE0, 0xA0, 0x20));
        p.drawRect(QRectF(w * 0.2, h * 0.4, w * 0.6, h * 0.5));
    }) && ok;
    ok = writeScaled("content_overlay_jxv_update_required_24px", {24, 24}, [](QPainter& p, double w, double h) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1E, 0x88, 0xE5));
        p.drawEllipse(QRectF(1, 1, w - 2, h - 2));
        p.setBrush(Qt::white);
        QPainterPath arrow;
        arrow.moveTo(w / 2, h * 0.2);
        arrow.lineTo(w * 0.78, h * 0.5);
        arrow.lineTo(w * 0.22, h * 0.5);
        arrow.closeSubpath();
        p.drawPath(arrow);
        p.drawRect(QRectF(w * 0.4, h * 0.5, w * 0.2, h * 0.3));
    }) && ok;
    ok = writeScaled("preview_placeholder_error_96px", {96, 96}, [](QPainter& p, double w, double h) {
        p.setPen(QPen(QColor(0xC6, 0x28, 0x28), 6));
        p.setBrush(QColor(0xFF, 0xEB, 0xEE));
        // The 6-unit pen is centred on the ellipse, so the ring reaches from 3 to 9 and isn't cut
        // off at the image edge.
        p.drawEllipse(QRectF(6, 6, w - 12, h - 12));
        p.drawLine(QPointF(w * 0.32, h * 0.32), QPointF(w * 0.68, h * 0.68));
        p.drawLine(QPointF(w * 0.68, h * 0.32), QPointF(w * 0.32, h * 0.68));
    }) && ok;
    return ok;
}

// Eight dots turning once a second.
bool writeBusyIndicator()
{
    std::vector<JXV::uibase::resources::GifFrame> frames;
    constexpr int count = 8;
    constexpr int side = 64;
    for (int frame = 0; frame < count; ++frame) {
        QImage image(side, side, QImage::Format_ARGB32);
        // GIF has no partial transparency, so the smoothed dot edges are blended into an opaque
        // white ground.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for (int dot = 0; dot < count; ++dot) {
            const double angle = 2 * M_PI * dot / count;
            // The darkest dot is the one whose number equals the frame's. In frame 0 dot 0 gets
            // 80, dot 1 gets 98 and dot 7 gets 211; in frame 1 dot 1 gets 80 and dot 0 gets 211.
            // Adding count keeps the remainder from going negative. As y grows downwards, the dark
            // dot moves clockwise.
            const int shade = 80 + 150 * ((dot - frame + count) % count) / count;
            painter.setBrush(QColor(shade, shade, shade));
            // Radius 22 plus a dot radius of 5 reaches 27 from the centre, which leaves 5 pixels
            // free at the edges.
            painter.drawEllipse(QPointF(side / 2 + 22 * std::cos(angle), side / 2 + 22 * std::sin(angle)), 5, 5);
        }
        // The painter has to let go of the image before the frame list takes a copy that shares
        // its data.
        painter.end();
        // Eight frames of 125 milliseconds make the full second of one turn.
        frames.push_back({image, 125});
    }
    JXV::uibase::resources::GifOptions options;
    options.loopCount = 0;
    const QString path = g_folder + QStringLiteral("/icons/common/busy-indicator.gif");
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    const QByteArray bytes = JXV::uibase::resources::writeGif(frames, options);
    // A file that can't be opened and a short write both count as failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[1]);
    // The animation is written after all icons have succeeded; otherwise it is skipped and the
    // exit code is 1. Code 2 means a wrong argument count.
    return writeIcons() && writeBusyIndicator() ? 0 : 1;
}
