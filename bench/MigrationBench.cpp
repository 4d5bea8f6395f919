// The migration of the user's own content: the 2021 step over 20 category folders of 100 files each
// with a recording user content manager, beside listing and sizing the same files with QDir and
// QFileInfo; loading a 5 MB catalogue with its backup copy beside a plain file copy; and the sizes
// of a folder of 20,000 entries and of a 200-level deep tree, with the free space at a place not
// made yet. The 2023 step: its backup (packing and scrambling) of 2,000 files of 500 MB in all beside
// copying the same files with QFile::copy, with the peak memory growth, and its hand-over of 2,000
// references to the content store.

#include "BenchSupport.h"

#include <Trovia/tests/MigrationTestSupport.h>

#include <Trovia/impl/UserContentMigrator2021.h>
#include <Trovia/impl/UserContentMigrator2023.h>

#include <Content/AbstractContents.h>

#include <Core/FileSystem/PathFactory.h>
#include <Core/FileSystem/PathProvider.h>
#include <Core/FileUtils.h>
#include <Core/Logger.h>
#include <Core/DiskServices.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

using namespace JXV;
using content::al::UserContentMigrator2021;
using content::al::UserContentMigrator2023;

namespace {

constexpr int kFolders = 20;
constexpr int kFilesPerFolder = 100;
constexpr int kCatalogueBytes = 5 * 1024 * 1024;
constexpr int kWideEntries = 20000;
constexpr int kDeepLevels = 200;
// 2,000 files of 256 KiB make 512,000 KiB, which is the 500 MB of the 2023 backup.
constexpr int kBackupFiles = 2000;
constexpr int kBackupFileBytes = 256 * 1024;
constexpr int kReferences = 2000;

// Judges a path by its suffix alone and never opens the file, so recognising pictures adds next to
// nothing to the measured steps. A null path or another suffix gives the undefined content type.
class PictureFactory : public content::IContentFactory, public AbstractRegisteredObject
{
public:
    std::string contentType(const std::shared_ptr<FileSystem::IPath>& path, bool strict) const override
    {
        return canCreateContent(path, strict) ? "IMAGE_CONTENT_TYPE" : content::UNDEFINED_CONTENT_TYPE;
    }
    bool canCreateContent(const std::shared_ptr<FileSystem::IPath>& path, bool) const override
    {
        return path && path->suffix() == "png";
    }
};

void writeFile(const QString& name, const QByteArray& bytes)
{
    // QFile does not create missing folders, so the parents are made first. This lets the fixtures
    // write to deep paths without preparing them.
    QDir().mkpath(QFileInfo(name).absolutePath());
    QFile file(name);
    // A short write counts as a failure too. The failure is printed and the caller carries on.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::fprintf(stderr, "Cannot write %s\n", qPrintable(name));
}

struct Fixtures
{
    // Declared first because the paths below are built from it. It is also destroyed last, and
    // takes the whole tree with it.
    QTemporaryDir dir;
    // The factory is constructed from the provider, so the provider has to stay declared before
    // it.
    std::shared_ptr<FileSystem::PathProvider> provider = std::make_shared<FileSystem::PathProvider>();
    std::shared_ptr<FileSystem::IPathFactory> factory = std::make_shared<FileSystem::PathFactory>(provider);
    QString own = dir.filePath("own");
    QString catalogue = dir.filePath("catalogue/ContentSource.json");
    QString wide = dir.filePath("wide");
    QString deep = dir.filePath("deep");

