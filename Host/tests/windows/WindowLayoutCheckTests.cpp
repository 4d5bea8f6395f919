// The check -show runs on every window it shows: what a window hides from the teacher at its size.

#include <Host/WindowLayoutCheck.h>

#include <Core/ScreenSize.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace JXV::Host {
namespace {

QLabel* label(QWidget* parent, const char* name)
{
    auto* text = new QLabel(QStringLiteral("Deutsch"), parent);
    text->setObjectName(QString::fromLatin1(name));
    return text;
}

// A scroll area of 200 x 100 over content of the given width and 300 high that holds one label at its
// far corner.
QScrollArea* scrollArea(QWidget* parent, Qt::ScrollBarPolicy horizontal, int contentWidth = 400)
{
    auto* area = new QScrollArea(parent);
    area->setObjectName(QStringLiteral("area"));
    area->setGeometry(10, 10, 200, 100);
    area->setHorizontalScrollBarPolicy(horizontal);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("content"));
    content->setFixedSize(contentWidth, 300);
    label(content, "corner")->setGeometry(contentWidth - 100, 250, 90, 24);
    area->setWidget(content);
    return area;
}

QLabel* wrapped(QWidget* parent, const char* name)
{
    QLabel* text = label(parent, name);
    text->setText(QStringLiteral("Choose a subfolder from the categories on the left panel or start a search"));
    text->setWordWrap(true);
    return text;
}

// Two buttons of 80 px that a row layout places in a box of the given width.
void buttonRow(QWidget* parent, int width)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("row"));
    box->setGeometry(0, 0, width, 40);
    auto* layout = new QHBoxLayout(box);
    for (const char* name : {"left", "right"}) {
        auto* button = new QPushButton(QString::fromLatin1(name));
        button->setObjectName(QString::fromLatin1(name));
        button->setFixedWidth(80);
        layout->addWidget(button);
    }
}

QStringList shownAndChecked(QWidget& window)
{
    window.show();
    for (int turn = 0; turn < 3; ++turn)
        QApplication::processEvents();
    QStringList problems = hiddenWidgets(window);
    window.hide();
    return problems;
}

// What the check reports for a window of 300 x 200 that the builder fills.
QStringList problemsOfWindowWith(const std::function<void(QWidget&)>& build)
{
    QWidget window;
    window.setObjectName(QStringLiteral("window"));
    window.setGeometry(20, 20, 300, 200);
    build(window);
    return shownAndChecked(window);
}

TEST(WindowLayoutCheck, FindsWhatTheWindowHidesAndNothingElse)
{
    struct Case
    {
        const char* what;
        std::function<void(QWidget&)> build;
        // Empty: nothing hidden; else a text the only report holds.
        const char* reported;
    };
    const Case cases[] = {
        {"a label inside", [](QWidget& w) { label(&w, "inside")->setGeometry(10, 10, 200, 24); }, ""},
        {"a label past the right edge", [](QWidget& w) { label(&w, "past")->setGeometry(250, 10, 200, 24); },
         "past [QLabel]"},
        {"a label past its parent's bottom",
         [](QWidget& w) {
             auto* box = new QWidget(&w);
             box->setObjectName(QStringLiteral("box"));
             box->setGeometry(0, 0, 300, 50);
             label(box, "low")->setGeometry(10, 40, 200, 24);
         },
         "box/low"},
        {"a tree of categories 0 pixels wide",
         [](QWidget& w) {
             auto* tree = new QTreeWidget(&w);
             tree->setObjectName(QStringLiteral("groupTree"));
             tree->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("Deutsch")}));
             tree->setGeometry(10, 10, 0, 200);
         },
         "groupTree [QTreeWidget] 0 x 200"},
        {"a hidden label outside",
         [](QWidget& w) {
             QLabel* hidden = label(&w, "hidden");
             hidden->setGeometry(500, 10, 200, 24);
             hidden->hide();
         },
         ""},
        {"a wrapped text lower than its lines",
         [](QWidget& w) { wrapped(&w, "cut")->setGeometry(10, 10, 120, 20); }, "cut [QLabel] 120 x 20"},
        {"a wrapped text with room for its lines",
         [](QWidget& w) {
             QLabel* whole = wrapped(&w, "whole");
             whole->setGeometry(10, 10, 120, whole->heightForWidth(120));
         },
         ""},
        {"a one-line text narrower than itself", [](QWidget& w) { label(&w, "clipped")->setGeometry(10, 10, 30, 24); },
         "clipped [QLabel] 30 x 24"},
        {"a hint laid over a laid-out list",
         [](QWidget& w) {
             auto* box = new QWidget(&w);
             box->setGeometry(0, 0, 300, 200);
             auto* layout = new QVBoxLayout(box);
             auto* list = new QTreeWidget;
             list->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("Deutsch")}));
             layout->addWidget(list);
             label(box, "overlay")->setGeometry(40, 80, 220, 24);
         },
         ""},
        {"content a vertical scroll bar reaches", [](QWidget& w) { scrollArea(&w, Qt::ScrollBarAsNeeded, 180); }, ""},
        {"content wider than its scroll area", [](QWidget& w) { scrollArea(&w, Qt::ScrollBarAsNeeded); },
         "content [QWidget] 400 x 300"},
        {"content beyond a switched-off scroll bar", [](QWidget& w) { scrollArea(&w, Qt::ScrollBarAlwaysOff); },
         "content [QWidget] 400 x 300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList problems = problemsOfWindowWith(c.build);
        if (QString::fromLatin1(c.reported).isEmpty()) {
            EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
        } else {
            ASSERT_EQ(problems.size(), 1) << problems.join('\n').toStdString();
            EXPECT_TRUE(problems.front().contains(QLatin1String(c.reported))) << problems.front().toStdString();
        }
    }
}

