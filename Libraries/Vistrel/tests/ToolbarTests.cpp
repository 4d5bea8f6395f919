/*
 * Checks Toolbar with its content factory, positioner and trigger signals, then the titled
 * elements and containers placed in toolbars. A toolbar gets its content from the factory and
 * reports its size to the positioner, which answers with a place. Replacing the content takes
 * effect at once, but the resize and the positioning after it are queued, so the tests turn the
 * event loop by hand with test::runOneTurn() before they look at geometry. Destruction order
 * matters too: the signals may die before or after the toolbar connected to them.
 */
#include "VistrelTestSupport.h"

#include <Vistrel/Toolbar.h>
#include <Vistrel/impl/ToolbarElement.h>
#include <Vistrel/impl/ToolbarStyle.h>

#include <Core/BaseException.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

namespace JXV::uibase {
namespace {

// A factory that counts its widgets and a positioner that records the sizes it is asked about.
struct ToolbarProbe
{
    // Counts factory calls, the one made while the toolbar is constructed included, so it is 1
    // before any content trigger fires.
    int made = 0;
    // QPointer entries turn null when a widget is destroyed, so old entries stay readable after
    // the toolbar has dropped its content.
    std::vector<QPointer<QWidget>> contents;
    std::vector<QSize> positionedSizes;
    // Read anew at each factory call: changing it affects the next content, not the one already
    // shown.
    QSize contentSize{120, 40};

