// Asset packages: the contents of a package listed from a 10,000-element inventory (internalInit),
// with the content files the path layer was asked to read counted, beside a bare QJsonDocument parse
// of the same inventory; a 6-level walk of 5,000 files with the post-processor's call count; and
// the import of a 15,000-file Metacom collection with a stub picture factory.

#include "BenchSupport.h"

#include <Trovia/AssetPackage.h>
#include <Trovia/impl/MetacomContentSource.h>

#include <Content/AbstractContents.h>
#include <Content/impl/StandInContentFactories.h>

#include <Core/FileSystem/PathFactory.h>
#include <Core/Logger.h>
#include <Core/ApplicationConfiguration.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <memory>

using namespace JXV;

namespace {

// The fixture sizes are also printed in the report texts of main, so a changed value shows up
// there by itself. The millisecond targets in those texts are literals and do not follow.
constexpr int kInventoryElements = 10000;
constexpr int kWalkFiles = 5000;
constexpr int kMetacomFiles = 15000;

// Global rather than members, because each path handed out is a new CountingPath and all of them
// must add to the same totals. Being atomic, the counts also hold when files are read from several
// threads.
std::atomic<long> g_contentReads{0};
std::atomic<long> g_inventoryReads{0};

// The path layer as the package sees it, counting every read of a file's content.
class CountingPath : public FileSystem::IPath
{
public:
    explicit CountingPath(std::shared_ptr<FileSystem::IPath> inner) : m_inner(std::move(inner)) {}

