/*
 * Checks what a gallery list model reports to its views and how a sort proxy orders its rows,
 * using a test client whose previews, restrictions and failures are filled in directly. Documents
 * enter through setDocuments. Pictures, overlays and tooltips then follow the client's state at
 * the time data() is called, so changing the client between two reads can change the answer.
 * Preview signals from the client turn into dataChanged for the row concerned. The sorting tests
 * put the proxy on the same model and read the titles back in proxy order.
 */
#include "BazaroTestSupport.h"

#include <Bazaro/GalleryListModel.h>

#include <QAbstractItemModelTester>
#include <QPainter>
#include <QSignalSpy>

#include <clocale>
#include <cmath>

#include <gtest/gtest.h>

namespace JXV::marketplace::test {
namespace {

using ui::GalleryListModel;
using ui::GallerySortProxyModel;
using worksheet::model::OutputTarget;

// The client lives in the base class, so it exists before the model is constructed with it and is
// released by the fixture only after the model is gone.
struct ModelFixture : MarketplaceFixture
{
    explicit ModelFixture(double scale = 1.0) : model(client, scale, nullptr) {}
    QModelIndex row(int index) const { return model.index(index, 0); }
    // Replaces the client's whole target record and tells the model nothing. A model that already
    // holds documents has to pick up the new target the next time a role is read.
    void setTarget(OutputTarget target) { client->target = {0, {}, target}; }

