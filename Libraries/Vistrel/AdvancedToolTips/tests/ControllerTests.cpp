// The widget controller's pointer tracking and edit-mode colours, and the preview popup.

#include "AdvancedToolTipTestSupport.h"

#include <Vistrel/AdvancedToolTips/AdvancedToolTipPreviewWidget.h>
#include <Vistrel/AdvancedToolTips/AdvancedToolTipWidgetController.h>

#include <Core/LogCapture.h>
#include <Core/BaseException.h>
#include <Core/TimerFactory.h>
#include <Core/testing/CpuTime.h>

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace JXV {
namespace {

using tooltiptest::jpegBytes;
using tooltiptest::record;
using tooltiptest::requestToolTip;
using tooltiptest::sendMouse;
using tooltiptest::sendSimple;
using tooltiptest::ToolTipButton;
using tooltiptest::writeFile;
using State = AdvancedToolTipWidgetController::State;

// Offers a visible button with its own plain tooltip and a 120 by 60 picture on disk, on which
// make() builds the controller under test.
struct Controller : ::testing::Test
{
    Controller()
    {
        writeFile(preview(), jpegBytes(120, 60));
        button.resize(80, 30);
        button.show();
    }
    QString preview() const { return env.userData() + "/copy.jpg"; }
    // Without an argument the controller gets a manual timer, so time passes only when a test
    // calls advance. Opened videos and links land in the environment's lists.
    std::unique_ptr<AdvancedToolTipWidgetController> make(std::shared_ptr<ITimer> timer = nullptr)
    {
        return std::make_unique<AdvancedToolTipWidgetController>(
            &button, timer ? timer : env.timers->createTimer(true), [this](const QString& v) { env.videos.push_back(v); },
            [this](const QString& l) { env.links.push_back(l); }, env.factory, env.localization);
    }
    // Returns the manual timer created last, so it is valid only after make() was called without a
    // timer of its own.
    testclock::ManualTimer& timer() { return *env.timers->timers.back(); }
    // Null when no popup exists yet, as dynamic_cast passes a null pointer through.
    QWidget* container(AdvancedToolTipWidgetController& c)
    {
        auto* popup = dynamic_cast<AdvancedToolTipPreviewWidget*>(c.popup());
        return popup ? popup->container() : nullptr;
    }

    tooltiptest::Environment env;
    ToolTipButton button{"copyButton", "Copy the selection"};
};

// Follows the pointer from control to popup, back to the control and away. Leaving either one only
// starts a countdown, and entering the other in time cancels it.
TEST_F(Controller, PopupStaysWhilePointerMovesBetweenControlAndPopup)
{
    auto controller = make();
    controller->setToolTipData(record("C:/v.mp4", {}, preview()));
    EXPECT_TRUE(button.hasAdvancedToolTip());
    // The controller takes the plain tooltip off the button; its text shows up again in the
    // popup's message below.
    EXPECT_EQ(button.toolTip(), "") << "the popup is the only tooltip";

    requestToolTip(button, QPoint(100, 100));
    ASSERT_NE(controller->popup(), nullptr);
    EXPECT_EQ(controller->state(), State::OverWidget);
    EXPECT_TRUE(controller->popup()->isVisible());
    QWidget* popup = container(*controller);
    const QPoint shownAt = popup->pos();
    // The message is the second label among the popup's children, so this index depends on the
    // order in which the labels are found.
    auto* message = popup->findChildren<QLabel*>().at(1);
    EXPECT_TRUE(message->text().contains("Copy the selection"));

    requestToolTip(button, QPoint(300, 300));
    EXPECT_EQ(popup->pos(), shownAt) << "a second request does not move it";

    sendSimple(button, QEvent::Leave);
    EXPECT_TRUE(timer().isRunning());
    EXPECT_EQ(timer().lastInterval, 250);
    sendSimple(*popup, QEvent::Enter);
    EXPECT_EQ(controller->state(), State::OverPreview);
    EXPECT_FALSE(timer().isRunning());
    // advance returns how many timers fired. A stopped timer gives 0 even after 1000 ms, four
    // times the delay.
    EXPECT_EQ(env.timers->advance(1000), 0);
    EXPECT_TRUE(controller->popup()->isVisible());

    sendSimple(*popup, QEvent::Leave);
    sendSimple(button, QEvent::Enter);
    EXPECT_EQ(controller->state(), State::OverWidget);
    EXPECT_FALSE(timer().isRunning());
    sendSimple(button, QEvent::Leave);
    // Checks the exact edge of the 250 ms delay: nothing at 249, then one timer fires on the next
    // millisecond.
    EXPECT_EQ(env.timers->advance(249), 0);
    EXPECT_TRUE(controller->popup()->isVisible());
    EXPECT_EQ(env.timers->advance(1), 1);
    EXPECT_EQ(controller->state(), State::Idle);
    EXPECT_FALSE(controller->popup()->isVisible());
}

// A press skips the countdown: the state is Idle and the popup hidden without any advance of the
// clock.
TEST_F(Controller, PressingTheControlClosesThePopupAtOnce)
{
    auto controller = make();
    controller->setToolTipData(record({}, "https://example.invalid", preview()));
    requestToolTip(button, QPoint(50, 50));
    ASSERT_TRUE(controller->popup() && controller->popup()->isVisible());
    sendMouse(button, QEvent::MouseButtonPress);
    EXPECT_EQ(controller->state(), State::Idle);
    EXPECT_FALSE(controller->popup()->isVisible());
}

// A click opens the video if its path is not empty, else the link if that is not empty, else
// nothing. A present but empty string therefore counts as not set here, unlike in the choice of
// edit colours.
TEST_F(Controller, PopupClickChoosesVideoBeforeLink)
{
    struct Case
    {
        AdvancedToolTipData record;
        std::vector<QString> videos;
        std::vector<QString> links;
    };
    const std::vector<Case> cases = {
        {record("C:/v.mp4", "https://example.invalid/a", preview()), {"C:/v.mp4"}, {}},
        {record("", "https://example.invalid/a", preview()), {}, {"https://example.invalid/a"}},
        {record("", "", preview()), {}, {}},
    };
    for (const auto& [data, videos, links] : cases) {
        // The lists belong to the fixture and outlive one case, so they are emptied before each.
        env.videos.clear();
        env.links.clear();
        auto controller = make();
        controller->setToolTipData(data);
        requestToolTip(button, QPoint(50, 50));
        QWidget* popup = container(*controller);
        ASSERT_NE(popup, nullptr);
        sendMouse(*popup, QEvent::MouseButtonPress);
        EXPECT_TRUE(env.videos.empty() && env.links.empty()) << "pressing alone does nothing";
        sendMouse(*popup, QEvent::MouseButtonRelease);
        EXPECT_EQ(env.videos, videos);
        EXPECT_EQ(env.links, links);
        // The popup closes on the click even in the last case, where there is nothing to open.
        EXPECT_FALSE(controller->popup()->isVisible());
        EXPECT_EQ(controller->state(), State::Idle);
    }
}

// Edit mode paints the control by the fields its record has and restores the old style sheet at
// the end. Gold comes from the configuration set here; the other colours are its defaults.
TEST_F(Controller, NoPreviewNoPopupAndEditModeColours)
{
    AdvancedToolTipConfig config;
    config.videoColor = "gold";
    struct Case
    {
        std::optional<AdvancedToolTipData> record;
        const char* colour;
    };
    // Presence decides, not content: a link with the preview "" gives purple, but blue with the
    // preview absent, and an empty video string still gives gold.
    const std::vector<Case> cases = {
        {std::nullopt, "black"},
        {record("v.mp4", {}, {}), "gold"},
        {record("v.mp4", "http://x", preview()), "orange"},
        {record({}, "http://x", {}), "blue"},
        {record({}, "http://x", ""), "purple"},
        {record({}, {}, preview()), "red"},
        {record("", {}, {}), "gold"},
    };
    // Set before edit mode begins, because this is the sheet that must come back when it ends.
    button.setStyleSheet("color: green;");
    auto controller = make();
    controller->setToolTipConfig(config);
    controller->setEditMode(true);
    EXPECT_TRUE(button.acceptDrops());
    for (const auto& [data, colour] : cases) {
        controller->setToolTipData(data);
        EXPECT_EQ(button.styleSheet(), QString("background-color: ") + colour);
        EXPECT_EQ(button.hasAdvancedToolTip(), data && data->previewFile.has_value());
    }
    // Differs from the last case of the loop, whose video was an empty string, so this is a real
    // change of record.
    controller->setToolTipData(record("v.mp4", {}, {}));
    requestToolTip(button, QPoint(10, 10));
    EXPECT_EQ(controller->popup(), nullptr) << "a video without preview has no popup";

    // A marker put in from outside: had the equal record been applied again, the background colour
    // would have overwritten it.
    button.setStyleSheet("color: blue;");
    controller->setToolTipData(record("v.mp4", {}, {}));
    EXPECT_EQ(button.styleSheet(), "color: blue;") << "the same record again changes nothing";

    controller->setEditMode(false);
    EXPECT_FALSE(button.acceptDrops());
    // Back to the sheet from before edit mode, not to the blue one set during it.
    EXPECT_EQ(button.styleSheet(), "color: green;");
}

// The picture is looked for only when a tooltip is requested. When it is missing, the failure ends
// in a warning and the control still tracks the pointer, just without a popup.
TEST_F(Controller, MissingPreviewLeavesTheControlWithoutPopup)
{
    auto controller = make();
    controller->setToolTipData(record({}, "http://x", env.userData() + "/gone.jpg"));
    LogCapture log;
    requestToolTip(button, QPoint(10, 10));
    EXPECT_EQ(controller->popup(), nullptr);
    EXPECT_EQ(controller->state(), State::OverWidget);
    ASSERT_FALSE(log.warnings().empty());
    EXPECT_NE(log.warnings().back().find("Invalid advanced tooltip video preview image path: "), std::string::npos);
    // With no popup to keep open there is no countdown: leaving goes to Idle at once, without
    // advancing the timer.
    sendSimple(button, QEvent::Leave);
    EXPECT_EQ(controller->state(), State::Idle);
}

// Runs the countdown on the real timer instead of the manual one, so the event loop has to turn
// for it to fire.
TEST_F(Controller, RealTimerClosesThePopupAfterLeaving)
{
    TimerFactory factory;
    auto controller = make(factory.createTimer(true));
    controller->setToolTipData(record("v.mp4", {}, preview()));
    requestToolTip(button, QPoint(10, 10));
    ASSERT_TRUE(controller->popup() && controller->popup()->isVisible());
    sendSimple(button, QEvent::Leave);
    // Still visible, as no event loop has run since the pointer left.
    EXPECT_TRUE(controller->popup()->isVisible());
    // Returns as soon as the state is Idle; 20000 ms is only the upper limit for a slow machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller->state() == State::Idle; }, 20000));
    EXPECT_FALSE(controller->popup()->isVisible());
}

// Tests the popup widget without a controller. It reuses the button and picture of the base
// fixture, and its make() hides the one that builds controllers.
struct Popup : Controller
{
    std::unique_ptr<AdvancedToolTipPreviewWidget> make(QSize max, const QString& file)
    {
        return std::make_unique<AdvancedToolTipPreviewWidget>(&button, env.path(file), max, env.localization);
    }
};

// The picture keeps its 2:1 shape inside the limit. For 320 by 180 the factor is min(320/1000,
// 180/500) = 0.32, giving 320 by 160; for 64 by 36 it is 0.064, giving 64 by 32. The pixmap then
// holds that size times the device ratio.
TEST_F(Popup, ScalesTheImageToTheDeviceRatioDpr)
{
    writeFile(env.userData() + "/wide.jpg", jpegBytes(1000, 500));
    const qreal ratio = button.devicePixelRatioF();
    struct Case
    {
        QSize max;
        QSize logical;
    };
    for (const auto& [max, logical] : {Case{{320, 180}, {320, 160}}, Case{{64, 36}, {64, 32}}}) {
        auto popup = make(max, env.userData() + "/wide.jpg");
        const QPixmap& pixmap = popup->previewPixmap();
        EXPECT_EQ(pixmap.devicePixelRatio(), ratio);
        EXPECT_EQ(pixmap.size(), logical * ratio);
        // A check in plain numbers that needs a screen with ratio 2; on others it is skipped.
        if (ratio == 2.0 && max.width() == 320) {
            EXPECT_EQ(pixmap.size(), QSize(640, 320));
        }
    }
}

// The popup goes 10 pixels right of and below the request. At (700, 100) it would span 710 to 910,
// which is 110 over the edge at 800, so x becomes 600. At (100, 550) it would end at 660, below
// 600, so y becomes 550 - 100 - 2 = 448. Without any overlap the offset position is kept.
TEST_F(Popup, PlacementKeepsThePopupOnTheAvailableArea)
{
    const QRect area(0, 0, 800, 600);
    const QSize size(200, 100);
    struct Case
    {
        QPoint request;
        QPoint placed;
    };
    const std::vector<Case> cases = {
        {{100, 100}, {110, 110}},          // fully inside
        {{700, 100}, {600, 110}},          // right edge: shifted left by the part cut off
        {{100, 550}, {110, 448}},          // bottom edge: above the request point, minus 2
        {{700, 550}, {600, 448}},          // both
        {{900, 900}, {910, 910}},          // no overlap at all
        {{590, 100}, {600, 110}},          // touching the border: overlap is the whole popup
    };
    for (const auto& [request, placed] : cases) {
        EXPECT_EQ(AdvancedToolTipPreviewWidget::placement(request, size, area), placed) << request.x() << "," << request.y();
    }

    auto popup = make({64, 36}, preview());
    popup->show(QPoint(0, 0));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize shown = popup->container()->size();
    // The request below lies 50 pixels inside the corner and the offset takes 10 of them, which
    // leaves 41 pixels as QRect's corner is inclusive. A smaller popup would fit and nothing would
    // be shifted.
    ASSERT_GT(shown.width(), 41);
    ASSERT_GT(shown.height(), 41);
    popup->show(available.bottomRight() - QPoint(50, 50));
    // QRect::right() is the last pixel inside the area, hence the 1 added to get the edge.
    EXPECT_EQ(popup->container()->pos(),
              QPoint(available.right() + 1 - shown.width(), available.bottom() - 50 - shown.height() - 2));
    popup->show(available.topLeft() + QPoint(20, 20));
    EXPECT_EQ(popup->container()->pos(), available.topLeft() + QPoint(30, 30));
}

// The message label joins the control's text and the link line, and a further label carries a hint
// that depends on the button's flags and output target.
TEST_F(Popup, MessageAndHintRows)
{
    auto popup = make({64, 36}, preview());
    auto* message = popup->container()->findChildren<QLabel*>().at(1);
    popup->setMessage("");
    EXPECT_EQ(message->text(), "<span style='color: blue; text-decoration: underline;'>Show explanatory video</span>");
    // The %1 and the tags must come out unchanged: the text is neither taken as a format pattern
    // nor escaped.
    popup->setMessage("Copy %1 <i>x</i>");
    EXPECT_EQ(message->text(), "<span style='color: black; font-weight: bold;'>Copy %1 <i>x</i></span><br/>"
                               "<span style='color: blue; text-decoration: underline;'>Show explanatory video</span>");

    // The hint is the fourth label; with fewer labels there is no hint and the result is empty.
    const auto hint = [&popup]() -> QString {
        const auto labels = popup->container()->findChildren<QLabel*>();
        return labels.size() > 3 ? labels.at(3)->text() : QString();
    };
    EXPECT_EQ(hint(), "");
    // Flag and target must fit together: the tablet flag gives no hint for Paper, one for Tablet,
    // and none again for Boardwork until the board flag is set.
    button.setInteractiveOnTablet(true);
    button.setOutputTarget(worksheet::model::OutputTarget::Paper);
    EXPECT_EQ(hint(), "");
    button.setOutputTarget(worksheet::model::OutputTarget::Tablet);
    EXPECT_EQ(hint(), "Interactively solvable in the Zapt! app");
    // The label is looked up afresh, so the check does not depend on the popup having kept its old
    // rows.
    EXPECT_TRUE(popup->container()->findChildren<QLabel*>().at(1)->text().contains("Copy %1")) << "the message survives";
    button.setOutputTarget(worksheet::model::OutputTarget::Boardwork);
    EXPECT_EQ(hint(), "");
    button.setLimitedOnBoard(true);
    button.setOutputTarget(worksheet::model::OutputTarget::Boardwork);
    EXPECT_EQ(hint(), "Has limited functionality on the board");
}

TEST_F(Popup, ClickAndPointerSignals)
{
    auto popup = make({64, 36}, preview());
    int triggered = 0;
    std::vector<bool> over;
    // Scoped connections declared after the popup and the counters are destroyed before them, so
    // no slot can run on a dead variable.
    nod::scoped_connection c1 = popup->connectTriggered([&] { ++triggered; });
    nod::scoped_connection c2 = popup->connectMouseIsOver([&](bool o) { over.push_back(o); });
    sendMouse(*popup->container(), QEvent::MouseButtonPress);
    EXPECT_EQ(triggered, 0);
    sendMouse(*popup->container(), QEvent::MouseButtonRelease);
    EXPECT_EQ(triggered, 1);
    sendSimple(*popup->container(), QEvent::Enter);
    EXPECT_TRUE(popup->mouseIsOver());
    sendSimple(*popup->container(), QEvent::Leave);
    EXPECT_FALSE(popup->mouseIsOver());
    EXPECT_EQ(over, (std::vector<bool>{true, false}));
}

// A missing file makes the constructor throw, whereas a file that exists but cannot be used as a
// picture gives a null pixmap and a working popup.
TEST_F(Popup, BadImagesGiveAnEmptyPreviewOrAClearError)
{
    try {
        make({64, 36}, env.userData() + "/none.jpg");
        ADD_FAILURE() << "missing image";
    } catch (const BaseException& e) {
        EXPECT_EQ(std::string(e.what()), "Invalid advanced tooltip video preview image path: "
                                             + (env.userData() + "/none.jpg").toStdString());
    }
    writeFile(env.userData() + "/text.jpg", "no picture at all");
    EXPECT_TRUE(make({64, 36}, env.userData() + "/text.jpg")->previewPixmap().isNull());

    // A header that claims 20000 × 20000 pixels is refused before decoding.
    QByteArray huge = jpegBytes(8, 8);
    // FF C0 marks a JPEG's baseline frame header. Two length bytes and one precision byte follow,
    // so the height is at offsets 5 and 6 and the width at 7 and 8; 0x4E20 is 20000.
    const int sof = huge.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    huge[sof + 5] = char(0x4E);
    huge[sof + 6] = char(0x20);
    huge[sof + 7] = char(0x4E);
    huge[sof + 8] = char(0x20);
    writeFile(env.userData() + "/huge.jpg", huge);
    LogCapture log;
    // CPU time, so a busy machine does not fail the check, while decoding 400 million pixels would
    // show up in it.
    const ThreadCpuTimer cpu;
    EXPECT_TRUE(make({64, 36}, env.userData() + "/huge.jpg")->previewPixmap().isNull());
    EXPECT_LT(cpu.milliseconds(), 5000.0);
    ASSERT_FALSE(log.warnings().empty());
    EXPECT_NE(log.warnings().front().find("too large to decode"), std::string::npos);

    // Two thousand million still fits an int, but doubling it for a high-density screen would not;
    // the limit has to be capped before it sizes a pixmap.
    AdvancedToolTipPreviewWidget absurd(&button, env.path(preview()), QSize(2000000000, 2000000000), env.localization);
    EXPECT_LE(absurd.previewPixmap().width(), AdvancedToolTipPreviewWidget::MAX_PREVIEW_SIDE);
}

} // namespace
} // namespace JXV
