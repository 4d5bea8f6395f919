// The content browser's search: a delayed keyword search over 20,000 contents from the timer's
// firing to the search-changed signal, beside one evaluation of the same keywords by the main
// filter over the same contents; and the online search's share of one page, the query made and a
// reply of 200 hits parsed and read by the Pixabay adapter, beside the same parse and reading of the
// same fields without it (and Qt's parse alone).

#include "BenchSupport.h"

#include <Trovia/impl/ContentSearchAL.h>
#include <Trovia/impl/PixabayAdapter.h>

#include <Content/AbstractContents.h>
#include <Content/ContentGroups.h>
#include <Content/ContentSearches.h>
#include <Content/ISimpleContentSource.h>

#include <Core/FileSystem/PathFactory.h>
#include <Core/FileSystem/PathProvider.h>
#include <Core/ApplicationMemory.h>
#include <Core/impl/Localization.h>
#include <Core/impl/ObjectRegistry.h>
#include <Core/testing/ManualTimerFactory.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <cstdio>

using namespace JXV;
using namespace JXV::content;
using namespace bench;

namespace {

// Both sides of the search comparison work on this one number of contents, so changing it moves
// the two times together and leaves the ratio comparable.
constexpr int kContents = 20000;
// Serves twice: as the number of hits written into the reply and as the count handed to
// createQueryPath, so the query made and the page read agree.
constexpr int kHits = 200;
// Both search benchmarks walk these in the same order with round++ % 3, starting from the first.
// Split at the space, the first and third give two keywords and the second gives one.
const QString kTypedTexts[] = {QStringLiteral("apple tree"), QStringLiteral("tiger"), QStringLiteral("tag42 river")};

// The browser's five searches over one source of pictures, the content search over them.
struct SearchFixture
{
    // The members' own initialisers have run before this body, so the registry, the timers and the
    // picture source already exist here. The body fills the source, registers the services and
    // searches, and builds the content search last.
    SearchFixture()
    {
        for (int i = 0; i < kContents; ++i) {
            // Every seventh content is a tiger, starting at 0: content 14 becomes "tiger picture
            // 14" and content 15 "apple picture 15". Of the 20,000, 2,858 are tigers and 17,142
            // apples.
            auto content = std::make_shared<AbstractBasicContent>(
                IMAGE_CONTENT_TYPE, QStringLiteral("%1 picture %2").arg(i % 7 ? "apple" : "tiger").arg(i));
            // Each numbered tag falls on 200 contents (tag42 on 42, 142, 242 and so on), while
            // river is on all of them, so the tags hold one selective word and one that selects
            // nothing.
            content->setTags({QStringLiteral("tag%1").arg(i % 100), QStringLiteral("river")});
            pictures->addContent(std::shared_ptr<IContent>(content));
        }
        const auto paths = std::make_shared<FileSystem::PathFactory>(std::make_shared<FileSystem::PathProvider>());
        registry->addRegisteredObject(IApplicationMemory::ID, std::make_shared<ApplicationMemory>());
        registry->addRegisteredObject(FileSystem::IPathFactory::ID, paths);
        // The registry and the fixture share this one factory: what takes its timers from the
        // registry then runs on the clock that the benchmark moves by hand.
        registry->addRegisteredObject(ITimerFactory::ID, timers);
        // Each search gets a filter of its own, so accepted values set for one don't reach the
        // others, while all four share the one picture source. The second text of a pair is the
        // key its filter compares by.
        for (const auto& [id, key] : {std::pair{"CONTENT_BROWSER_CATEGORY_SEARCH", "Category"},
                                      std::pair{"CONTENT_BROWSER_IN_TEXT_SEARCH", "Keywords"},
                                      std::pair{"CONTENT_BROWSER_MAIN_SEARCH", "Keywords"},
                                      std::pair{"CONTENT_BROWSER_PACKAGE_SEARCH", "Package"}}) {
            auto filter = std::make_shared<ContentSearchFilterCompare>(QString::fromLatin1(key));
            if (std::string(id) == "CONTENT_BROWSER_MAIN_SEARCH")
                mainFilter = filter;
            registry->addRegisteredObject(id, std::make_shared<FilterBasedContentSearch>(
                                                  std::vector<std::shared_ptr<AbstractContentSource>>{pictures}, filter));
        }
        // The fifth search takes neither a source nor a filter, which is why it stands outside the
        // loop.
        registry->addRegisteredObject("CONTENT_BROWSER_GROUP_SEARCH",
                                      std::make_shared<GroupBasedContentSearch>());
        registry->addRegisteredObject(IContentGroupSource::SYSTEM_ID, std::make_shared<ContentGroupSource>());
        registry->addRegisteredObject(IContentGroupSource::USER_ID, std::make_shared<ContentGroupSource>());
        // Both sources get empty lists of content factories and post-processors, so the ids can be
        // looked up in the registry without any factory being at work behind them.
        for (const char* id : {"ASSET_PACKAGES_SOURCE", "ASSET_PREVIEW_PACKAGES_SOURCE"})
            registry->addRegisteredObject(id, std::make_shared<LocalFileSystemContentSource>(
                                                  QString::fromLatin1(id), paths->createPath(QStringLiteral("/none")), false,
                                                  false, std::vector<std::shared_ptr<IContentFactory>>{},
                                                  std::vector<std::shared_ptr<IContentSourcePostProcessor>>{}));
        // Built after the registrations because the registry is all it is given: whatever it looks
        // up, in its constructor or later, is already there. A service added to this fixture
        // belongs above this line.
        search = std::make_shared<AL::ContentSearchAL>(registry);
    }