    // Paths handed out are wrapped again, here and in the listing methods. Returning the inner
    // path bare would let the reads below it go uncounted.
    std::shared_ptr<IPath> child(const QString& name) const override { return wrap(m_inner->child(name)); }
    std::shared_ptr<IPath> parent() const override { return wrap(m_inner->parent()); }
    bool exists() const override { return m_inner->exists(); }
    bool isFile() const override { return m_inner->isFile(); }
    bool isFolder() const override { return m_inner->isFolder(); }
    bool isEmpty() const override { return m_inner->isEmpty(); }
    // Folder creation, writing and removal are refused without asking the inner path, so a
    // benchmark run leaves the fixture as it was built.
    bool createFolder() const override { return false; }
    QString toString() const override { return m_inner->toString(); }
    QString absolutePath() const override { return m_inner->absolutePath(); }
    QString unresolvedPath() const override { return m_inner->unresolvedPath(); }
    QString name() const override { return m_inner->name(); }
    QString baseName() const override { return m_inner->baseName(); }
    QString suffix() const override { return m_inner->suffix(); }
    bool liesInNamedLocation(const QString& location) const override { return m_inner->liesInNamedLocation(location); }
    bool hasTag(const QString& tag) const override { return m_inner->hasTag(tag); }
    bool liesInside(const IPath& other) const override { return m_inner->liesInside(other); }
    bool isOnline() const override { return false; }
    std::int64_t size() const override { return m_inner->size(); }
    std::vector<std::shared_ptr<IPath>> entries(bool recursive) const override { return wrapAll(m_inner->entries(recursive)); }
    std::vector<std::shared_ptr<IPath>> subFolders() const override { return wrapAll(m_inner->subFolders()); }
    std::vector<std::shared_ptr<IPath>> files() const override { return wrapAll(m_inner->files()); }
    std::shared_ptr<QByteArray> readAll(std::int64_t maxSize = 0, const QString& mode = {}) const override
    {
        // The conditional selects one of the two counters by reference and the increment applies
        // to that one. Only the file name decides, so package.json counts as a content read. The
        // count rises before the read, so a read that fails is counted too.
        ++(name() == QLatin1String("inventory.json") ? g_inventoryReads : g_contentReads);
        return m_inner->readAll(maxSize, mode);
    }
    bool write(const QByteArray&) const override { return false; }
    bool remove() const override { return false; }

private:
    // A null path stays null, so a caller testing for a missing child or parent gets the same
    // answer as from the inner path.
    static std::shared_ptr<IPath> wrap(std::shared_ptr<IPath> path)
    {
        return path ? std::make_shared<CountingPath>(std::move(path)) : nullptr;
    }
    static std::vector<std::shared_ptr<IPath>> wrapAll(std::vector<std::shared_ptr<IPath>> paths)
    {
        // The vector was taken by value, so replacing its elements in place leaves the order and
        // the number of entries unchanged.
        for (auto& path : paths)
            path = wrap(path);
        return paths;
    }
    std::shared_ptr<IPath> m_inner;
};

// Leaves the content list as it is given, so the walk's result comes from the package and its
// factories alone.
class CountingPostProcessor : public content::IContentSourcePostProcessor, public AbstractRegisteredObject
{
public:
    void processContent(const std::shared_ptr<FileSystem::IPath>&, content::ContentList&) override { ++calls; }
    // Not atomic, unlike the read counters, so the figure holds only while processContent() is
    // called from one thread at a time.
    long calls = 0;
};

// Makes a picture content of every "png" it is offered, reading nothing.
class StubImageFactory : public content::IContentFactory, public AbstractRegisteredObject
{
public:
    // The suffix is compared case-sensitively: "a.png" is an image, while "a.PNG" and a null path
    // are undefined. canCreateContent() applies the same test, and the two have to agree.
    std::string contentType(const std::shared_ptr<FileSystem::IPath>& path, bool) const override
    {
        return path && path->suffix() == QLatin1String("png") ? content::IMAGE_CONTENT_TYPE : content::UNDEFINED_CONTENT_TYPE;
    }
    bool canCreateContent(const std::shared_ptr<FileSystem::IPath>& path, bool) const override
    {
        return path && path->suffix() == QLatin1String("png");
    }
    // Appends one picture and returns true, or leaves the list alone and returns false. A null
    // path takes the second way through canCreateContent(), so it is not dereferenced below.
    bool createContent(content::ContentList& contents, const std::shared_ptr<FileSystem::IPath>& path,
                       const std::shared_ptr<FileSystem::IPath>&) const override
    {
        if (!canCreateContent(path, false))
            return false;
        auto picture = std::make_shared<content::AbstractBasicContent>(content::IMAGE_CONTENT_TYPE, path->baseName());
        // The path is only stored. The Metacom fixture's pictures are empty files, so this factory
        // must not depend on their bytes.
        picture->setDataPath(path);
        contents.push_back(picture);
        return true;
    }
};

void writeFile(const QString& file, const QByteArray& bytes)
{
    // Everything before the last slash is the folder: "t/pics/p34/picture1234.png" gives
    // "t/pics/p34". The open below does not create missing folders, so they have to exist by then.
    QDir().mkpath(file.section(QLatin1Char('/'), 0, -2));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    out.write(bytes);
}

QString zipFolder(const QString& source, const QString& target)
{
    QProcess zip;
    // Running inside the source folder and packing "." makes the entry names relative to the
    // package root. The callers put the target beside the source folder, not in it, so the archive
    // does not pack itself.
    zip.setWorkingDirectory(source);
    zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-r"), target, QStringLiteral(".")});
    // -1 waits without a time limit, as the default of 30 seconds could end the wait before a
    // large tree is packed.
    zip.waitForFinished(-1);
    if (zip.exitCode() != 0)
        std::fprintf(stderr, "zip failed for %s\n", qPrintable(target));
    return target;
}

struct Fixtures
{
    // Removes the folder with its content when destroyed, so the packages and the database exist
    // only as long as this object. It is declared first and is ready when the constructor body
    // starts writing.
    QTemporaryDir dir;
    QByteArray inventory;
    QString inventoryPackage;
    QString walkPackage;
    QString metacomDatabase;