    GalleryListModel model;
};

// In Fatal mode the tester aborts the process at the first broken rule of the item model contract,
// so the checks lie mostly in the signals that setDocuments emits. The three calls cover filling
// an empty model, replacing two rows by one, and clearing.
TEST(GalleryModel, PassesTheItemModelTesterThroughResetsAndInserts)
{
    ModelFixture fixture;
    QAbstractItemModelTester tester(&fixture.model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    fixture.model.setDocuments({fakeDocument(1, QStringLiteral("a")), fakeDocument(2, QStringLiteral("b"), 3)});
    fixture.model.setDocuments({fakeDocument(3, QStringLiteral("c"))});
    fixture.model.setDocuments({});
    EXPECT_EQ(fixture.model.rowCount(), 0);
}

TEST(GalleryModel, EmptyListResetsOnceAndInsertsNothing)
{
    ModelFixture fixture;
    fixture.model.setDocuments({fakeDocument(1, QStringLiteral("a"))});
    // The spies are attached after the first fill, so the counts cover only the two calls with an
    // empty list.
    QSignalSpy resets(&fixture.model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&fixture.model, &QAbstractItemModel::rowsInserted);
    fixture.model.setDocuments({});
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserts.count(), 0);
    fixture.model.setDocuments({});
    EXPECT_EQ(resets.count(), 1) << "an empty model is not reset again";
}

// The item size is the picture box plus the margin in which a page stack shows: 8 wider and 6
// higher, so 200 x 282 becomes 208 x 288. Boardwork is the exception to watch: its item height of
// 186 belongs to a box 180 high, while its placeholder is only 139 high.
TEST(GalleryModel, RolesPerOutputTarget)
{
    struct Case
    {
        OutputTarget target;
        QVariant itemSize;
        QSize placeholder;
    };
    const Case cases[] = {
        {OutputTarget::Undefined, QVariant(), QSize()},
        {OutputTarget::Paper, QSize(208, 288), QSize(200, 282)},
        {OutputTarget::Tablet, QSize(278, 145), QSize(270, 139)},
        {OutputTarget::Dodidure, QSize(208, 288), QSize(200, 282)},
        {OutputTarget::Boardwork, QSize(278, 186), QSize(270, 139)},
    };
    for (const Case& test : cases) {
        ModelFixture fixture;
        fixture.setTarget(test.target);
        fixture.model.setDocuments({fakeDocument(1, QStringLiteral("Uhrzeit"))});
        EXPECT_EQ(fixture.row(0).data(GalleryListModel::ItemSizeRole), test.itemSize);
        EXPECT_EQ(fixture.row(0).data(GalleryListModel::OutputTargetRole).toInt(), static_cast<int>(test.target));
        const QVariant decoration = fixture.row(0).data(Qt::DecorationRole);
        // A default QSize is -1 x -1 and counts as empty, which marks the case where no decoration
        // may be returned at all.
        if (test.placeholder.isEmpty()) {
            EXPECT_FALSE(decoration.isValid());
        } else {
            const QPixmap pixmap = decoration.value<QPixmap>();
            // QPixmap::size() counts device pixels, so it is divided by the ratio before it is
            // compared with the logical placeholder size.
            EXPECT_EQ(pixmap.size() / pixmap.devicePixelRatio(), test.placeholder) << static_cast<int>(test.target);
        }
        EXPECT_EQ(fixture.row(0).data(Qt::DisplayRole).toString(), QStringLiteral("Uhrzeit"));
        EXPECT_EQ(fixture.row(0).data(Qt::FontRole).value<QFont>().pointSize(), 12);
        // With a single document, row 1 is already past the end and must give an invalid variant,
        // not an empty title.
        EXPECT_FALSE(fixture.model.index(1, 0).data(Qt::DisplayRole).isValid());
        EXPECT_FALSE(fixture.model.headerData(0, Qt::Horizontal).isValid());
    }
}

// Which stack graphic is used depends on the target, the page count and the shape of the
// decoration. For Boardwork, 800 x 400 (2.0) takes the tablet graphic, while 1600 x 900 (1.78) and
// the 270 x 139 placeholder (1.94) take the 4:3 one, so the switch lies between 1.94 and 2.0. For
// Paper, a square picture still counts as portrait. One page, or an undefined target, gives no
// graphic.
TEST(GalleryModel, MorePagesGraphicFollowsTheTargetAndThePreviewShape)
{
    // The expected image is rendered through QIcon at the item size, so a wrong file and a wrong
    // size both show up as a pixel difference.
    const auto graphic = [](const char* name, QSize size) {
        return QIcon(QStringLiteral(":/icons/common/") + QLatin1String(name)).pixmap(size).toImage();
    };
    struct Case
    {
        OutputTarget target;
        QSize preview;
        unsigned int pages;
        const char* expected;
        QSize expectedSize;
    };
    const Case cases[] = {
        {OutputTarget::Boardwork, {1600, 900}, 2, "more_pages_boardwork_4_3.png", {278, 186}},
        {OutputTarget::Boardwork, {800, 400}, 2, "more_pages_tablet.png", {278, 145}},
        // Without a picture the tablet placeholder (270 x 139) is the decoration judged.
        {OutputTarget::Boardwork, {}, 2, "more_pages_boardwork_4_3.png", {278, 186}},
        {OutputTarget::Paper, {500, 500}, 2, "more_pages_portrait.png", {208, 288}},
        {OutputTarget::Paper, {566, 400}, 3, "more_pages_landscape.png", {208, 148}},
        {OutputTarget::Dodidure, {566, 400}, 3, "more_pages_landscape.png", {208, 148}},
        {OutputTarget::Paper, {}, 2, "more_pages_portrait.png", {208, 288}},
        {OutputTarget::Tablet, {540, 278}, 2, "more_pages_tablet.png", {278, 145}},
        {OutputTarget::Paper, {566, 400}, 1, nullptr, {}},
        {OutputTarget::Undefined, {566, 400}, 2, nullptr, {}},
    };
    for (const Case& test : cases) {
        ModelFixture fixture;
        fixture.setTarget(test.target);
        // A case without a preview size leaves the client without a picture, so the model has to
        // judge its own placeholder.
        if (!test.preview.isEmpty())
            fixture.client->previews[1] = pictureOf(test.preview.width(), test.preview.height());
        fixture.model.setDocuments({fakeDocument(1, QStringLiteral("t"), test.pages)});
        const QVariant more = fixture.row(0).data(GalleryListModel::MorePagesRole);
        if (!test.expected) {
            EXPECT_FALSE(more.isValid()) << static_cast<int>(test.target) << " pages " << test.pages;
            // There is no graphic to load for these cases, so the image comparison below must not
            // be reached.
            continue;
        }
        EXPECT_EQ(more.value<QPixmap>().toImage(), graphic(test.expected, test.expectedSize))
            << static_cast<int>(test.target) << " " << test.preview.width() << "x" << test.preview.height();
    }
}

// The box of 200 x 282 is multiplied by the scale, and the pen is the scale cut to a whole number:
// 1.5 gives 300 x 423 with a pen of 1, and 2.0 gives 400 x 564 with a pen of 2.
TEST(GalleryModel, PreviewsAreFramedAtTheScale)
{
    const std::tuple<double, QSize, int> cases[] = {
        {1.0, {200, 282}, 1},
        {1.5, {300, 423}, 1},
        {2.0, {400, 564}, 2},
    };
    for (const auto& [scale, device, pen] : cases) {
        ModelFixture fixture(scale);
        // Exactly the paper box's shape, large, in a light colour.
        fixture.client->previews[1] = pictureOf(2000, 2820, Qt::white);
        // The picture has to be in the client before the decoration is read, otherwise the
        // placeholder would be measured instead of a framed preview.
        fixture.model.setDocuments({fakeDocument(1, QStringLiteral("t"))});
        const QPixmap pixmap = fixture.row(0).data(Qt::DecorationRole).value<QPixmap>();
        EXPECT_EQ(pixmap.size(), device) << scale;
        EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), scale);
        const QImage image = pixmap.toImage();
        // The frame is black; the rectangle's right and bottom edges are pulled in by the pen width.
        EXPECT_EQ(image.pixelColor(device.width() / 2, 0), QColor(Qt::black)) << scale;
        // The samples at half the width and half the height stay clear of the corners, so each one
        // tests a single edge of the frame.
        EXPECT_EQ(image.pixelColor(0, device.height() / 2), QColor(Qt::black)) << scale;
        // The right edge is stroked around column width - pen: 199 of 200 at scale 1.0, and 398 of
        // 400 at scale 2.0. A rectangle that was not pulled in would put part of a wide pen
        // outside the pixmap.
        EXPECT_EQ(image.pixelColor(device.width() - pen, device.height() / 2 + 7), QColor(Qt::black)) << scale;
        // The first row below the top edge must be white again, which limits the frame to the pen
        // width.
        EXPECT_EQ(image.pixelColor(device.width() / 2 + 9, pen), QColor(Qt::white)) << scale;
    }
    // A picture of another shape is scaled into the box keeping its aspect ratio.
    ModelFixture fixture;
    fixture.client->previews[1] = pictureOf(1000, 500);
    fixture.model.setDocuments({fakeDocument(1, QStringLiteral("t"))});
    // The width limits the scaling here: 200 / 1000 gives a factor of 0.2 and a height of 100. The
    // pixmap is not padded to the full 200 x 282 box.
    EXPECT_EQ(fixture.row(0).data(Qt::DecorationRole).value<QPixmap>().size(), QSize(200, 100));
}