    // Members are destroyed in reverse order, so the fixture lets go of the search before the
    // picture source, the timers and the registry it was built over. Keep the registry first and
    // the search last.
    std::shared_ptr<ObjectRegistry> registry = std::make_shared<ObjectRegistry>();
    std::shared_ptr<testclock::ManualTimerFactory> timers = std::make_shared<testclock::ManualTimerFactory>();
    std::shared_ptr<SimpleContentSource> pictures = std::make_shared<SimpleContentSource>(QStringLiteral("Pictures"));
    std::shared_ptr<ContentSearchFilterCompare> mainFilter;
    std::shared_ptr<AL::ContentSearchAL> search;
};

SearchFixture& searchFixture()
{
    // Built on the first call and kept until the program ends. The benchmarks call this before
    // their loops, so filling the source isn't timed, and both see the same contents.
    static SearchFixture fixture;
    return fixture;
}

// Typing stopped: the timer fires, the search changes and its slot sees the result.
void TimerToSearchChanged(benchmark::State& state)
{
    auto& fixture = searchFixture();
    std::size_t seen = 0;
    // The fixture outlives this function, but the slot holds a reference to the local seen. The
    // scoped connection ends the subscription on return, and being declared after seen it goes
    // first, so no later signal can write to a dead variable.
    nod::scoped_connection connection = fixture.search->connectSearchChanged(
        [&](AL::IContentSearchAL::SearchMode, const QString&, std::shared_ptr<IContent>) {
            // Reading the results inside the slot puts whatever work results() does into the timed
            // part, as a browser showing them would have it.
            seen = fixture.registry->getObject<IContentSearch>("CONTENT_BROWSER_MAIN_SEARCH")->results().size();
        });
    std::size_t round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Setting the delayed search is left out of the time. The text differs from the previous
        // round's, so no round asks for the keywords that are already in place.
        fixture.search->searchKeywordsDelayed(kTypedTexts[round++ % 3]);
        state.ResumeTiming();
        // Moves the clock by the whole typing delay at once, so the timer set above falls due
        // without any real waiting, and the time taken is work rather than delay.
        fixture.timers->advance(AL::ContentSearchAL::TYPING_DELAY_MS);
        benchmark::DoNotOptimize(seen);
    }
}

