// The board introduction: navigation per page, step labels, the tutorial's link and picture, the
// pictures at the parent's ratio, and the animator: loop counts, lazy decoding, pausing and files
// that are broken, huge or endless.

#include "VistrelTestSupport.h"

#include <Vistrel/BoardworkIntroductionDialog.h>
#include <Vistrel/impl/ImageAnimator.h>
#include <Vistrel/resources/GifWriter.h>

#include <Core/ScreenSize.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <time.h>

using namespace JXV::uibase;
using namespace JXV::uibase::boardwork;
using JXV::ScopedScreenSize;
using JXV::uibase::test::runOneTurn;
using JXV::uibase::resources::GifFrame;
using JXV::uibase::resources::GifOptions;
using JXV::uibase::resources::writeGif;

namespace {

// Red follows the index modulo 6 and green the number of full sixes, both in steps of 51. Index 8
// gives red 102 and green 51, and colours repeat after 36 frames, so a pixel tells which frame is
// shown.
QImage frameOf(int index, QSize size = QSize(8, 6))
{
    // Colours of the writer's palette, so they come back unchanged.
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor((index % 6) * 51, ((index / 6) % 6) * 51, 0));
    return image;
}

std::vector<GifFrame> frames(int count, QSize size = QSize(8, 6))
{
    std::vector<GifFrame> made;
    for (int i = 0; i < count; ++i)
        made.push_back({frameOf(i, size), 50});
    return made;
}

// Writes test files into a temporary folder that is removed with this object. Create it before the
// animators that read from it, so that it is destroyed after them.
class Gifs
{
public:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The QFile is closed and flushed on leaving the function, so the caller gets the path of
        // a complete file. Writing to the same name again replaces the old content.
        return path;
    }

private:
    QTemporaryDir m_folder;
};

// CPU time used by the calling thread, not time on the clock, so a busy machine does not distort
// the measurement.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Holds a parent window and the dialog under test, and counts how often the dialog asks for the
// example boardwork.
struct Dialog
{
    explicit Dialog(bool withStartButton)
    {
        parent.resize(1200, 900);
        // The callback captures this, so the object has to stay where it was made for as long as
        // the dialog lives.
        dialog = new BoardworkIntroductionDialog([this] { ++examples; }, withStartButton, &parent);
    }
    ~Dialog()
    {
        // The dialog may already have deleted itself after closing. The QPointer is null then and
        // this does nothing; otherwise the dialog goes before its parent.
        delete dialog.data();
    }

    QWidget parent;
    QPointer<BoardworkIntroductionDialog> dialog;
    int examples = 0;
};

} // namespace

TEST(BoardworkIntroduction, ButtonsPerPageForBothKindsOfDialog)
{
    // A kind of dialog, a page and the controls expected on it. Pages 0, 4 and 8 stand for the
    // first, a middle and the last one.
    struct Case
    {
        bool withStart;
        int page;
        bool back, next, close, start, box;
    };
    // On the last page of a dialog with a start button, Start takes the place of Close. The box
    // not to show the dialog again appears on each tested page of that kind and on none of the
    // other.
    const Case cases[] = {
        {false, 0, false, true, true, false, false}, {false, 4, true, true, true, false, false},
        {false, 8, true, false, true, false, false}, {true, 0, false, true, true, false, true},
        {true, 4, true, true, true, false, true},    {true, 8, true, false, false, true, true},
    };
    for (const Case& c : cases) {
        Dialog d(c.withStart);
        for (int i = 0; i < c.page; ++i)
            d.dialog->nextButton()->click();
        EXPECT_EQ(d.dialog->stackedWidget()->currentIndex(), c.page);
        // isHidden() tells the widget's own state. isVisible() would be false for every button,
        // because this dialog is never shown.
        const auto shown = [](QWidget* widget) { return !widget->isHidden(); };
        EXPECT_EQ(shown(d.dialog->backButton()), c.back) << c.withStart << ' ' << c.page;
        EXPECT_EQ(shown(d.dialog->nextButton()), c.next) << c.withStart << ' ' << c.page;
        EXPECT_EQ(shown(d.dialog->closeButton()), c.close) << c.withStart << ' ' << c.page;
        EXPECT_EQ(shown(d.dialog->startButton()), c.start) << c.withStart << ' ' << c.page;
        EXPECT_EQ(shown(d.dialog->doNotShowAgainBox()), c.box) << c.withStart << ' ' << c.page;
    }
}