// A tool button that cuts its own text where it is narrower than it, and says so by its minimum size.
class ShorteningButton : public QToolButton
{
public:
    using QToolButton::QToolButton;
    QSize minimumSizeHint() const override { return QSize(30, QToolButton::minimumSizeHint().height()); }
};

QWidget* placed(QWidget* widget, const char* name, int width)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(10, 10, width, 30);
    return widget;
}

// The scope button's text on a button 60 px wide.
void scopeButton(QToolButton* button)
{
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setText(QStringLiteral("Search in all categories"));
    placed(button, "scope", 60);
}

// A gallery's count cut to "44 works…", its whole text the tooltip.
void cutCount(QWidget& window, int width)
{
    auto* count = new QLabel(QStringLiteral("44 works") + QChar(0x2026), &window);
    count->setToolTip(QStringLiteral("44 worksheets in Deutsch"));
    placed(count, "count", width);
}

// A list 150 px wide with a row longer than that, with or without the address as its tooltip.
void linkList(QWidget& window, bool toolTip)
{
    auto* list = new QTreeWidget(&window);
    list->setObjectName(QStringLiteral("links"));
    list->setHeaderHidden(true);
    auto* row = new QTreeWidgetItem(QStringList{QStringLiteral("Item on page 1: https://example.org/maths")});
    if (toolTip)
        row->setToolTip(0, QStringLiteral("https://example.org/maths"));
    list->addTopLevelItem(row);
    list->setGeometry(10, 10, 150, 100);
}

