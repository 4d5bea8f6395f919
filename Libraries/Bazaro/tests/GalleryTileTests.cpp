/*
 * Checks where a gallery tile's delegate places and paints its parts, and which requests the list
 * view sends for keys and double clicks. Most delegate tests put roles into a one-item standard
 * model, pass a style option with a chosen rectangle and state, and then compare rectangles or
 * sample pixels of a painted image. The preview rectangle is the base for the page stack and both
 * overlays, while titles are laid out separately below the picture area. The view test needs a
 * real window, because it sends key and mouse events.
 */
#include "BazaroTestSupport.h"

#include <Bazaro/GalleryItemDelegate.h>
#include <Bazaro/GalleryListModel.h>

#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace JXV::marketplace::test {
namespace {

using ui::GalleryItemDelegate;
using ui::GalleryListModel;
using ui::GalleryListView;

// A tile's roles set by hand, so each case shows one rule.
struct TileFixture
{
    // Icon mode matters here, since the delegate gives gallery sizes only in that mode. The single
    // empty item is the tile whose roles the tests fill in.
    TileFixture()
    {
        view.setViewMode(QListView::IconMode);
        view.setModel(&model);
        model.appendRow(new QStandardItem());
    }
    QModelIndex tile() const { return model.index(0, 0); }
    void set(int role, const QVariant& value) { model.setData(tile(), value, role); }
    // Builds the option by hand, so the rectangle and state do not depend on a layout or on where
    // the mouse is.
    QStyleOptionViewItem option(QRect rect, QStyle::State state = QStyle::State_Enabled) const
    {
        QStyleOptionViewItem option;
        option.rect = rect;
        option.state = state;
        return option;
    }
    // The tile painted over white.
    QImage paint(QRect rect, QStyle::State state)
    {
        // The image reaches beyond the right and bottom edges of the tile, 227 x 351 for a tile of
        // 208 x 332 at the origin, so paint that spills outside can be sampled.
        QImage image(rect.right() + 20, rect.bottom() + 20, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        delegate.paint(&painter, option(rect, state), tile());
        return image;
    }

    // Declared before the delegate, which is constructed with a pointer to this view.
    GalleryListView view;
    GalleryItemDelegate delegate{&view};
    QStandardItemModel model;
};

QPixmap filled(QSize size, QColor colour)
{
    QPixmap pixmap(size);
    // A new pixmap has undefined contents until it is filled; filling it with a transparent colour
    // also gives it an alpha channel.
    pixmap.fill(colour);
    return pixmap;
}

// A preview normally starts 6 below the top of the tile. Target 0 moves it down only when it is
// wider than high, so 200 x 141 moves and the square does not. Target 3 moves 270 x 152 (1.78) but
// neither 240 x 180 (1.33) nor 340 x 200 (1.7), so being wider than high is not enough there.
TEST(GalleryTiles, PreviewOffsetsByTargetAndShape)
{
    const std::tuple<int, QSize, int> cases[] = {
        {0, {200, 141}, 95}, {0, {200, 282}, 6}, {0, {200, 200}, 6},  {2, {200, 141}, 6},
        {3, {270, 152}, 90}, {3, {240, 180}, 6}, {3, {340, 200}, 6}, {1, {270, 139}, 6},
    };
    for (const auto& [target, size, offset] : cases) {
        TileFixture fixture;
        fixture.set(GalleryListModel::OutputTargetRole, target);
        fixture.set(Qt::DecorationRole, filled(size, Qt::red));
        // The tile is away from the origin, so forgetting its position would show: the first case
        // must start at x 10 and y 20 + 95 = 115.
        const QRect tile(10, 20, 240, 332);
        EXPECT_EQ(fixture.delegate.previewRect(fixture.option(tile), fixture.tile()),
                  QRect(QPoint(10, 20 + offset), size))
            << target << " " << size.width() << "x" << size.height();
    }
    TileFixture none;
    // Without a decoration there is no picture to place, and the rectangle must be empty.
    EXPECT_TRUE(none.delegate.previewRect(none.option({0, 0, 100, 100}), none.tile()).isEmpty());
}

TEST(GalleryTiles, RectanglesOfTheStackAndOverlaysDpr)
{
    TileFixture fixture;
    fixture.set(GalleryListModel::OutputTargetRole, 0);
    // The pixmap has 400 x 564 device pixels. With the ratio of 2 set below it has to be laid out
    // as 200 x 282.
    QPixmap preview = filled(QSize(200, 282) * 2, Qt::red);
    preview.setDevicePixelRatio(2);
    fixture.set(Qt::DecorationRole, preview);
    const auto option = fixture.option({0, 0, 208, 332});
    const QRect p = fixture.delegate.previewRect(option, fixture.tile());
    EXPECT_EQ(p, QRect(0, 6, 200, 282)) << "logical size of a pixmap";
    // The stack starts 6 above the preview and reaches 8 further to the right, so 200 x 282 at y 6
    // becomes 208 x 288 at y 0. The pixmap passed is empty, so the size here comes from the
    // preview.
    EXPECT_EQ(fixture.delegate.morePagesRect({}, option, fixture.tile()), QRect(0, 0, 208, 288));
    const QPixmap badge = filled({24, 24}, Qt::blue);
    const QRect overlay = fixture.delegate.overlayRect(badge, option, fixture.tile());
    // QRect::right() is the last column inside the rectangle, 199 here. The badge therefore ends
    // at column 196 and, being 24 wide, begins at 173.
    EXPECT_EQ(overlay.right(), p.right() - 3);
    EXPECT_EQ(overlay.bottom(), p.bottom() - 3);
    // Centred on the preview: (200 - 96) / 2 gives 52 across, and (282 - 96) / 2 gives 93 down, to
    // which the preview's own offset of 6 is added.
    EXPECT_EQ(fixture.delegate.errorOverlayRect(filled({96, 96}, Qt::blue), option, fixture.tile()),
              QRect(52, 6 + 93, 96, 96));
}

TEST(GalleryTiles, PaintsStackPreviewHighlightAndOverlays)
{
    const QRect tile(0, 0, 208, 332);
    const QColor blue(0x59, 0xA9, 0xFF);
    // Works out a colour laid over white at the given opacity. Dark grey (128) at 0.4 gives about
    // 204 per channel.
    const auto blend = [](QColor over, double opacity) {
        return QColor::fromRgbF(1 - opacity + over.redF() * opacity, 1 - opacity + over.greenF() * opacity,
                                1 - opacity + over.blueF() * opacity);
    };
    // Allows a difference of 2 per channel for rounding when colours are blended in 8 bits.
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 && std::abs(a.blue() - b.blue()) <= 2;
    };
    // Hovering alone gives a weak blue and selection a stronger tint. The selection is grey on its
    // own and turns blue once the tile is also hovered or focused.
    const std::tuple<QStyle::State, QColor> highlights[] = {
        {QStyle::State_Enabled, Qt::white},
        {QStyle::State_Selected, blend(Qt::darkGray, 0.4)},
        {QStyle::State_Selected | QStyle::State_MouseOver, blend(blue, 0.4)},
        {QStyle::State_Selected | QStyle::State_HasFocus, blend(blue, 0.4)},
        {QStyle::State_MouseOver, blend(blue, 0.2)},
    };
    for (const auto& [state, expected] : highlights) {
        TileFixture fixture;
        fixture.set(GalleryListModel::OutputTargetRole, 0);
        fixture.set(GalleryListModel::ItemSizeRole, QSize(208, 288));
        fixture.set(Qt::DecorationRole, filled({200, 282}, Qt::white));
        fixture.set(GalleryListModel::MorePagesRole, filled({208, 288}, Qt::black));
        const QImage image = fixture.paint(tile, state);
        // A title-less spot under the picture area shows the highlight alone.
        EXPECT_TRUE(near(image.pixelColor(5, 325), expected)) << int(state) << " " << image.pixelColor(5, 325).name().toStdString();
        // The stack shows 6 above and 8 right of the preview, under the highlight.
        EXPECT_LT(image.pixelColor(204, 100).lightness(), 150) << int(state);
        EXPECT_LT(image.pixelColor(100, 2).lightness(), 150) << int(state);
        EXPECT_TRUE(near(image.pixelColor(100, 100), expected)) << "the preview covers the stack";
        // Column 212 lies beyond the last tile column, 207, so neither the stack nor the highlight
        // may reach it.
        EXPECT_TRUE(near(image.pixelColor(212, 100), Qt::white)) << "nothing outside the tile";
    }
    // Overlays: opaque red over a white preview, at 0.9 on a selected tile and 0.5 elsewhere.
    for (const auto& [state, opacity] : {std::pair{QStyle::State_Enabled, 0.5}, std::pair{QStyle::State_Selected, 0.9}}) {
        TileFixture fixture;
        fixture.set(GalleryListModel::OutputTargetRole, 0);
        fixture.set(Qt::DecorationRole, filled({200, 282}, Qt::white));
        fixture.set(GalleryListModel::StatusOverlayRole, filled({24, 24}, Qt::red));
        fixture.set(GalleryListModel::ErrorOverlayRole, filled({96, 96}, Qt::red));
        const QImage image = fixture.paint(tile, state);
        const QColor under = state == QStyle::State_Selected ? blend(Qt::darkGray, 0.4) : QColor(Qt::white);
        // The badge is blended over what is already there, the highlighted preview, so a selected
        // tile starts from grey-tinted white. Red at 0.5 over plain white keeps the red channel
        // full and halves the other two.
        const auto over = [&](double alpha) {
            return QColor::fromRgbF(under.redF() * (1 - alpha) + alpha, under.greenF() * (1 - alpha), under.blueF() * (1 - alpha));
        };
        // This is the badge's last pixel, column 196 and row 284. The next check, 24 columns to
        // the left at 172, is the first one outside it.
        EXPECT_TRUE(near(image.pixelColor(199 - 3, 6 + 281 - 3), over(opacity))) << opacity;
        EXPECT_TRUE(near(image.pixelColor(199 - 3 - 24, 6 + 281 - 3), under)) << "left of the badge";
        EXPECT_TRUE(near(image.pixelColor(100, 147), over(opacity))) << "error badge in the centre";
    }
}

TEST(GalleryTiles, TitlesWrapAfterUnderscoresAndTheLastLineIsElided)
{
    // U+200B is a zero-width space: it permits a line break at that spot without showing anything,
    // which lets long names joined by underscores or hyphens wrap.
    EXPECT_EQ(GalleryItemDelegate::breakableTitle(QStringLiteral("a_b-c")),
              QStringLiteral("a_") + QChar(0x200B) + QStringLiteral("b-") + QChar(0x200B) + QStringLiteral("c"));
    QFont font = QApplication::font();
    font.setPointSize(12);
    // Only serves as the paint device for the font metrics; nothing is drawn on it.
    QImage device(10, 10, QImage::Format_ARGB32);
    const QRect tile(0, 0, 208, 288 + 44);
    const QString underscored = QStringLiteral("Arbeitsblatt_Bruchrechnung_Klasse_fuenf");
    // The tile is made 80 higher than usual, which leaves 124 instead of 44 below the picture
    // area, so this title can wrap over several lines.
    const auto lines = GalleryItemDelegate::titleLines(underscored, font, &device, tile.adjusted(0, 0, 0, 80), 288);
    ASSERT_GE(lines.size(), 2u);
    // The zero-width space stays at the end of the line's text, so code that compares or draws the
    // lines has to expect it.
    EXPECT_TRUE(lines[0].text.endsWith(QStringLiteral("_") + QChar(0x200B))) << lines[0].text.toStdString();
    EXPECT_GE(lines[0].rect.top(), 288 + 4 - 2) << "under the picture area and its gap";

    const QString endless = QStringLiteral("Ein sehr langer Titel eines Arbeitsblattes, der nie und nimmer in zwei Zeilen passt");
    const auto elided = GalleryItemDelegate::titleLines(endless, font, &device, tile, 288);
    ASSERT_FALSE(elided.empty());
    EXPECT_TRUE(elided.back().elided);
    // U+2026 is the single ellipsis character, not three dots.
    EXPECT_TRUE(elided.back().text.endsWith(QChar(0x2026))) << elided.back().text.toStdString();
    for (const auto& line : elided)
        EXPECT_LE(line.rect.top(), tile.bottom()) << "every line starts inside the tile";
    const auto shortTitle = GalleryItemDelegate::titleLines(QStringLiteral("Uhr"), font, &device, tile, 288);
    ASSERT_EQ(shortTitle.size(), 1u);
    EXPECT_EQ(shortTitle[0].text, QStringLiteral("Uhr"));
    EXPECT_NEAR(shortTitle[0].rect.center().x(), tile.center().x(), 2) << "centred";
}

// Titles are laid out once per title, font and tile size: what a tile shows must follow each change
// and match the title drawn line by line from a fresh layout.
TEST(GalleryTiles, TitlesFollowTheirTextFontAndTileDpr)
{
    TileFixture fixture;
    fixture.set(GalleryListModel::ItemSizeRole, QSize(208, 288));
    QFont font = QApplication::font();
    font.setPointSize(12);
    fixture.set(Qt::FontRole, font);
    // Takes the delegate as an argument, so one delegate paints again and again and whatever
    // layout it has kept is put to the test.
    const auto painted = [&](GalleryItemDelegate& delegate, QRect tile, double ratio) {
        QImage image((QSize(tile.right() + 20, tile.bottom() + 20) * ratio), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        QPainter painter(&image);
        delegate.paint(&painter, fixture.option(tile), fixture.tile());
        return image;
    };
    // The reference for what a tile must show. It calls the static titleLines for each image, so
    // nothing can be carried over from an earlier title, font or tile.
    const auto drawnLineByLine = [&](QRect tile, double ratio) {
        QImage image((QSize(tile.right() + 20, tile.bottom() + 20) * ratio), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(fixture.tile().data(Qt::FontRole).value<QFont>());
        for (const auto& line : GalleryItemDelegate::titleLines(fixture.tile().data().toString(), painter.font(), &image,
                                                                tile, 288)) {
            // An elided line is centred by the text flags inside its rectangle, while a whole line
            // is already placed. Drawing at a point sets the baseline, so the ascent is added to
            // the top of the line.
            if (line.elided)
                painter.drawText(line.rect.toRect(), Qt::AlignHCenter | Qt::AlignTop, line.text);
            else
                painter.drawText(QPointF(line.rect.left(), line.rect.top() + QFontMetricsF(painter.font()).ascent()),
                                 line.text);
        }
        return image;
    };
    const QString endless = QStringLiteral("Ein sehr langer Titel eines Arbeitsblattes, der nie und nimmer passt");
    for (const double ratio : {1.0, 2.0}) {
        // A new delegate for each ratio, so no layout made at 1.0 is at hand when 2.0 begins.
        GalleryItemDelegate delegate(&fixture.view);
        const QRect tile(0, 0, 208, 332);
        fixture.set(Qt::DisplayRole, QStringLiteral("Uhrzeit"));
        const QImage before = painted(delegate, tile, ratio);
        // The changes build on one another: the larger font stays in use for the rows after it,
        // and the narrower and moved tiles still show the markup title. Reordering the rows
        // therefore changes what they test. In the last row the tile ends 12 below the picture
        // area, too little for a line.
        const struct
        {
            const char* change;
            std::function<void()> apply;
            QRect tile;
        } changes[] = {
            {"same title again", [] {}, tile},
            {"title", [&] { fixture.set(Qt::DisplayRole, QStringLiteral("Bruch_rechnung-Klasse_fuenf_und_sechs")); }, tile},
            {"elided title", [&] { fixture.set(Qt::DisplayRole, endless); }, tile},
            {"<markup> as text", [&] { fixture.set(Qt::DisplayRole, QStringLiteral("<b>fett</b> &amp; mehr")); }, tile},
            {"font", [&] { QFont larger = font; larger.setPointSize(16); fixture.set(Qt::FontRole, larger); }, tile},
            {"narrower tile", [] {}, QRect(0, 0, 150, 332)},
            {"moved tile", [] {}, QRect(37, 410, 150, 332)},
            {"taller tile with whole lines", [&] { fixture.set(Qt::DisplayRole, endless); }, QRect(0, 0, 208, 420)},
            {"tile too low for a line", [] {}, QRect(0, 0, 208, 300)},
        };
        for (const auto& change : changes) {
            change.apply();
            EXPECT_EQ(painted(delegate, change.tile, ratio), drawnLineByLine(change.tile, ratio))
                << change.change << " at " << ratio;
        }
        // Ends with another title in a larger font, so an image equal to the first one would mean
        // that the delegate still shows its first layout.
        EXPECT_NE(painted(delegate, tile, ratio), before) << "the title changed";
        // Restores the 12 point font for the next ratio; the title is set again at the start of
        // the loop.
        fixture.set(Qt::FontRole, font);
    }
}

// An opaque preview hides the middle of the stack, but a transparent one must let it show. The
// stack may therefore be left out behind the preview only when the preview is opaque. Its top and
// right edges are visible in both cases.
TEST(GalleryTiles, AStackShowsThroughATranslucentPreviewOnly)
{
    for (const QColor& previewColour : {QColor(Qt::white), QColor(Qt::transparent)}) {
        TileFixture fixture;
        fixture.set(GalleryListModel::OutputTargetRole, 0);
        fixture.set(Qt::DecorationRole, filled({200, 282}, previewColour));
        fixture.set(GalleryListModel::MorePagesRole, filled({208, 288}, Qt::black));
        const QImage image = fixture.paint({0, 0, 208, 332}, QStyle::State_Enabled);
        EXPECT_EQ(image.pixelColor(100, 100), previewColour.alpha() ? QColor(Qt::white) : QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(204, 100), QColor(Qt::black)) << "right edge of the stack";
        EXPECT_EQ(image.pixelColor(100, 2), QColor(Qt::black)) << "top edge of the stack";
    }
}

TEST(GalleryTiles, SizesAndStyleOptionsDependOnTheViewMode)
{
    TileFixture fixture;
    fixture.set(GalleryListModel::ItemSizeRole, QSize(208, 288));
    fixture.set(Qt::DecorationRole, filled({200, 282}, Qt::red));
    fixture.set(Qt::DisplayRole, QStringLiteral("Titel"));
    // The item size of 208 x 288 plus 44 for the title. The option's rectangle is empty, so the
    // hint cannot come from there.
    EXPECT_EQ(fixture.delegate.sizeHint(fixture.option({}), fixture.tile()), QSize(208, 332));
    fixture.view.setViewMode(QListView::ListMode);
    EXPECT_NE(fixture.delegate.sizeHint(fixture.option({}), fixture.tile()), QSize(208, 332));
    // Without a view there is no icon mode to detect, and the delegate must fall back to the
    // standard hint instead of using the null pointer.
    GalleryItemDelegate orphan(nullptr);
    EXPECT_NE(orphan.sizeHint(fixture.option({}), fixture.tile()), QSize(208, 332)) << "no view: standard";
}

TEST(GalleryListView, KeysAndDoubleClicksAskForPreviewAndDownload)
{
    QStandardItemModel model;
    for (int row = 0; row < 3; ++row)
        model.appendRow(new QStandardItem(QStringLiteral("row %1").arg(row)));
    GalleryListView view;
    view.setModel(&model);
    view.resize(200, 300);
    view.show();
    // Stops the test if the window does not appear, since the events and row positions below
    // depend on it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QSignalSpy previews(&view, &GalleryListView::largePreviewRequested);
    QSignalSpy downloads(&view, &GalleryListView::documentDownloadRequested);

    QTest::keyClick(&view, Qt::Key_Space);
    EXPECT_EQ(previews.count(), 1) << "with nothing selected too";
    view.setCurrentIndex(model.index(1, 0));
    // Leaves row 1 current but nothing selected. Return must then request no download, which shows
    // that the selection counts and not the current index.
    view.selectionModel()->clearSelection();
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(downloads.count(), 0);
    EXPECT_EQ(view.currentIndex(), model.index(1, 0)) << "Return moves nothing";
    // Selects row 2 while row 1 stays current, so the index in the signal tells which of the two
    // was used.
    view.selectionModel()->select(model.index(2, 0), QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(&view, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(downloads.count(), 1);
    EXPECT_EQ(downloads[0][0].toModelIndex(), model.index(2, 0));
    // With Shift or Ctrl held, the same keys must request nothing, and both counts stay as they
    // were.
    QTest::keyClick(&view, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(downloads.count(), 1);
    EXPECT_EQ(previews.count(), 1);

    const QPoint onRow = view.visualRect(model.index(0, 0)).center();
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, onRow);
    ASSERT_EQ(downloads.count(), 2);
    EXPECT_EQ(downloads[1][0].toModelIndex(), model.index(0, 0));
    QTest::mouseDClick(view.viewport(), Qt::RightButton, {}, onRow);
    // This point lies below the three rows in a view 300 high, so there is no index under the
    // mouse.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, QPoint(100, 280));
    EXPECT_EQ(downloads.count(), 2) << "right button and empty space emit nothing";
    // With this attribute Qt repaints the viewport when the mouse enters or leaves it, which a
    // highlight that depends on hovering needs.
    EXPECT_TRUE(view.viewport()->testAttribute(Qt::WA_Hover));
}

} // namespace
} // namespace JXV::marketplace::test