TEST(BoardworkIntroduction, OnlyTheCurrentStepIsBoldAndOnlyItsAnimatorRuns)
{
    Dialog d(false);
    d.dialog->show();
    // Checks all steps, not just the current one, so a step left bold or an animator left running
    // on another page is found. 75 is the bold weight and 50 the normal one.
    const auto check = [&](int current) {
        for (int k = 0; k < BoardworkIntroductionDialog::pageCount; ++k) {
            EXPECT_EQ(d.dialog->stepLabels()[static_cast<std::size_t>(k)]->font().weight(), k == current ? 75 : 50)
                << current << ' ' << k;
            if (auto animator = d.dialog->animator(k)) {
                EXPECT_EQ(animator->isActive(), k == current) << current << ' ' << k;
            }
        }
    };
    check(0);
    for (int page = 1; page < BoardworkIntroductionDialog::pageCount; ++page) {
        d.dialog->switchToNextPage();
        check(page);
    }
    // Going on from the last page has no effect: the dialog stays on page 8, and two steps back
    // lead to 6, whose animator must run again.
    d.dialog->switchToNextPage();
    check(8);
    d.dialog->switchToPrevPage();
    d.dialog->switchToPrevPage();
    check(6);
    EXPECT_EQ(d.dialog->animator(0), nullptr);
    EXPECT_EQ(d.dialog->animator(8), nullptr);
    for (int page = 1; page <= 7; ++page)
        EXPECT_NE(d.dialog->animator(page), nullptr) << page;
}

TEST(BoardworkIntroduction, TheTutorialLinkAndPictureAcceptCloseAndOpenTheExampleOnce)
{
    // Each way gets a new dialog, since the first successful one closes and deletes it.
    for (const char* how : {"link", "picture"}) {
        Dialog d(true);
        d.dialog->show();
        auto* info = d.dialog->findChild<QLabel*>(QStringLiteral("labelLetsGoInfo"));
        auto* picture = d.dialog->findChild<QLabel*>(QStringLiteral("labelLetsGo"));
        ASSERT_NE(info, nullptr);
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(info->text().contains(QStringLiteral("<a href=\"MARKETPLACE\">tutorial boardwork</a>")));
        // Neither the lower-case word nor a web address may open the example: the link must match
        // MARKETPLACE exactly.
        Q_EMIT info->linkActivated(QStringLiteral("marketplace"));
        Q_EMIT info->linkActivated(QStringLiteral("https://x.invalid"));
        EXPECT_EQ(d.examples, 0);
        if (std::string(how) == "link") {
            Q_EMIT info->linkActivated(QStringLiteral("MARKETPLACE"));
        } else {
            // The press goes straight to the dialog's event filter with the picture as the watched
            // object. A result of true means the filter consumed it.
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            EXPECT_TRUE(d.dialog->eventFilter(picture, &press));
        }
        EXPECT_EQ(d.examples, 1) << how;
        EXPECT_EQ(d.dialog->result(), QDialog::Accepted) << how;
        // The dialog's deletion is deferred, which is why its result can still be read above.
        // Delivering the deferred deletion here makes the QPointer null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(d.dialog.isNull()) << how;
    }
}