// Framing as its plain steps: the picture scaled unsmoothed as a pixmap, then the outline stroked on
// it. Pictures of many shapes, at many ratios (pen widths 0 to 4), with every pixel different.
TEST(GalleryModel, FramingMatchesScalingThenStrokingTheOutlineDpr)
{
    // The three channels change at different rates across and down the image, so a sample taken
    // from a neighbouring column or row shows up in the comparison.
    const auto patterned = [](int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, qRgb((x * 37 + y * 11) & 255, (x * 5) & 255, (y * 3) & 255));
        return image;
    };
    // The reference that framedPixmap has to match pixel for pixel. It works entirely in device
    // pixels and leaves the device pixel ratio at 1, so the pen width is not scaled a second time.
    const auto plainlyFramed = [](const QImage& image, QSize device, QColor frame, int pen) {
        QPixmap pixmap = QPixmap::fromImage(image).scaled(device, Qt::KeepAspectRatio, Qt::FastTransformation);
        QPainter painter(&pixmap);
        painter.setPen(QPen(frame, pen, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        // A QRect made from two corner points includes both, so this one is pixmap width - pen
        // wide, and drawRect strokes its right side at that column. For a pixmap 200 wide and a
        // pen of 1 that is column 199, the last one.
        painter.drawRect(QRect(QPoint(0, 0), QPoint(pixmap.width() - 1 - pen, pixmap.height() - 1 - pen)));
        // Painting has to be finished before the pixmap is converted to an image.
        painter.end();
        return pixmap.toImage();
    };
    // The shapes include an exact fit (400 x 564 into 200 x 282), near misses by a pixel or two,
    // pictures that must grow, and extreme strips. Fitting 1 x 1131 into a height of 282 leaves a
    // width of about a quarter of a pixel, which tests the lower limit of the scaled size.
    const QSize pictures[] = {{400, 566}, {400, 564}, {566, 400}, {2000, 2820}, {199, 283}, {7, 9}, {1, 1131}, {1000, 40}};
    const QSize boxes[] = {{200, 282}, {270, 139}, {270, 180}, {13, 30}};
    // A scale of 0.5 cuts the pen to 0, which Qt still draws as a line one pixel wide. The
    // half-transparent red frame shows whether the outline is blended over the picture, and
    // whether a pixel is blended twice.
    const std::tuple<double, QColor> looks[] = {{0.5, Qt::black},  {1.0, Qt::black},  {1.5, QColor(178, 178, 178)},
                                                {2.0, Qt::black},  {3.0, Qt::black},  {4.0, QColor(178, 178, 178)},
                                                {2.0, QColor(255, 0, 0, 128)}};
    for (const QSize& picture : pictures) {
        const QImage image = patterned(picture.width(), picture.height());
        for (const QSize& box : boxes) {
            for (const auto& [scale, frame] : looks) {
                // Halves are rounded up: a box width of 13 at 1.5 is 19.5 and becomes 20, where
                // plain truncation would give 19. framedPixmap must round in the same way, or the
                // sizes differ by one.
                const QSize device(static_cast<int>(std::floor(box.width() * scale + 0.5)),
                                   static_cast<int>(std::floor(box.height() * scale + 0.5)));
                const QImage expected = plainlyFramed(image, device, frame, static_cast<int>(scale));
                const QPixmap framed = GalleryListModel::framedPixmap(image, box, frame, scale);
                EXPECT_DOUBLE_EQ(framed.devicePixelRatio(), scale);
                // Images of different formats compare as unequal even when their pixels agree, so
                // the result is first brought into the format of the reference.
                EXPECT_EQ(framed.toImage().convertToFormat(expected.format()), expected)
                    << picture.width() << "x" << picture.height() << " into " << box.width() << "x" << box.height()
                    << " at " << scale << " in " << frame.name(QColor::HexArgb).toStdString();
            }
        }
    }
}

// A framed pixmap may be reused only while both the client's picture and the output target are the
// same. The steps change one of them at a time and look at the colour or size that comes back.
TEST(GalleryModel, AFramedPreviewIsKeptUntilThePictureOrTheTargetChanges)
{
    ModelFixture fixture;
    fixture.client->previews[1] = pictureOf(400, 564, Qt::red);
    fixture.client->previews[2] = pictureOf(400, 564, Qt::yellow);
    fixture.model.setDocuments({fakeDocument(1, QStringLiteral("a")), fakeDocument(2, QStringLiteral("b"))});
    // Reads through data() each time, as a view does, so a pixmap held by the test cannot hide a
    // stale answer.
    const auto preview = [&](int row) { return fixture.row(row).data(Qt::DecorationRole).value<QPixmap>(); };
    // Samples halfway across but at row 20, which is inside the frame and on the picture for the
    // sizes used here.
    const auto centre = [](const QPixmap& pixmap) { return pixmap.toImage().pixelColor(pixmap.width() / 2, 20); };

    const QPixmap first = preview(0);
    // Equal cache keys mean that both pixmaps share the same contents; framing again would create
    // a new key.
    EXPECT_EQ(preview(0).cacheKey(), first.cacheKey()) << "asked again, not framed again";
    EXPECT_EQ(centre(first), QColor(Qt::red));

    // The client's picture replaced without a signal, then through the arrival signal.
    fixture.client->previews[1] = pictureOf(400, 564, Qt::blue);
    // No signal announced this picture, so dropping the kept pixmap on signals alone would still
    // return red. The current picture has to be compared on each read.
    EXPECT_EQ(centre(preview(0)), QColor(Qt::blue));
    fixture.client->emitGalleryPreviewLoaded(1, pictureOf(400, 564, Qt::green));
    EXPECT_EQ(centre(preview(0)), QColor(Qt::green));
    EXPECT_EQ(centre(preview(1)), QColor(Qt::yellow)) << "the other row keeps its own";

    // Another target frames into its own box.
    fixture.setTarget(OutputTarget::Tablet);
    // The picture of 400 x 564 is now limited by the tablet box height of 139. Only the height is
    // checked, because the width follows from the aspect ratio.
    EXPECT_EQ(preview(0).height(), 139);
    fixture.setTarget(OutputTarget::Paper);
    EXPECT_EQ(preview(0).size(), QSize(200, 282));

    // A preview that fails afterwards falls back to the placeholder.
    fixture.client->previews.erase(1);
    fixture.client->emitGalleryPreviewFailed(1);
    // Checks only that the old picture is gone, without fixing the colours of the placeholder
    // graphic.
    EXPECT_NE(centre(preview(0)), QColor(Qt::green));
}

// One document is given two pages, a lock and a failed preview, so that the stack and both
// overlays are present at once.
TEST(GalleryModel, StacksAndOverlaysKeepTheirLogicalSizeAtTheGalleryRatioDpr)
{
    for (const double scale : {1.0, 1.5, 2.0}) {
        ModelFixture fixture(scale);
        fixture.client->restrictions[1] = Locked;
        fixture.client->failedPreviews.insert(1);
        fixture.model.setDocuments({fakeDocument(1, QStringLiteral("t"), 2)});
        const std::pair<int, QSize> roles[] = {{GalleryListModel::MorePagesRole, {208, 288}},
                                               {GalleryListModel::StatusOverlayRole, {24, 24}},
                                               {GalleryListModel::ErrorOverlayRole, {96, 96}}};
        for (const auto& [role, logical] : roles) {
            const QPixmap pixmap = fixture.row(0).data(role).value<QPixmap>();
            EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), scale) << role;
            // The pixmap is measured in device pixels and divided back: 312 pixels at 1.5 are 208
            // logical ones. A deviation of up to one logical pixel is accepted.
            EXPECT_NEAR(pixmap.width() / scale, logical.width(), 1) << role << " at " << scale;
            EXPECT_NEAR(pixmap.height() / scale, logical.height(), 1) << role << " at " << scale;
        }
    }
}

