/*
 * Checks the widget that shows one page of a document: its picture or placeholder, the page label,
 * the arrows, the tooltips and the offer of a large preview. A page list goes in with null images
 * for missing pages, and the widget asks for the one it shows through a signal whose indices the
 * fixture records. The widget is never shown on screen, so the tests ask for isHidden and call the
 * update methods themselves where a mouse move or a resize would normally trigger them.
 */
#include <Bazaro/impl/DocumentPreviewWidget.h>

#include <Core/LogCapture.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace JXV::marketplace::ui {
namespace {

using worksheet::model::OutputTarget;

QImage page(int width, int height, QColor colour = Qt::blue)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A plain struct instead of a googletest fixture, because some tests need several widgets or both
// variants within one body.
struct PreviewFixture
{
    explicit PreviewFixture(bool large = false)
        : widget(nullptr, large)
    {
        // The geometry expected in the tests follows from this size: an outline of one pixel on
        // each side leaves 298 x 398 for the page.
        widget.resize(300, 400);
        requests = widget.connectRequestPreviewPageSignal([this](unsigned long index) { requested.push_back(index); });
    }

    QLabel* label() const { return widget.findChildren<QLabel*>().front(); }
    // The tests rely on the order in which the buttons are found: first the previous arrow, then
    // the next one.
    QList<QToolButton*> arrows() const { return widget.findChildren<QToolButton*>(); }
    bool previousShown() const { return !arrows()[0]->isHidden(); }
    bool nextShown() const { return !arrows()[1]->isHidden(); }

    DocumentPreviewWidget widget;
    // Keeps repeated requests too, so a page that is asked for twice appears twice.
    std::vector<unsigned long> requested;
    // Declared last and so destroyed first; the connection ends before the vector and the widget
    // its callback uses are gone.
    nod::scoped_connection requests;
};

TEST(DocumentPreviewWidget, threeMissingPagesShowTheSecondWithItsPlaceholderAndAskForItOnce)
{
    PreviewFixture fixture;
    QSignalSpy changed(&fixture.widget, &DocumentPreviewWidget::previewImageChanged);
    // Indices count from zero while the label counts from one, so index 1 of three pages reads
    // "Page 2 of 3". Being in the middle, it has both arrows.
    fixture.widget.setPreviewImages({QImage(), QImage(), QImage()}, 1);

    EXPECT_EQ(fixture.label()->text(), QStringLiteral("Page 2 of 3"));
    EXPECT_FALSE(fixture.label()->isHidden());
    EXPECT_TRUE(fixture.previousShown());
    EXPECT_TRUE(fixture.nextShown());
    EXPECT_EQ(fixture.requested, std::vector<unsigned long>{1});
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.front().front().toULongLong(), 1u);
    // Paper's placeholder is portrait and fills the widget's height less the outline.
    const QImage placeholder = fixture.widget.currentPreviewImage();
    ASSERT_FALSE(placeholder.isNull());
    EXPECT_LT(placeholder.width(), placeholder.height());
    EXPECT_FALSE(fixture.widget.currentPreview().isNull());
    // The widget's height of 400 less one pixel of outline at the top and at the bottom.
    EXPECT_EQ(fixture.widget.previewRect().height(), 398);
}

TEST(DocumentPreviewWidget, placeholderFollowsTheTargetAndVariantAndUndefinedHasNone)
{
    const struct
    {
        OutputTarget target;
        bool large;
        bool portrait;
    } cases[] = {{OutputTarget::Paper, false, true},      {OutputTarget::Dodidure, true, true},
                 {OutputTarget::Tablet, false, false},    {OutputTarget::Boardwork, true, false}};
    for (const auto& [target, large, portrait] : cases) {
        PreviewFixture fixture(large);
        fixture.widget.setOutputTarget(target);
        // A single missing page forces the placeholder, so the shape that is read back belongs to
        // the target and not to a page.
        fixture.widget.setPreviewImages({QImage()}, 0);
        const QImage shown = fixture.widget.currentPreviewImage();
        ASSERT_FALSE(shown.isNull()) << static_cast<int>(target);
        EXPECT_EQ(shown.width() < shown.height(), portrait) << static_cast<int>(target);
    }
    PreviewFixture undefined;
    undefined.widget.setOutputTarget(OutputTarget::Undefined);
    undefined.widget.setPreviewImages({QImage()}, 0);
    // Without a placeholder there is neither a source picture nor a scaled one, and the widget
    // must cope with both being null.
    EXPECT_TRUE(undefined.widget.currentPreviewImage().isNull());
    EXPECT_TRUE(undefined.widget.currentPreview().isNull());
}

