// The advanced tooltips: 500 controls registered with a manager beside the same controls made with
// no manager in the same run; commits of 50 previews into an archive; the slowest tooltip request
// (the first, which decodes and scales the preview).

#include <Vistrel/AdvancedToolTips/AdvancedToolTipWidget.h>
#include <Vistrel/AdvancedToolTips/AdvancedToolTipManager.h>
#include <Vistrel/AdvancedToolTips/FileBasedAdvancedToolTipDataSource.h>
#include <Vistrel/TaggedPushButton.h>

#include <Core/FileSystem/PathFactory.h>
#include <Core/FileSystem/PathProvider.h>
#include <Core/OffscreenPlatform.h>
#include <Core/FeatureRegistry.h>
#include <Core/impl/Localization.h>
#include <Core/testing/ManualTimerFactory.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QTemporaryDir>

#include "BenchSupport.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace bench {
namespace {

using namespace JXV;

// Measures what tooltip management costs: registering widgets, committing changed records and
// answering a first tooltip request. Each measurement makes its own Setting, a temporary folder
// with the services a manager needs, so no files or records carry over between them. Records are
// keyed by the ids of idOf, which the buttons bear as object names. Registration and commits run
// as benchmarks, while the slowest request is timed by a plain function that main calls when it
// prints the results.
constexpr int controlCount = 500;
constexpr int previewCount = 50;

// TaggedPushButton is a virtual base, which is why this most derived class must initialise it
// itself, although it inherits it only through AdvancedToolTipWidget. The object name has to be an
// id from idOf to match the keys of the record tables.
class Button : public AdvancedToolTipWidget<uibase::TaggedPushButton>
{
public:
    explicit Button(const QString& id) : uibase::TaggedPushButton(nullptr) { setObjectName(id); }
};

QByteArray jpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Creates missing parent folders first, since opening a file for writing does not. The file is
    // closed when the function returns, so callers can have it read straight away.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

// Temporary folders as "$(UserData)", the user tooltip folder and the installed archive.
struct Setting
{
    Setting()
    {
        provider->registerPath("UserData", dir.path() + "/UserData", {});
        provider->registerPath("UserDataAdvancedToolTips", dir.path() + "/UserData/AdvancedToolTips", {});
        provider->registerPath("PreInstalledAdvancedToolTips", dir.path() + "/Ship", {});
        QDir().mkpath(dir.path() + "/UserData");
    }
    std::unique_ptr<AdvancedToolTipManager> manager(std::shared_ptr<IAdvancedToolTipDataSource> source)
    {
        // The paths resolve through the names registered in the constructor. The two callbacks do
        // nothing, and source may be null, as in the commit benchmark.
        auto made = std::make_unique<AdvancedToolTipManager>(
            features, timers, factory, localization, factory->createPath("$(PreInstalledAdvancedToolTips)/AdvancedToolTips.jxvres"),
            factory->createPath("$(UserDataAdvancedToolTips)"), [](const QString&) {}, [](const QString&) {},
            std::move(source));
        made->setToolTipConfig(AdvancedToolTipConfig());
        return made;
    }
    // The order of the members matters: factory is initialised from provider, so provider must
    // stand before it, and dir stands first so that the folder is removed only after the other
    // members are gone.
    QTemporaryDir dir;
    std::shared_ptr<FileSystem::PathProvider> provider = std::make_shared<FileSystem::PathProvider>();
    std::shared_ptr<FileSystem::PathFactory> factory = std::make_shared<FileSystem::PathFactory>(provider);
    std::shared_ptr<FeatureRegistry> features = std::make_shared<FeatureRegistry>();
    std::shared_ptr<testclock::ManualTimerFactory> timers = std::make_shared<testclock::ManualTimerFactory>();
    std::shared_ptr<Localization> localization = std::make_shared<Localization>();
};

// Pads the number to four digits: 7 gives control0007.
QString idOf(int i) { return QStringLiteral("control%1").arg(i, 4, 10, QLatin1Char('0')); }

// Every other control has a record: a link, and a preview for every fourth.
std::shared_ptr<IAdvancedToolTipDataSource> recordsFor(Setting& setting)
{
    AdvancedToolTipTable table;
    // Of the 500 ids, 250 get a record and 125 of these a preview: control0000 has link and
    // preview, control0002 only a link, control0001 nothing. The previews all name the same p.jpg,
    // which is not written here; a caller that wants them shown writes it first.
    for (int i = 0; i < controlCount; i += 2)
        table[idOf(i)] = AdvancedToolTipData{std::nullopt, QStringLiteral("https://example.invalid/%1").arg(i),
                                             i % 4 == 0 ? std::optional<QString>(setting.dir.path() + "/p.jpg")
                                                        : std::nullopt};
    const QString file = setting.dir.path() + "/data.json";
    writeFile(file, FileBasedAdvancedToolTipDataSource::toJsonText(table));
    return std::make_shared<FileBasedAdvancedToolTipDataSource>(setting.factory->createPath(file));
}

std::vector<std::unique_ptr<Button>> makeControls()
{
    std::vector<std::unique_ptr<Button>> controls;
    controls.reserve(controlCount);
    for (int i = 0; i < controlCount; ++i)
        controls.push_back(std::make_unique<Button>(idOf(i)));
    return controls;
}

void RegisterControls(benchmark::State& state)
{
    Setting setting;
    auto manager = setting.manager(recordsFor(setting));
    for (auto _ : state) {
        auto controls = makeControls();
        std::vector<IAdvancedToolTipWidget*> widgets;
        for (const auto& control : controls)
            widgets.push_back(control.get());
        // The manager receives raw pointers, while controls owns the buttons and destroys them at
        // the end of the round. They are therefore removed from the manager before that. Making
        // and destroying the buttons is timed here just as in CreateControls.
        manager->addWidgets(widgets);
        manager->removeWidgets(widgets);
        // Empties the factory's timer list, so that it does not grow from round to round.
        setting.timers->timers.clear();
    }
}
BENCHMARK(RegisterControls)->Apply(measure);

void CreateControls(benchmark::State& state)
{
    for (auto _ : state) {
        auto controls = makeControls();
        benchmark::DoNotOptimize(controls.data());
    }
}
BENCHMARK(CreateControls)->Apply(measure);

// One commit: a changed record, then the archive with every preview copied.
void CommitFiftyPreviews(benchmark::State& state)
{
    Setting setting;
    const QString folder = setting.dir.path() + "/UserData/AdvancedToolTips";
    QDir().mkpath(folder);
    AdvancedToolTipTable table;
    const QByteArray picture = jpeg(640, 360);
    // The picture is encoded once but written to 50 separate files. These and the record file are
    // in place before the manager is made, because it gets no data source, only the folder's path.
    for (int i = 0; i < previewCount; ++i) {
        const QString preview = folder + QStringLiteral("/preview%1.jpg").arg(i);
        writeFile(preview, picture);
        table[idOf(i)] = AdvancedToolTipData{std::nullopt, QStringLiteral("https://example.invalid/%1").arg(i), preview};
    }
    writeFile(folder + "/AdvancedToolTipData.json", FileBasedAdvancedToolTipDataSource::toJsonText(table));
    auto manager = setting.manager(nullptr);
    manager->setEditMode(true);
    int round = 0;
    for (auto _ : state) {
        // The counter gives control0000 a new link each round, ending in r1, r2 and so on. With a
        // fixed link, every round after the first would set the same data again and have no change
        // to commit.
        manager->setToolTipDataForWidget(idOf(0), AdvancedToolTipData{std::nullopt,
                                                                      QStringLiteral("https://example.invalid/r%1").arg(++round),
                                                                      folder + "/preview0.jpg"});
        manager->commitToolTipDataChanges();
    }
}
BENCHMARK(CommitFiftyPreviews)->Iterations(4)->Unit(benchmark::kMillisecond)->Apply(measure);

// The slowest of 50 first tooltip requests, each building its popup from a 1000 × 500 preview.
double worstRequestMilliseconds()
{
    Setting setting;
    writeFile(setting.dir.path() + "/p.jpg", jpeg(1000, 500));
    auto manager = setting.manager(recordsFor(setting));
    std::vector<std::unique_ptr<Button>> controls;
    std::vector<IAdvancedToolTipWidget*> widgets;
    // Steps of four pick control0000, control0004 and so on up to control0196, 50 buttons that
    // each have a preview in recordsFor. Each button is asked only once, so every request timed is
    // its first.
    for (int i = 0; i < 200; i += 4) {
        controls.push_back(std::make_unique<Button>(idOf(i)));
        widgets.push_back(controls.back().get());
    }
    manager->addWidgets(widgets);
    double worst = 0;
    for (const auto& control : controls) {
        control->show();
        QHelpEvent request(QEvent::ToolTip, QPoint(2, 2), QPoint(100, 100));
        // Showing and hiding the button stay outside the timing. sendEvent returns only after the
        // event has been handled, so the difference covers the handler's work on this thread.
        const double start = threadMilliseconds();
        QCoreApplication::sendEvent(control.get(), &request);
        worst = std::max(worst, threadMilliseconds() - start);
        control->hide();
    }
    return worst;
}

} // namespace
} // namespace bench

int main(int argc, char** argv)
{
    // Must come before the QApplication, which chooses its platform plugin while it is
    // constructed.
    JXV::useOffscreenPlatformUnlessSet();
    QApplication application(argc, argv);
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("%d controls registered with a tooltip manager beside the same controls made without one; "
                        "commits of %d previews; the slowest first tooltip request\n",
                        bench::controlCount, bench::previewCount);
        },
        [](const bench::RatioReporter& reporter) {
            reporter.printMedianRatios("Median CPU time ratio (target: within 3x):",
                                       {{"RegisterControls", "CreateControls"}});
            std::printf("Commit of %d previews, median CPU time: %.1f ms (target: under 1000 ms)\n",
                        bench::previewCount, reporter.median("CommitFiftyPreviews"));
            std::printf("Slowest tooltip request: %.2f ms CPU (target: under 20 ms)\n", bench::worstRequestMilliseconds());
        });
}
