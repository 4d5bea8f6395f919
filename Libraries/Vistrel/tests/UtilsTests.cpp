/*
 * Tests the helpers in utils, from pure arithmetic to real widgets, painting and links. The
 * arithmetic tests pass plain sizes and numbers, so they do not depend on a screen; the widget
 * tests then check that the same rules reach live dialogs and labels. Log messages are read
 * through a LogCapture and opened links through a UrlRecorder, and both must exist before the call
 * they observe.
 */
#include "ImageGenerator.h"
#include "VistrelTestSupport.h"

#include <Vistrel/Utils.h>

#include <Core/LogCapture.h>

#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <optional>

namespace JXV::uibase {
namespace {

TEST(UtilsArithmeticTest, DialogSizeOverItsParent)
{
    struct Case
    {
        QSize current;
        QSize parent;
        float factor;
        std::optional<QSize> frameExtra;
        std::optional<QSize> available;
        QSize expected;
    };
    // Each axis works out as parent times factor, rounded, cut to the available size less the
    // frame, and not below the current size. In the second case the width stays 600 although half
    // the parent is 500; in the last, 166.5 becomes 167.
    const std::vector<Case> cases = {
        {{300, 300}, {1000, 800}, 0.5F, QSize(0, 0), QSize(1920, 1080), {500, 400}},
        // Never smaller than it is.
        {{600, 300}, {1000, 800}, 0.5F, QSize(0, 0), QSize(1920, 1080), {600, 400}},
        // The screen's 900 available pixels less a 30-pixel frame.
        {{100, 100}, {800, 800}, 1.5F, QSize(0, 30), QSize(1920, 900), {1200, 870}},
        // No screen: no limit.
        {{100, 100}, {800, 800}, 1.5F, std::nullopt, std::nullopt, {1200, 1200}},
        {{100, 100}, {333, 333}, 0.5F, QSize(0, 0), QSize(1920, 1080), {167, 167}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utils::dialogSizeOverParent(c.current, c.parent, c.factor, c.frameExtra, c.available), c.expected)
            << c.current.width() << "x" << c.current.height() << " factor " << c.factor;
}

TEST(UtilsArithmeticTest, CentringAndKeepingInsideTheScreen)
{
    // 100 + (1000 - 300) / 2 = 450 across and 100 + (800 - 200) / 2 = 400 down.
    EXPECT_EQ(utils::centredOver(QRect(0, 0, 300, 200), QRect(100, 100, 1000, 800)), QRect(450, 400, 300, 200));
    const QRect area(0, 0, 1280, 700);
    // The left and top edges win over the right and bottom ones. A width of 2000 in 1280 pixels
    // would need x = -720 to end inside, and is put at 0 instead.
    const std::vector<std::pair<QRect, QRect>> cases = {
        {QRect(100, 100, 300, 200), QRect(100, 100, 300, 200)},
        // Near the bottom right corner: moved up and left.
        {QRect(1200, 650, 300, 200), QRect(980, 500, 300, 200)},
        // Larger than the area: its top left corner stays visible.
        {QRect(900, 600, 2000, 1000), QRect(0, 0, 2000, 1000)},
        {QRect(-50, -20, 100, 100), QRect(0, 0, 100, 100)},
    };
    for (const auto& [rectangle, expected] : cases)
        EXPECT_EQ(utils::keptInside(rectangle, area), expected);
}

TEST(UtilsArithmeticTest, FontScalingGreyAndLowResolution)
{
    // Point sizes are cut, not rounded: 19.5 gives 19 and 1.3 gives 1. 0.65 would give 0, which is
    // no usable font size, so there is no result.
    EXPECT_EQ(utils::scaledPointSize(13, 1.5F), 19);
    EXPECT_EQ(utils::scaledPointSize(13, 0.05F), std::nullopt);
    EXPECT_EQ(utils::scaledPointSize(13, 0.1F), 1);
    // The weights are 11, 16 and 5 out of 32 in integer arithmetic: 255 * 11 / 32 gives 87. They
    // add up to 32, so white stays 255.
    EXPECT_EQ(utils::greyValue(255, 255, 255), 255);
    EXPECT_EQ(utils::greyValue(255, 0, 0), 87);
    EXPECT_EQ(utils::greyValue(0, 255, 0), 127);
    EXPECT_EQ(utils::greyValue(0, 0, 255), 39);
    EXPECT_TRUE(utils::isLowResolutionHeight(699));
    EXPECT_FALSE(utils::isLowResolutionHeight(700));
}

TEST(UtilsWidgetTest, FontSizesOnWidgets)
{
    QLabel label;
    utils::setWidgetFontSize(&label, 13);
    // The scaled size would be below 1, so the label keeps its 13 points.
    utils::scaleWidgetFontSize(&label, 0.05F);
    EXPECT_EQ(label.font().pointSize(), 13);
    utils::scaleWidgetFontSize(&label, 1.5F);
    EXPECT_EQ(label.font().pointSize(), 19);
    utils::applyBoldFont(&label);
    EXPECT_EQ(label.font().weight(), QFont::Bold);
}

TEST(UtilsWidgetTest, DelayedAdjustSizeOfADeletedWidgetDoesNothing)
{
    auto* label = new QLabel(QStringLiteral("a rather long text"));
    label->resize(5, 5);
    utils::adjustSizeDelayed(label);
    // Nothing may change before the event loop turns; the call only queues the work.
    EXPECT_EQ(label->size(), QSize(5, 5));
    test::runOneTurn();
    EXPECT_NE(label->size(), QSize(5, 5));
    utils::adjustSizeDelayed(label);
    delete label;
    // Nothing is left to compare: the queued call must notice that its widget is gone, or this
    // turn would touch freed memory.
    test::runOneTurn();
}

TEST(UtilsWidgetTest, DialogCentredOverItsParentWithinTheScreen)
{
    QWidget parent;
    parent.setGeometry(50, 50, 600, 400);
    auto* dialog = new QDialog(&parent);
    dialog->resize(200, 300);
    utils::centerDialogOnParentWidget(dialog, 0.5F, true);
    // Half the parent is 300x200, but the dialog is already 300 high and does not shrink.
    EXPECT_EQ(dialog->size(), QSize(300, 300));
    // Equal limits mean that the dialog can no longer be resized, as the last argument asked.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_EQ(dialog->frameGeometry().center().x(), parent.geometry().center().x());

    // A parent in the bottom right corner: the dialog ends inside the available area.
    const QRect available = utils::screen(&parent)->availableGeometry();
    // The parent's centre lies about on the right screen edge and 50 pixels below the bottom one,
    // so plain centring would push the 300x300 dialog out of the area.
    parent.setGeometry(available.right() - 200, available.bottom() - 100, 400, 300);
    utils::centerDialogOnParentWidget(dialog, 0, false);
    EXPECT_TRUE(available.contains(dialog->frameGeometry())) << dialog->frameGeometry().x();

    // A null dialog must be ignored, and a dialog without a parent keeps its size.
    utils::centerDialogOnParentWidget(nullptr, 0.5F, false);
    QDialog orphan;
    orphan.resize(100, 100);
    utils::centerDialogOnParentWidget(&orphan, 0.5F, false);
    EXPECT_EQ(orphan.size(), QSize(100, 100));
}

TEST(UtilsWidgetTest, SubwidgetWidthFollowsItsParentButNeverShrinks)
{
    QWidget parent;
    parent.resize(400, 100);
    auto* child = new QWidget(&parent);
    child->setMinimumWidth(50);
    LogCapture log;
    // Both bounds are excluded: 1 is refused just like 0 and negative values, and the child's
    // minimum of 50 stays untouched.
    for (const float bad : {1.0F, 0.0F, -0.5F})
        utils::scaleSubwidgetWidthBasedOnParent(child, &parent, bad);
    EXPECT_EQ(child->minimumWidth(), 50);
    EXPECT_NE(test::logText(log).find("Size percentage must be between 0 and 1, but is 1"), std::string::npos) << test::logText(log);
    utils::scaleSubwidgetWidthBasedOnParent(nullptr, &parent, 0.5F);
    EXPECT_NE(test::logText(log).find("Widget is null."), std::string::npos);

    // Half of 400 is 200, set as minimum and maximum alike, which fixes the width.
    utils::scaleSubwidgetWidthBasedOnParent(child, &parent, 0.5F);
    EXPECT_EQ(child->minimumWidth(), 200);
    EXPECT_EQ(child->maximumWidth(), 200);
    parent.resize(60, 100);
    utils::scaleSubwidgetWidthBasedOnParent(child, &parent, 0.5F);
    EXPECT_EQ(child->maximumWidth(), 200) << "the first call's own minimum is kept, not the fixed width";
}

TEST(UtilsWidgetTest, LowResolutionFollowsTheScreenHeightDpr)
{
    QWidget widget;
    const QScreen* screen = utils::screen(&widget);
    ASSERT_NE(screen, nullptr);
    // The expected values are taken from the screen itself, so the test holds for other screen
    // sizes and scale factors.
    EXPECT_EQ(utils::isLowResolutionDisplay(&widget), screen->geometry().height() < 700);
    EXPECT_FLOAT_EQ(utils::pixelDeviceRatio(&widget), static_cast<float>(screen->devicePixelRatio()));
    // A point is 1/72 inch, hence the division: 96 dpi at a ratio of 2 gives about 2.67.
    EXPECT_FLOAT_EQ(utils::systemScreenDpiScale(screen),
                    static_cast<float>(screen->devicePixelRatio() * screen->logicalDotsPerInchY() / 72.0));
}

TEST(UtilsPaintingTest, GreyscaleKeepsAlphaAndLeavesOtherDepthsAlone)
{
    QImage colour(2, 1, QImage::Format_ARGB32);
    colour.setPixel(0, 0, qRgba(255, 0, 0, 128));
    colour.setPixel(1, 0, qRgba(10, 200, 30, 255));
    const QImage grey = utils::imageToGrayscale(colour);
    EXPECT_EQ(grey.pixel(0, 0), qRgba(87, 87, 87, 128));
    // The same weights as in greyValue(): 3460 / 32 is cut to 108.
    const int y = (11 * 10 + 16 * 200 + 5 * 30) / 32;
    EXPECT_EQ(grey.pixel(1, 0), qRgba(y, y, y, 255));
    EXPECT_EQ(colour.pixel(0, 0), qRgba(255, 0, 0, 128)) << "the source is left alone";

    const QImage rgb888 = test::generatedImage(QSize(3, 3), QColor(0, 0, 255), QImage::Format_RGB888);
    EXPECT_EQ(utils::imageToGrayscale(rgb888).pixel(1, 0), qRgb(39, 39, 39));
    // One byte per pixel holds a colour table index here, not a colour, and such an image comes
    // back unchanged.
    const QImage indexed = colour.convertToFormat(QImage::Format_Indexed8);
    EXPECT_EQ(utils::imageToGrayscale(indexed), indexed);
}

// The rows of an image with any pixel other than white, from top.
int inkedRows(const QImage& image)
{
    // qRgb() has full alpha, and so do the pixels of an RGB32 image, so untouched white compares
    // equal.
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                ++rows;
                // One inked pixel is enough; going on would count the same row again.
                break;
            }
    return rows;
}

TEST(UtilsPaintingTest, OutlinesReachOneLessThanTheirWidthAroundTheText)
{
    const auto draw = [](int outlineWidth) {
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QFont font(QStringLiteral("DejaVu Sans"), 12);
        // Whole pixels: the text then covers the outline drawn under it exactly.
        font.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(font);
        utils::drawOutlinedText(&painter, QRect(10, 10, 40, 20), QStringLiteral("I"), Qt::black, Qt::red,
                                outlineWidth, Qt::AlignCenter);
        return image;
    };
    const QImage plain = draw(0);
    const QImage one = draw(1);
    const QImage three = draw(3);
    EXPECT_EQ(one, plain) << "width 1 draws the outline under the text only";
    // Width 3 reaches 2 pixels beyond the text, which adds 2 rows above and 2 below.
    EXPECT_EQ(inkedRows(three), inkedRows(plain) + 4);
    // White fails the green limit and the black text the red one, so only visible outline pixels
    // count.
    bool redOutside = false;
    for (int y = 0; y < three.height(); ++y)
        for (int x = 0; x < three.width(); ++x)
            redOutside |= QColor(three.pixel(x, y)).red() > 200 && QColor(three.pixel(x, y)).green() < 80;
    EXPECT_TRUE(redOutside);
}

TEST(UtilsLinkTest, OnlyWebAndMailLinksAreOpened)
{
    // Also records the schemes that must be refused, so a link let through by mistake would raise
    // the count below instead of reaching the desktop.
    test::UrlRecorder recorder;
    LogCapture log;
    // Schemes are compared without regard to case, so HTTP counts as http. An empty link has no
    // scheme and is refused.
    const std::vector<std::pair<QString, bool>> cases = {
        {"https://example.invalid/a b", true}, {"HTTP://example.invalid", true}, {"mailto:someone@example.invalid", true},
        {"file:///etc/passwd", false},         {"javascript:alert(1)", false},   {"ftp://example.invalid", false},
        {"", false},
    };
    for (const auto& [link, opens] : cases)
        EXPECT_EQ(utils::openUrl(link), opens) << link.toStdString();
    // Stops the test on a wrong count, before the first entry is read.
    ASSERT_EQ(recorder.opened.size(), 3u);
    EXPECT_EQ(recorder.opened[0].path(), QStringLiteral("/a b"));
    EXPECT_NE(test::logText(log).find("Refused to open a link with the scheme 'javascript'"), std::string::npos);
}

} // namespace
} // namespace JXV::uibase