    // The returned function keeps a pointer to this probe, so the probe has to be declared before
    // the toolbar that uses it.
    std::function<QWidget*()> factory()
    {
        return [this] {
            auto* content = new QWidget;
            content->setMinimumSize(contentSize);
            contents.emplace_back(content);
            ++made;
            return content;
        };
    }
    std::function<QPoint(QSize)> positioner()
    {
        return [this](QSize size) {
            positionedSizes.push_back(size);
            return QPoint(30, 20);
        };
    }
};

TEST(ToolbarTest, CloseButtonKeepsItsCornerAfterEveryResize)
{
    struct Case
    {
        bool shadow;
        int rightOffset;
    };
    // QRect::right() is left + width - 1. At width 200 a 20-pixel button with offset 6 spans 175
    // to 194; with a shadow the offset 13 moves it to 168 to 187.
    for (const auto& [shadow, rightOffset] : {Case{true, 13}, Case{false, 6}}) {
        ToolbarProbe probe;
        Signals::Signal<> trigger;
        QWidget parent;
        int closed = 0;
        Toolbar toolbar(probe.factory(), probe.positioner(), trigger, shadow, [&] { ++closed; }, &parent);
        ASSERT_NE(toolbar.closeButton(), nullptr);
        parent.show();
        // Lets the work queued by construction and show() finish first, so that it can't mix with
        // the explicit sizes below.
        test::runOneTurn();
        // The last size is smaller than the content's minimum of 120x40, and the toolbar must
        // still take it unchanged.
        for (const QSize size : {QSize(200, 80), QSize(321, 57), QSize(60, 30)}) {
            toolbar.resize(size);
            const QRect button = toolbar.closeButton()->geometry();
            EXPECT_EQ(button.top(), 6) << "shadow " << shadow;
            EXPECT_EQ(button.right(), size.width() - rightOffset) << "shadow " << shadow;
            EXPECT_EQ(button.size(), QSize(20, 20));
            ASSERT_FALSE(probe.positionedSizes.empty());
            EXPECT_EQ(probe.positionedSizes.back(), size) << "a resize positions again";
        }
        toolbar.closeButton()->click();
        EXPECT_EQ(closed, 1);
        EXPECT_TRUE(toolbar.isVisibleTo(&parent)) << "closing is the owner's decision";
    }
}

TEST(ToolbarTest, WithoutCloseCallbackThereIsOnlyTheContent)
{
    ToolbarProbe probe;
    Signals::Signal<> trigger;
    Toolbar toolbar(probe.factory(), probe.positioner(), trigger, false, {}, nullptr);
    EXPECT_EQ(toolbar.closeButton(), nullptr);
    // The search finds hidden children as well, so a button that was made but not shown would fail
    // here.
    EXPECT_TRUE(toolbar.findChildren<QToolButton*>().isEmpty());
    EXPECT_EQ(toolbar.content(), probe.contents.front().data());
}

TEST(ToolbarTest, ContentTriggerReplacesTheContentAndResizesThenPositionsOnTheNextTurn)
{
    ToolbarProbe probe;
    Signals::Signal<> positionTrigger;
    Signals::Signal<> contentTrigger;
    QWidget parent;
    Toolbar toolbar(probe.factory(), probe.positioner(), positionTrigger, contentTrigger, false, {}, &parent);
    parent.show();
    test::runOneTurn();

    // The second round shows that the trigger still works after one replacement. The contents are
    // 170x50 and then 220x60, so each round needs a real resize.
    for (int round = 1; round <= 2; ++round) {
        QPointer<QWidget> old = toolbar.content();
        probe.contentSize = QSize(120 + 50 * round, 40 + 10 * round);
        // Drops the sizes of earlier turns; whatever is recorded from here on was caused by this
        // round's trigger.
        probe.positionedSizes.clear();
        contentTrigger.emit();
        EXPECT_EQ(probe.made, 1 + round);
        EXPECT_EQ(toolbar.content(), probe.contents.back().data());
        ASSERT_TRUE(old) << "deleted later, not at once";
        EXPECT_TRUE(old->isHidden());
        // Without a parent the old content is no longer the toolbar's child, though it lives on
        // until its deferred delete runs.
        EXPECT_EQ(old->parent(), nullptr);
        EXPECT_TRUE(probe.positionedSizes.empty()) << "size and position wait for the next turn";

        test::runOneTurn();
        // Plain event processing at this loop level holds deferred deletes back, so they need
        // their own call before the QPointer can turn null.
        test::runDeferredDeletes();
        EXPECT_FALSE(old);
        EXPECT_EQ(toolbar.size(), probe.contentSize);
        ASSERT_FALSE(probe.positionedSizes.empty());
        EXPECT_EQ(probe.positionedSizes.back(), probe.contentSize);
        EXPECT_EQ(toolbar.pos(), QPoint(30, 20));
    }

    probe.positionedSizes.clear();
    // No turn is run here: the position trigger asks the positioner directly, and exactly once.
    positionTrigger.emit();
    EXPECT_EQ(probe.positionedSizes.size(), 1u);
}

TEST(ToolbarTest, LayoutChangeOfTheContentResizesTheToolbarOnTheNextTurn)
{
    QLabel* extra = nullptr;
    Signals::Signal<> trigger;
    QWidget parent;
    Toolbar toolbar(
        [&] {
            auto* content = new QWidget;
            auto* layout = new QVBoxLayout(content);
            layout->addWidget(new QLabel(QStringLiteral("first")));
            extra = new QLabel(QStringLiteral("a second line that is rather wide"));
            extra->setMinimumHeight(60);
            // A hidden widget takes no room in a layout, so the size stored in "before" covers the
            // first label only.
            extra->hide();
            layout->addWidget(extra);
            return content;
        },
        [](QSize) { return QPoint(0, 0); }, trigger, false, {}, &parent);
    parent.show();
    test::runOneTurn();
    const QSize before = toolbar.size();

    extra->show();
    // The first turn delivers the layout request posted by show(); a resize queued in answer to it
    // may need the second one.
    test::runOneTurn();
    test::runOneTurn();
    EXPECT_GT(toolbar.height(), before.height() + 50);
}

TEST(ToolbarTest, EmptyFactoryOrPositionerIsRefusedBeforeAnyWidgetExists)
{
    Signals::Signal<> trigger;
    // The second constructor call has a working factory, so a widget made and left behind before
    // the refusal would raise this count.
    const int before = QApplication::allWidgets().size();
    EXPECT_THROW(Toolbar({}, [](QSize) { return QPoint(); }, trigger, true, {}, nullptr), BaseException);
    EXPECT_THROW(Toolbar([] { return new QWidget; }, {}, trigger, true, {}, nullptr), BaseException);
    EXPECT_EQ(QApplication::allWidgets().size(), before);
}

TEST(ToolbarTest, FactoryWithoutWidgetOrThrowingKeepsTheContent)
{
    int call = 0;
    QWidget* first = nullptr;
    Signals::Signal<> positionTrigger;
    Signals::Signal<> contentTrigger;
    Toolbar toolbar(
        [&]() -> QWidget* {
            // Call 1 comes from the constructor, call 2 returns null and call 3 throws. Reaching 3
            // proves that the null result did not end the connection.
            ++call;
            if (call == 1)
                return first = new QWidget;
            if (call == 2)
                return nullptr;
            throw std::runtime_error("factory failed");
        },
        [](QSize) { return QPoint(); }, positionTrigger, contentTrigger, false, {}, nullptr);
    contentTrigger.emit();
    // The factory's exception must not leave emit(); if it did, the test would end here.
    contentTrigger.emit();
    EXPECT_EQ(call, 3);
    EXPECT_EQ(toolbar.content(), first);
    // Still visible, so the old content may be put aside only once a new widget is in hand.
    EXPECT_FALSE(first->isHidden());
    EXPECT_EQ(first->parentWidget(), &toolbar);
}

TEST(ToolbarTest, DestroyedTriggersLeaveInertConnections)
{
    ToolbarProbe probe;
    auto positionTrigger = std::make_unique<Signals::Signal<>>();
    auto contentTrigger = std::make_unique<Signals::Signal<>>();
    {
        Toolbar toolbar(probe.factory(), probe.positioner(), *positionTrigger, *contentTrigger, true, [] {}, nullptr);
        // Both signals die while the toolbar is connected to them, so its destructor at the end of
        // the block has to cope with connections whose signals are gone.
        positionTrigger.reset();
        contentTrigger.reset();
    }
    SUCCEED();

    // And the other way round: a trigger outliving its toolbar calls nothing.
    Signals::Signal<> trigger;
    {
        Toolbar toolbar(probe.factory(), probe.positioner(), trigger, false, {}, nullptr);
    }
    // Construction may have recorded sizes already. The probe is still alive, so a stray call from
    // the trigger would show up as a new entry.
    probe.positionedSizes.clear();
    trigger.emit();
    EXPECT_TRUE(probe.positionedSizes.empty());
}

QColor textColorOf(QLabel* label)
{
    // Style sheet colours reach the palette only when the widget is polished; without this call a
    // label not yet shown could report its default colour.
    label->ensurePolished();
    return label->palette().color(QPalette::WindowText);
}

TEST(ToolbarElementTest, HighlightTurnsOnlyTheTitleRed)
{
    ToolbarElement element(QStringLiteral("Size"), true, QBoxLayout::LeftToRight);
    // A child of the element like the title, so a highlight rule written too broadly in the
    // element's style sheet would cascade to it.
    auto* other = new QLabel(QStringLiteral("other"));
    element.layout()->addWidget(other);
    element.show();

    EXPECT_EQ(textColorOf(element.titleLabel()), QColor("#2C435A"));
    element.setHighlight(true);
    EXPECT_EQ(textColorOf(element.titleLabel()), QColor("#FF0000"));
    EXPECT_EQ(textColorOf(other), QColor("#2C435A"));
    element.setHighlight(false);
    EXPECT_EQ(textColorOf(element.titleLabel()), QColor("#2C435A"));
    EXPECT_EQ(textColorOf(other), QColor("#2C435A"));
    EXPECT_TRUE(element.titleLabel()->font().bold());
}

TEST(ToolbarElementTest, DefaultTitleColours)
{
    ToolbarElement element(QStringLiteral("Size"), false, QBoxLayout::TopToBottom);
    ToolbarHeadline headline(QStringLiteral("Chart"));
    EXPECT_EQ(element.defaultTitleColor(), QStringLiteral("#2C435A"));
    EXPECT_EQ(element.highlightedTitleColor(), QStringLiteral("#FF0000"));
    EXPECT_EQ(headline.defaultTitleColor(), QStringLiteral("#336699"));
    EXPECT_EQ(headline.titleLabel()->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(headline.titleLabel()->font().bold());
    EXPECT_EQ(element.layout()->alignment(), Qt::AlignTop);
}

TEST(ToolbarElementTest, ContainersTakeTheirMarginAndStyle)
{
    struct Case
    {
        std::optional<int> margin;
        int expected;
    };
    // An explicit 0 must stay 0; only a missing margin falls back to 6.
    for (const auto& [margin, expected] : {Case{std::nullopt, 6}, Case{0, 0}, Case{3, 3}}) {
        auto* a = new QLabel(QStringLiteral("a"));
        auto* b = new QLabel(QStringLiteral("b"));
        HorizontalToolbarElementContainer container({a, b}, margin);
        EXPECT_EQ(container.contentsMargins(), QMargins(expected, expected, expected, expected));
        EXPECT_EQ(container.objectName(), QStringLiteral("ToolbarElementContainer"));
        // The container becomes the parent of the labels and deletes them with itself, so the test
        // must not.
        EXPECT_EQ(a->parent(), &container);
        const auto* layout = qobject_cast<QBoxLayout*>(container.layout());
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->direction(), QBoxLayout::LeftToRight);
        EXPECT_EQ(layout->indexOf(b), 1);
    }
    VerticalToolbarElementContainer vertical({new QLabel}, std::nullopt);
    EXPECT_EQ(qobject_cast<QBoxLayout*>(vertical.layout())->direction(), QBoxLayout::TopToBottom);
    // The selector works only while it matches the object name checked above. Naming the object
    // also keeps the background off QFrame children such as labels.
    EXPECT_EQ(vertical.styleSheet(),
              QStringLiteral("QFrame#ToolbarElementContainer { background-color: #E2EBF4; border-radius: 10px; }"));
    EXPECT_EQ(ToolbarStyle::floatingToolbarStyleSheet, QStringLiteral("QWidget#FloatingToolbar { border-radius: 10px; }"));
    EXPECT_EQ(ToolbarStyle::shadowColor, QColor(79, 79, 79, 60));
}

} // namespace
} // namespace JXV::uibase