TEST(GalleryModel, OverlaysAndTooltipsComeFromTheClient)
{
    ModelFixture fixture;
    fixture.model.setDocuments({fakeDocument(1, QStringLiteral("Plain")), fakeDocument(2, QStringLiteral("<b>A</b> & B")),
                                fakeDocument(3, QStringLiteral("Both"))});
    // Set after the documents, so the overlays must be looked up when asked for. Document 1 has no
    // restriction, document 2 has both flags and shows the lock, and document 3 shows the update
    // icon because only the version flag is set.
    fixture.client->restrictions = {{1, 0}, {2, Locked | NewerVersionRequired}, {3, NewerVersionRequired}};
    fixture.client->refusals[2] = QStringLiteral("Needs <licence>");
    fixture.client->failedPreviews.insert(3);
    const auto icon = [](const char* name, int size) {
        return QIcon(QStringLiteral(":/icons/common/") + QLatin1String(name)).pixmap(QSize(size, size)).toImage();
    };

    EXPECT_FALSE(fixture.row(0).data(GalleryListModel::StatusOverlayRole).isValid());
    EXPECT_EQ(fixture.row(1).data(GalleryListModel::StatusOverlayRole).value<QPixmap>().toImage(),
              icon("content_locked_24px.png", 24));
    EXPECT_EQ(fixture.row(2).data(GalleryListModel::StatusOverlayRole).value<QPixmap>().toImage(),
              icon("content_overlay_jxv_update_required_24px.png", 24));
    EXPECT_FALSE(fixture.row(0).data(GalleryListModel::ErrorOverlayRole).isValid());
    EXPECT_EQ(fixture.row(2).data(GalleryListModel::ErrorOverlayRole).value<QPixmap>().toImage(),
              icon("preview_placeholder_error_96px.png", 96));

    EXPECT_EQ(fixture.row(0).data(Qt::ToolTipRole).toString(), QStringLiteral("Plain"));
    // The title and the refusal text are both escaped, while the line breaks between them stay
    // markup. An unescaped title would be shown as bold text instead of its literal characters.
    EXPECT_EQ(fixture.row(1).data(Qt::ToolTipRole).toString(),
              QStringLiteral("&lt;b&gt;A&lt;/b&gt; &amp; B<br><br>Needs &lt;licence&gt;"));
    // This document has a failed preview and no refusal text, so the failure note follows the
    // title directly, even though a restriction is set.
    EXPECT_EQ(fixture.row(2).data(Qt::ToolTipRole).toString(),
              QStringLiteral("Both<br><br>Failed to load preview image for this worksheet."));
    // A failed preview stays the placeholder.
    EXPECT_EQ(fixture.row(2).data(Qt::DecorationRole).value<QPixmap>().size(), QSize(200, 282));
}

