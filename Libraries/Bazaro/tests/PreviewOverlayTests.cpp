/*
 * Checks the overlay that shows one page large on top of a window: the size and place of its frame
 * for each target, and how it answers to keys, clicks and changes of focus. The frame tests use
 * overlays without a parent and only read geometry. The behaviour tests need a shown and active
 * window, because they follow the keyboard focus into the overlay and back out.
 */
#include <Bazaro/impl/LargeDocumentPreviewOverlay.h>

#include <Core/LogCapture.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace JXV::marketplace::ui {
namespace {

using worksheet::model::OutputTarget;

// The size gives the page its orientation and shape; filling matters because a new QImage has
// undefined pixels.
QImage overlayPage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return image;
}

TEST(LargePreviewFrame, followsTheTargetAndThePageShape)
{
    // The frame is the largest one of the wanted ratio that fits, with fractions cut off. Paper
    // with 1000 x 600 available: 600 / 1.4142 = 424 wide in portrait, 600 * 1.4142 = 848 in
    // landscape. With 1000 x 2000 the width limits it: 1000 / 1.4142 = 707 high. For the board,
    // 960 wide gives 720 at 4:3 and 540 at 16:9, and a height of 300 gives 300 * 16 / 9 = 533.
    const struct
    {
        OutputTarget target;
        QSize overlay;
        QSize pageSize;
        QSize frame;
    } cases[] = {
        // Available width is the overlay's less 176 (close button and margins).
        {OutputTarget::Paper, {1176, 600}, {210, 297}, {424, 600}},
        {OutputTarget::Paper, {1176, 600}, {297, 210}, {848, 600}},
        {OutputTarget::Dodidure, {1176, 2000}, {297, 210}, {1000, 707}},
        {OutputTarget::Paper, {500, 2000}, {210, 297}, {324, 458}},
        {OutputTarget::Tablet, {1176, 900}, {197, 102}, {1000, 517}},
        {OutputTarget::Tablet, {1176, 300}, {197, 102}, {580, 300}},
        // The board: its height is the width divided by the ratio, 16:9 for wide pages, 4:3 otherwise.
        {OutputTarget::Boardwork, {1136, 900}, {1920, 1080}, {960, 720}},
        {OutputTarget::Boardwork, {1136, 900}, {3000, 1000}, {960, 540}},
        {OutputTarget::Boardwork, {1136, 300}, {3000, 1000}, {533, 300}},
    };
    for (const auto& [target, overlaySize, pageSize, frame] : cases) {
        // A new overlay for each case, since an overlay remembers the orientation of its last
        // page.
        LargeDocumentPreviewOverlay overlay(nullptr);
        overlay.setOutputTarget(target);
        overlay.resize(overlaySize);
        overlay.showPreview({overlayPage(pageSize.width(), pageSize.height())}, 0);
        const QRect preview = overlay.preview()->geometry();
        EXPECT_EQ(preview.size(), frame) << static_cast<int>(target) << " " << overlaySize.width() << "x"
                                         << overlaySize.height();
        // Centred, halves truncated.
        EXPECT_EQ(preview.left(), (overlaySize.width() - 1) / 2 - (frame.width() - 1) / 2);
        // For the first row, left is 1175 / 2 - 423 / 2 = 587 - 211 = 376 and top is 299 - 299 =
        // 0.
        EXPECT_EQ(preview.top(), (overlaySize.height() - 1) / 2 - (frame.height() - 1) / 2);
    }
}

TEST(LargePreviewFrame, closeButtonSitsTwentyPixelsInside)
{
    LargeDocumentPreviewOverlay overlay(nullptr);
    overlay.resize(1176, 600);
    // Called directly because Qt puts off the resize event of a hidden widget until it is shown.
    overlay.updateOverlayPositions();
    // The button's last column is 1108 + 47 = 1155, which leaves the 20 columns from 1156 to 1175
    // free.
    EXPECT_EQ(overlay.closeButton()->geometry(), QRect(1176 - 21 - 47, 20, 48, 48));
}

