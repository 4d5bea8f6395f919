/*
 * Checks the two message strips, InfoBannerWidget and WarningBarWidget, through their public calls
 * and through child widgets found by object name. Colours are read from pixels of a rendered
 * section, and links from Qt's own rich text parser, so the tests judge what a user would see
 * rather than how it is stored. No test waits for a fade: a helper moves running animations to
 * their end, after which visibility, signal counts and the fade's graphics effect can be checked.
 * Renaming a child such as btnClose or labelText breaks the lookups here.
 */
#include "VistrelTestSupport.h"

#include <Vistrel/InfoBannerWidget.h>
#include <Vistrel/WarningBarWidget.h>

#include <Core/LogCapture.h>

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <random>

namespace JXV::uibase::test {
namespace {

// The colour inside a section, away from its children.
QColor sectionColour(QWidget& owner, const char* section)
{
    auto* box = owner.findChild<QGroupBox*>(QLatin1String(section));
    // grab() renders the box with its style sheet into a pixmap, so the colour is the painted one.
    // The section has to exist under this object name, as the pointer is used unchecked.
    const QImage picture = box->grab().toImage();
    return picture.pixelColor(1, 1);
}

// The addresses of the links Qt's rich text finds in html.
std::vector<QString> linkAddresses(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    std::vector<QString> addresses;
    // A fragment is a run of text with one character format. A link whose text mixed formats would
    // give its address several times; the links made below have plain text and give it once.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (fragment.fragment().charFormat().isAnchor())
                addresses.push_back(fragment.fragment().charFormat().anchorHref());
    return addresses;
}

// Reduces html to its visible text, so that two texts with different tags can be compared for lost
// words.
QString plainText(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

bool isWebAddress(const QString& address)
{
    const QString scheme = QUrl(address).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Server warnings with anchors of every kind: in the bar only the web links stay links, no text is
// lost, and a link opens only through the application's opener.
TEST(WarningBarTest, GeneratedWarningsKeepOnlyWebLinks)
{
    // Some entries hide letters behind entities: the parser turns &#104;ttps into https and
    // java&#115;cript into javascript. A filter that looked at the raw text would judge both
    // wrongly.
    const std::vector<const char*> addresses = {
        "https://x.invalid/a?b=1&amp;c=2", "http://x.invalid", "HTTPS://x.invalid/p", "javascript:alert(1)",
        "JavaScript:alert(1)", "java&#115;cript:alert(1)", "data:text/html,hi", "file:///etc/passwd",
        "mailto:a@x.invalid", "//x.invalid/a", "page.html", " https://x.invalid", "&#104;ttps://x.invalid",
        "vbscript:x", "ftp://x.invalid"};
    // %1 takes the address and %2 the link text. The forms vary quoting, letter case, spacing and
    // attributes placed before href.
    const std::vector<QString> tags = {"<a href=\"%1\">%2</a>", "<A HREF='%1'>%2</A>", "<a title=\"t\" href=%1>%2</a>",
                                       "< a href=\"%1\" >%2</ a>", "<a style=\"color:red\" href=\"%1\">%2</a>"};
    // The fixed seed gives the same 200 warnings in every run. The C++ standard fixes this
    // generator's sequence, and taking remainders avoids distributions, whose results differ
    // between library implementations.
    std::mt19937 random(98);
    WarningBarWidget bar(nullptr, WarningBarWidget::Closable);
    auto* label = bar.findChild<QLabel*>(QStringLiteral("labelWarningText"));
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->openExternalLinks());
    int otherLinksBefore = 0;
    int webLinksAfter = 0;
    for (int warning = 0; warning < 200; ++warning) {
        QString text = QStringLiteral("<b>Warning %1:</b> ").arg(warning);
        const int links = 1 + int(random() % 3);
        for (int link = 0; link < links; ++link) {
            const char* address = addresses[random() % addresses.size()];
            // An unquoted address cannot begin with a space.
            const QString& tag = address[0] == ' ' ? tags.front() : tags[random() % tags.size()];
            text += tag.arg(QLatin1String(address), QStringLiteral("link %1").arg(link)) + QLatin1Char(' ');
        }
        // Counts the links Qt sees in the raw text before the bar gets it, as a check that there
        // was something to remove.
        for (const QString& address : linkAddresses(text))
            otherLinksBefore += isWebAddress(address) ? 0 : 1;
        bar.setText(text);
        SCOPED_TRACE(text.toStdString());
        for (const QString& address : linkAddresses(label->text())) {
            EXPECT_TRUE(isWebAddress(address)) << address.toStdString();
            ++webLinksAfter;
        }
        // Taking away a link must leave its words, so both texts have to read the same once the
        // tags are gone.
        EXPECT_EQ(plainText(label->text()), plainText(text));
    }
    // One to three links in each of 200 warnings make about 400 in all. These floors keep the loop
    // from passing merely because hardly any link of one kind was made.
    EXPECT_GT(otherLinksBefore, 100);
    EXPECT_GT(webLinksAfter, 50);

    UrlRecorder recorder;
    LogCapture log;
    // Emitting the signal stands in for a click. The recorder is created before it, and of the two
    // addresses just the https one may reach it.
    Q_EMIT label->linkActivated(QStringLiteral("https://x.invalid/a"));
    Q_EMIT label->linkActivated(QStringLiteral("javascript:alert(1)"));
    ASSERT_EQ(recorder.opened.size(), 1U);
    EXPECT_EQ(recorder.opened.front(), QUrl(QStringLiteral("https://x.invalid/a")));
}

TEST(InfoBannerTest, ColoursAndIconFollowTheTypeAndHighlight)
{
    // Expected look of one type. The colours are in lower case because QColor::name() writes them
    // so.
    struct Row
    {
        InfoBannerWidget::InfoType type;
        const char* background;
        const char* highlighted;
        const char* border;
        bool whiteText;
    };
    const std::vector<Row> rows = {
        {InfoBannerWidget::Information, "#6184a8", "#255a91", "#000000", false},
        {InfoBannerWidget::InformationInverted, "#6184a8", "#255a91", "#000000", true},
        {InfoBannerWidget::Warning, "#fffaeb", "#fcd356", "#e3d2ab", false},
        {InfoBannerWidget::Critical, "#e18313", "#e15913", "#e3d2ab", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.background);
        InfoBannerWidget banner(row.type, nullptr);
        banner.setText(QStringLiteral("Hello"));
        banner.show();
        EXPECT_EQ(sectionColour(banner, "sectionInfo").name(), QLatin1String(row.background));
        EXPECT_FALSE(banner.findChild<QLabel*>(QStringLiteral("labelIcon"))->pixmap(Qt::ReturnByValue).isNull());
        EXPECT_EQ(banner.findChild<QLabel*>(QStringLiteral("labelText"))->styleSheet().contains(QStringLiteral("white")),
                  row.whiteText);
        banner.setHighlighting(true);
        EXPECT_EQ(sectionColour(banner, "sectionInfo").name(), QLatin1String(row.highlighted));
        EXPECT_EQ(banner.borderColor().name(), QLatin1String(row.border));

        // A new QImage has undefined content, so the two pixels checked below have to be painted
        // by renderLowerBorder. Row 2 must carry the background and row 5, the last, the border
        // line.
        QImage border(20, 6, QImage::Format_ARGB32);
        QPainter painter(&border);
        banner.renderLowerBorder(&painter);
        painter.end();
        EXPECT_EQ(border.pixelColor(3, 2).name(), QLatin1String(row.highlighted));
        EXPECT_EQ(border.pixelColor(3, 5).name(), QLatin1String(row.border));
    }

    // 7 has no row of colours: the style sheet gets an empty colour, the icon stays empty and the
    // border colour is invalid.
    InfoBannerWidget odd(static_cast<InfoBannerWidget::InfoType>(7), nullptr);
    EXPECT_EQ(odd.sectionInfoStyleSheet(), QStringLiteral("#sectionInfo { background-color: ; border: 0px; }"));
    EXPECT_TRUE(odd.findChild<QLabel*>(QStringLiteral("labelIcon"))->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_FALSE(odd.borderColor().isValid());
}

TEST(InfoBannerTest, AFirstHighlightTimerEndsAnOverlappingSecond)
{
    InfoBannerWidget banner(InfoBannerWidget::Warning, nullptr);
    // The 20 ms timer ends the highlight although the second call asks for an hour. If a later
    // call replaced the earlier timer, the wait of 60 seconds below would run out.
    banner.highlightForDuration(20);
    banner.highlightForDuration(3600 * 1000);
    EXPECT_EQ(banner.backgroundColorString(), QStringLiteral("#FCD356"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !banner.isHighlighted(); }, 60000));
    EXPECT_EQ(banner.backgroundColorString(), QStringLiteral("#FFFAEB"));
}

TEST(InfoBannerTest, FunctionButtonIsReplacedAndHidden)
{
    LogCapture capture;
    InfoBannerWidget banner(InfoBannerWidget::Information, nullptr);
    // The banner is shown first because isVisible() on a child is false while its parent is
    // hidden, which would make the checks below meaningless.
    banner.show();
    auto* button = banner.findChild<QPushButton*>(QStringLiteral("btnExecuteFunction"));
    EXPECT_FALSE(button->isVisible());

    int f = 0;
    int g = 0;
    banner.enableFunctionButton(QStringLiteral("Repair"), [&] { ++f; });
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("Repair"));
    button->click();
    EXPECT_EQ(f, 1);
    // A second call must replace the first function, not add to it, so the next click raises g and
    // leaves f at 1.
    banner.enableFunctionButton(QStringLiteral("Again"), [&] { ++g; });
    button->click();
    EXPECT_EQ(f, 1);
    EXPECT_EQ(g, 1);
    EXPECT_TRUE(capture.warnings().empty());

    // An empty text, and further down an empty function, each hide or refuse the button and add
    // one warning; the function passed here is not run.
    banner.enableFunctionButton(QString(), [&] { ++f; });
    EXPECT_FALSE(button->isVisible());
    ASSERT_EQ(capture.warnings().size(), 1u);
    EXPECT_NE(capture.warnings()[0].find("[enableFunctionButton] Tried to enable button without setting text!"),
              std::string::npos);
    banner.enableFunctionButton(QStringLiteral("No function"), {});
    ASSERT_EQ(capture.warnings().size(), 2u);
    EXPECT_NE(capture.warnings()[1].find("Tried to enable button without setting function!"), std::string::npos);

    capture.clear();
    banner.enableFunctionButton(QStringLiteral("Repair"), [&] { ++f; });
    banner.disableFunctionButton();
    EXPECT_FALSE(button->isVisible());
    // click() also works on a hidden button, so f staying at 1 shows that disabling does more than
    // hide it.
    button->click();
    EXPECT_EQ(f, 1);
    EXPECT_TRUE(capture.warnings().empty());
}

TEST(InfoBannerTest, LineBreakTagsOfEitherCaseGiveTheSameHeight)
{
    InfoBannerWidget lower(InfoBannerWidget::Information, nullptr);
    InfoBannerWidget upper(InfoBannerWidget::Information, nullptr);
    InfoBannerWidget single(InfoBannerWidget::Information, nullptr);
    // The same width for all three keeps line wrapping from causing a difference in height.
    for (auto* banner : {&lower, &upper, &single})
        banner->resize(600, 49);
    lower.setText(QStringLiteral("one<br>two<br>three<br>four"));
    upper.setText(QStringLiteral("one<BR>two<Br>three<BR>four"));
    single.setText(QStringLiteral("one"));
    EXPECT_EQ(lower.sizeHint().height(), upper.sizeHint().height());
    EXPECT_GT(lower.sizeHint().height(), single.sizeHint().height());
    lower.show();
    // Showing must grow the banner from the 49 set above to the height its four lines ask for.
    EXPECT_EQ(lower.height(), lower.sizeHint().height());
}

TEST(InfoBannerTest, CloseHidesAndSignalsOnce)
{
    InfoBannerWidget banner(InfoBannerWidget::Critical, nullptr);
    banner.show();
    QSignalSpy closed(&banner, &InfoBannerWidget::closedByUser);
    banner.findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    EXPECT_FALSE(banner.isVisible());
    EXPECT_EQ(closed.count(), 1);
}

// Runs a bar's pending fade to its end at once.
void finishFades(QWidget& bar)
{
    // Setting a running animation to its full duration ends it and triggers what is tied to its
    // end. Stopped ones are left alone.
    for (auto* animation : bar.findChildren<QPropertyAnimation*>())
        if (animation->state() == QAbstractAnimation::Running)
            animation->setCurrentTime(animation->duration());
    // Objects released with deleteLater() go away only when this event is delivered, and no event
    // loop is running here to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(WarningBarTest, AutoHideFadesInOnceAndOutAfterItsTimer)
{
    QWidget window;
    window.resize(400, 100);
    WarningBarWidget bar(&window, WarningBarWidget::AutoHide);
    window.show();
    EXPECT_FALSE(bar.isVisible());
    // The bar itself is hidden, so isVisible() would be false in any case; isVisibleTo() tells
    // whether the button would appear along with the bar.
    EXPECT_FALSE(bar.findChild<QPushButton*>(QStringLiteral("btnClose"))->isVisibleTo(&bar));

    QSignalSpy finished(&bar, &WarningBarWidget::warningUpdateFinished);
    bar.setText(QStringLiteral("Offline"));
    EXPECT_TRUE(bar.isVisible());
    // The signal comes as soon as the bar appears, while the fade-in still has its effect set.
    EXPECT_EQ(finished.count(), 1);
    EXPECT_NE(bar.graphicsEffect(), nullptr);
    EXPECT_TRUE(bar.fadeOutTimer().isActive());
    EXPECT_TRUE(bar.fadeOutTimer().isSingleShot());
    EXPECT_EQ(bar.fadeOutTimer().interval(), 10000);

    // A change of text keeps the bar without a new fade and restarts the timer.
    finishFades(bar);
    // The earlier fade was finished and its effect removed, so a missing effect after this call
    // proves that no new fade began.
    bar.setText(QStringLiteral("Still offline"));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(bar.graphicsEffect(), nullptr);
    EXPECT_TRUE(bar.fadeOutTimer().isActive());

    bar.fadeOut();
    // The bar stays visible during the fade; hiding and the second signal come at its end.
    EXPECT_TRUE(bar.isVisible());
    finishFades(bar);
    EXPECT_FALSE(bar.isVisible());
    EXPECT_EQ(finished.count(), 2);

    // The same text after the fade does nothing; a different one shows the bar again.
    bar.setText(QStringLiteral("Still offline"));
    EXPECT_FALSE(bar.isVisible());
    bar.setText(QStringLiteral("Back"));
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(finished.count(), 3);
}

TEST(WarningBarTest, ClosableStaysUntilClosedAndEmptyTextHidesQuietly)
{
    QWidget window;
    WarningBarWidget bar(&window, WarningBarWidget::Closable);
    window.show();
    QSignalSpy finished(&bar, &WarningBarWidget::warningUpdateFinished);
    bar.setText(QStringLiteral("Check the <a href=\"https://example.invalid\">page</a>"));
    EXPECT_TRUE(bar.isVisible());
    EXPECT_FALSE(bar.fadeOutTimer().isActive());
    auto* close = bar.findChild<QPushButton*>(QStringLiteral("btnClose"));
    EXPECT_TRUE(close->isVisible());

    // An empty text hides the bar at once, even with the fade-in pending, and sends no signal: the
    // count stays at 1.
    bar.setText(QString());
    EXPECT_FALSE(bar.isVisible());
    EXPECT_EQ(finished.count(), 1);

    bar.setText(QStringLiteral("Again"));
    finishFades(bar);
    EXPECT_EQ(finished.count(), 2);
    close->click();
    finishFades(bar);
    EXPECT_FALSE(bar.isVisible());
    EXPECT_EQ(finished.count(), 3);
}

TEST(WarningBarTest, InfoTypeColoursTheSection)
{
    QWidget window;
    window.resize(400, 100);
    WarningBarWidget bar(&window, WarningBarWidget::Closable);
    window.show();
    bar.setText(QStringLiteral("Hello"));
    // The colour is read after the fade, since a half transparent bar would blend with the window
    // behind it.
    finishFades(bar);
    EXPECT_EQ(sectionColour(bar, "sectionWarning").name(), QStringLiteral("#fffaeb"));
    bar.setInfoType(WarningBarWidget::Critical);
    EXPECT_EQ(sectionColour(bar, "sectionWarning").name(), QStringLiteral("#e18313"));
    // An unknown type is ignored: the section keeps the colour of Critical set before.
    bar.setInfoType(static_cast<WarningBarWidget::InfoType>(5));
    EXPECT_EQ(sectionColour(bar, "sectionWarning").name(), QStringLiteral("#e18313"));
    bar.setInfoType(WarningBarWidget::Warning);
    EXPECT_EQ(sectionColour(bar, "sectionWarning").name(), QStringLiteral("#fffaeb"));

    bar.setViewMode(WarningBarWidget::AutoHide);
    EXPECT_FALSE(bar.findChild<QPushButton*>(QStringLiteral("btnClose"))->isVisible());
}

} // namespace
} // namespace JXV::uibase::test
