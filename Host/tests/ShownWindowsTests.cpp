// Every window -show knows, opened on small and common screens: each shows all of itself at its first
// size (nothing cut, no horizontal scrolling, fields wide enough to type in, texts whole), or lets its
// vertical scroll bar reach what it cannot.

#include "HostProcess.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace JXV::Host::test {
namespace {

// The names -show knows, as it lists them for an unknown one.
QStringList showableNames()
{
    QTemporaryDir folder;
    const HostRun run = runHost({"-show", "NoSuchWidget", "-screenshot", folder.filePath("none.png")});
    const std::string::size_type known = run.err.find("known: ");
    if (run.status != 2 || known == std::string::npos)
        return {};
    const std::string list = run.err.substr(known + 7, run.err.find('\n', known) - known - 7);
    return QString::fromStdString(list).split(QStringLiteral(", "), Qt::SkipEmptyParts);
}

// One host showing one window, started now and read when it ends.
struct ShowRun
{
    // In a fresh home folder unless one is given.
    ShowRun(const QString& name, const QString& screen, const QString& folder, const QString& givenHome = {})
        : name(name), file(folder + QLatin1Char('/') + name + QLatin1Char('-') + screen + QStringLiteral(".png"))
    {
        const QString homePath = givenHome.isEmpty() ? home.path() : givenHome;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", homePath);
        environment.insert("XDG_CONFIG_HOME", homePath + "/.config");
        environment.insert("XDG_DATA_HOME", homePath + "/.local/share");
        sanitizerLog.direct(environment);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VELMORA_HOST_PROGRAM), {"-show", name, "-screen", screen, "-screenshot", file});
    }

    QString name;
    QString file;
    QTemporaryDir home;
    SanitizerLog sanitizerLog;
    QProcess process;
};

// The run ended well and silently: no window problem ("Not fully visible: …"), nor a notice of the
// offscreen platform; its picture within the screen.
void expectShownSilently(ShowRun& run, const QSize& size)
{
    ASSERT_TRUE(run.process.waitForFinished(-1));
    const std::string err = run.process.readAllStandardError().toStdString();
    EXPECT_EQ(run.sanitizerLog.reports(), "");
    ASSERT_EQ(run.process.exitStatus(), QProcess::NormalExit) << err;
    ASSERT_EQ(run.process.exitCode(), 0) << err;
    const QImage picture(run.file);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(err, "");
    EXPECT_LE(picture.width(), size.width());
    EXPECT_LE(picture.height(), size.height());
}

void expectEveryWindowShownInFull(const QString& screen, const QSize& size)
{
    const QStringList names = showableNames();
    ASSERT_GE(names.size(), 29) << "the names -show lists";
    QTemporaryDir folder;
    // A few hosts at a time: each spends most of its time loading the libraries.
    constexpr int together = 3;
    for (int first = 0; first < names.size(); first += together) {
        std::vector<std::unique_ptr<ShowRun>> runs;
        for (int index = first; index < std::min<int>(first + together, names.size()); ++index)
            runs.push_back(std::make_unique<ShowRun>(names[index], screen, folder.path()));
        for (const auto& run : runs) {
            SCOPED_TRACE(run->name.toStdString() + " on " + screen.toStdString());
            expectShownSilently(*run, size);
            // Windows asked for more than the screen has fill it, at this screen's size.
            const QImage picture(run->file);
            if (run->name == QLatin1String("start-screen") || run->name == QLatin1String("marketplace-browser")) {
                EXPECT_GT(picture.width(), size.width() - 16);
                EXPECT_GT(picture.height(), size.height() - 40);
            }
        }
    }
}

// The small screen, the classroom board's and projector's, and the common laptop's; the wide one of
// the windows' first sizes.
TEST(ShownWindows, EveryWindowShowsAllOfItselfOnA800x600Screen)
{
    expectEveryWindowShownInFull(QStringLiteral("800x600"), QSize(800, 600));
}

TEST(ShownWindows, EveryWindowShowsAllOfItselfOnA1024x768Screen)
{
    expectEveryWindowShownInFull(QStringLiteral("1024x768"), QSize(1024, 768));
}

TEST(ShownWindows, EveryWindowShowsAllOfItselfOnA1366x768Screen)
{
    expectEveryWindowShownInFull(QStringLiteral("1366x768"), QSize(1366, 768));
}

TEST(ShownWindows, EveryWindowShowsAllOfItselfOnA1280x800Screen)
{
    expectEveryWindowShownInFull(QStringLiteral("1280x800"), QSize(1280, 800));
}

// The windows a teacher meets first, in a home folder the default job has used (the sample worksheet,
// its content copies beside it), on the small, the common and a wide screen: each shows in full.
TEST(ShownWindows, TheFirstWindowsShowInFullAfterTheDefaultJob)
{
    QTemporaryDir home;
    ASSERT_EQ(runHostIn(home.path(), {}).status, 0);
    QTemporaryDir folder;
    for (const auto& [screen, size] : {std::pair{QStringLiteral("800x600"), QSize(800, 600)},
                                       std::pair{QStringLiteral("1024x768"), QSize(1024, 768)},
                                       std::pair{QStringLiteral("1920x1080"), QSize(1920, 1080)}}) {
        std::vector<std::unique_ptr<ShowRun>> runs;
        for (const char* name : {"start-screen", "marketplace", "upload"})
            runs.push_back(std::make_unique<ShowRun>(QString::fromLatin1(name), screen, folder.path(), home.path()));
        for (const auto& run : runs) {
            SCOPED_TRACE(run->name.toStdString() + " on " + screen.toStdString());
            expectShownSilently(*run, size);
        }
    }
}

TEST(ShownWindows, ScreenSizesOutsideTheRangeAreRefused)
{
    QTemporaryDir folder;
    for (const char* size : {"1280", "1280x", "x800", "100x100", "8000x800", "wide"}) {
        SCOPED_TRACE(size);
        const HostRun run = runHost({"-show", "MainWindow", "-screen", size, "-screenshot", folder.filePath("w.png")});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("-screen needs a size"), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace JXV::Host::test