// A preview that arrives or fails must mark just the row of its document as changed. Document 77
// is not in the list, so its signal must lead to no change, which leaves two changes from three
// signals.
TEST(GalleryModel, PreviewSignalsRepaintOnlyTheirRow)
{
    ModelFixture fixture;
    fixture.model.setDocuments({fakeDocument(1, QStringLiteral("a")), fakeDocument(2, QStringLiteral("b"))});
    QSignalSpy changes(&fixture.model, &QAbstractItemModel::dataChanged);
    fixture.client->emitGalleryPreviewLoaded(2, pictureOf(20, 28));
    fixture.client->emitGalleryPreviewFailed(1);
    fixture.client->emitGalleryPreviewLoaded(77, pictureOf(20, 28));
    // Stops the test here if the count is wrong, since the lines below index into the recorded
    // signals.
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes[0][0].toModelIndex(), fixture.row(1));
    EXPECT_EQ(changes[0][1].toModelIndex(), fixture.row(1));
    // The third argument holds the changed roles. For a loaded picture it names the decoration
    // alone, so views need not treat the title as changed.
    EXPECT_EQ(changes[0][2].value<QVector<int>>(), QVector<int>{Qt::DecorationRole});
    EXPECT_EQ(changes[1][0].toModelIndex(), fixture.row(0));
}