// The baseline: the main filter's own check of every content for the same keywords, once.
void SingleFilterEvaluation(benchmark::State& state)
{
    auto& fixture = searchFixture();
    // A filter of its own, known to no search: setting its values can't set off work in the
    // fixture's searches, which would be charged to the baseline.
    auto filter = std::make_shared<ContentSearchFilterCompare>(QStringLiteral("Keywords"));
    const ContentList& contents = fixture.pictures->contents();
    std::size_t round = 0;
    for (auto _ : state) {
        QStringList keywords;
        for (const QString& word : kTypedTexts[round++ % 3].split(QLatin1Char(' ')))
            keywords << word;
        filter->setAcceptedValues(keywords);
        // The matches are collected and not just counted, so the baseline also pays for building a
        // result list. It starts empty each round, and its growth is part of the time.
        ContentList kept;
        for (const auto& content : contents)
            if (filter->check(content))
                kept.push_back(content);
        benchmark::DoNotOptimize(kept.size());
    }
}

// A reply of the service's shape with 200 hits.
QByteArray replyOf200Hits()
{
    // The hits differ in their id and in the number inside their URLs; the other fields repeat.
    // The ids run from 1000000 to 1000199, so each has seven digits.
    QJsonArray hits;
    for (int i = 0; i < kHits; ++i)
        hits.append(QJsonObject{{"id", 1000000 + i},
                                {"pageURL", QStringLiteral("https://pixabay.example/photos/red-apple-tree-%1/").arg(i)},
                                {"type", "photo"},
                                {"tags", "apple, tree, red"},
                                {"previewURL", QStringLiteral("https://cdn.pixabay.example/photo/%1_150.jpg").arg(i)},
                                {"previewWidth", 150},
                                {"previewHeight", 99},
                                {"webformatURL", QStringLiteral("https://pixabay.example/get/%1_640.jpg").arg(i)},
                                {"fullHDURL", QStringLiteral("https://pixabay.example/get/%1_1920.jpg").arg(i)},
                                {"imageWidth", 4000},
                                {"imageHeight", 2667},
                                {"views", 7671},
                                {"downloads", 6439},
                                {"likes", 5},
                                {"user_id", 48777},
                                {"user", "Josch13"}});
    // The two totals differ from each other and from the 200 hits present, so a reader that takes
    // the wrong count gives a different sum. Compact output leaves no whitespace for the parser to
    // skip.
    return QJsonDocument(QJsonObject{{"total", 4692}, {"totalHits", 500}, {"hits", hits}}).toJson(QJsonDocument::Compact);
}

struct AdapterFixture
{
    AdapterFixture()
    {
        registry->addRegisteredObject(FileSystem::IPathFactory::ID, std::make_shared<FileSystem::PathFactory>(
                                                                        std::make_shared<FileSystem::PathProvider>()));
        registry->addRegisteredObject(ILocalization::ID, std::make_shared<Localization>());
        // The temporary adapter serves only to be cloned; the one kept is configured by these
        // values and the registry, which is filled first for that reason.
        adapter = trovia::PixabayAdapter().clone({{"Type", "PixabayAdapter"},
                                                  {"ProviderBaseURL", "https://pixabay.example"},
                                                  {"ProviderSearchURL", "https://pixabay.example/api/"}},
                                                 registry);
    }
    std::shared_ptr<ObjectRegistry> registry = std::make_shared<ObjectRegistry>();
    std::shared_ptr<IOnlineContentSourceAdapter> adapter;
    // Kept as bytes and not as a parsed object, so every benchmark below pays for the parse in
    // each round.
    QByteArray reply = replyOf200Hits();
};

AdapterFixture& adapterFixture()
{
    static AdapterFixture fixture;
    return fixture;
}

