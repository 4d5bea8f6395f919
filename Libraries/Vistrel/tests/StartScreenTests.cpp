// The start screen and its layer: deferred actions, the recent list's count, the height rule, the
// background, centring, and the small panels: tiles, greeting, links and update strip.

#include "StartScreenTestSupport.h"
#include "VistrelTestSupport.h"

#include <Vistrel/StartScreenSettings.h>
#include <Vistrel/impl/GreetingWidget.h>
#include <Vistrel/MainWindow.h>
#include <Vistrel/impl/RecentlyUsedZadozudevs.h>
#include <Vistrel/impl/StartActionButton.h>
#include <Vistrel/StartLayer.h>
#include <Vistrel/impl/StartWidget.h>
#include <Vistrel/impl/UpdateInfoWidget.h>

#include <Core/impl/ObjectRegistry.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

using namespace JXV;
using namespace JXV::uibase;
using namespace JXV::uibase::test;

namespace {

// The host's nine callbacks, recording what ran; the record outlives the screen.
struct Callbacks
{
    // Held by a shared pointer because the actions run late: each one keeps the record alive even
    // when this struct is already gone.
    std::shared_ptr<std::vector<QString>> calls = std::make_shared<std::vector<QString>>();

    StartWidget::Action record(const char* name)
    {
        // Copies the shared pointer instead of capturing this. The name is kept as a bare pointer
        // and read only when the action runs, so pass string literals.
        return [calls = calls, name] { calls->push_back(QString::fromLatin1(name)); };
    }
    StartWidget::OpenPathAction recordPath()
    {
        return [calls = calls](std::shared_ptr<FileSystem::IPath> path) {
            // A missing path is recorded as text rather than dereferenced, so a wrong call shows
            // up as a failed comparison and not as a crash.
            calls->push_back(QStringLiteral("recent:") + (path ? path->toString() : QStringLiteral("null")));
        };
    }
};

std::unique_ptr<StartWidget> makeStartWidget(Callbacks& callbacks, std::shared_ptr<FakeSearchResult> recent,
                                             const UpdateNotificationData& update = {},
                                             QString version = QStringLiteral("Version 9.0"))
{
    // Eight of the nine callbacks have the same type, so two swapped arguments would still
    // compile. The order is paper, digital, boardwork, workbook, template, marketplace, file,
    // recent path, samples.
    return std::make_unique<StartWidget>(
        callbacks.record("paper"), callbacks.record("digital"), callbacks.record("boardwork"),
        callbacks.record("workbook"), callbacks.record("template"), callbacks.record("marketplace"),
        callbacks.record("file"), callbacks.recordPath(), callbacks.record("samples"), recent, QStringLiteral("Ada"),
        version, update);
}

class ReleaseCounter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            ++releases;
        // False lets the event go on to its receiver, so the filter counts releases without
        // changing what happens to them.
        return false;
    }
    int releases = 0;
};

template <class T>
T* child(QWidget& parent, const char* name)
{
    // Searches the whole tree below the parent and yields null when either the name or the type
    // does not fit. Many callers use the result unchecked, so a renamed widget ends those tests
    // with a crash; the first test below names the culprit.
    return parent.findChild<T*>(QString::fromLatin1(name));
}

} // namespace

