// The mix-in and the mouse-over filter, with events sent straight to the widgets.

#include "AdvancedToolTipTestSupport.h"

#include <Vistrel/AdvancedToolTips/AdvancedToolTipWidget.h>
#include <Vistrel/AdvancedToolTips/MouseOverEventFilter.h>
#include <Vistrel/TaggedPushButton.h>

#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace JXV {
namespace {

using worksheet::model::OutputTarget;

using tooltiptest::sendMouse;
using tooltiptest::ToolTipButton;

// The popup a context menu event opened, found and handled from inside its own event loop.
struct MenuProbe
{
    // Stays false when no menu is open at the time the timer fires, which is how a suppressed menu
    // is recognised.
    bool shown = false;
    std::vector<std::string> actions;
    // Has to be called before the context menu event. The menu blocks in its own event loop, so
    // the only way to reach it is a timer queued beforehand. The timer holds this object's
    // address, so the probe must live until it has fired.
    void arm(bool trigger)
    {
        QTimer::singleShot(0, [this, trigger] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            shown = true;
            for (QAction* action : menu->actions())
                actions.push_back((action->objectName() + "|" + action->text()).toStdString());
            // Triggering comes before closing, so that the action runs while the menu is still
            // open.
            if (trigger && !menu->actions().isEmpty())
                menu->actions().first()->trigger();
            // Closing ends the menu's event loop; without it the sendEvent that opened the menu
            // would not return.
            menu->close();
        });
    }
};

void sendContextMenu(QWidget& widget)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), widget.mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(&widget, &event);
    // When no menu opens, the armed timer is still waiting. It is run here, while the probe it
    // points to still exists.
    QCoreApplication::processEvents();
}

TEST(AdvancedToolTipWidget, SignalsComeBeforeTheBaseHandling)
{
    ToolTipButton button;
    button.setObjectName("insertTable");
    button.setToolTip("Insert a table");
    // Starts as true, so the check below fails if the signal never comes as well as if it comes
    // too late.
    bool downWhenPressed = true;
    int pressed = 0;
    std::vector<bool> hovered;
    std::vector<QPoint> requests;
    auto c1 = button.connectPressed([&] {
        ++pressed;
        downWhenPressed = button.isDown();
    });
    auto c2 = button.connectHovered([&](bool over) { hovered.push_back(over); });
    auto c3 = button.connectToolTipRequested([&](const QPoint& at) { requests.push_back(at); });

    sendMouse(button, QEvent::MouseButtonPress);
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(downWhenPressed) << "the button handled the press before the signal";
    EXPECT_TRUE(button.isDown()) << "the press still reaches the button";
    sendMouse(button, QEvent::MouseButtonRelease);

    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &enter);
    QCoreApplication::sendEvent(&button, &leave);
    EXPECT_EQ(hovered, (std::vector<bool>{true, false}));

    // Local and global positions differ on purpose: the request carries the global point (104,
    // 205), not (4, 5).
    QHelpEvent help(QEvent::ToolTip, QPoint(4, 5), QPoint(104, 205));
    QCoreApplication::sendEvent(&button, &help);
    EXPECT_EQ(requests, std::vector<QPoint>{QPoint(104, 205)});
    EXPECT_EQ(button.widgetId(), "insertTable");
    // The button is declared before the variables the handlers capture and so outlives them. The
    // handlers are disconnected by hand before those variables go.
    c1.disconnect();
    c2.disconnect();
    c3.disconnect();
}

TEST(AdvancedToolTipWidget, InitialValuesAndOutputTargetSignal)
{
    ToolTipButton button;
    EXPECT_EQ(button.outputTarget(), OutputTarget::Undefined);
    EXPECT_FALSE(button.interactiveOnTablet());
    EXPECT_FALSE(button.limitedOnBoard());
    EXPECT_TRUE(button.hasAdvancedToolTip());
    EXPECT_FALSE(button.acceptDrops());

    std::vector<OutputTarget> changes;
    nod::scoped_connection c = button.connectOutputTargetChanged([&](OutputTarget t) { changes.push_back(t); });
    button.setOutputTarget(OutputTarget::Tablet);
    // Setting the same target again signals again. There is no comparison with the old value, so
    // listeners must cope with repeats.
    button.setOutputTarget(OutputTarget::Tablet);
    EXPECT_EQ(changes, (std::vector<OutputTarget>{OutputTarget::Tablet, OutputTarget::Tablet}));
}

TEST(AdvancedToolTipWidget, ContextMenuNeedsBothFlags)
{
    struct Case
    {
        bool removable;
        bool has;
        bool shown;
    };
    // All four combinations are tried; only a widget that is removable and has an advanced tool
    // tip shows the menu.
    for (const auto& [removable, has, shown] : {Case{false, true, false}, Case{false, false, false},
                                                Case{true, false, false}, Case{true, true, true}}) {
        ToolTipButton button;
        button.setToolTipRemovable(removable);
        button.setHasAdvancedToolTip(has);
        MenuProbe probe;
        // The probe only looks and closes the menu, so the remove action is listed but not run.
        probe.arm(false);
        sendContextMenu(button);
        EXPECT_EQ(probe.shown, shown) << removable << has;
        if (shown) {
            EXPECT_EQ(probe.actions, std::vector<std::string>{"actionRemoveTooltip|Remove Tooltip"});
        }
    }
}

