// The user content manager: its start-up over 10,000 contents in a group read back from its file
// (the sanity check lists the data folder and finds every content's groups), beside a listing of
// the same folder; and 1,000 files added to a group in one call, beside importing them through the
// content-source manager alone.

#include "BenchSupport.h"

#include <Trovia/UserContentManager.h>

#include <Content/ContentGroups.h>
#include <Content/ContentServices.h>
#include <Content/impl/ContentSourceSerializer.h>

#include <Core/FileSystem/PathFactory.h>
#include <Core/FileSystem/PathProvider.h>
#include <Core/Logger.h>
#include <Core/impl/ObjectRegistry.h>
#include <Core/testing/ManualTimerFactory.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using namespace JXV;
using namespace JXV::content;
using namespace JXV::content::al;

namespace {

// Has to be at least kAddedFiles, because the files to add are the first ones of those created for
// the start-up.
constexpr int kStartContents = 10000;
constexpr int kAddedFiles = 1000;

// Holds the folders, factories and serializers shared by the benchmarks. Call bind() before
// persistent() or manager(): both create their paths from the location names that bind()
// registers.
class Setting
{
public:
    Setting()
    {
        m_provider->registerPath("Work", m_dir.path(), {"USER"});
        m_registry->addRegisteredObject(FileSystem::IPathFactory::ID, m_paths);
        m_registry->addRegisteredObject(FileSystem::IPathProvider::ID, m_provider);
        QDir().mkpath(m_dir.filePath("Outside"));
        for (int i = 0; i < kStartContents; ++i) {
            QFile file(m_dir.filePath(QStringLiteral("Outside/picture%1.png").arg(i)));
            file.open(QIODevice::WriteOnly);
            // The number at the end makes the content of each file unique: file 7 has 513 bytes
            // and file 1234 has 516. Without it all the files would be byte for byte the same.
            file.write(QByteArray(512, 'p') + QByteArray::number(i));
            if (i < kAddedFiles)
                m_added.push_back(m_paths->createPath(file.fileName()));
        }
    }

    // Binds the user's folders below a new folder of their own.
    QString bind(const QString& name)
    {
        const QString root = m_dir.filePath(name);
        QDir().mkpath(root + "/Data");
        QDir().mkpath(root + "/Fallback");
        // The same three names are registered on each call, and the benchmarks rely on the latest
        // root being the one they stand for. A benchmark must therefore bind its own root before
        // it creates a path from them.
        m_provider->registerPath("UserContent", root, {"USER"});
        m_provider->registerPath("UserContentData", root + "/Data", {"USER"});
        m_provider->registerPath("FallbackContent", root + "/Fallback", {"CACHED"});
        return root;
    }

    // Returns the manager without loading anything. startState() calls load() itself when it wants
    // the stored contents, while the adding and importing rounds start on an empty folder.
    std::shared_ptr<ContentSourceManager> persistent()
    {
        auto made = std::make_shared<ContentSourceManager>("UserContent", m_paths->createPath("$(UserContent)"),
                                                           m_contentSerializer);
        made->setObjectID(ContentSourceManager::PERSISTENT_USER_ID);
        return made;
    }

    std::shared_ptr<UserContentManager> manager(const std::shared_ptr<ContentSourceManager>& persistent,
                                                std::shared_ptr<IContentGroupSource> userGroups,
                                                std::shared_ptr<IContentGroupSource> systemGroups)
    {
        auto fallback = std::make_shared<ContentSourceManager>("Fallback", m_paths->createPath("$(FallbackContent)"),
                                                               m_contentSerializer);
        // The ID goes on the manager's source here, whereas persistent() sets it on the manager
        // itself.
        fallback->source()->setObjectID(ContentSourceManager::FALLBACK_SOURCE_ID);
        // Keeps an owner of the fallback manager in this class, so its life does not hang on the
        // user content manager alone. BM_AddFilesToGroup drops these owners before it deletes the
        // folder they point into.
        m_fallbacks.push_back(fallback);
        return std::make_shared<UserContentManager>(
            persistent, fallback, m_paths, m_timers, m_refFactory, m_paths->createPath("$(UserContent)"),
            m_groupFactory, m_groupSerializer, std::move(userGroups), std::move(systemGroups),
            std::make_shared<RecentExternalContentSource>("Recent",
                                                          m_paths->createPath("$(UserContent)/Recent.json")),
            m_contentSerializer, nullptr, nullptr);
    }