TEST(DocumentPreviewWidget, emptyListWarnsAndPaintsAnEmptyOutlinedBox)
{
    PreviewFixture fixture;
    QSignalSpy changed(&fixture.widget, &DocumentPreviewWidget::previewImageChanged);
    // Started after construction, so that the single expected warning can only come from setting
    // the empty list.
    LogCapture log;
    fixture.widget.setPreviewImages({}, 0);

    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("Tried to set current preview to invalid list position (pos: 0, length: 0)"),
              std::string::npos);
    EXPECT_NE(log.warnings()[0].find("DocumentPreviewWidget"), std::string::npos);
    EXPECT_TRUE(fixture.requested.empty());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(fixture.label()->isHidden());
    EXPECT_FALSE(fixture.previousShown());
    EXPECT_FALSE(fixture.nextShown());

    // grab() paints the hidden widget into a picture. The first pixel read is the middle of the
    // box, the second lies on the outline at the left edge.
    const QImage picture = fixture.widget.grab().toImage();
    EXPECT_EQ(picture.pixelColor(150, 200), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(0, 200), QColor(QStringLiteral("#9B9C9F")));
}

TEST(DocumentPreviewWidget, indexBeyondTheListWarnsAndShowsTheFirstPage)
{
    PreviewFixture fixture;
    LogCapture log;
    // Index 5 does not exist in a list of two. The list is still taken over, with one warning, and
    // page 0 is shown.
    fixture.widget.setPreviewImages({page(10, 14), page(10, 14)}, 5);
    EXPECT_EQ(log.warnings().size(), 1u);
    EXPECT_EQ(fixture.widget.currentIndex(), 0u);
    EXPECT_EQ(fixture.label()->text(), QStringLiteral("Page 1 of 2"));
}

// The previous arrow needs a page before the current one and the next arrow a page after it, so a
// single page has neither.
TEST(DocumentPreviewWidget, arrowsFollowThePage)
{
    const struct
    {
        std::size_t pages;
        unsigned long index;
        bool previous;
        bool next;
    } cases[] = {{1, 0, false, false}, {3, 0, false, true}, {3, 1, true, true}, {3, 2, true, false}};
    for (const auto& [pages, index, previous, next] : cases) {
        PreviewFixture fixture;
        fixture.widget.setPreviewImages(std::vector<QImage>(pages, page(10, 14)), index);
        EXPECT_EQ(fixture.previousShown(), previous) << pages << " " << index;
        EXPECT_EQ(fixture.nextShown(), next) << pages << " " << index;
    }
}

TEST(DocumentPreviewWidget, pagingStopsAtBothEndsAndAsksOnlyForMissingPages)
{
    PreviewFixture fixture;
    fixture.widget.setPreviewImages({page(10, 14), QImage(), page(10, 14)}, 0);
    fixture.widget.previousPreview();
    EXPECT_EQ(fixture.widget.currentIndex(), 0u);
    // From page 0 the three steps lead to 1, to 2 and then nowhere. Only page 1 is missing, so one
    // request is recorded.
    fixture.widget.nextPreview();
    fixture.widget.nextPreview();
    fixture.widget.nextPreview();
    EXPECT_EQ(fixture.widget.currentIndex(), 2u);
    EXPECT_EQ(fixture.requested, std::vector<unsigned long>{1});
    // An index outside the list leaves the current page alone, whereas setPreviewImages falls back
    // to the first page.
    fixture.widget.setCurrentPreviewIdx(7);
    EXPECT_EQ(fixture.widget.currentIndex(), 2u);
    // A request is not remembered: coming back to a page that is still missing asks for it again.
    fixture.widget.setCurrentPreviewIdx(1);
    EXPECT_EQ(fixture.requested, (std::vector<unsigned long>{1, 1}));
}