TEST(AdvancedToolTipWidget, RemoveActionGivesTheFirstToolTipBack)
{
    ToolTipButton button;
    button.setToolTip("Insert a table");
    // The first call to setToolTipText remembers the text shown until then as the base, here
    // "Insert a table". The plain setToolTip below changes what is shown but not the base, and the
    // base is what the remove action puts back.
    button.setToolTipText("");
    EXPECT_EQ(button.toolTip(), "");
    button.setToolTip("changed by someone else");
    EXPECT_EQ(button.baseToolTip(), "Insert a table");

    button.setToolTipRemovable(true);
    int removals = 0;
    QString toolTipAtSignal;
    nod::scoped_connection c = button.connectRemoveToolTipRequested([&] {
        ++removals;
        toolTipAtSignal = button.toolTip();
    });
    MenuProbe probe;
    // This time the probe triggers the first entry, which is the remove action.
    probe.arm(true);
    sendContextMenu(button);
    ASSERT_TRUE(probe.shown);
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(toolTipAtSignal, "changed by someone else") << "the signal comes before the text is set back";
    EXPECT_EQ(button.toolTip(), "Insert a table");
}

TEST(AdvancedToolTipWidget, DropsEmitTheFirstUrlOnlyWhenAccepted)
{
    const auto dropOn = [](ToolTipButton& button, QMimeData* data) {
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &enter);
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &drop);
        // Returns whether the entry was accepted, which is decided separately from whether the
        // drop emits anything.
        return enter.isAccepted();
    };
    struct Case
    {
        bool accepted;
        bool urls;
        bool enterAccepted;
        std::vector<QString> emitted;
    };
    // With drops on, two URLs emit only the first, its space readable and not written as %20.
    // Plain text is accepted on entry but emits nothing, even when it looks like a link. With
    // drops off, even URLs are refused.
    const std::vector<Case> cases = {
        {true, true, true, {"file:///tmp/first one.jpg"}},
        {true, false, true, {}},
        {false, true, false, {}},
    };
    for (const auto& [accepted, urls, enterAccepted, emitted] : cases) {
        ToolTipButton button;
        button.setUrlDropsAccepted(accepted);
        EXPECT_EQ(button.acceptDrops(), accepted);
        std::vector<QString> seen;
        nod::scoped_connection c = button.connectUrlDropped([&](const QString& text) { seen.push_back(text); });
        QMimeData data;
        if (urls)
            data.setUrls({QUrl::fromLocalFile("/tmp/first one.jpg"), QUrl::fromLocalFile("/tmp/second.jpg")});
        else
            data.setText("https://example.invalid/plain");
        EXPECT_EQ(dropOn(button, &data), enterAccepted);
        EXPECT_EQ(seen, emitted) << accepted << urls;
    }
}

TEST(AdvancedToolTipWidget, StackedHighlightsRestoreTheSheetFromBefore)
{
    ToolTipButton button;
    button.setStyleSheet("color: green;");
    // Restoring without a highlight must leave the sheet alone; putting back a saved value that
    // was never set would wipe the green.
    button.restoreStyleSheet();
    EXPECT_EQ(button.styleSheet(), "color: green;") << "no highlight, nothing to restore";

    button.setHighlightStyleSheet("background-color: yellow");
    // The second highlight must not save the yellow one as the original. One restore therefore
    // goes from orange straight back to green, however many highlights were stacked.
    button.setHighlightStyleSheet("background-color: orange");
    EXPECT_EQ(button.styleSheet(), "background-color: orange");
    button.restoreStyleSheet();
    EXPECT_EQ(button.styleSheet(), "color: green;");

    // The sheet changes between two highlights. If the value saved the first time were kept, the
    // restore would bring back green instead of blue.
    button.setStyleSheet("color: blue;");
    button.setHighlightStyleSheet("background-color: red");
    button.restoreStyleSheet();
    EXPECT_EQ(button.styleSheet(), "color: blue;") << "a new highlight saves the sheet again";
}

TEST(MouseOverEventFilter, ReportsClickOnReleaseAndPassesEverythingOn)
{
    QWidget watched;
    QWidget other;
    MouseOverEventFilter filter;
    // Only one of the two widgets gets the filter, so events sent to the other must leave the list
    // empty.
    watched.installEventFilter(&filter);
    std::vector<std::string> seen;
    nod::scoped_connection c1 = filter.connectClicked([&] { seen.push_back("clicked"); });
    nod::scoped_connection c2 = filter.connectEntered([&] { seen.push_back("entered"); });
    nod::scoped_connection c3 = filter.connectLeft([&] { seen.push_back("left"); });

    sendMouse(other, QEvent::MouseButtonPress);
    sendMouse(other, QEvent::MouseButtonRelease);
    EXPECT_TRUE(seen.empty());

    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QCoreApplication::sendEvent(&watched, &enter);
    sendMouse(watched, QEvent::MouseButtonPress);
    // The press alone adds nothing; the click is reported when the button is released.
    EXPECT_EQ(seen, std::vector<std::string>{"entered"});
    sendMouse(watched, QEvent::MouseButtonRelease);
    QCoreApplication::sendEvent(&watched, &leave);
    EXPECT_EQ(seen, (std::vector<std::string>{"entered", "clicked", "left"}));

    QEvent probe(QEvent::Enter);
    // False tells Qt to deliver the event to the widget as usual. Returning true would swallow it,
    // and the watched widget would no longer react to the mouse.
    EXPECT_FALSE(filter.eventFilter(&watched, &probe));
}

} // namespace
} // namespace JXV
