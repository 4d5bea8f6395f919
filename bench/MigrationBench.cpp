// The migration of the user's own content: the 2021 step over 20 category folders of 100 files each
// with a recording user content manager, beside listing and sizing the same files with QDir and
// QFileInfo; loading a 5 MB catalogue with its backup copy beside a plain file copy; and the sizes
// of a folder of 20,000 entries and of a 200-level deep tree, with the free space at a place not
// made yet.

#include "BenchSupport.h"

#include <Libraries/Trovia/tests/MigrationTestSupport.h>

#include <Trovia/impl/UserContentMigrator2021.h>

#include <Core/FileSystem/impl/PathFactory.h>
#include <Core/FileSystem/impl/PathProvider.h>
#include <Core/FileUtils.h>
#include <Core/Logger.h>
#include <Core/impl/DiskServices.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using namespace JXV;
using content::al::UserContentMigrator2021;

namespace {

constexpr int kFolders = 20;
constexpr int kFilesPerFolder = 100;
constexpr int kCatalogueBytes = 5 * 1024 * 1024;
constexpr int kWideEntries = 20000;
constexpr int kDeepLevels = 200;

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
    QDir().mkpath(QFileInfo(name).absolutePath());
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::fprintf(stderr, "Cannot write %s\n", qPrintable(name));
}

struct Fixtures
{
    QTemporaryDir dir;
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
        while (json.size() < kCatalogueBytes)
            json += "{\"path\": \"$(UserContentData)/0123456789abcdef.png\", \"type\": \"IMAGE_CONTENT_TYPE\", "
                    "\"name\": \"A picture\"},";
        json += "{}]}";
        writeFile(catalogue, json);
        for (int i = 0; i < kWideEntries; ++i)
            writeFile(QStringLiteral("%1/entry %2").arg(wide).arg(i), "w");
        QString level = deep;
        for (int i = 0; i < kDeepLevels; ++i) {
            level += "/d";
            writeFile(level + "/leaf", "d");
        }
    }
};

Fixtures& fixtures()
{
    static Fixtures instance;
    return instance;
}

void Step2021(benchmark::State& state)
{
    Fixtures& f = fixtures();
    std::shared_ptr<content::IContentFactory> pictures = std::make_shared<PictureFactory>();
    auto disk = std::make_shared<content::al::test::StubDiskSpace>(1ULL << 40);
    auto checker = std::make_shared<content::al::test::StubChecker>();
    std::size_t imported = 0;
    for (auto _ : state) {
        QFile::remove(f.own + "/" + UserContentMigrator2021::s_doneFileName);
        auto manager = std::make_shared<content::al::test::RecordingManager>();
        UserContentMigrator2021 step(f.factory, disk, nullptr, pictures, manager, checker);
        step.start();
        imported = manager->calls.size();
        if (step.state() != UserContentMigrator2021::Finished)
            state.SkipWithError("the step did not finish");
    }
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
        for (const QFileInfo& folder : QDir(f.own).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            for (const QFileInfo& file : QDir(folder.filePath()).entryInfoList(QDir::Files, QDir::Name))
                if (file.suffix() == "png") {
                    bytes += file.size();
                    ++files;
                }
        benchmark::DoNotOptimize(bytes);
        benchmark::DoNotOptimize(files);
    }
}
BENCHMARK(RawListAndSize)->Apply(bench::measure);

void LoadCatalogue(benchmark::State& state)
{
    const auto file = fixtures().factory->createPath(fixtures().catalogue);
    const auto read = [](const std::shared_ptr<FileSystem::IPath>& path) { return path->readAll(); };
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
    const auto place = fixtures().factory->createPath(fixtures().deep + "/not/made/yet");
    const FileSystem::DiskSpace disk;
    for (auto _ : state)
        benchmark::DoNotOptimize(disk.freeBytes(place));
}
BENCHMARK(FreeSpaceNotMadeYet)->Apply(bench::measure);

} // namespace

int main(int argc, char** argv)
{
    // The migration's own log lines would drown the figures.
    Logger::setSink([](LogStream::Level, const std::string&) {});
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            fixtures();
            std::printf("User content migration: %d folders of %d files, a %d MB catalogue, %d entries in one "
                        "folder, a %d-level tree\n",
                        kFolders, kFilesPerFolder, kCatalogueBytes / (1024 * 1024), kWideEntries, kDeepLevels);
        },
        [](const bench::RatioReporter& reporter) {
            const double step = reporter.fastest("Step2021");
            const double raw = reporter.fastest("RawListAndSize");
            if (step > 0 && raw > 0)
                std::printf("\n2021 step / QDir and QFileInfo listing = %.2fx fastest real time, %.2fx median CPU "
                            "time (target within 3x)\n",
                            step / raw, reporter.median("Step2021") / reporter.median("RawListAndSize"));
            const double load = reporter.fastest("LoadCatalogue");
            const double copy = reporter.fastest("PlainCopy");
            if (load > 0 && copy > 0)
                std::printf("load with backup / plain file copy = %.2fx fastest real time, %.2fx median CPU time\n",
                            load / copy, reporter.median("LoadCatalogue") / reporter.median("PlainCopy"));
            std::printf("size of %d entries: %.2f ms; of a %d-level tree: %.2f ms; free space at a place not "
                        "made yet: %.3f ms\n",
                        kWideEntries, reporter.fastest("SizeOfWideFolder"), kDeepLevels,
                        reporter.fastest("SizeOfDeepTree"), reporter.fastest("FreeSpaceNotMadeYet"));
        });
}