TEST(DocumentPreviewWidget, arrivingPageReplacesThePlaceholderSilently)
{
    PreviewFixture fixture;
    fixture.widget.setPreviewImages({QImage(), QImage()}, 0);
    QSignalSpy changed(&fixture.widget, &DocumentPreviewWidget::previewImageChanged);
    // Drops the request made when the list was set, so that the check below sees only what the
    // arriving page causes.
    fixture.requested.clear();
    fixture.widget.updatePreviewImage(0, page(200, 100, Qt::red));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(fixture.requested.empty());
    EXPECT_EQ(fixture.widget.currentPreviewImage().pixelColor(0, 0), QColor(Qt::red));
    // Landscape page in a portrait widget: the width limits it.
    EXPECT_EQ(fixture.widget.previewRect().width(), 298);

    LogCapture log;
    // Index 2 is the first one past a list of two, the edge of the range check.
    fixture.widget.updatePreviewImage(2, page(10, 10));
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("Tried to update image at invalid list position (pos: 2, length: 2)"),
              std::string::npos);
}

TEST(DocumentPreviewWidget, failedPageShowsTheErrorPictureUntilItsPictureArrives)
{
    for (bool large : {false, true}) {
        PreviewFixture fixture(large);
        fixture.widget.setPreviewImages({QImage(), QImage()}, 0);
        fixture.widget.updatePreviewError(0);
        // The list has two pages, so this index belongs to none of them and must not disturb the
        // error shown for page 0.
        fixture.widget.updatePreviewError(9);
        const QRect preview = fixture.widget.previewRect();
        const QRect failed = fixture.widget.failedPreviewRect();
        EXPECT_FALSE(failed.isEmpty()) << large;
        // Centred on the page, halves truncated.
        EXPECT_LE(std::abs(failed.center().x() - preview.center().x()), 1) << large;
        EXPECT_LE(std::abs(failed.center().y() - preview.center().y()), 1) << large;
        // The tooltip is worked out for a mouse position, so it is refreshed by this call and has
        // to be asked for again after the picture has arrived.
        fixture.widget.updateShowLargePreviewEnabled(QPoint(150, 200));
        EXPECT_EQ(fixture.widget.toolTip(), QStringLiteral("Could not load preview image for this page."));

        fixture.widget.updatePreviewImage(0, page(10, 14));
        fixture.widget.updateShowLargePreviewEnabled(QPoint(150, 200));
        EXPECT_TRUE(fixture.widget.toolTip().isEmpty());
    }
}

TEST(DocumentPreviewWidget, legacyPreviewHasNoLabelNoArrowsAndOffersNoLargePreview)
{
    PreviewFixture fixture;
    std::vector<unsigned long> opened;
    // Registered on purpose: the offer must be missing because of the legacy preview, not for lack
    // of a function to call.
    fixture.widget.registerShowLargePreviewFunction([&](unsigned long index) { opened.push_back(index); });
    fixture.widget.setLegacyPreview(page(100, 140));
    EXPECT_TRUE(fixture.label()->isHidden());
    EXPECT_TRUE(fixture.label()->text().isEmpty());
    EXPECT_FALSE(fixture.previousShown());
    EXPECT_FALSE(fixture.nextShown());

    fixture.widget.updateShowLargePreviewEnabled(QPoint(150, 200));
    EXPECT_TRUE(fixture.widget.toolTip().startsWith(QStringLiteral("This worksheet has been created with an older")));
    // The cursor is a custom picture here as well, so its shape alone does not tell whether a
    // large preview is offered.
    EXPECT_EQ(fixture.widget.cursor().shape(), Qt::BitmapCursor);
    EXPECT_FALSE(fixture.widget.isLargePreviewOffered());
    QTest::mouseRelease(&fixture.widget, Qt::LeftButton, {}, QPoint(150, 200));
    EXPECT_TRUE(opened.empty());

    // Clearing keeps the legacy state until the next page list.
    fixture.widget.clearPreviewImages();
    EXPECT_TRUE(fixture.widget.isLegacy());
    fixture.widget.setPreviewImages({page(10, 14)}, 0);
    EXPECT_FALSE(fixture.widget.isLegacy());
}