    Fixtures()
    {
        provider->registerPath("OwnPictures", own, {});
        provider->registerPath("UserContent", dir.filePath("store"), {});
        const QByteArray picture(1024, 'p');
        for (int folder = 0; folder < kFolders; ++folder)
            for (int file = 0; file < kFilesPerFolder; ++file)
                writeFile(QStringLiteral("%1/Category %2/picture %3.png").arg(own).arg(folder).arg(file), picture);
        QByteArray json = "{\"formatVersion\": 1, \"contents\": [";
        // Whole entries are added until the limit is reached, so the catalogue ends up slightly
        // above 5 MiB.
        while (json.size() < kCatalogueBytes)
            json += "{\"path\": \"$(UserContentData)/0123456789abcdef.png\", \"type\": \"IMAGE_CONTENT_TYPE\", "
                    "\"name\": \"A picture\"},";
        // Each entry above ends with a comma; the empty object takes the place after the last one
        // and keeps the JSON valid.
        json += "{}]}";
        writeFile(catalogue, json);
        // One byte per file: the size of this folder is a matter of visiting 20,000 entries, not
        // of reading data.
        for (int i = 0; i < kWideEntries; ++i)
            writeFile(QStringLiteral("%1/entry %2").arg(wide).arg(i), "w");
        QString level = deep;
        for (int i = 0; i < kDeepLevels; ++i) {
            // Each level holds one folder and one file of a byte, so the 200 files can only be
            // summed by going down all the levels.
            level += "/d";
            writeFile(level + "/leaf", "d");
        }
    }
};

Fixtures& fixtures()
{
    // Built on first use. Each benchmark that needs it calls this before its timed loop, so
    // writing the files is never timed.
    static Fixtures instance;
    return instance;
}

void Step2021(benchmark::State& state)
{
    Fixtures& f = fixtures();
    std::shared_ptr<content::IContentFactory> pictures = std::make_shared<PictureFactory>();
    // Reports 2^40 bytes, far more than the 2,000 files of 1 KiB need, so the result does not
    // depend on the machine's real disk.
    auto disk = std::make_shared<content::al::test::StubDiskSpace>(1ULL << 40);
    auto checker = std::make_shared<content::al::test::StubChecker>();
    std::size_t imported = 0;
    for (auto _ : state) {
        // The previous iteration leaves its done file in the source folder. It is removed so that
        // each iteration faces the folder as the first one did; the removal itself is within the
        // timing.
        QFile::remove(f.own + "/" + UserContentMigrator2021::s_doneFileName);
        // The manager records its calls, so a fresh one per iteration keeps the count below to a
        // single run.
        auto manager = std::make_shared<content::al::test::RecordingManager>();
        UserContentMigrator2021 step(f.factory, disk, nullptr, pictures, manager, checker);
        step.start();
        imported = manager->calls.size();
        // A step that stopped early would look fast, so it is reported as an error instead of a
        // time.
        if (step.state() != UserContentMigrator2021::Finished)
            state.SkipWithError("the step did not finish");
    }
    // Holds the count of the last iteration only, since imported is overwritten each time.
    state.counters["categories"] = double(imported);
}
BENCHMARK(Step2021)->Apply(bench::measure);

// The same folders listed, filtered by suffix and sized by hand.
void RawListAndSize(benchmark::State& state)
{
    Fixtures& f = fixtures();
    for (auto _ : state) {
        qint64 bytes = 0;
        int files = 0;
        // Only folders are listed at this level, so the done file that Step2021 leaves beside them
        // is not counted.
        for (const QFileInfo& folder : QDir(f.own).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            for (const QFileInfo& file : QDir(folder.filePath()).entryInfoList(QDir::Files, QDir::Name))
                if (file.suffix() == "png") {
                    bytes += file.size();
                    ++files;
                }
        // Handing over both sums keeps the compiler from dropping the loop that computes them.
        benchmark::DoNotOptimize(bytes);
        benchmark::DoNotOptimize(files);
    }
}
BENCHMARK(RawListAndSize)->Apply(bench::measure);

void LoadCatalogue(benchmark::State& state)
{
    // The path object is made once, outside the timing.
    const auto file = fixtures().factory->createPath(fixtures().catalogue);
    const auto read = [](const std::shared_ptr<FileSystem::IPath>& path) { return path->readAll(); };
    // Accepts any content that is not empty. Nothing parses the JSON, so the figure covers file
    // work alone and can be set beside PlainCopy.
    const auto test = [](const std::shared_ptr<QByteArray>& bytes) { return bytes && !bytes->isEmpty(); };
    for (auto _ : state) {
        const auto loaded = FileUtils::load<QByteArray>(file, read, test);
        benchmark::DoNotOptimize(loaded->size());
    }
}
BENCHMARK(LoadCatalogue)->Apply(bench::measure);

void PlainCopy(benchmark::State& state)
{
    const QString copy = fixtures().catalogue + ".plain";
    for (auto _ : state) {
        // QFile::copy refuses to overwrite an existing file, so without the removal only the first
        // copy would do any work. The removal is timed with it.
        QFile::remove(copy);
        benchmark::DoNotOptimize(QFile::copy(fixtures().catalogue, copy));
    }
}
BENCHMARK(PlainCopy)->Apply(bench::measure);

void SizeOfWideFolder(benchmark::State& state)
{
    const auto folder = fixtures().factory->createPath(fixtures().wide);
    for (auto _ : state)
        benchmark::DoNotOptimize(folder->size());
}
BENCHMARK(SizeOfWideFolder)->Apply(bench::measure);

void SizeOfDeepTree(benchmark::State& state)
{
    const auto folder = fixtures().factory->createPath(fixtures().deep);
    for (auto _ : state)
        benchmark::DoNotOptimize(folder->size());
}
BENCHMARK(SizeOfDeepTree)->Apply(bench::measure);

void FreeSpaceNotMadeYet(benchmark::State& state)
{
    // The deep folder exists but the last three parts do not, so the free space has to be found
    // for a path that is not on the disk.
    const auto place = fixtures().factory->createPath(fixtures().deep + "/not/made/yet");
    // The real disk service, unlike the stub the migration steps are given.
    const FileSystem::DiskSpace disk;
    for (auto _ : state)
        benchmark::DoNotOptimize(disk.freeBytes(place));
}
BENCHMARK(FreeSpaceNotMadeYet)->Apply(bench::measure);


// The kilobytes the process's resident memory peaked at so far.
long peakResidentKb()
{
    // Linux lists the peak as a line such as "VmHWM:   123456 kB". Dropping the six characters of
    // the label, trimming, and taking the part before the space leaves 123456.
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    // Minus one stands for a peak that could not be read, whether the file did not open or the
    // line is absent.
    return -1;
}

// Takes what the step hands over and keeps nothing.
class DiscardingStore : public content::IContentSourceManager, public AbstractRegisteredObject
{
public:
    std::shared_ptr<FileSystem::IPath> folderForName(const QString&, int) const override { return nullptr; }
    std::shared_ptr<content::IContentSource> contentSource() const override { return m_source; }
    std::shared_ptr<content::IBasicContent> createContentFromFile(const std::shared_ptr<FileSystem::IPath>& file,
                                                                  const std::shared_ptr<content::IContent>& description) override
    {
        // AdjustFiles2023 compares this count with the number of references. The step still gets a
        // content object back, with the type of the description, or an empty type if there is
        // none, and the file's base name.
        ++created;
        return std::make_shared<content::AbstractBasicContent>(description ? description->getType() : std::string(),
                                                               file->baseName());
    }
    // This overload and the one from data return null and leave the count alone, so references
    // handed over through them would make AdjustFiles2023 report an error.
    std::shared_ptr<content::IBasicContent> createContentFromFile(const QString&,
                                                                  const std::shared_ptr<content::IBasicContent>&) override
    {
        return nullptr;
    }
    std::shared_ptr<content::IBasicContent> createContentFromData(const std::shared_ptr<QByteArray>&, const QString&,
                                                                  const std::shared_ptr<content::IContent>&) override
    {
        return nullptr;
    }
    // The blocker does nothing when freed: this store has nothing to persist.
    std::shared_ptr<IPersistenceBlocker> getPersistenceBlocker() override { return std::make_shared<Unblocked>(); }
    bool renameContent(const std::shared_ptr<content::IContent>&, const QString&) override { return true; }
    std::size_t created = 0;

private:
    class Unblocked : public IPersistenceBlocker
    {
    public:
        void free() override {}
    };
    std::shared_ptr<content::IContentSource> m_source =
        std::make_shared<content::SimpleContentSource>(QStringLiteral("Store"));
};

// An old layout beside a store: "Data" with the given files, a catalogue of one group of them.
struct OldLayout
{
    QTemporaryDir dir;
    std::shared_ptr<FileSystem::PathProvider> provider = std::make_shared<FileSystem::PathProvider>();
    std::shared_ptr<FileSystem::IPathFactory> factory = std::make_shared<FileSystem::PathFactory>(provider);

    OldLayout(int files, int bytes)
    {
        // These names lead into the store, whereas the old files are written to Data beside it.
        // The catalogues below still refer to those files through $(UserContentData).
        provider->registerPath("UserContent", dir.filePath("store"), {"USER"});
        provider->registerPath("UserContentData", dir.filePath("store/Data"), {"USER"});
        provider->registerPath("UserContentPreviews", dir.filePath("store/Previews"), {"USER"});
        QDir().mkpath(dir.filePath("store"));
        // Pictures are compressed already: bytes no packer can shrink, different in every file.
        std::mt19937 random(2023);
        // One buffer serves all files and is filled anew for each, so building the layout never
        // holds more than one picture in memory.
        QByteArray data(bytes, '\0');
        QByteArray groups = "{\"groups\": [{\"id\": \"g\", \"name\": \"All\", \"contents\": [";
        QByteArray contents = "{\"contents\": [";
        for (int i = 0; i < files; ++i) {
            const QString name = QStringLiteral("picture %1.png").arg(i);
            // Fills whole words only; with a size that is no multiple of four, the last one to
            // three bytes would keep their value. Both sizes in use, 256 KiB and 64 bytes, divide
            // evenly.
            for (int at = 0; at + 4 <= bytes; at += 4) {
                // The generator has a fixed seed and runs on from file to file, so the files
                // differ from each other but are the same in each run of the program.
                const std::uint32_t word = random();
                std::memcpy(data.data() + at, &word, 4);
            }
            writeFile(dir.filePath("Data/" + name), data);
            // The group lists every file. The comma goes before each entry but the first, so no
            // trailing one has to be removed.
            groups += (i ? ",\"" : "\"") + ("$(UserContentData)/" + name).toUtf8() + "\"";
            // Only files with an odd number get an entry of their own, the other half being known
            // from the group alone. The first entry is therefore number 1, and the comma starts
            // after it, at number 3.
            if (i % 2)
                contents += (i > 1 ? "," : "") + ("{\"path\": \"$(UserContentData)/" + name +
                                                  "\", \"type\": \"IMAGE_CONTENT_TYPE\", \"name\": \"P\"}")
                                                     .toUtf8();
        }
        // Closes, in this order, the contents of the group, the group, the list of groups and the
        // document.
        writeFile(dir.filePath("GroupSource.json"), groups + "]}]}");
        writeFile(dir.filePath("ContentSource.json"), contents + "]}");
    }

    std::unique_ptr<UserContentMigrator2023> step(const std::shared_ptr<content::IContentSourceManager>& store,
                                                  const std::shared_ptr<content::al::IUserContentManager>& manager)
    {
        // The disk stub, the picture factory and the checker belong to this layout and are held
        // weakly by the step, so the layout has to outlive each step it makes. The remaining
        // services are passed as null.
        return std::make_unique<UserContentMigrator2023>(factory, provider, disk, nullptr, nullptr, pictures, nullptr,
                                                         manager, store, checker, nullptr);
    }

    // The step holds these weakly.
    std::shared_ptr<content::al::test::StubDiskSpace> disk =
        std::make_shared<content::al::test::StubDiskSpace>(1ULL << 50);
    std::shared_ptr<content::al::test::StubChecker> checker = std::make_shared<content::al::test::StubChecker>();
    std::shared_ptr<content::IContentFactory> pictures = std::make_shared<PictureFactory>();
};

OldLayout& bigLayout()
{
    // Backup2023 and CopyEachFile share this layout, so both work on the same bytes and the 500 MB
    // are written only once. Both ask for it before their timed loops.
    static OldLayout instance(kBackupFiles, kBackupFileBytes);
    return instance;
}

long g_peakGrowthKb = -1;

// Tasks 4 and 5: the old files packed, scrambled and read back; the backup is removed afterwards.
void Backup2023(benchmark::State& state)
{
    OldLayout& layout = bigLayout();
    // No store and no manager are given, because the loop calls the backup directly and does not
    // run the step's other tasks.
    const auto step = layout.step(nullptr, nullptr);
    const long before = peakResidentKb();
    for (auto _ : state) {
        step->storeLegacyContentBackup();
        // The check and the clean-up are kept out of the timing, so the figure covers the backup
        // alone.
        state.PauseTiming();
        if (!step->migrationSuccessful())
            state.SkipWithError("the backup failed");
        // Without this each iteration would leave another backup of the half gigabyte behind, and
        // the next would not start from the same state.
        QDir(layout.dir.filePath("Trash")).removeRecursively();
        state.ResumeTiming();
    }
    g_peakGrowthKb = peakResidentKb() - before;
}
// Three runs each of the backup and its baseline: half a gigabyte per run, charged with every
// thread's CPU time.
void measureHeavy(benchmark::internal::Benchmark* benchmark)
{
    bench::measureAllThreads(benchmark);
    // Set last, so that three stands whatever count measureAllThreads may have chosen.
    benchmark->Repetitions(3);
}
BENCHMARK(Backup2023)->Apply(measureHeavy);

void CopyEachFile(benchmark::State& state)
{
    OldLayout& layout = bigLayout();
    const QString target = layout.dir.filePath("copies");
    // Listed once before the loop: the baseline is charged with copying, not with finding the
    // files.
    const auto files = QDir(layout.dir.filePath("Data")).entryInfoList(QDir::Files, QDir::Name);
    for (auto _ : state) {
        // The folder is removed at the end of each iteration and has to be made again. QFile::copy
        // would refuse files left from the iteration before, so the removal is needed for the
        // copies to succeed.
        QDir().mkpath(target);
        for (const QFileInfo& file : files)
            benchmark::DoNotOptimize(QFile::copy(file.absoluteFilePath(), target + "/" + file.fileName()));
        state.PauseTiming();
        QDir(target).removeRecursively();
        state.ResumeTiming();
    }
}
BENCHMARK(CopyEachFile)->Apply(measureHeavy);

// Task 1 and 2 (task 3 meets no group source here) for 2,000 references.
void AdjustFiles2023(benchmark::State& state)
{
    // Files of 64 bytes keep the data small, so the time goes into handling the references. The
    // layout is static and serves every iteration and every repeated call of this function.
    static OldLayout layout(kReferences, 64);
    for (auto _ : state) {
        // The store, the manager and the step are new for each iteration, which starts the count
        // at zero; making them is not timed.
        state.PauseTiming();
        auto store = std::make_shared<DiscardingStore>();
        auto manager = std::make_shared<content::al::test::RecordingManager>();
        const auto step = layout.step(store, manager);
        state.ResumeTiming();
        // The tasks have to be collected before they can be executed; both parts count towards the
        // hand-over.
        step->collectTasks();
        step->executeTasks();
        // The figure is given as files per second of all 2,000 references, so a run that handed
        // over fewer must not count. The types of the step's events are printed to show how far it
        // got.
        if (store->created != std::size_t(kReferences)) {
            for (const auto& event : step->eventHistory()->events())
                std::fprintf(stderr, "%s\n", event->type().c_str());
            state.SkipWithError("not every reference was handed over");
            // SkipWithError does not leave the loop body by itself.
            break;
        }
    }
}
BENCHMARK(AdjustFiles2023)->Apply(bench::measure);

} // namespace

int main(int argc, char** argv)
{
    // The migration's own log lines would drown the figures.
    Logger::setSink([](LogStream::Level, const std::string&) {});
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            // Writes the shared files before the line describing them is printed. The larger
            // layouts of the 2023 step are made only when their benchmarks first ask for them.
            fixtures();
            std::printf("User content migration: %d folders of %d files, a %d MB catalogue, %d entries in one "
                        "folder, a %d-level tree\n",
                        kFolders, kFilesPerFolder, kCatalogueBytes / (1024 * 1024), kWideEntries, kDeepLevels);
        },
        [](const bench::RatioReporter& reporter) {
            // The step's real time also waits for its marker file to reach the disk, which the listing
            // does not write: the target is judged by the CPU time, as every ratio here.
            const double step = reporter.fastest("Step2021");
            const double raw = reporter.fastest("RawListAndSize");
            // A ratio is printed only when both times are above zero, which also rules out a
            // division by zero. The pairs below are guarded in the same way.
            if (step > 0 && raw > 0)
                std::printf("\n2021 step / QDir and QFileInfo listing = %.2fx median CPU time (target within 3x), "
                            "%.2fx fastest real time\n",
                            reporter.median("Step2021") / reporter.median("RawListAndSize"), step / raw);
            const double load = reporter.fastest("LoadCatalogue");
            const double copy = reporter.fastest("PlainCopy");
            if (load > 0 && copy > 0)
                std::printf("load with backup / plain file copy = %.2fx median CPU time, %.2fx fastest real time\n",
                            reporter.median("LoadCatalogue") / reporter.median("PlainCopy"), load / copy);
            const double backup = reporter.fastest("Backup2023");
            const double copies = reporter.fastest("CopyEachFile");
            // The megabytes come from whole numbers: 256 KiB times 2,000 files is 512,000 KiB, and
            // divided by 1,024 that is 500.
            if (backup > 0 && copies > 0)
                std::printf("2023 backup of %d files, %d MB / QFile::copy of each = %.2fx median CPU time (target "
                            "within 4x), %.2fx fastest real time; peak memory growth %.1f MiB (target under 64 MiB)\n",
                            kBackupFiles, kBackupFiles * (kBackupFileBytes / 1024) / 1024,
                            reporter.median("Backup2023") / reporter.median("CopyEachFile"), backup / copies,
                            g_peakGrowthKb / 1024.0);
            const double adjust = reporter.fastest("AdjustFiles2023");
            // The time is in milliseconds and is turned into seconds first: 500 ms for 2,000
            // references would print 4,000 files per second.
            if (adjust > 0)
                std::printf("2023 hand-over of %d references: %.0f files per second\n", kReferences,
                            kReferences / (adjust / 1000.0));
            std::printf("size of %d entries: %.2f ms; of a %d-level tree: %.2f ms; free space at a place not "
                        "made yet: %.3f ms\n",
                        kWideEntries, reporter.fastest("SizeOfWideFolder"), kDeepLevels,
                        reporter.fastest("SizeOfDeepTree"), reporter.fastest("FreeSpaceNotMadeYet"));
        });
}