TEST(StartScreen, FormCarriesTheObjectNamesAndTileTexts)
{
    Callbacks callbacks;
    auto screen = makeStartWidget(callbacks, std::make_shared<FakeSearchResult>());
    EXPECT_EQ(screen->objectName(), QStringLiteral("StartWidgetForm"));
    // Looked up as QObject and not as QWidget, since the list also holds layouts.
    for (const char* name : {"formLayout", "titleBar", "titleBarLayout", "horizontalSpacerWidget", "centerWidget",
                             "centerWidgetLayout", "updateInfo", "btnClose", "greetingWidget", "buttonBarWidget",
                             "horizontalLayout", "content", "contentLayout", "centralContent", "verticalLayout",
                             "zadozudevAreaTitleLabel", "zadozudevAreaWidget", "openZadozudevButton", "rightContent",
                             "rightContentLayout", "linksWidget", "supportInfoLabel", "appVersionLabel"})
        EXPECT_NE(screen->findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;

    const std::pair<const char*, QString> tiles[] = {
        {"createPaperZadozudevButton", QStringLiteral("Paper Zadozudev")},
        {"createTabletZadozudevButton", QStringLiteral("Digital Zadozudev")},
        {"createBoardworkButton", QStringLiteral("Boardwork")},
        {"createWorkbookButton", QStringLiteral("Paper Workbook\n(professional print)")},
        {"openMarketplaceButton", QStringLiteral("Market Place")},
        {"createZadozudevFromTemplateButton", QStringLiteral("Templates")},
    };
    for (const auto& [name, text] : tiles) {
        auto* tile = child<StartActionButton>(*screen, name);
        ASSERT_NE(tile, nullptr) << name;
        EXPECT_EQ(tile->text(), text) << name;
        // A null pixmap here means that the picture's resource path did not resolve.
        EXPECT_FALSE(tile->iconLabel()->pixmap(Qt::ReturnByValue).isNull()) << name;
    }
    EXPECT_TRUE(child<QLabel>(*screen, "zadozudevAreaTitleLabel")->text().contains(QStringLiteral("Your Zadozudevs")));
    EXPECT_TRUE(child<QLabel>(*screen, "supportInfoLabel")
                    ->text()
                    .contains(QStringLiteral("href=\"mailto:%1\"").arg(QLatin1String(StartScreenSettings::supportEmailAddress))));
}

TEST(StartScreen, ATileClosesAtOnceAndRunsItsCallbackOnTheNextTurn)
{
    const std::pair<const char*, const char*> tiles[] = {
        {"createPaperZadozudevButton", "paper"},   {"createTabletZadozudevButton", "digital"},
        {"createBoardworkButton", "boardwork"},    {"createWorkbookButton", "workbook"},
        {"openMarketplaceButton", "marketplace"},  {"createZadozudevFromTemplateButton", "template"},
        {"openZadozudevButton", "file"},
    };
    for (const auto& [name, expected] : tiles) {
        // A new record and a new screen for each tile: a click closes the screen, and the record
        // must hold exactly one entry at the end.
        Callbacks callbacks;
        auto screen = makeStartWidget(callbacks, std::make_shared<FakeSearchResult>());
        screen->show();
        QSignalSpy closed(screen.get(), &StartWidget::closed);
        child<QAbstractButton>(*screen, name)->click();
        EXPECT_EQ(closed.count(), 1) << name;
        // The click has returned and the screen is closed, yet the action is only queued. It would
        // otherwise run inside the click handler of a widget that is being closed.
        EXPECT_TRUE(callbacks.calls->empty()) << name;
        runOneTurn();
        EXPECT_EQ(*callbacks.calls, std::vector<QString>{QString::fromLatin1(expected)}) << name;
    }
}

TEST(StartScreen, TheCallbackRunsAfterTheLayerIsDeleted)
{
    auto registry = std::make_shared<ObjectRegistry>();
    MainWindow window(registry);
    window.resize(1920, 1080);
    Callbacks callbacks;
    auto recent = std::make_shared<FakeSearchResult>();
    // The window owns the layer as its child; the QPointer turns null once the layer is deleted,
    // which is what the test waits for.
    QPointer<StartLayer> layer = new StartLayer(
        callbacks.record("paper"), callbacks.record("digital"), callbacks.record("boardwork"),
        callbacks.record("workbook"), callbacks.record("template"), callbacks.record("marketplace"),
        callbacks.record("file"), callbacks.recordPath(), callbacks.record("samples"), recent, QStringLiteral("Ada"),
        QStringLiteral("9.0"), UpdateNotificationData(), &window);
    QSignalSpy layerClosed(layer.data(), &StartLayer::closed);
    layer->show();
    child<QAbstractButton>(*layer, "createBoardworkButton")->click();
    EXPECT_EQ(layerClosed.count(), 1);
    // Delivers only the pending deletions. The queued action stays in the queue, so the layer is
    // gone for certain before the action gets its turn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(layer.isNull());
    EXPECT_TRUE(callbacks.calls->empty());
    runOneTurn();
    // The action still arrives, so it cannot be tied to the layer or to the screen within it: Qt
    // drops queued calls whose receiver has been destroyed.
    EXPECT_EQ(*callbacks.calls, std::vector<QString>{QStringLiteral("boardwork")});
}

TEST(StartScreen, ChoosingARecentWorksheetOpensItsPathAfterTheClose)
{
    Callbacks callbacks;
    auto recent = std::make_shared<FakeSearchResult>();
    recent->contents = asContents(sheets(2));
    auto screen = makeStartWidget(callbacks, recent);
    screen->show();
    QSignalSpy closed(screen.get(), &StartWidget::closed);
    auto* list = child<RecentlyUsedZadozudevsWidget>(*screen, "zadozudevAreaWidget");
    // Row 1 is the second worksheet, so the recorded path must be that of "Sheet 2"; a mix-up that
    // always opened the first row would show.
    Q_EMIT list->openDocumentRequested(list->model()->index(1, 0));
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(callbacks.calls->empty());
    runOneTurn();
    EXPECT_EQ(*callbacks.calls, std::vector<QString>{QStringLiteral("recent:/home/t/Sheet 2.zdz")});
}

TEST(StartScreen, TheCloseButtonAndTheSamplesLinkBehave)
{
    Callbacks callbacks;
    auto screen = makeStartWidget(callbacks, std::make_shared<FakeSearchResult>());
    screen->show();
    QSignalSpy closed(screen.get(), &StartWidget::closed);
    child<QToolButton>(*screen, "btnClose")->click();
    // Gives a wrongly queued action the chance to run before the record is checked.
    runOneTurn();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(callbacks.calls->empty());

    // The first screen is closed by now, so the link is tried on a fresh one that shares the same
    // record.
    auto second = makeStartWidget(callbacks, std::make_shared<FakeSearchResult>());
    auto* links = child<LinksWidget>(*second, "linksWidget");
    // The signal is emitted by hand with an arbitrary address: the link's text plays no part in
    // the choice of the callback.
    Q_EMIT links->samplesLabel()->linkActivated(QStringLiteral("anything"));
    runOneTurn();
    EXPECT_EQ(*callbacks.calls, std::vector<QString>{QStringLiteral("samples")});
}

TEST(StartScreen, TheWorksheetCountSwitchesHeadingListAndButtonTextAndTheHeightFollows)
{
    Callbacks callbacks;
    auto recent = std::make_shared<FakeSearchResult>();
    auto screen = makeStartWidget(callbacks, recent);
    screen->show();
    runOneTurn();
    auto* heading = child<QLabel>(*screen, "zadozudevAreaTitleLabel");
    auto* list = child<RecentlyUsedZadozudevsWidget>(*screen, "zadozudevAreaWidget");
    auto* open = child<QPushButton>(*screen, "openZadozudevButton");
    // isHidden() tells whether the widget itself was hidden, independently of its parents, which
    // isVisible() would not.
    EXPECT_TRUE(heading->isHidden());
    EXPECT_TRUE(list->isHidden());
    EXPECT_EQ(open->text(), QStringLiteral("Open Zadozudev from File"));
    // Compared with the hint and not with a number, because the height depends on the fonts of the
    // machine.
    EXPECT_EQ(screen->height(), screen->sizeHint().height());
    const int emptyHeight = screen->height();

    recent->change(asContents(sheets(3)));
    runOneTurn();
    EXPECT_FALSE(heading->isHidden());
    EXPECT_FALSE(list->isHidden());
    EXPECT_EQ(open->text(), QStringLiteral("Open another Zadozudev"));
    EXPECT_EQ(screen->height(), screen->sizeHint().height());
    // Equal heights are accepted: the list adds height only as far as the layout has no room for
    // it yet.
    EXPECT_GE(screen->height(), emptyHeight);
    // Three worksheets make the list exactly three rows high, so it shows them all without
    // scrolling and without an empty rest.
    EXPECT_EQ(list->height(), 3 * list->sizeHintForRow(0));

    // Back to no worksheets, to show that the switch works in both directions and not only on the
    // first result.
    recent->change({});
    runOneTurn();
    EXPECT_TRUE(heading->isHidden());
    EXPECT_EQ(open->text(), QStringLiteral("Open Zadozudev from File"));
    EXPECT_EQ(screen->height(), screen->sizeHint().height());
}

TEST(StartScreen, ResizesKeepTheHintedHeightAndAnnounceThemselves)
{
    Callbacks callbacks;
    auto screen = makeStartWidget(callbacks, std::make_shared<FakeSearchResult>());
    screen->show();
    QSignalSpy sized(screen.get(), &StartWidget::sizeChanged);
    // Lifts the height limits first. With them in place resize() would cut the request down to the
    // allowed height, and the screen's own correction would not be put to the test.
    screen->setMinimumHeight(0);
    screen->setMaximumHeight(QWIDGETSIZE_MAX);
    // 200 pixels too high on purpose: the screen must answer the resize by going back to its
    // hinted height, and must have emitted sizeChanged at least once.
    screen->resize(screen->width(), screen->sizeHint().height() + 200);
    EXPECT_GE(sized.count(), 1);
    EXPECT_EQ(screen->height(), screen->sizeHint().height());
}

TEST(StartScreen, TheBackgroundHasTheDevicePixelsAndTransparentCornersDpr)
{
    Callbacks callbacks;
    auto screen = makeStartWidget(callbacks, std::make_shared<FakeSearchResult>());
    screen->show();
    runOneTurn();
    const double ratio = screen->devicePixelRatioF();
    const QImage& background = screen->backgroundImage();
    // The image is kept in device pixels: at a ratio of 1.5 a screen 1052 wide needs 1578 columns.
    // Its own ratio must match, or it would be painted at the wrong size.
    EXPECT_EQ(background.width(), qRound(screen->width() * ratio));
    EXPECT_EQ(background.height(), qRound(screen->height() * ratio));
    EXPECT_DOUBLE_EQ(background.devicePixelRatio(), ratio);
    // Two opposite corners stand for all four. They lie outside the rounded outline and must let
    // the window below show through.
    EXPECT_EQ(qAlpha(background.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(background.pixel(background.width() - 1, background.height() - 1)), 0);
    // Inside the rounded corner's radius along the diagonal, yet clear of the edge: opaque.
    const int inside = qRound(7 * ratio);
    // At a ratio of 1 this is pixel (7, 7), at 1.5 it is (11, 11), since 10.5 is rounded up.
    EXPECT_EQ(qAlpha(background.pixel(inside, inside)), 255);
    EXPECT_EQ(qAlpha(background.pixel(background.width() / 2, background.height() / 2)), 255);
    keepGrab(*screen, QStringLiteral("StartWidget"));

    // Called directly, since the test cannot move the window to another monitor. The tiles must
    // have reloaded their icons for the current ratio.
    screen->onDpiScaleChanged();
    for (auto* tile : screen->findChildren<StartActionButton*>())
        EXPECT_DOUBLE_EQ(tile->iconLabel()->pixmap(Qt::ReturnByValue).devicePixelRatio(), ratio);
}

TEST(StartScreen, EmptyCallbacksBecomeNoOpsWithAWarning)
{
    // Must exist before the screen is built, because the warning is written while the constructor
    // looks at its callbacks.
    LogCapture capture;
    // The tenth null is the search result, so the screen must also cope with having no list of
    // recent worksheets.
    auto screen = std::make_unique<StartWidget>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                nullptr, nullptr, QString(), QString(), UpdateNotificationData());
    EXPECT_NE(logText(capture).find("'new paper worksheet' is empty"), std::string::npos);
    screen->show();
    child<QAbstractButton>(*screen, "createPaperZadozudevButton")->click();
    runOneTurn();
    // There is nothing left to compare: getting here without a crash is the result.
    SUCCEED();
}

TEST(StartScreen, ACallbackThatThrowsIsLoggedAndNeverReachesTheEventLoop)
{
    LogCapture capture;
    Callbacks callbacks;
    // Only the first action throws. It runs from the queue, where no caller could catch the
    // exception, so the screen has to catch and log it.
    auto screen = std::make_unique<StartWidget>(
        [] { throw std::runtime_error("no printer"); }, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        callbacks.recordPath(), nullptr, std::make_shared<FakeSearchResult>(), QString(), QString(),
        UpdateNotificationData());
    screen->show();
    child<QAbstractButton>(*screen, "createPaperZadozudevButton")->click();
    runOneTurn();
    EXPECT_NE(logText(capture).find("no printer"), std::string::npos);
}

TEST(StartScreen, TheVersionTextIsShownAsTextNotMarkup)
{
    Callbacks callbacks;
    auto screen = makeStartWidget(callbacks, std::make_shared<FakeSearchResult>(), {},
                                  QStringLiteral("<img src='file:///etc/passwd'>9.0"));
    // text() returns the label's source. The opening bracket must appear there in its escaped
    // form, which a label showing rich text draws as a plain "<".
    const QString shown = child<QLabel>(*screen, "appVersionLabel")->text();
    EXPECT_FALSE(shown.contains(QStringLiteral("<img")));
    EXPECT_TRUE(shown.contains(QStringLiteral("&lt;img")));
}

namespace {

// A shown main window of the given size with a (hidden) layer whose start screen shows the update
// strip, its widest row.
struct LayerOverWindow
{
    // The members are built in the order of their declaration, so window and callbacks are ready
    // when the body creates the layer.
    explicit LayerOverWindow(const QSize& size, int recentCount = 0) : window(std::make_shared<ObjectRegistry>())
    {
        window.resize(size);
        window.show();
        auto recent = std::make_shared<FakeSearchResult>();
        recent->contents = asContents(sheets(recentCount));
        // The window owns the layer. It is destroyed after the callbacks member, which does no
        // harm because each action holds its own share of the record. The download address is
        // empty, but the information address alone is enough for the strip to be shown.
        layer = new StartLayer(callbacks.record("paper"), callbacks.record("digital"), callbacks.record("boardwork"),
                               callbacks.record("workbook"), callbacks.record("template"),
                               callbacks.record("marketplace"), callbacks.record("file"), callbacks.recordPath(),
                               callbacks.record("samples"), recent, QString(),
                               QString(), parsedUpdate(QStringLiteral("https://x.invalid/info"), QString()), &window);
    }

    MainWindow window;
    Callbacks callbacks;
    QPointer<StartLayer> layer;
};

} // namespace

// A window narrower than the start screen: the update strip wraps, the tiles go into rows and the
// links below the recent worksheets as the width needs, so that nothing scrolls sideways; what the
// window's height does not hold scrolls up and down. Once the window has room the start screen is
// laid out in its full width again and centred.
TEST(StartLayer, AStartScreenFitsTheWindowsWidthAndScrollsOnlyUpAndDown)
{
    // 790 is too narrow for one row of tiles. 1020 is still below the full width of at least 1052,
    // yet one row and the links beside the list must fit there; at 1600 nothing has to give way.
    const struct
    {
        QSize window;
        int tileRows;
        bool linksBeside;
    } cases[] = {{QSize(790, 560), 2, false}, {QSize(1020, 700), 1, true}, {QSize(1600, 900), 1, true}};
    // The start screen's own width, where a window has room for it.
    int full = 0;
    {
        // Measured with two recent worksheets, like the cases below, because the list may
        // influence the width.
        LayerOverWindow wide(QSize(1920, 1080), 2);
        wide.layer->show();
        runOneTurn();
        full = wide.layer->startWidget()->width();
        EXPECT_GE(full, 1052);
    }
    for (const auto& [size, tileRows, linksBeside] : cases) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        LayerOverWindow shown(size, 2);
        MainWindow& window = shown.window;
        const QPointer<StartLayer>& layer = shown.layer;
        layer->show();
        runOneTurn();
        StartWidget* screen = layer->startWidget();
        const auto* area = layer->findChild<QScrollArea*>(QStringLiteral("startScrollArea"));
        // The scroll area exists only when it is needed. Without one the layer itself is the space
        // that the screen has to fit into.
        const QWidget* viewport = area != nullptr ? area->viewport() : layer.data();
        EXPECT_LE(screen->width(), viewport->width());
        EXPECT_LE(screen->width(), full);
        // The full width is demanded only when the window has 16 pixels to spare. With a full
        // width of 1052 that means 1068: the window of 1020 is exempt and the one of 1600 is not.
        if (size.width() >= full + 16) {
            EXPECT_EQ(screen->width(), full);
        }
        if (area != nullptr) {
            EXPECT_EQ(area->geometry(), layer->rect());
            // A maximum of 0 means that there is nothing to scroll sideways.
            EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
            // The range must cover at least what the viewport cannot show, or the lowest part of
            // the screen would be out of reach.
            EXPECT_GE(area->verticalScrollBar()->maximum(), screen->height() - area->viewport()->height());
        } else {
            EXPECT_LE(screen->height(), layer->height());
        }
        // Collects the tiles' top edges. Tiles in one row share the same value and a set keeps it
        // once, so its size is the number of rows.
        std::set<int> rows;
        for (const char* tile :
             {"createPaperZadozudevButton", "createWorkbookButton", "createZadozudevFromTemplateButton"})
            rows.insert(child<QWidget>(*screen, tile)->mapTo(screen, QPoint()).y());
        EXPECT_EQ(static_cast<int>(rows.size()), tileRows);
        const QWidget* links = child<QWidget>(*screen, "rightContent");
        const QWidget* recent = child<QWidget>(*screen, "centralContent");
        // One comparison for both layouts: the links start at or below the end of the list exactly
        // when they are not expected beside it.
        EXPECT_EQ(links->geometry().top() >= recent->geometry().bottom(), !linksBeside);
        for (const QWidget* shownChild : screen->findChildren<QWidget*>())
            if (shownChild->isVisible()) {
                // Mapped to the screen's coordinates, because pos() is relative to the direct
                // parent. A widget that sticks out would be cut off rather than scrolled to.
                EXPECT_TRUE(screen->rect().contains(QRect(shownChild->mapTo(screen, QPoint()), shownChild->size())))
                    << shownChild->objectName().toStdString();
            }

        window.resize(1600, 900);
        runOneTurn();
        // The same screen object is laid out again; the pointer taken before the resize must still
        // be valid.
        EXPECT_EQ(screen->width(), full);
        // The formula is that of QRect::center() in whole numbers: for a width of 1052 it gives
        // 799 - 525 = 274. The position is mapped to the layer because a scroll area may lie
        // between the two.
        EXPECT_EQ(screen->mapTo(layer.data(), QPoint()).x(), (1600 - 1) / 2 - (full - 1) / 2);

        // Its actions still close the layer.
        screen->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(layer.isNull());
    }
}