// The query and everything the online source takes from one page's reply through the adapter, from
// the reply's bytes: the source parses them and hands the adapter the parsed object.
void QueryAndExtraction(benchmark::State& state)
{
    auto& fixture = adapterFixture();
    for (auto _ : state) {
        const QJsonObject response = QJsonDocument::fromJson(fixture.reply).object();
        const auto query = fixture.adapter->createQueryPath(QStringLiteral("red apple"), kHits);
        fixture.adapter->adaptQueryPath(query, 2);
        // Every value read goes into this sum, which is handed to DoNotOptimize at the end, so the
        // compiler can't drop a call whose result would otherwise be unused.
        std::size_t taken = fixture.adapter->isResponseValid(response) ? 1 : 0;
        taken += static_cast<std::size_t>(fixture.adapter->extractTotalResultCount(response));
        QJsonArray hits;
        fixture.adapter->extractContentDescriptions(response, hits);
        for (const auto& value : hits) {
            const QJsonObject hit = value.toObject();
            taken += static_cast<std::size_t>(fixture.adapter->extractOnlineId(hit).size());
            taken += static_cast<std::size_t>(fixture.adapter->extractTitle(hit).size());
            taken += fixture.adapter->extractDataPath(hit) ? 1 : 0;
            taken += fixture.adapter->extractPreviewPath(hit) ? 1 : 0;
        }
        benchmark::DoNotOptimize(taken);
    }
}

// The same job without the adapter: the reply parsed and the same fields of every hit read directly.
void ParseAndReadHits(benchmark::State& state)
{
    auto& fixture = adapterFixture();
    for (auto _ : state) {
        const QJsonObject response = QJsonDocument::fromJson(fixture.reply).object();
        // For this reply the sum comes to 5501: 1 for the hits being there, 500 for totalHits, and
        // 25 for each of the 200 hits (7 digits of id, 16 characters of tags, 1 for each of two
        // valid URLs).
        std::size_t taken = response.contains(QLatin1String("hits")) ? 1 : 0;
        taken += static_cast<std::size_t>(response.value(QLatin1String("totalHits")).toInt());
        for (const auto& value : response.value(QLatin1String("hits")).toArray()) {
            const QJsonObject hit = value.toObject();
            taken += static_cast<std::size_t>(QString::number(hit.value(QLatin1String("id")).toInt()).size());
            taken += static_cast<std::size_t>(hit.value(QLatin1String("tags")).toString().size());
            taken += QUrl(hit.value(QLatin1String("webformatURL")).toString()).isValid() ? 1 : 0;
            taken += QUrl(hit.value(QLatin1String("previewURL")).toString()).isValid() ? 1 : 0;
        }
        benchmark::DoNotOptimize(taken);
    }
}

// Reads no field of any hit, so QueryAndExtraction over this shows how much the query and the
// reading add to handling the same bytes.
void ParseReply(benchmark::State& state)
{
    auto& fixture = adapterFixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(fixture.reply).object().size());
}

// The macro registers each function under its own name, and main looks the results up by these
// names as plain strings, so a renamed function must be renamed there too.
BENCHMARK(TimerToSearchChanged)->Apply(measure);
BENCHMARK(SingleFilterEvaluation)->Apply(measure);
BENCHMARK(QueryAndExtraction)->Apply(measure);
BENCHMARK(ParseAndReadHits)->Apply(measure);
BENCHMARK(ParseReply)->Apply(measure);

} // namespace

int main(int argc, char** argv)
{
    return runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("Delayed keyword search over %d contents, and one page of %d online hits\n", kContents, kHits);
        },
        [](const RatioReporter& reporter) {
            // In each pair the measured benchmark comes first and its baseline second.
            // QueryAndExtraction stands in two pairs: one for the 2x target and one for scale.
            reporter.printMedianRatios("Median CPU time ratios (targets: search 1.5x, adapter 2x over the same "
                                       "reading without it; the parse alone for scale):",
                                       {{"TimerToSearchChanged", "SingleFilterEvaluation"},
                                        {"QueryAndExtraction", "ParseAndReadHits"},
                                        {"QueryAndExtraction", "ParseReply"}});
        });
}