// What the window shows of texts: cut labels, buttons and rows, a field too narrow to type in, an
// item view that scrolls sideways. Each report names the widget and what is wrong with it.
TEST(WindowLayoutCheck, TextsCutOrTooNarrowToTypeInAreReported)
{
    struct Case
    {
        const char* what;
        std::function<void(QWidget&)> build;
        // Empty: nothing reported; else the widget and what is wrong, in its only report.
        const char* widget;
        const char* wrong;
    };
    const Case cases[] = {
        {"a search field with room for a few letters",
         [](QWidget& w) { placed(new QLineEdit(&w), "search", 40); }, "search [QLineEdit] 40 x 30",
         "room for about"},
        {"a search field with room for a search", [](QWidget& w) { placed(new QLineEdit(&w), "search", 250); }, "",
         ""},
        {"a field fixed to the width of a number",
         [](QWidget& w) { placed(new QLineEdit(&w), "value", 120)->setFixedWidth(120); }, "", ""},
        {"a field fixed narrower than a short value",
         [](QWidget& w) { placed(new QLineEdit(&w), "value", 40)->setFixedWidth(40); }, "value [QLineEdit] 40 x 30",
         "room for about"},
        {"a push button narrower than its text",
         [](QWidget& w) { placed(new QPushButton(QStringLiteral("Close marketplace"), &w), "close", 50); },
         "close [QPushButton] 50 x 30", "its text needs"},
        {"a short push button below the style's own width",
         [](QWidget& w) { placed(new QPushButton(QStringLiteral("OK"), &w), "ok", 60); }, "", ""},
        {"a check box narrower than its text",
         [](QWidget& w) { placed(new QCheckBox(QStringLiteral("Grid lines on every page"), &w), "grid", 60); },
         "grid [QCheckBox] 60 x 30", "its text needs"},
        {"a tool button narrower than its text", [](QWidget& w) { scopeButton(new QToolButton(&w)); },
         "scope [QToolButton] 60 x 30", "its text needs"},
        {"a tool button that shortens its text itself", [](QWidget& w) { scopeButton(new ShorteningButton(&w)); }, "",
         ""},
        {"a count cut though the whole fits", [](QWidget& w) { cutCount(w, 290); }, "count [QLabel] 290 x 30",
         "its text is cut though the whole fits"},
        {"a count cut where the whole does not fit", [](QWidget& w) { cutCount(w, 100); }, "", ""},
        {"a row cut by its list", [](QWidget& w) { linkList(w, false); }, "links [QTreeWidget] 150 x 100",
         "row \"Item on page 1: https://example.org/maths\" needs"},
        {"a cut row with the whole as its tooltip", [](QWidget& w) { linkList(w, true); }, "", ""},
        {"a list that scrolls sideways",
         [](QWidget& w) {
             auto* list = new QListWidget(&w);
             list->addItem(QStringLiteral("Item on page 1: https://example.org/maths/fractions/halves"));
             list->setGeometry(10, 10, 150, 100);
             list->setObjectName(QStringLiteral("list"));
         },
         "list [QListWidget] 150 x 100", "needs a horizontal scroll bar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList problems = problemsOfWindowWith(c.build);
        if (QString::fromLatin1(c.widget).isEmpty()) {
            EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
        } else {
            ASSERT_EQ(problems.size(), 1) << problems.join('\n').toStdString();
            EXPECT_TRUE(problems.front().startsWith(QStringLiteral("window/") + QString::fromLatin1(c.widget)))
                << problems.front().toStdString();
            EXPECT_TRUE(problems.front().contains(QStringLiteral(": ") + QString::fromLatin1(c.wrong)))
                << problems.front().toStdString();
        }
    }
}

// A row too narrow for its fixed-width buttons lays them over each other (and the last past the row's
// edge); with room they lie side by side.
TEST(WindowLayoutCheck, WidgetsTheirLayoutSqueezedOverEachOtherAreReported)
{
    for (const int width : {100, 240}) {
        SCOPED_TRACE(width);
        QWidget window;
        window.setObjectName(QStringLiteral("window"));
        window.setGeometry(20, 20, 300, 200);
        buttonRow(&window, width);
        const QStringList problems = shownAndChecked(window);
        const QStringList overlaps = problems.filter(QStringLiteral("overlaps"));
        if (width == 240) {
            EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
        } else {
            ASSERT_EQ(overlaps.size(), 1) << problems.join('\n').toStdString();
            EXPECT_TRUE(overlaps.front().startsWith(QLatin1String("window/row/left")));
            EXPECT_TRUE(overlaps.front().contains(QLatin1String("overlaps window/row/right")));
        }
    }
}

// A window that reaches past the screen's available area hides what lies beyond it, whatever its
// own layout says; the same window fits a larger screen.
TEST(WindowLayoutCheck, AWindowPastTheScreenEdgeHidesItsContent)
{
    const ScopedScreenSize small(QSize(800, 600));
    ASSERT_TRUE(small.isSet());
    QWidget window;
    window.setObjectName(QStringLiteral("wide"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(label(&window, "line"));
    window.setGeometry(0, 0, 1100, 300);
    const QStringList problems = shownAndChecked(window);
    ASSERT_EQ(problems.size(), 2) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems[0].contains(QLatin1String("outside the screen's available area 800 x 600")))
        << problems[0].toStdString();
    EXPECT_TRUE(problems[1].contains(QLatin1String("wide/line"))) << problems[1].toStdString();

    const ScopedScreenSize common(QSize(1280, 800));
    ASSERT_TRUE(common.isSet());
    EXPECT_TRUE(shownAndChecked(window).isEmpty());
}

// A window asked for 1280 x 800 opens at that size where the screen has room for it and its frame,
// else it fills the screen's available area: the area of the screen as set, whatever size the
// platform started with.
TEST(WindowLayoutCheck, AWindowOpensAtItsSizeOrFillsTheScreen)
{
    const struct
    {
        QSize screen;
        bool fills;
    } cases[] = {{QSize(800, 600), true}, {QSize(1280, 800), true}, {QSize(1366, 768), true}, {QSize(1920, 1080), false}};
    for (const auto& [screen, fills] : cases) {
        SCOPED_TRACE(std::to_string(screen.width()) + " x " + std::to_string(screen.height()));
        const ScopedScreenSize size(screen);
        ASSERT_TRUE(size.isSet());
        QWidget window;
        new QVBoxLayout(&window);
        openOnScreen(window, QSize(1280, 800));
        window.show();
        QApplication::processEvents();
        const QRect available = window.screen()->availableGeometry();
        if (fills) {
            EXPECT_EQ(window.frameGeometry(), available);
        } else {
            EXPECT_EQ(window.size(), QSize(1280, 800));
            EXPECT_TRUE(available.contains(window.frameGeometry()));
        }
        EXPECT_TRUE(shownAndChecked(window).isEmpty());
    }
}

} // namespace
} // namespace JXV::Host