TEST(StartLayer, CoversTheWindowCentresTheScreenSwallowsReleasesAndGoesOnClose)
{
    LayerOverWindow shown(QSize(1920, 1080));
    MainWindow& window = shown.window;
    const QPointer<StartLayer>& layer = shown.layer;
    Callbacks& callbacks = shown.callbacks;
    EXPECT_TRUE(layer->isHidden());
    // The layer takes the window's size already while hidden, so it covers everything in its first
    // frame.
    EXPECT_EQ(layer->geometry(), QRect(0, 0, 1920, 1080));
    layer->show();
    runOneTurn();
    // The update strip's 1,000 pixels with the close button, spacer and margins make the width.
    StartWidget* screen = layer->startWidget();
    // An assertion and not an expectation, since the positions checked below are worked out from
    // 1052, for example 959 - 525 = 434.
    ASSERT_EQ(screen->width(), 1052);
    // The screen fits, so it sits in the layer directly, and x() and y() can be read without
    // mapping.
    EXPECT_EQ(layer->findChild<QScrollArea*>(), nullptr);
    EXPECT_EQ(screen->x(), 434);
    EXPECT_EQ(screen->y(), (1080 - 1) / 2 - (screen->height() - 1) / 2);

    window.resize(1600, 900);
    runOneTurn();
    EXPECT_EQ(layer->geometry(), QRect(0, 0, 1600, 900));
    EXPECT_EQ(screen->x(), (1600 - 1) / 2 - (1052 - 1) / 2);

    // A release on the dimmed area stays there: the window below never sees it.
    ReleaseCounter below;
    window.installEventFilter(&below);
    // The point (5, 5) lies on the layer but outside the screen, which starts at x = 274. A mouse
    // event that a widget ignores is passed on to its parent, here the window with the filter.
    QTest::mouseRelease(layer.data(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(below.releases, 0);
    window.removeEventFilter(&below);

    QSignalSpy closed(layer.data(), &StartLayer::closed);
    screen->close();
    EXPECT_EQ(closed.count(), 1);
    // The layer deletes itself with deleteLater(), so the pointer turns null only when that event
    // is delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(layer.isNull());
    // Closing the screen is not a choice: no action may have been queued by it.
    EXPECT_TRUE(callbacks.calls->empty());
}

TEST(StartActionButton, CaptionWrapsAndClicksDoNothingBeforeInitialising)
{
    StartActionButton tile;
    // No action has been set yet, and the click must simply pass.
    tile.click();
    // The width is fixed before the caption is set, so that the text has to wrap.
    tile.setFixedWidth(130);
    tile.initialize(QStringLiteral("A caption far too long for one line of a tile"),
                    QStringLiteral(":/StartLayer/document_paper_64px.png"), 64, nullptr);
    tile.show();
    runOneTurn();
    EXPECT_TRUE(tile.captionLabel()->wordWrap());
    // Compares with the height of two lines less one pixel for rounding, so the caption takes at
    // least two lines in whatever font is in use.
    EXPECT_GT(tile.captionLabel()->height(), 2 * QFontMetrics(tile.captionLabel()->font()).height() - 1);
    EXPECT_TRUE(tile.styleSheet().contains(QStringLiteral("#2F608CBA")));
    int clicks = 0;
    // A second call replaces the caption, the picture and the empty action of the first. The
    // picture does not exist, which must not keep the click from working.
    tile.initialize(QStringLiteral("x"), QStringLiteral(":/missing.png"), 64, [&] { ++clicks; });
    tile.click();
    EXPECT_EQ(clicks, 1);
}

TEST(GreetingWidget, GreetsByHourAndFirstName)
{
    struct Case
    {
        int hour;
        QString name;
        QString text;
        bool day;
    };
    // The hours lie on both sides of each change: evening up to 3, morning from 4 to 9, "Hello"
    // from 10 to 18 and evening again from 19. The picture knows only day, from 4 to 18, and
    // night. The name is cut at the first blank, so "a b c" gives "a", while " x" gives an empty
    // first name and therefore the greeting without one.
    const Case cases[] = {
        {3, QStringLiteral("a b c"), QStringLiteral("Good evening, a."), false},
        {4, QStringLiteral("a b c"), QStringLiteral("Good morning, a."), true},
        {9, QStringLiteral("a b c"), QStringLiteral("Good morning, a."), true},
        {10, QStringLiteral("a b c"), QStringLiteral("Hello, a."), true},
        {18, QStringLiteral("a b c"), QStringLiteral("Hello, a."), true},
        {19, QStringLiteral("a b c"), QStringLiteral("Good evening, a."), false},
        {3, QString(), QStringLiteral("Good evening! Where would you like to start?"), false},
        {4, QString(), QStringLiteral("Good morning! Where would you like to start?"), true},
        {9, QStringLiteral(" x"), QStringLiteral("Good morning! Where would you like to start?"), true},
        {10, QStringLiteral(" x"), QStringLiteral("Hello! Where would you like to start?"), true},
        {18, QString(), QStringLiteral("Hello! Where would you like to start?"), true},
        {19, QStringLiteral(" x"), QStringLiteral("Good evening! Where would you like to start?"), false},
        {10, QStringLiteral("Ada"), QStringLiteral("Hello, Ada."), true},
    };
    // One widget serves all the cases, so each call must replace the text and picture of the one
    // before.
    GreetingWidget greeting;
    for (const Case& c : cases) {
        greeting.setGreetingText(c.hour, c.name);
        greeting.setGreetingIcon(c.hour);
        EXPECT_EQ(greeting.greetingTextLabel()->text(), c.text) << c.hour << ' ' << c.name.toStdString();
        EXPECT_EQ(greeting.greetingIconPath(), c.day ? QStringLiteral(":/StartLayer/greeting_day.svg")
                                                     : QStringLiteral(":/StartLayer/greeting_night.svg"))
            << c.hour;
    }
    // Takes no hour, so the greeting would depend on the time of the run; only size and font are
    // checked here.
    greeting.initialize(QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(greeting.greetingIconLabel()->size(), QSize(32, 32));
    EXPECT_TRUE(greeting.greetingTextLabel()->font().bold());
    EXPECT_EQ(greeting.greetingTextLabel()->font().pointSize(), 24);
}

TEST(GreetingWidget, PaintsThePictureAndTakesHugeOrMarkedUpNamesAsText)
{
    GreetingWidget greeting;
    // About a million characters without a blank, so the whole string counts as the first name.
    // The call has to cope with that length.
    greeting.initialize(QString(1 << 20, QLatin1Char('n')));
    EXPECT_EQ(greeting.greetingTextLabel()->textFormat(), Qt::PlainText);
    greeting.setGreetingText(10, QStringLiteral("<b>Eve</b>"));
    // Unlike the version label, this one is set to plain text, so the name stays unescaped and its
    // brackets are shown as they are.
    EXPECT_EQ(greeting.greetingTextLabel()->text(), QStringLiteral("Hello, <b>Eve</b>."));

    greeting.setGreetingText(10, QStringLiteral("Ada"));
    // Hour 12 selects the day picture, whose colour is searched for below, whatever the time of
    // the run.
    greeting.setGreetingIcon(12);
    greeting.resize(400, 80);
    greeting.show();
    runOneTurn();
    const QImage picture = keepGrab(greeting, QStringLiteral("GreetingWidget")).toImage();
    const double ratio = picture.devicePixelRatio();
    const QPoint icon = greeting.greetingIconLabel()->pos();
    // The grabbed picture is in device pixels and the label's position in logical ones: at a ratio
    // of 1.5 the 32 pixels of the icon become 48.
    const QRect area(QPoint(qRound(icon.x() * ratio), qRound(icon.y() * ratio)), QSize(qRound(32 * ratio), qRound(32 * ratio)));
    bool coloured = false;
    // A single pixel of the exact colour is enough, since smoothed edges have mixed colours. Both
    // loops stop at the first hit.
    for (int y = area.top(); y <= area.bottom() && !coloured; ++y)
        for (int x = area.left(); x <= area.right() && !coloured; ++x)
            coloured = picture.pixelColor(x, y) == QColor(0xF6, 0xB9, 0x3B);
    EXPECT_TRUE(coloured);
}

TEST(LinksWidget, SamplesGoThroughTheCallbackAndTheRestToTheBrowser)
{
    LinksWidget links;
    // No callback is registered yet; this click must be ignored, and the count of 1 below shows
    // that it is not made up for later.
    Q_EMIT links.samplesLabel()->linkActivated(QStringLiteral("OPEN_SAMPLE_ZADOZUDEVS"));
    int samples = 0;
    links.registerOpenSampleFcn([&] { ++samples; });
    Q_EMIT links.samplesLabel()->linkActivated(QStringLiteral("OPEN_SAMPLE_ZADOZUDEVS"));
    EXPECT_EQ(samples, 1);
    // Were this on, the label would hand the address to the system itself besides emitting its
    // signal.
    EXPECT_FALSE(links.samplesLabel()->openExternalLinks());

    const QString website = QString::fromLatin1(StartScreenSettings::websiteUrl);
    const std::pair<const char*, QString> external[] = {
        {"academyLinkLabel", QString::fromLatin1(StartScreenSettings::academyUrl)},
        {"webinarsLinkLabel", website + QStringLiteral("/de/hilfe/webinare")},
        {"faqLinkLabel", website + QStringLiteral("/de/hilfe/faq")},
    };
    UrlRecorder recorder;
    for (const auto& [name, address] : external) {
        auto* label = links.findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        // Opened through the application's opener, with its scheme check, not by the label.
        EXPECT_FALSE(label->openExternalLinks()) << name;
        EXPECT_TRUE(label->text().contains(QStringLiteral("<a href=\"%1\">").arg(address))) << name;
        Q_EMIT label->linkActivated(address);
        // Guards the back() below, which must not be called on an empty list.
        ASSERT_FALSE(recorder.opened.empty()) << name;
        EXPECT_EQ(recorder.opened.back(), QUrl(address)) << name;
    }
    // One entry for each of the three links, so none was opened twice; the unchanged sample count
    // shows that they do not reach the callback.
    EXPECT_EQ(recorder.opened.size(), 3U);
    EXPECT_EQ(samples, 1);
}

TEST(UpdateInfoWidget, ShowsOnlyParsedNotificationsWithAPageAndLinksOnlyToTheWeb)
{
    // The page that the strip links to whenever the notification's own download address is missing
    // or not acceptable.
    const QString downloadPage = QString::fromLatin1(StartScreenSettings::websiteUrl) + QStringLiteral("/de/downloads/vollversion");
    struct Case
    {
        const char* name;
        UpdateNotificationData data;
        bool shown;
        QString link;
    };
    UpdateNotificationData unparsed = parsedUpdate(QStringLiteral("https://x.invalid/info"), QStringLiteral("https://x.invalid/d"));
    // Both addresses stay good, so the flag alone is what keeps the strip hidden.
    unparsed.isValid = false;
    // The information address only has to be non-empty: "i" will do. The download address is used
    // only if it is a web address without quotes or angle brackets, because it ends up inside
    // href="…", where a quote would close the attribute and let the rest count as markup. In the
    // other cases the strip is still shown, with the fallback page as its link.
    const Case cases[] = {
        {"parsed", parsedUpdate(QStringLiteral("https://x.invalid/info"), QStringLiteral("https://x.invalid/get.exe")), true,
         QStringLiteral("https://x.invalid/get.exe")},
        {"no download address", parsedUpdate(QStringLiteral("https://x.invalid/info"), QString()), true, downloadPage},
        {"empty information address", parsedUpdate(QString(), QStringLiteral("https://x.invalid/d")), false, {}},
        {"unparsed", unparsed, false, {}},
        {"javascript", parsedUpdate(QStringLiteral("i"), QStringLiteral("javascript:alert(1)")), true, downloadPage},
        {"file", parsedUpdate(QStringLiteral("i"), QStringLiteral("file:///etc/passwd")), true, downloadPage},
        {"quote", parsedUpdate(QStringLiteral("i"), QStringLiteral("https://x.invalid/a\" onclick=\"x")), true, downloadPage},
        {"angle", parsedUpdate(QStringLiteral("i"), QStringLiteral("https://x.invalid/<b>")), true, downloadPage},
    };
    for (const Case& c : cases) {
        UpdateInfoWidget strip;
        strip.initialize(c.data);
        EXPECT_EQ(!strip.isHidden(), c.shown) << c.name;
        // A hidden strip has no text or link worth checking.
        if (!c.shown)
            continue;
        EXPECT_EQ(strip.text(), QStringLiteral("The new version is available! Update for free to benefit from our "
                                               "improvements. <a href=\"%1\">Update now</a>.")
                                    .arg(c.link.toHtmlEscaped()))
            << c.name;
        EXPECT_FALSE(strip.openExternalLinks());
        // Created anew for each case, so exactly one address is expected in it.
        UrlRecorder recorder;
        Q_EMIT strip.linkActivated(c.link);
        ASSERT_EQ(recorder.opened.size(), 1U) << c.name;
        EXPECT_EQ(recorder.opened.front(), QUrl(c.link)) << c.name;
    }
}

TEST(UpdateInfoWidget, StaysShownOnceShown)
{
    UpdateInfoWidget strip;
    // Calls the text setter without initialize(), so the setter alone must be able to show the
    // strip.
    strip.setUpdateText(parsedUpdate(QStringLiteral("https://x.invalid/info"), QString()));
    const QString text = strip.text();
    // Data without an information address changes nothing: it neither hides the strip nor clears
    // its text.
    strip.setUpdateText(UpdateNotificationData());
    EXPECT_FALSE(strip.isHidden());
    EXPECT_EQ(strip.text(), text);
    // The height to reserve is 20 pixels more than the strip's own.
    EXPECT_EQ(strip.fixedHeight(), strip.height() + 20);
}