TEST(LargePreviewFrame, emptyForDegenerateSizesAndUndefinedTarget)
{
    // Less the 176 for button and margins, these widths leave 0, 0 and -76 in the first cases that
    // matter, so zero as well as negative room is covered, and 1176 x 0 covers a missing height.
    for (const QSize size : {QSize(0, 0), QSize(176, 600), QSize(100, 600), QSize(1176, 0), QSize(-5, -5)}) {
        for (const OutputTarget target : {OutputTarget::Paper, OutputTarget::Tablet, OutputTarget::Boardwork}) {
            for (const bool portrait : {true, false})
                EXPECT_TRUE(largePreviewFrameSize(target, size.width() - 176, size.height(), portrait, 16.0 / 9.0)
                                .isEmpty())
                    << size.width() << "x" << size.height();
        }
    }
    // A ratio of zero would be a divisor, so it has to give an empty size. The value 7 below lies
    // outside the known targets and must do the same.
    EXPECT_TRUE(largePreviewFrameSize(OutputTarget::Boardwork, 1000, 600, false, 0.0).isEmpty());
    EXPECT_TRUE(largePreviewFrameSize(static_cast<OutputTarget>(7), 1000, 600, false, 1.0).isEmpty());
    // A tiny width whose height truncates to zero never divides by it.
    EXPECT_TRUE(largePreviewFrameSize(OutputTarget::Tablet, 1, 600, false, 1.0).isEmpty());
    // Close to the int limit of 2,147,483,647. Fitting by width would need a height of about 2.83
    // billion, so intermediate values must not be squeezed into an int.
    EXPECT_EQ(largePreviewFrameSize(OutputTarget::Paper, 2'000'000'000, 2'000'000'000, true, 1.0),
              QSize(1'414'213'562, 2'000'000'000));

    LargeDocumentPreviewOverlay overlay(nullptr);
    overlay.setOutputTarget(OutputTarget::Undefined);
    // Created before the resize so that it also catches a warning given there.
    LogCapture log;
    overlay.resize(1176, 600);
    overlay.updateOverlayPositions();
    EXPECT_TRUE(overlay.preview()->geometry().isEmpty());
    ASSERT_FALSE(log.warnings().empty());
    EXPECT_NE(log.warnings()[0].find("Unsupported output target."), std::string::npos);
    EXPECT_NE(log.warnings()[0].find("LargeDocumentPreviewOverlay"), std::string::npos);
}

TEST(LargePreviewFrame, orientationComesFromThePlaceholderOrTheLastKnownPage)
{
    LargeDocumentPreviewOverlay overlay(nullptr);
    overlay.resize(1176, 600);
    EXPECT_TRUE(overlay.checkPortraitMode()) << "starts portrait";
    overlay.showPreview({overlayPage(300, 200)}, 0);
    EXPECT_FALSE(overlay.checkPortraitMode());
    // Hiding drops the pages but keeps the orientation of the last one, here landscape.
    overlay.hidePreview();
    EXPECT_FALSE(overlay.checkPortraitMode()) << "no picture: the stored orientation";
    overlay.showPreview({QImage()}, 0);
    EXPECT_TRUE(overlay.checkPortraitMode()) << "the Paper placeholder is portrait";
    EXPECT_DOUBLE_EQ(overlay.boardworkAspectRatio(), 4.0 / 3.0);
    overlay.hidePreview();
    // Unlike the orientation, the board's ratio is not remembered: without a picture it goes back
    // to 16:9.
    EXPECT_DOUBLE_EQ(overlay.boardworkAspectRatio(), 16.0 / 9.0);
}

// Field and overlay are children of the window and are deleted with it.
struct ShownOverlay : ::testing::Test
{
    ShownOverlay()
    {
        window.resize(1176, 600);
        field = new QLineEdit(&window);
        overlay = new LargeDocumentPreviewOverlay(&window);
        overlay->resize(1176, 600);
        window.show();
        // The order counts: a widget gets the application's focus only in an active window, and
        // the field must hold it before the overlay opens, so that there is a focus to give back.
        QApplication::setActiveWindow(&window);
        field->setFocus();
        overlay->showPreview({overlayPage(210, 297), overlayPage(210, 297)}, 0);
    }

    QWidget window;
    QLineEdit* field;
    LargeDocumentPreviewOverlay* overlay;
};

TEST_F(ShownOverlay, escapeHidesClearsAndReturnsTheFocus)
{
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), overlay);
    // Left on the first page must change nothing; Right then proves that the keys do reach the
    // paging.
    QTest::keyClick(overlay, Qt::Key_Left);
    EXPECT_EQ(overlay->preview()->currentIndex(), 0u);
    QTest::keyClick(overlay, Qt::Key_Right);
    EXPECT_EQ(overlay->preview()->currentIndex(), 1u);
    QTest::keyClick(overlay, Qt::Key_Escape);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(overlay->preview()->pageCount(), 0u);
    EXPECT_EQ(QApplication::focusWidget(), field);
}

TEST_F(ShownOverlay, veilClickClosesButFrameClickDoesNot)
{
    const QRect frame = overlay->preview()->geometry();
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, QPoint(frame.center()));
    EXPECT_TRUE(overlay->isVisible());
    // The frame starts at x = 376 in this overlay, so x = 5 is clearly on the veil. Both clicks go
    // to the overlay itself, which has to tell them apart by position.
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, QPoint(5, 300));
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(overlay->preview()->pageCount(), 2u) << "closing by the veil keeps the pages";
}

TEST_F(ShownOverlay, focusOwnerDestroyedWhileOpenIsForgotten)
{
    // Deleting a child also removes it from its parent, so the window will not delete it again.
    // Hiding must not hand the focus back to the destroyed field.
    delete field;
    overlay->hidePreview();
    EXPECT_FALSE(overlay->isVisible());
}

} // namespace
} // namespace JXV::marketplace::ui