TEST(GalleryModel, LookupsAndForeignIndexesAreSafe)
{
    ModelFixture fixture;
    fixture.model.setDocuments({fakeDocument(5, QStringLiteral("a")), fakeDocument(6, QStringLiteral("b")),
                                fakeDocument(5, QStringLiteral("c"))});
    // Document 5 is in the list twice, at rows 0 and 2, and the lookup returns the first of them.
    EXPECT_EQ(fixture.model.modelIndexByDocumentId(5), fixture.row(0));
    EXPECT_EQ(fixture.model.modelIndexByDocumentId(6), fixture.row(1));
    EXPECT_FALSE(fixture.model.modelIndexByDocumentId(9).isValid());
    // Three documents fill rows 0 to 2, so row 3 is the first one past the end and yields a null
    // document.
    EXPECT_EQ(fixture.model.documentAtIndex(fixture.model.index(3, 0)), nullptr);
    EXPECT_EQ(fixture.model.documentAtIndex(QModelIndex()), nullptr);
    EXPECT_FALSE(fixture.model.index(0, 1).data(Qt::DisplayRole).isValid());
    GalleryListModel other(fixture.client, 1.0, nullptr);
    EXPECT_FALSE(fixture.model.data(other.index(0, 0), Qt::DisplayRole).isValid());
}

