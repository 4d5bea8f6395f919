// The splash screen: the progress bar's rows and width, the text's place, and the subscription to
// the application's start-up progress, which ends with the splash screen.

#include "VistrelTestSupport.h"

#include <Vistrel/SplashScreen.h>

#include <Strata/IApplication.h>

#include <nod/nod.hpp>

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace JXV;
using namespace JXV::uibase;

namespace {

// Only the progress signal matters to these tests. It is public so that a test can emit values
// itself and count the subscribers.
class ProgressApplication : public IApplication
{
public:
    void readProxySettings(CHttpProxySettings*) override {}
    QString applicationName() const override { return QStringLiteral("Velmora"); }
    Version applicationVersion() const override { return Version(QStringLiteral("9.0.0")); }
    nod::connection connectStartupProgress(std::function<void(double)> slot) override
    {
        // The returned connection is what lets the subscriber end the subscription on its own
        // side.
        return progress.connect(std::move(slot));
    }

    nod::signal<void(double)> progress;
};

QPixmap whitePixmap()
{
    // The tests' numbers follow from this size: half the width is 300, a fiftieth of it is 12, and
    // the last row is 399.
    QPixmap pixmap(600, 400);
    pixmap.fill(Qt::white);
    return pixmap;
}

// What the splash screen paints, at one device pixel per pixel.
QImage rendered(SplashScreen& splash)
{
    QImage image(splash.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawPixmap(0, 0, splash.pixmap());
    // The flags are empty instead of the default, so neither the window background nor child
    // widgets are painted; that is why the pixmap is drawn by hand first. The empty region stands
    // for the whole widget.
    splash.render(&painter, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

const QColor track(0x33, 0x65, 0x96);

bool isTrack(QColor colour) { return colour == track; }
// The fill is not compared with one exact colour: whatever is neither track nor white and has a
// green part above 160 counts. The track's green is 101.
bool isFill(QColor colour) { return colour != track && colour != QColor(Qt::white) && colour.green() > 0xA0; }

} // namespace

TEST(SplashScreen, TheBarFillsItsShareOfTheBottomRows)
{
    struct Case
    {
        double progress;
        int filled;
    };
    // Half of 600 is 300, so column 299 is the last filled one and column 300 the first of the
    // track. Values outside 0 to 1 are clamped to the nearer end, and a value that is not a number
    // counts as 0.
    const Case cases[] = {{0.5, 300}, {1.7, 600}, {-0.2, 0}, {0.0, 0}, {1.0, 600},
                          {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        SplashScreen splash(nullptr, QString(), whitePixmap());
        splash.updateProgress(c.progress);
        const QImage image = rendered(splash);
        // Row 391 still shows the picture and row 392 is the bar's first, which makes the bar 8
        // rows high in a picture of 400.
        EXPECT_EQ(image.pixelColor(300, 391), QColor(Qt::white)) << c.progress;
        for (int y : {392, 395, 399}) {
            for (int x : {0, 299, 300, 599}) {
                const QColor seen = image.pixelColor(x, y);
                if (x < c.filled)
                    EXPECT_TRUE(isFill(seen)) << c.progress << " at " << x << ',' << y;
                else
                    EXPECT_TRUE(isTrack(seen)) << c.progress << " at " << x << ',' << y;
            }
        }
    }
}

TEST(SplashScreen, TheTextEndsAFiftiethOfTheWidthBeforeTheRightEdge)
{
    SplashScreen splash(nullptr, QStringLiteral("Version 9.0"), whitePixmap());
    const QImage image = rendered(splash);
    int rightmost = -1;
    int lowest = -1;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 600; ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white)) {
                // Every pixel that is not white counts as ink, so the result is the outline of the
                // text. Only the top 100 rows are searched, which keeps the bar out.
                rightmost = std::max(rightmost, x);
                lowest = std::max(lowest, y);
            }
    ASSERT_GE(rightmost, 0);
    // 600 / 50 = 12, so the text ends at 588 and column 587 is the last it may touch. The lower
    // bound leaves room for the blank that the last glyph carries on its right.
    EXPECT_LE(rightmost, 587);
    EXPECT_GE(rightmost, 580);
    // The baseline is at 50; descenders of these glyphs are none, so ink ends at or just below it.
    EXPECT_LE(lowest, 51);
    EXPECT_GE(lowest, 45);
}

TEST(SplashScreen, FollowsTheApplicationsProgressUntilItIsDestroyed)
{
    ProgressApplication application;
    {
        SplashScreen splash(&application, QString(), whitePixmap());
        EXPECT_EQ(application.progress.slot_count(), 1U);
        application.progress(0.25);
        EXPECT_DOUBLE_EQ(splash.progress(), 0.25);
    }
    // The inner block has destroyed the splash screen. A slot left behind would be called by the
    // next emission with its object gone.
    EXPECT_EQ(application.progress.slot_count(), 0U);
    application.progress(0.75);

    // Without an application there is nothing to subscribe to, and the progress stays at its start
    // value.
    SplashScreen unsubscribed(nullptr, QString(), whitePixmap());
    EXPECT_DOUBLE_EQ(unsubscribed.progress(), 0.0);
}