TEST(BoardworkIntroduction, CloseRejectsAndStartAccepts)
{
    Dialog closing(false);
    closing.dialog->show();
    closing.dialog->closeButton()->click();
    EXPECT_EQ(closing.dialog->result(), QDialog::Rejected);

    Dialog starting(true);
    starting.dialog->show();
    starting.dialog->doNotShowAgainBox()->setChecked(true);
    starting.dialog->startButton()->click();
    EXPECT_EQ(starting.dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(starting.dialog->isDoNotShowAgainChecked());
    // Start accepts the dialog just as the tutorial link does, but must not open the example.
    EXPECT_EQ(starting.examples, 0);
}

TEST(BoardworkIntroduction, PicturesFollowTheParentsRatioDpr)
{
    // The screen size has to be in place before the dialog is built, as the dialog sizes its
    // contents when it is created.
    const ScopedScreenSize screen(QSize(1920, 1080));
    Dialog d(false);
    const double ratio = d.dialog->parentPixelRatio();
    auto* welcome = d.dialog->findChild<QLabel*>(QStringLiteral("labelWelcome"));
    // The width is 960 divided by the ratio and cut to a whole number: 960 at ratio 1, 480 at
    // ratio 2. The next line thus also limits the ratio to 2.
    EXPECT_EQ(welcome->minimumWidth(), static_cast<int>(960 / ratio));
    EXPECT_GE(welcome->minimumWidth(), 480);
    EXPECT_TRUE(welcome->text().startsWith(QStringLiteral("Create your own boardwork")));
    const QPixmap tutorial = d.dialog->findChild<QLabel*>(QStringLiteral("labelLetsGo"))->pixmap(Qt::ReturnByValue);
    // The picture has 540 real pixels in height whatever the ratio; just its size in layout units
    // shrinks, to 270 at ratio 2.
    EXPECT_EQ(tutorial.height(), 540);
    EXPECT_DOUBLE_EQ(tutorial.height() / tutorial.devicePixelRatio(), 540 / ratio);
    const QPixmap greeting = d.dialog->findChild<QLabel*>(QStringLiteral("labelWelcomeImage"))->pixmap(Qt::ReturnByValue);
    EXPECT_FALSE(greeting.isNull());
    EXPECT_DOUBLE_EQ(greeting.devicePixelRatio(), ratio);
}

// On a screen too small for the form, the dialog keeps all of itself on the screen: what can shrink
// gives way (step titles, welcome text, tutorial picture) and what still does not fit scrolls.
TEST(BoardworkIntroduction, TheDialogStaysOnScreensTooSmallForItsForm)
{
    // The flags tell what has to give way on each screen. At 1024 x 600 the width suffices for the
    // whole welcome text, but the height does not for the picture.
    const struct
    {
        QSize screen;
        bool narrower; // the welcome text
        bool lower;    // the tutorial picture
    } cases[] = {
        {QSize(800, 600), true, true},
        {QSize(1024, 600), false, true},
        {QSize(1280, 800), false, false},
        {QSize(1920, 1080), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.width());
        // Lives for one round of the loop, so each size applies to its own dialogs alone.
        const ScopedScreenSize screen(c.screen);
        for (const bool withStartButton : {false, true}) {
            Dialog d(withStartButton);
            d.parent.show();
            d.dialog->show();
            runOneTurn();
            const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
            EXPECT_TRUE(available.contains(d.dialog->geometry())) << d.dialog->geometry().width() << " x "
                                                                  << d.dialog->geometry().height();
            auto* welcome = d.dialog->findChild<QLabel*>(QStringLiteral("labelWelcome"));
            const int tutorial =
                d.dialog->findChild<QLabel*>(QStringLiteral("labelLetsGo"))->pixmap(Qt::ReturnByValue).height();
            const auto* scrolling = d.dialog->findChild<QScrollArea*>(QStringLiteral("bodyScrollArea"));
            const int fullWidth = static_cast<int>(960 / d.dialog->parentPixelRatio());
            // Full size is 960 divided by the ratio for the text and 540 pixels for the picture.
            // Comparing with the flags also catches shrinking where there is room.
            EXPECT_EQ(welcome->minimumWidth() < fullWidth, c.narrower) << welcome->minimumWidth();
            EXPECT_EQ(tutorial < 540, c.lower) << tutorial;
            // However small the screen, the picture keeps at least a quarter of its height, 135
            // pixels.
            EXPECT_GE(tutorial, 540 / 4);
            // Where the picture keeps its full height the form fits, so there must be no scroll
            // area and the page checks are not needed.
            if (!c.lower) {
                EXPECT_EQ(scrolling, nullptr);
                continue;
            }
            // Every page, the highest too, is within reach: shown whole or scrolled to.
            for (int page = 0; page < BoardworkIntroductionDialog::pageCount; ++page) {
                d.dialog->setActivePage(d.dialog->stackedWidget()->widget(page));
                runOneTurn();
                const QWidget* shown = d.dialog->stackedWidget();
                // Without a scroll area the page has to fit in height. With one, height can be
                // reached by scrolling, but the width must suffice either way.
                if (scrolling == nullptr) {
                    EXPECT_GE(shown->height(), shown->minimumSizeHint().height()) << page;
                }
                EXPECT_GE(shown->width(), d.dialog->stackedWidget()->currentWidget()->minimumSizeHint().width()) << page;
            }
            // Step titles may get narrower on a small screen but must not vanish.
            for (QLabel* step : d.dialog->stepLabels())
                EXPECT_GT(step->width(), 0) << step->objectName().toStdString();
        }
    }
}

TEST(ImageAnimator, LoopCountsGiveTheNumberOfRuns)
{
    Gifs gifs;
    // The loop count written to the file and the plays expected from it. The count names repeats
    // after the first run, so 3 gives 4 plays; 0 means endless, reported as -1, and no count at
    // all means one play.
    struct Case
    {
        std::optional<int> loops;
        int plays;
    };
    const Case cases[] = {{std::nullopt, 1}, {0, -1}, {3, 4}};
    for (const Case& c : cases) {
        GifOptions options;
        options.loopCount = c.loops;
        const QString file = gifs.write(QStringLiteral("loops.gif"), writeGif(frames(3), options));
        QLabel label;
        ImageAnimator animator(&label, file, 10, 1.0);
        // -99 just marks the case without a loop count in a failure message.
        EXPECT_EQ(animator.plays(), c.plays) << (c.loops ? *c.loops : -99);
        EXPECT_EQ(animator.decodedFrames(), 3U);
    }
}

TEST(ImageAnimator, ARunOnceAnimationStopsOnItsLastFrameAndAnEndlessOneGoesOn)
{
    Gifs gifs;
    const QString once = gifs.write(QStringLiteral("once.gif"), writeGif(frames(3)));
    GifOptions endless;
    endless.loopCount = 0;
    const QString forever = gifs.write(QStringLiteral("forever.gif"), writeGif(frames(3), endless));

    QLabel label;
    ImageAnimator single(&label, once, 10, 1.0);
    single.setActive(true);
    // The frames are stepped by hand, so the result does not depend on when the animator's timer
    // fires.
    for (int step = 0; step < 3; ++step)
        single.showNextFrame();
    const QImage last = label.pixmap(Qt::ReturnByValue).toImage();
    EXPECT_EQ(last.pixelColor(0, 0), frameOf(2).pixelColor(0, 0).toRgb());
    // Steps after the end change nothing: the last picture stays and the next index remains 3, one
    // past the last frame.
    for (int step = 0; step < 5; ++step)
        single.showNextFrame();
    EXPECT_EQ(label.pixmap(Qt::ReturnByValue).toImage().pixelColor(0, 0), last.pixelColor(0, 0));
    EXPECT_EQ(single.nextFrame(), 3);
    EXPECT_GE(single.playsDone(), 1);

    QLabel endlessLabel;
    ImageAnimator looping(&endlessLabel, forever, 10, 2.0);
    looping.setActive(true);
    for (int step = 0; step < 7; ++step)
        looping.showNextFrame();
    // Seven steps over three frames show 0 1 2 0 1 2 0, so frame 1 is next.
    EXPECT_EQ(looping.nextFrame(), 1);
    EXPECT_TRUE(looping.timer().isActive());
    // The last constructor argument ends up as the pixel ratio of the pictures.
    EXPECT_DOUBLE_EQ(endlessLabel.pixmap(Qt::ReturnByValue).devicePixelRatio(), 2.0);
}

TEST(ImageAnimator, DecodesTenAtOnceThenOneAheadAndResumesWherePaused)
{
    Gifs gifs;
    GifOptions endless;
    endless.loopCount = 0;
    const QString file = gifs.write(QStringLiteral("long.gif"), writeGif(frames(30), endless));
    QLabel label;
    ImageAnimator animator(&label, file, 10, 1.0);
    EXPECT_EQ(animator.decodedFrames(), 10U);
    // Until setActive(true) is called, a step neither shows nor decodes a frame.
    animator.showNextFrame();
    EXPECT_EQ(animator.nextFrame(), 0) << "inactive: nothing happens";
    animator.setActive(true);
    for (int step = 0; step < 12; ++step)
        animator.showNextFrame();
    // Ten at once, then one more for every frame shown.
    EXPECT_EQ(animator.nextFrame(), 12);
    // 10 decoded at the start plus one for each of the 12 frames shown makes 22 of the 30.
    EXPECT_EQ(animator.decodedFrames(), 22U);

    animator.stop();
    animator.setActive(false);
    animator.showNextFrame();
    EXPECT_EQ(animator.nextFrame(), 12);
    // Activating again keeps the position: the next step shows frame 12, not frame 0.
    animator.setActive(true);
    animator.showNextFrame();
    EXPECT_EQ(animator.nextFrame(), 13);
    EXPECT_EQ(label.pixmap(Qt::ReturnByValue).toImage().pixelColor(0, 0), frameOf(12).pixelColor(0, 0).toRgb());
}

TEST(ImageAnimator, ReadyFramesPlayAndALabelThatIsGoneStopsEverything)
{
    auto* label = new QLabel;
    // The null image in the middle is dropped, so two frames remain and the second step shows
    // frameOf(1).
    ImageAnimator animator(label, {frameOf(0), QImage(), frameOf(1)}, {10}, 1);
    EXPECT_EQ(animator.decodedFrames(), 2U);
    animator.setActive(true);
    animator.showNextFrame();
    animator.showNextFrame();
    EXPECT_EQ(label->pixmap(Qt::ReturnByValue).toImage().pixelColor(0, 0), frameOf(1).pixelColor(0, 0).toRgb());
    // The animator outlives its label here and has to notice that it is gone; the steps below must
    // not touch the deleted label.
    delete label;
    animator.showNextFrame();
    animator.showNextFrame();
    SUCCEED();
}

TEST(ImageAnimator, BrokenHugeAndEndlessFilesStayBounded)
{
    Gifs gifs;
    const QByteArray whole = writeGif(frames(4, QSize(40, 30)));
    // Keeps five eighths of the bytes, so the file starts out valid and breaks off before its
    // fourth frame can be read.
    const QString truncated = gifs.write(QStringLiteral("truncated.gif"), whole.left(whole.size() * 5 / 8));
    // The length is given because the bytes contain a zero, at which a plain C string would end.
    // What is left is the signature and a fragment of the header.
    const QString garbage = gifs.write(QStringLiteral("garbage.gif"), QByteArray("GIF89a\x01\x00", 8));
    GifOptions huge;
    // The frames are tiny, but the declared screen of 20000 x 20000 is 400 million pixels, or
    // about 1.6 GB at four bytes each. The file must be refused instead of having that memory set
    // aside.
    huge.screen = QSize(20000, 20000);
    const QString declared = gifs.write(QStringLiteral("huge.gif"), writeGif(frames(2), huge));
    GifOptions endless;
    endless.loopCount = 0;
    const QString many = gifs.write(QStringLiteral("many.gif"), writeGif(frames(10000, QSize(2, 2)), endless));

    {
        QLabel label;
        ImageAnimator animator(&label, truncated, 10, 1.0);
        // Some frames may be usable, but not all four. The twenty steps then go well past the
        // break to show that playing on does not crash.
        EXPECT_LT(animator.decodedFrames(), 4U);
        animator.setActive(true);
        for (int step = 0; step < 20; ++step)
            animator.showNextFrame();
        SUCCEED();
    }
    // The third file is empty. All three must give no frames and leave the label without a
    // picture, even when activated and stepped.
    for (const QString& file : {garbage, declared, gifs.write(QStringLiteral("missing.txt"), QByteArray())}) {
        QLabel label;
        ImageAnimator animator(&label, file, 10, 1.0);
        animator.setActive(true);
        animator.showNextFrame();
        EXPECT_EQ(animator.decodedFrames(), 0U) << file.toStdString();
        EXPECT_TRUE(label.pixmap(Qt::ReturnByValue).isNull()) << file.toStdString();
    }
    // Started before the animator is built, so the frames decoded by the constructor are part of
    // the measured time.
    const double start = threadSeconds();
    QLabel label;
    ImageAnimator animator(&label, many, 10, 1.0);
    EXPECT_EQ(animator.decodedFrames(), 10U);
    animator.setActive(true);
    for (int step = 0; step < 100; ++step)
        animator.showNextFrame();
    // 10 at the start plus one for each of 100 steps, out of 10000 in the file: the decoding
    // follows the playing and does not run ahead.
    EXPECT_EQ(animator.decodedFrames(), 110U);
    // Far above what decoding a hundred tiny frames costs, far below decoding ten thousand.
    EXPECT_LT(threadSeconds() - start, 20.0);
}