TEST(GalleryModel, DestructionDisconnectsFromTheClient)
{
    MarketplaceFixture fixture;
    {
        // The inner scope ends the model's life while the client lives on, which is the order in
        // which a leftover connection would matter.
        GalleryListModel model(fixture.client, 1.0, nullptr);
        EXPECT_EQ(fixture.client->previewSlots(), 2u);
    }
    EXPECT_EQ(fixture.client->previewSlots(), 0u);
    // A slot still connected at this point would be called on a destroyed model.
    fixture.client->emitGalleryPreviewLoaded(1, QImage());
}

// Reads the display text row by row through the proxy, so the result is the order a view would
// show.
std::vector<QString> sortedTitles(const GallerySortProxyModel& proxy)
{
    std::vector<QString> titles;
    for (int row = 0; row < proxy.rowCount(); ++row)
        titles.push_back(proxy.index(row, 0).data().toString());
    return titles;
}

// A proxy over a model, with the collation pinned: the C.UTF-8 locale of the process and Qt's
// default locale.
struct SortFixture
{
    SortFixture()
    {
        // Both settings apply to the whole process and are not restored, so they also hold for
        // tests that run later. They are made before the proxy gets its source model and sorts
        // anything.
        std::setlocale(LC_ALL, "C.UTF-8");
        QLocale::setDefault(QLocale::c());
        proxy.setSourceModel(&fixture.model);
    }
    // Declared before the proxy, so the source model is destroyed after the proxy that reads it.
    // The structured bindings in the sorting tests also rely on this order of the two members.
    ModelFixture fixture;
    GallerySortProxyModel proxy;
};