    Fixtures()
    {
        QJsonArray elements;
        const QString inventoryTree = dir.path() + "/inventory-tree";
        for (int i = 0; i < kInventoryElements; ++i) {
            // Spreads the pictures over 100 folders of 100 files: element 1234 becomes
            // pics/p34/picture1234.png. The same relative name goes into filePath, so each
            // inventory element points at a file in the package.
            const QString name = QStringLiteral("pics/p%1/picture%2.png").arg(i % 100).arg(i);
            writeFile(inventoryTree + "/" + name, "x");
            elements.push_back(QJsonObject{{"filePath", name}, {"name", QStringLiteral("Picture %1").arg(i)},
                                           {"tagList", QJsonArray{"bench", "picture"}}, {"description", "A picture"}});
        }
        // The bytes are kept as well as written, so RawInventoryParse parses exactly the inventory
        // that lies in the package.
        inventory = QJsonDocument(QJsonObject{{"SyntaxVersion", "1.0"}, {"content", elements}}).toJson(QJsonDocument::Compact);
        writeFile(inventoryTree + "/inventory.json", inventory);
        writeFile(inventoryTree + "/package.json", R"({"description": {"title": "Bench"}})");
        inventoryPackage = zipFolder(inventoryTree, dir.path() + "/Inventory.jxap");

        const QString walkTree = dir.path() + "/walk-tree";
        // Five branches of 1,000 files, each file six folders deep: file 1234 is
        // resources/a4/b/c/d/e/f1234.png. This tree gets no inventory.json, which sets it apart
        // from the one above.
        for (int i = 0; i < kWalkFiles; ++i)
            writeFile(walkTree + QStringLiteral("/resources/a%1/b/c/d/e/f%2.png").arg(i % 5).arg(i), "x");
        writeFile(walkTree + "/package.json", R"({"description": {"title": "Walk"}})");
        walkPackage = zipFolder(walkTree, dir.path() + "/Walk.jxap");

        const QString storage = dir.path() + "/" + trovia::MetacomContentSource::METACOM_APPLICATION_ID + "/storage";
        QJsonArray files;
        QJsonArray symbols;
        for (int i = 0; i < kMetacomFiles; ++i) {
            // Three files share a number, a plain one and two with a suffix: 3, 4 and 5 become
            // symbol_1, symbol_1grau and symbol_1SW. The folder below comes from i % 50, so these
            // three lie in different folders, Folder_3 to Folder_5.
            const QString base = QStringLiteral("symbol_%1%2").arg(i / 3).arg(i % 3 == 0 ? "" : i % 3 == 1 ? "grau" : "SW");
            const QString file = storage + QStringLiteral("/pictures/Folder_%1/%2.png").arg(i % 50).arg(base);
            writeFile(file, QByteArray());
            files.push_back(file);
            // Every second file gets a symbol entry, 7,500 in all, and the rest have neither
            // keywords nor categories. As i is even here, i % 20 gives ten numbered categories, C0
            // to C18; file 2 is symbol_0SW in C2.
            if (i % 2 == 0)
                symbols.push_back(QJsonObject{{"symbolName", base}, {"keywords", QJsonArray{"k1", "k2"}},
                                              {"categories", QJsonArray{QStringLiteral("C%1").arg(i % 20), "Extra"}}});
        }
        const QJsonArray directories{QJsonObject{{"name", "PNG_ohne_Rahmen"}, {"files", files}},
                                     QJsonObject{{"name", "PNG_mit_Rahmen"}, {"hiddenSymbols", symbols}}};
        metacomDatabase = storage + "/" + trovia::MetacomContentSource::METACOM_APPLICATION_ID + ".metacom-directory-data.json";
        writeFile(metacomDatabase,
                  QJsonDocument(QJsonObject{{"metacom-directories", directories}, {"linked-directory", storage}}).toJson());
    }
};

Fixtures& fixtures()
{
    // Built on the first call and shared afterwards. The first lambda in main makes that call;
    // each benchmark also fetches its fixture ahead of its timed loop.
    static Fixtures instance;
    return instance;
}

std::shared_ptr<FileSystem::IPathFactory> pathFactory()
{
    // Made with a null path provider, so it knows no named locations; the benchmarks pass it plain
    // file paths only.
    static const auto factory = std::make_shared<FileSystem::PathFactory>(std::shared_ptr<const FileSystem::PathProvider>());
    return factory;
}

// Carries the count out of SixLevelWalk, whose post-processor is gone by the time main prints the
// report.
long g_walkCalls = 0;

void InventoryInternalInit(benchmark::State& state)
{
    auto configuration = std::make_shared<ApplicationConfiguration>();
    std::shared_ptr<content::IContentFactory> images = std::make_shared<content::ImageContentFactory>(configuration);
    // These pointers are weak, so the local images pointer has to live as long as the loop;
    // without it the package would find no factory. SixLevelWalk depends on the same arrangement.
    const std::vector<std::weak_ptr<content::IContentFactory>> factories{images};
    const auto path = std::make_shared<CountingPath>(pathFactory()->createPath(fixtures().inventoryPackage));
    // Reset once per run and not per iteration, so the reported figure is the sum over all
    // iterations of the last run.
    g_contentReads = 0;
    std::size_t contents = 0;
    for (auto _ : state) {
        // A new package per iteration, so init() starts from nothing each time. Its construction
        // and its destruction at the end of the loop body are timed as well. The empty weak
        // pointer means no post-processor.
        auto package = std::make_shared<trovia::AssetPackage>("Bench", nullptr, nullptr, path, factories,
                                                               std::weak_ptr<content::IContentSourcePostProcessor>());
        package->init();
        contents = package->contents().size();
        benchmark::DoNotOptimize(contents);
    }
    state.counters["contents"] = double(contents);
    state.counters["content reads"] = double(g_contentReads.load());
}
BENCHMARK(InventoryInternalInit)->Apply(bench::measure);

void RawInventoryParse(benchmark::State& state)
{
    const QByteArray& inventory = fixtures().inventory;
    for (auto _ : state) {
        const QJsonDocument document = QJsonDocument::fromJson(inventory);
        benchmark::DoNotOptimize(document.object().size());
    }
}
BENCHMARK(RawInventoryParse)->Apply(bench::measure);

void SixLevelWalk(benchmark::State& state)
{
    auto configuration = std::make_shared<ApplicationConfiguration>();
    std::shared_ptr<content::IContentFactory> images = std::make_shared<content::ImageContentFactory>(configuration);
    const std::vector<std::weak_ptr<content::IContentFactory>> factories{images};
    auto postProcessor = std::make_shared<CountingPostProcessor>();
    const auto path = pathFactory()->createPath(fixtures().walkPackage);
    std::size_t contents = 0;
    for (auto _ : state) {
        // Reset in each iteration, so the figure reported after the loop is that of a single walk,
        // however many iterations ran.
        postProcessor->calls = 0;
        auto package = std::make_shared<trovia::AssetPackage>("Walk", nullptr, nullptr, path, factories, postProcessor);
        package->init();
        contents = package->contents().size();
    }
    g_walkCalls = postProcessor->calls;
    state.counters["contents"] = double(contents);
    state.counters["post-processor calls"] = double(postProcessor->calls);
}
BENCHMARK(SixLevelWalk)->Apply(bench::measure);

void MetacomImport(benchmark::State& state)
{
    std::shared_ptr<content::IContentFactory> images = std::make_shared<StubImageFactory>();
    const auto database = pathFactory()->createPath(fixtures().metacomDatabase);
    std::size_t contents = 0;
    for (auto _ : state) {
        // The source is built and destroyed inside the timed loop, so the time covers its whole
        // life and not init() alone.
        trovia::MetacomContentSource source("Metacom", database, pathFactory(), {images});
        source.init();
        contents = source.contents().size();
    }
    state.counters["contents"] = double(contents);
}
BENCHMARK(MetacomImport)->Apply(bench::measure);

} // namespace

