/*
 * Checks the small Qt widgets of the library by sending them events directly or showing them in a
 * window, then reading back their state, signals or painted pixels. Many expectations are taken
 * from a plain Qt object set up in the same way, such as a QTextDocument, QScrollArea or QMenu, so
 * they do not depend on the platform's fonts, style or screen. The tests that need real geometry
 * or focus show a window and wait until it is exposed before they measure.
 */
#include "ImageGenerator.h"
#include "VistrelTestSupport.h"

#include <Vistrel/ButtonPopupMenu.h>
#include <Vistrel/ClickableLabel.h>
#include <Vistrel/HoverableToolButton.h>
#include <Vistrel/SelectedTextLineEdit.h>
#include <Vistrel/SpinBoxStyle.h>
#include <Vistrel/TaggedPushButton.h>
#include <Vistrel/UndoRedoLineEdit.h>
#include <Vistrel/VerticalScrollArea.h>
#include <Vistrel/WordWrapLabel.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace JXV::uibase {
namespace {

// QPixmap needs a running QGuiApplication, so call this from within a test and not from a static
// initializer.
QIcon generatedIcon()
{
    return QIcon(QPixmap::fromImage(test::generatedImage(QSize(16, 16), Qt::darkGreen)));
}

TEST(TaggedPushButtonTest, CustomToolTipsEmbedAndRestoreTheBaseToolTip)
{
    TaggedPushButton plain;
    plain.setToolTip(QStringLiteral("Table"));
    // The place marker takes the base tooltip: "Table" put into "%1 (3 × 4)" gives "Table (3 ×
    // 4)".
    plain.setCustomToolTip(QStringLiteral("%1 (3 × 4)"));
    EXPECT_EQ(plain.toolTip(), QStringLiteral("Table (3 × 4)"));
    plain.setCustomToolTip(QStringLiteral("<b>%1</b>"));
    EXPECT_EQ(plain.toolTip(), QStringLiteral("<b>Table</b>")) << "the first saved tooltip stays";
    plain.clearCustomToolTip();
    EXPECT_EQ(plain.toolTip(), QStringLiteral("Table"));

    // Made with icon and text, the button never saves its own tooltip.
    TaggedPushButton withIcon(generatedIcon(), QStringLiteral("Insert"));
    withIcon.setToolTip(QStringLiteral("Own"));
    withIcon.setCustomToolTip(QStringLiteral("[%1]"));
    // The saved base is empty, so "[%1]" becomes "[]" and "Own" does not appear.
    EXPECT_EQ(withIcon.toolTip(), QStringLiteral("[]"));
    withIcon.clearCustomToolTip();
    // Clearing restores the saved base, which is the empty text here and not "Own".
    EXPECT_TRUE(withIcon.toolTip().isEmpty());
}

TEST(TaggedPushButtonTest, OverlayLooksDisabledUntilThePointerEntersDpr)
{
    TaggedPushButton button(nullptr);
    button.setText(QStringLiteral("Table"));
    button.resize(120, 40);
    // The reference picture without an overlay; the twin below is set up the same way and has to
    // match it pixel for pixel.
    const QImage bare = button.grab().toImage();
    TaggedPushButton twin(nullptr);
    twin.setText(QStringLiteral("Table"));
    twin.resize(120, 40);
    EXPECT_EQ(twin.grab().toImage(), bare) << "without an overlay it paints as a push button";

    button.setOverlayIcon(generatedIcon(), 16, 16);
    const QImage away = test::keepGrab(button, QStringLiteral("TaggedPushButton-away")).toImage();
    // Sent straight to the button, so the result does not depend on where the real pointer is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&button, &enter);
    const QImage over = test::keepGrab(button, QStringLiteral("TaggedPushButton-over")).toImage();
    EXPECT_NE(away, bare);
    EXPECT_NE(over, away);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    // After the leave event the picture has to return exactly to the one taken before the pointer
    // entered.
    EXPECT_EQ(button.grab().toImage(), away);
}

TEST(WordWrapLabelTest, HeightFollowsTheWrappedTextAndTheTopMargin)
{
    WordWrapLabel label;
    label.setFixedWidth(300);
    const QString text = QStringLiteral("Worksheets for every class: ").repeated(12);
    label.setText(text);
    // Lays out the same HTML with the same font, no margin and the same width of 300, which gives
    // the height the label should have. The document's height can be fractional, hence the
    // rounding.
    QTextDocument reference;
    reference.setDocumentMargin(0);
    reference.setDefaultFont(label.document()->defaultFont());
    reference.setHtml(label.document()->toHtml());
    reference.setTextWidth(300);
    EXPECT_EQ(label.height(), qRound(reference.size().height()));
    EXPECT_GT(label.height(), QFontMetrics(label.font()).height() * 2) << "wrapped onto several lines";
    EXPECT_EQ(label.width(), 300);

    const int wrapped = label.height();
    label.setTopMargin(12);
    // The margin is added once on top of the text height, so 12 pixels of margin make the label 12
    // pixels taller.
    EXPECT_EQ(label.height(), wrapped + 12);
    label.setText(QStringLiteral("short"));
    EXPECT_EQ(label.width(), 300) << "a fixed width stays";
    EXPECT_EQ(label.height(), label.fixedHeight());
}

TEST(WordWrapLabelTest, ATenThousandLineTextIsLaidOut)
{
    QStringList lines;
    for (int i = 0; i < 10000; ++i)
        lines << QStringLiteral("line %1").arg(i);
    WordWrapLabel label(lines.join(QStringLiteral("<br>")));
    // More than 10000 pixels for 10000 lines means that each line takes more than one pixel on
    // average, so the text was not cut off.
    EXPECT_GT(label.height(), 10000);
    EXPECT_EQ(label.height(), label.fixedHeight());
}

TEST(VerticalScrollAreaTest, ReportsTheScrollBarAndWidensItsHintsOnlyWhileItCanShow)
{
    VerticalScrollArea area;
    auto* content = new QWidget;
    // The content is far taller than the area of 200 by 100 but narrower, so it needs vertical
    // scrolling.
    content->setMinimumSize(100, 2000);
    area.setWidget(content);
    area.resize(200, 100);
    // Connected before show(), because the signal may come while the window is first laid out.
    QSignalSpy visibility(&area, &VerticalScrollArea::verticalScrollBarVisibilityChanged);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    test::runOneTurn();
    EXPECT_TRUE(area.isScrollBarVisible());
    EXPECT_FALSE(visibility.isEmpty());

    // A plain QScrollArea with the same content and size gives the base hint; the tested area may
    // differ from it only by the width of its scroll bar.
    QScrollArea plain;
    plain.setWidget(new QWidget);
    plain.widget()->setMinimumSize(100, 2000);
    plain.resize(200, 100);
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    EXPECT_EQ(area.sizeHint().width(), plain.sizeHint().width() + area.verticalScrollBar()->geometry().width());
    EXPECT_EQ(area.sizeHint().height(), plain.sizeHint().height());

    // With the bar switched off there is nothing to reserve room for, so both hints have to be
    // equal again.
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    plain.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EXPECT_FALSE(area.isScrollBarVisible());
    EXPECT_EQ(area.sizeHint(), plain.sizeHint());
}

TEST(SmallWidgetsTest, LabelsAndToolButtonsReportInsteadOfHandling)
{
    ClickableLabel label;
    QSignalSpy clicked(&label, &ClickableLabel::clicked);
    QSignalSpy released(&label, &ClickableLabel::released);
    // A click is a press and a release, and each signal has to come once for the pair.
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(released.count(), 1);

    HoverableToolButton noText(generatedIcon(), QSize(24, 24), QString());
    // Compared with a fresh QToolButton: without text the style stays at Qt's default, while text
    // sets it beside the icon.
    EXPECT_EQ(noText.toolButtonStyle(), QToolButton().toolButtonStyle());
    EXPECT_TRUE(noText.autoRaise());
    HoverableToolButton withText(generatedIcon(), QSize(24, 24), QStringLiteral("Print"));
    EXPECT_EQ(withText.toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(withText.iconSize(), QSize(24, 24));
    QSignalSpy hover(&withText, &HoverableToolButton::mouseOverStateChanged);
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&withText, &enter);
    QApplication::sendEvent(&withText, &leave);
    ASSERT_EQ(hover.count(), 2);
    // The first index picks the emission and the second its argument: true for the enter event,
    // then false for the leave event.
    EXPECT_TRUE(hover.at(0).at(0).toBool());
    EXPECT_FALSE(hover.at(1).at(0).toBool());

    SpinBoxStyle style;
    EXPECT_EQ(style.styleHint(QStyle::SH_SpinControls_DisableOnBounds), 1);
    // A hint the style does not change has to come from the application's style.
    EXPECT_EQ(style.styleHint(QStyle::SH_ToolTip_WakeUpDelay),
              QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay));
}