    // The order of these members matters, since several initialisers use earlier ones: the path
    // factory needs the provider, the reference factory the registry, and the group serializer the
    // reference factory. As the first member, the temporary folder is removed last, after the
    // objects that use it.
    QTemporaryDir m_dir;
    std::shared_ptr<FileSystem::PathProvider> m_provider = std::make_shared<FileSystem::PathProvider>();
    std::shared_ptr<FileSystem::PathFactory> m_paths = std::make_shared<FileSystem::PathFactory>(m_provider);
    std::shared_ptr<ObjectRegistry> m_registry = std::make_shared<ObjectRegistry>();
    std::shared_ptr<ContentRefFactory> m_refFactory = std::make_shared<ContentRefFactory>(m_registry);
    std::shared_ptr<ContentGroupSourceSerializer> m_groupSerializer =
        std::make_shared<ContentGroupSourceSerializer>(m_refFactory);
    std::shared_ptr<ContentSourceSerializer> m_contentSerializer = std::make_shared<ContentSourceSerializer>();
    std::shared_ptr<ContentGroupFactory> m_groupFactory = std::make_shared<ContentGroupFactory>();
    std::shared_ptr<testclock::ManualTimerFactory> m_timers = std::make_shared<testclock::ManualTimerFactory>();
    std::vector<std::shared_ptr<FileSystem::IPath>> m_added;
    std::vector<std::shared_ptr<ContentSourceManager>> m_fallbacks;
};

Setting& setting()
{
    static Setting made;
    return made;
}

// 10,000 contents in one group, both written and read back as a new run of the application finds them.
struct StartState
{
    // Kept for the whole run, so each start-up iteration gets the same loaded sources and no
    // loading time enters the measurement.
    std::shared_ptr<ContentSourceManager> persistent;
    std::shared_ptr<IContentGroupSource> userGroups;
    std::shared_ptr<IContentGroupSource> systemGroups;
};

StartState& startState()
{
    // Runs once, on the first call: it stores the contents and the group through one manager, then
    // reads them back into fresh objects. Both callers make that call ahead of their timed loops.
    static StartState state = [] {
        auto& s = setting();
        s.bind("start");
        {
            // The inner block ends the life of the writing manager and its persistent source
            // before reading begins, so the objects read below share no state with them. The
            // manager, declared later, is destroyed first.
            auto persistent = s.persistent();
            std::vector<std::shared_ptr<FileSystem::IPath>> files;
            for (int i = 0; i < kStartContents; ++i)
                files.push_back(s.m_paths->createPath(s.m_dir.filePath(QStringLiteral("Outside/picture%1.png").arg(i))));
            auto manager = s.manager(persistent, std::make_shared<ContentGroupSource>(),
                                     std::make_shared<ContentGroupSource>());
            manager->addContentToGroup(files, QStringLiteral("Everything"), -1);
        }
        StartState read;
        read.persistent = s.persistent();
        // Loading comes before the group files are read, and both have to happen while "start" is
        // still the bound root.
        read.persistent->load();
        read.userGroups = s.m_groupSerializer->deserialize(s.m_paths->createPath("$(UserContent)/GroupSource.json"));
        read.systemGroups =
            s.m_groupSerializer->deserialize(s.m_paths->createPath("$(UserContent)/SystemGroupsSource.json"));
        return read;
    }();
    return state;
}

void BM_StartUpSanityCheck(benchmark::State& state)
{
    auto& read = startState();
    // startState() binds this root only when it first runs. Another benchmark may have bound its
    // own folder since, so it is bound again here.
    setting().bind("start");
    for (auto _ : state) {
        // The timed part is the construction of the manager together with the fallback manager and
        // the recent source made by the helper. Nothing else is called on it, so the sanity check
        // counts only as far as construction runs it.
        auto manager = setting().manager(read.persistent, read.userGroups, read.systemGroups);
        benchmark::DoNotOptimize(manager.get());
        state.PauseTiming();
        // Destroyed while the clock stands still, so tearing down the manager is not counted as
        // start-up.
        manager.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpSanityCheck)->Apply(bench::measure);

void BM_ListDataFolder(benchmark::State& state)
{
    // Called for its effect, not its result: it fills the data folder that is listed here. Without
    // it the listing would find an empty folder if this benchmark ran alone.
    startState();
    setting().bind("start");
    const auto folder = setting().m_paths->createPath("$(UserContentData)");
    for (auto _ : state)
        benchmark::DoNotOptimize(folder->entries(true).size());
}
BENCHMARK(BM_ListDataFolder)->Apply(bench::measure);

// Shared by both adding benchmarks and never reset, so each iteration works in a folder name of
// its own, such as group0 and group1, and finds no files of an earlier round.
int g_round = 0;

void BM_AddFilesToGroup(benchmark::State& state)
{
    auto& s = setting();
    for (auto _ : state) {
        state.PauseTiming();
        const QString root = s.bind(QStringLiteral("group%1").arg(g_round++));
        auto manager = s.manager(s.persistent(), std::make_shared<ContentGroupSource>(),
                                 std::make_shared<ContentGroupSource>());
        state.ResumeTiming();
        // The only timed call of the round. Binding, construction, teardown and the deletion of
        // the folder all lie in paused stretches.
        manager->addContentToGroup(s.m_added, QStringLiteral("Animals"), -1);
        state.PauseTiming();
        // The manager goes first, then the fallback owners, and only then the folder, so no
        // manager is left over a folder already deleted.
        manager.reset();
        s.m_fallbacks.clear();
        QDir(root).removeRecursively();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddFilesToGroup)->Apply(bench::measure);

void BM_ImportFilesAlone(benchmark::State& state)
{
    auto& s = setting();
    for (auto _ : state) {
        state.PauseTiming();
        const QString root = s.bind(QStringLiteral("import%1").arg(g_round++));
        auto persistent = s.persistent();
        state.ResumeTiming();
        // Takes the same files as BM_AddFilesToGroup, so the difference between the two is the
        // cost of the group and of the manager around the import.
        benchmark::DoNotOptimize(persistent->importFiles(s.m_added).contents.size());
        state.PauseTiming();
        persistent.reset();
        QDir(root).removeRecursively();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportFilesAlone)->Apply(bench::measure);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Passes on messages of exactly the warning level and drops the others, so trouble during a
    // run shows on stderr without normal log lines among the figures.
    Logger::setSink([](LogStream::Level level, const std::string& text) {
        if (level == LogStream::Level::Warning)
            std::fprintf(stderr, "%s\n", text.c_str());
    });
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("User content: start-up with the sanity check over %d contents in one group read back "
                        "from its file, beside listing the data folder; %d files added to a group in one call, "
                        "beside importing them alone.\n",
                        kStartContents, kAddedFiles);
        },
        [](const bench::RatioReporter& reporter) {
            // Each pair names the measured benchmark first and its yardstick second, by the
            // function names registered with BENCHMARK. A start-up of 300 ms beside a listing of
            // 100 ms is a ratio of 3, within the target of 4.
            reporter.printRatios("Targets: start-up within 4x of the listing and under 1 s; "
                                 "adding within 1.5x of importing)",
                                 {{"BM_StartUpSanityCheck", "BM_ListDataFolder"},
                                  {"BM_AddFilesToGroup", "BM_ImportFilesAlone"}});
            reporter.printMedianRatios("Median CPU times (the files' writing to disk left out)",
                                       {{"BM_StartUpSanityCheck", "BM_ListDataFolder"},
                                        {"BM_AddFilesToGroup", "BM_ImportFilesAlone"}});
            std::printf("start-up with the sanity check: %.1f ms (target under 1000 ms)\n",
                        reporter.fastest("BM_StartUpSanityCheck"));
        });
}