int main(int argc, char** argv)
{
    // The packages' own log lines would drown the figures.
    Logger::setSink([](LogStream::Level, const std::string&) {});
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            fixtures();
            std::printf("Asset packages: a %d-element inventory, a 6-level walk of %d files, a %d-file Metacom "
                        "collection\n",
                        kInventoryElements, kWalkFiles, kMetacomFiles);
        },
        [](const bench::RatioReporter& reporter) {
            // The names must match the functions registered with BENCHMARK. Renaming a benchmark
            // means changing its string here too.
            const double init = reporter.fastest("InventoryInternalInit");
            const double parse = reporter.fastest("RawInventoryParse");
            const double walk = reporter.fastest("SixLevelWalk");
            const double metacom = reporter.fastest("MetacomImport");
            std::printf("\ninternalInit of %d elements: %.1f ms (target under 500 ms), content files read: %ld\n",
                        kInventoryElements, init, g_contentReads.load());
            // Skips the ratio when there is no parse time to divide by. With 200 ms for init and
            // 25 ms for the parse it prints 8.00x, which is within the target.
            if (parse > 0)
                std::printf("internalInit / bare QJsonDocument parse = %.2fx fastest real time, %.2fx median CPU time "
                            "(target within 10x)\n",
                            init / parse, reporter.median("InventoryInternalInit") / reporter.median("RawInventoryParse"));
            std::printf("6-level walk of %d files: %.1f ms, post-processor calls: %ld\n", kWalkFiles, walk, g_walkCalls);
            std::printf("Metacom import of %d files: %.1f ms (target under 3000 ms)\n", kMetacomFiles, metacom);
        });
}