TEST(SmallWidgetsTest, PopupMenuOpensAtItsButton)
{
    QWidget window;
    window.resize(300, 200);
    auto* layout = new QVBoxLayout(&window);
    auto* button = new TaggedPushButton(nullptr);
    layout->addWidget(button);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    ButtonPopupMenu menu(&window);
    menu.addAction(QStringLiteral("One"));
    menu.setButtonForPopupPosition(button, QPoint(0, 5));
    // The position passed in is ignored once a button is set; the menu opens at the button plus
    // the offset.
    menu.popup(QPoint(0, 0));
    EXPECT_EQ(menu.pos(), button->mapToGlobal(button->pos()) + QPoint(0, 5));
    menu.hide();

    ButtonPopupMenu free(&window);
    free.addAction(QStringLiteral("One"));
    // Without a button the menu has to behave as a QMenu. It is compared with a real one and not
    // with the point (20, 30), because QMenu may move a popup to keep it on the screen.
    QMenu reference(&window);
    reference.addAction(QStringLiteral("One"));
    free.popup(QPoint(20, 30));
    reference.popup(QPoint(20, 30));
    EXPECT_EQ(free.pos(), reference.pos());
}

TEST(SmallWidgetsTest, LineEditsSelectOnFocusAndLeaveUndoToTheWindow)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QLineEdit;
    auto* selecting = new SelectedTextLineEdit;
    auto* undoRedo = new UndoRedoLineEdit(QStringLiteral("text"));
    layout->addWidget(other);
    layout->addWidget(selecting);
    layout->addWidget(undoRedo);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Focus events are delivered only in the active window.
    QApplication::setActiveWindow(&window);
    selecting->setText(QStringLiteral("all of it"));
    // Focus goes elsewhere first, so that the next call really is a change of focus for the tested
    // line edit.
    other->setFocus();
    selecting->setFocus();
    EXPECT_EQ(selecting->selectedText(), QString()) << "selected on the next turn";
    test::runOneTurn();
    EXPECT_EQ(selecting->selectedText(), QStringLiteral("all of it"));

    for (const QKeySequence::StandardKey key : {QKeySequence::Undo, QKeySequence::Redo}) {
        const QKeySequence sequence(key);
        // The entry packs the key and its modifiers together, so the masks split it: Ctrl+Z
        // becomes the Z key and the Control modifier.
        QKeyEvent overrideEvent(QEvent::ShortcutOverride, sequence[0] & ~Qt::KeyboardModifierMask,
                                Qt::KeyboardModifiers(sequence[0] & Qt::KeyboardModifierMask));
        // Starts as not accepted, so an accept seen afterwards can only come from the line edit.
        // An accepted ShortcutOverride keeps the key in the widget; an ignored one leaves it to
        // the shortcuts.
        overrideEvent.ignore();
        EXPECT_TRUE(undoRedo->event(&overrideEvent));
        EXPECT_FALSE(overrideEvent.isAccepted()) << "the window's shortcut gets the key";
    }
    // The counter-check: copying is still claimed by the line edit, so only undo and redo are
    // passed on.
    QKeyEvent copy(QEvent::ShortcutOverride, Qt::Key_C, Qt::ControlModifier);
    copy.ignore();
    undoRedo->event(&copy);
    EXPECT_TRUE(copy.isAccepted()) << "other shortcuts stay the line edit's";
}

} // namespace
} // namespace JXV::uibase