TEST(DocumentPreviewWidget, largePreviewIsOfferedAwayFromTheControlsOnly)
{
    PreviewFixture fixture;
    std::vector<unsigned long> opened;
    fixture.widget.setPreviewImages({page(100, 140), page(100, 140), page(100, 140)}, 0);

    // The point is over the page and away from the arrows; the offer is refused only because there
    // is nothing to call yet.
    fixture.widget.updateShowLargePreviewEnabled(QPoint(150, 100));
    EXPECT_FALSE(fixture.widget.isLargePreviewOffered()) << "no function registered";

    fixture.widget.registerShowLargePreviewFunction([&](unsigned long index) { opened.push_back(index); });
    // Page 1 instead of 0, so that the index passed on by the click is seen to be the current one.
    fixture.widget.setCurrentPreviewIdx(1);
    fixture.widget.updateShowLargePreviewEnabled(QPoint(150, 100));
    EXPECT_TRUE(fixture.widget.isLargePreviewOffered());
    EXPECT_EQ(fixture.widget.cursor().shape(), Qt::BitmapCursor);
    QTest::mouseRelease(&fixture.widget, Qt::LeftButton, {}, QPoint(150, 100));
    EXPECT_EQ(opened, std::vector<unsigned long>{1});

    // Within five pixels of the previous arrow, also while it is hidden.
    fixture.widget.setCurrentPreviewIdx(0);
    const QRect arrow = fixture.arrows()[0]->geometry();
    ASSERT_TRUE(fixture.arrows()[0]->isHidden());
    // QRect::right() is the last column of the arrow, so right + 5 still belongs to the margin and
    // right + 6 is the first point outside it.
    for (const QPoint probe : {arrow.center(), QPoint(arrow.right() + 5, arrow.center().y())}) {
        fixture.widget.updateShowLargePreviewEnabled(probe);
        EXPECT_FALSE(fixture.widget.isLargePreviewOffered()) << probe.x();
        EXPECT_EQ(fixture.widget.cursor().shape(), Qt::ArrowCursor);
    }
    fixture.widget.updateShowLargePreviewEnabled(QPoint(arrow.right() + 6, arrow.center().y()));
    EXPECT_TRUE(fixture.widget.isLargePreviewOffered());
    fixture.widget.resetShowLargePreviewEnabled();
    EXPECT_FALSE(fixture.widget.isLargePreviewOffered());
}

TEST(DocumentPreviewWidget, controlsSitOnThePreviewEdges)
{
    PreviewFixture fixture;
    fixture.widget.setPreviewImages({page(100, 100), page(100, 100), page(100, 100)}, 1);
    const QRect preview = fixture.widget.previewRect();
    // A square page is limited by the width: 298 x 298, starting at x = 1 behind the outline and
    // at y = (400 - 298) / 2 = 51.
    EXPECT_EQ(preview, QRect(1, 51, 298, 298));
    const auto arrows = fixture.arrows();
    EXPECT_EQ(arrows[0]->geometry().left(), preview.left());
    EXPECT_EQ(arrows[1]->geometry().right(), preview.right());
    EXPECT_EQ(arrows[0]->geometry().center().y(), preview.center().y());
    EXPECT_EQ(fixture.label()->geometry().bottom(), preview.bottom());
}

TEST(DocumentPreviewWidget, tinyAndZeroSizesDrawNothingAndDoNotCrash)
{
    PreviewFixture fixture;
    fixture.widget.setPreviewImages({page(100, 140)}, 0);
    // Less the outline these sizes leave a negative, a zero or a one-pixel room for the page, and
    // each must pass through layout, error display and painting.
    for (const QSize size : {QSize(0, 0), QSize(1, 1), QSize(2, 500), QSize(3, 3)}) {
        fixture.widget.resize(size);
        // Called by hand because a hidden widget does not get its resize event right away.
        fixture.widget.updateUI();
        fixture.widget.updatePreviewError(0);
        (void)fixture.widget.grab();
    }
    fixture.widget.resize(0, 0);
    fixture.widget.updateUI();
    // At zero size the page is still in the list, but no scaled picture of it may remain from an
    // earlier size.
    EXPECT_TRUE(fixture.widget.currentPreview().isNull());
}

} // namespace
} // namespace JXV::marketplace::ui