// The popular and newest modes put the largest value first although the sort order is ascending,
// and break ties by title. With the values 9, 5, 5 and twice 1, the popular order is Mond, then
// Apfel before Zebra, then both Kiwi entries.
TEST(GallerySorting, ModesOrderTiesByTitleAndEqualTitlesKeepTheirOrder)
{
    SortFixture sorting;
    auto& [fixture, proxy] = sorting;
    const QDate day(2024, 5, 1);
    auto first = fakeDocument(1, QStringLiteral("Zebra"), 1, day, 5);
    auto second = fakeDocument(2, QStringLiteral("Apfel"), 1, day.addDays(2), 5);
    auto third = fakeDocument(3, QStringLiteral("Mond"), 1, day, 9);
    auto twinA = fakeDocument(4, QStringLiteral("Kiwi"), 1, day, 1);
    auto twinB = fakeDocument(5, QStringLiteral("Kiwi"), 1, day, 1);
    // The twins go in with the higher id first, so an order that falls back on the document id
    // would be noticed.
    fixture.model.setDocuments({first, second, third, twinB, twinA});
    proxy.sort(0, Qt::AscendingOrder);
    EXPECT_EQ(sortedTitles(proxy), (std::vector<QString>{QStringLiteral("Apfel"), QStringLiteral("Kiwi"),
                                                         QStringLiteral("Kiwi"), QStringLiteral("Mond"), QStringLiteral("Zebra")}));
    EXPECT_EQ(fixture.model.documentAtIndex(proxy.mapToSource(proxy.index(1, 0))), twinB) << "source order kept";

    // Changing the mode must sort again by itself, as sort() is not called a second time.
    proxy.setSortMode(CurrentlyPopular);
    EXPECT_EQ(sortedTitles(proxy), (std::vector<QString>{QStringLiteral("Mond"), QStringLiteral("Apfel"),
                                                         QStringLiteral("Zebra"), QStringLiteral("Kiwi"), QStringLiteral("Kiwi")}));
    proxy.setSortMode(Newest);
    EXPECT_EQ(sortedTitles(proxy).front(), QStringLiteral("Apfel"));
    EXPECT_EQ(sortedTitles(proxy)[1], QStringLiteral("Kiwi")) << "same day: by title";
    // A value outside the named modes is stored as it is; only the stored value is checked here,
    // not the resulting order.
    proxy.setSortMode(static_cast<SortMode>(-1));
    EXPECT_EQ(proxy.sortMode(), static_cast<SortMode>(-1));
}

TEST(GallerySorting, ANewResultSetSortsByItsOwnTitles)
{
    SortFixture sorting;
    auto& [fixture, proxy] = sorting;
    // Sorting is requested while the model is still empty, so each later result set has to be
    // sorted as it arrives.
    proxy.sort(0, Qt::AscendingOrder);
    fixture.model.setDocuments({fakeDocument(1, QStringLiteral("C")), fakeDocument(2, QStringLiteral("A")),
                                fakeDocument(3, QStringLiteral("B"))});
    EXPECT_EQ(sortedTitles(proxy), (std::vector<QString>{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    // Fewer rows, other titles at the same rows: nothing of the first set's titles is left.
    fixture.model.setDocuments({fakeDocument(4, QStringLiteral("Y")), fakeDocument(5, QStringLiteral("X"))});
    EXPECT_EQ(sortedTitles(proxy), (std::vector<QString>{QStringLiteral("X"), QStringLiteral("Y")}));
    fixture.model.setDocuments({fakeDocument(6, QStringLiteral("Q")), fakeDocument(7, QStringLiteral("P")),
                                fakeDocument(8, QStringLiteral("O"))});
    EXPECT_EQ(sortedTitles(proxy), (std::vector<QString>{QStringLiteral("O"), QStringLiteral("P"), QStringLiteral("Q")}));
}

TEST(GallerySorting, TitleOrderIsTheLocaleAwareOrder)
{
    SortFixture sorting;
    auto& [fixture, proxy] = sorting;
    const QStringList titles{QStringLiteral("bär"), QStringLiteral("Zoo"), QStringLiteral("Äpfel"), QStringLiteral("apfel"),
                             QStringLiteral("Apfel"), QStringLiteral("zoo")};
    MarketplaceDocumentList list;
    for (const QString& title : titles)
        list.push_back(fakeDocument(static_cast<std::uint64_t>(list.size() + 1), title));
    fixture.model.setDocuments(list);
    proxy.sort(0, Qt::AscendingOrder);
    QStringList expected = titles;
    // The expected order is computed with the same comparison instead of being written out, so the
    // test does not depend on how a platform collates umlauts and case. A stable sort keeps equal
    // titles in source order, as the proxy must.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    const auto sorted = sortedTitles(proxy);
    EXPECT_EQ(QStringList(sorted.begin(), sorted.end()), expected);
}

} // namespace
} // namespace JXV::marketplace::test
