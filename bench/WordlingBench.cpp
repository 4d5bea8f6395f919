// Loading the word dictionaries from Debian's word lists (wngerman, wamerican) and the first query
// for German words, beside a bare QTextStream line read of the same bytes; reloading a 1 MB topic
// file, beside nlohmann's parse of the same bytes.

#include "BenchSupport.h"

#include <Wordling/IWordDictionaryModel.h>
#include <Wordling/impl/WordsByTopicDB.h>

#include <Core/FileSystem/PathFactory.h>
#include <Core/FileSystem/PathProvider.h>
#include <Core/LibraryEntry.h>
#include <Core/impl/ObjectRegistry.h>

#include <QFile>
#include <QResource>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <string>

namespace bench {

using namespace JXV;

// The leading ":/" makes this a Qt resource path, so nothing opens under it until main has
// registered the resource file. File names are appended directly, so the trailing slash has to
// stay.
const QString kDictionaryFolder = QStringLiteral(":/Dictionaries/Dictionaries/");
const char* const kDictionaryFiles[] = {"WordDictionary_base_de.txt", "WordDictionary_base_nrw.txt",
                                        "WordDictionary_base_en.txt"};

// One factory serves the whole process: the function-local statics are built on the first call,
// and every registry and the topic database share them afterwards.
std::shared_ptr<FileSystem::PathFactory> pathFactory()
{
    static const auto provider = std::make_shared<FileSystem::PathProvider>();
    static const auto factory = std::make_shared<FileSystem::PathFactory>(provider);
    return factory;
}

// Each call gives a registry that holds nothing but the path factory, so a model registered into
// it starts from scratch and not from an earlier iteration's objects.
std::shared_ptr<ObjectRegistry> newRegistry()
{
    auto registry = std::make_shared<ObjectRegistry>();
    registry->addRegisteredObject(FileSystem::IPathFactory::ID, pathFactory());
    return registry;
}

void registerObject(const std::string& id, const std::shared_ptr<IObjectRegistry>& registry)
{
    using Writer = void (*)(nlohmann::ordered_json&, const Wordling::LanguageCode&);
    // The address of to_json is only a marker for finding the library's registration entry; the
    // function is never called here. The cast to Writer picks one overload, since the address of
    // an overloaded name is ambiguous without it. Being static, the entry is looked up once per
    // process.
    static const RegisterObjectFunction entry =
        libraryEntryContaining(reinterpret_cast<const void*>(static_cast<Writer>(&Wordling::to_json)));
    entry(id, registry);
}

void TextStreamLines(benchmark::State& state)
{
    std::size_t lines = 0;
    for (auto _ : state) {
        // Reset for each pass, so the counter reports the lines of one pass and not a sum over
        // iterations.
        lines = 0;
        for (const char* name : kDictionaryFiles) {
            QFile file(kDictionaryFolder + QString::fromLatin1(name));
            // A file that does not open is skipped. That matters for the nrw list, which main does
            // not check for before registering this run.
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = file.readAll();
            QTextStream stream(bytes);
            // Under Qt 5 a text stream otherwise decodes with the locale's codec, which could
            // misread umlauts.
            stream.setCodec("UTF-8");
            while (!stream.atEnd()) {
                benchmark::DoNotOptimize(stream.readLine());
                ++lines;
            }
        }
    }
    state.counters["lines"] = double(lines);
}

void RegisterDictionaryModel(benchmark::State& state)
{
    std::size_t words = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto registry = newRegistry();
        state.ResumeTiming();
        // The only call inside the timed span. Building the registry, counting the words and
        // tearing down happen while the timer is paused.
        registerObject(Wordling::IWordDictionaryModel::ID, registry);
        state.PauseTiming();
        words = registry->getObject<Wordling::IWordDictionaryModel>(Wordling::IWordDictionaryModel::ID)->wordCount();
        // Dropped explicitly while paused; left to the end of the scope, the registry would be
        // destroyed after timing had resumed.
        registry.reset();
        state.ResumeTiming();
    }
    state.counters["words"] = double(words);
}

void FirstGermanWords(benchmark::State& state)
{
    std::size_t words = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto registry = newRegistry();
        // Registration runs untimed and on a fresh registry each iteration, so the timed allWords
        // call is always the first query its model receives.
        registerObject(Wordling::IWordDictionaryModel::ID, registry);
        const auto model = registry->getObject<Wordling::IWordDictionaryModel>(Wordling::IWordDictionaryModel::ID);
        state.ResumeTiming();
        words = model->allWords(3, "de").size();
        state.PauseTiming();
        registry.reset();
        state.ResumeTiming();
    }
    state.counters["words"] = double(words);
}

// About 1 MB of topic lists: German and English words with umlauts and ß.
struct TopicFile
{
    TopicFile()
    {
        static const char* const syllables[] = {"ba", "kü", "ßo", "lem", "rä", "tis", "mon", "gu",
                                                "an", "ber", "chö", "del", "ex", "fa", "gro", "hu"};
        std::string text = R"({"version":1,"wordLists":[)";
        // The size is tested only before a list begins, so the last list is always completed and
        // the text ends a little above 1,000,000 bytes. Even list numbers are German, odd ones
        // English.
        for (int list = 0; text.size() < 1'000'000; ++list) {
            text += list ? "," : "";
            text += R"({"title":"Thema )" + std::to_string(list) + R"(","langCode":")" + (list % 2 ? "en" : "de") +
                    R"(","words":[)";
            for (int w = 0; w < 40; ++w) {
                std::string word;
                // Spells n in base 16, lowest digit first, with each digit shifted by its position
                // k; a word has 3 to 5 syllables, depending on w. List 0, w 0 gives n = 1, then 0,
                // 0, so indices 1, 1, 2 and "küküßo". Three syllables cover only 4096 values of n,
                // so list 512 (n higher by 20480) repeats the three-syllable words of list 0.
                for (int n = list * 40 + w + 1, k = 0; k < 3 + w % 3; n /= 16, ++k)
                    word += syllables[(n + k) % 16];
                text += (w ? ",\"" : "\"") + word + "\"";
            }
            text += R"(],"source":0})";
        }
        text += "]}";
        bytes = QByteArray::fromStdString(text);
        // The local QFile closes when the constructor returns, which flushes its buffer, so
        // readers that open the path later find the whole text.
        QFile out(dir.filePath(QStringLiteral("topics.json")));
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
    }

    // Deletes the folder and topics.json when destroyed, so this object must outlive every
    // benchmark that reads the file.
    QTemporaryDir dir;
    QByteArray bytes;
};

// Built on first use. main asks for its size before the benchmarks run, so generating the text
// falls into no timed loop.
const TopicFile& topicFile()
{
    static const TopicFile file;
    return file;
}

// Reads from disk on every call, so the raw parse baseline carries the cost of the file access as
// well as the parsing.
QByteArray readTopicFile()
{
    QFile file(topicFile().dir.filePath(QStringLiteral("topics.json")));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void RawTopicParse(benchmark::State& state)
{
    for (auto _ : state) {
        const QByteArray bytes = readTopicFile();
        benchmark::DoNotOptimize(nlohmann::json::parse(bytes.begin(), bytes.end()));
    }
}
BENCHMARK(RawTopicParse)->Apply(measure);

void TopicReload(benchmark::State& state)
{
    // The database is constructed once, outside the loop, so only reload is timed. The second path
    // names a file that TopicFile does not create.
    Wordling::WordsByTopicDB database(pathFactory()->createPath(topicFile().dir.filePath(QStringLiteral("topics.json"))),
                                      pathFactory()->createPath(topicFile().dir.filePath(QStringLiteral("none.json"))));
    for (auto _ : state)
        database.reload();
    // Both languages are added because the generated lists alternate between them.
    state.counters["lists"] = double(database.allLists("de").size() + database.allLists("en").size());
}
BENCHMARK(TopicReload)->Apply(measure);

} // namespace bench

int main(int argc, char** argv)
{
    bench::initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Must precede the exists checks below, which look inside this resource.
    QResource::registerResource(QStringLiteral(VELMORA_DICTIONARIES));
    const bool haveLists = QFile::exists(bench::kDictionaryFolder + "WordDictionary_base_de.txt") &&
                           QFile::exists(bench::kDictionaryFolder + "WordDictionary_base_en.txt");
    if (haveLists) {
        // One load per run: each is a whole start of the word lists.
        benchmark::RegisterBenchmark("TextStreamLines", bench::TextStreamLines)->Apply(bench::measure)->Iterations(1);
        benchmark::RegisterBenchmark("RegisterDictionaryModel", bench::RegisterDictionaryModel)
            ->Apply(bench::measure)
            ->Iterations(1);
        benchmark::RegisterBenchmark("FirstGermanWords", bench::FirstGermanWords)->Apply(bench::measure)->Iterations(1);
    } else {
        std::printf("Skipping the dictionary runs: Debian's word lists (wngerman, wamerican) are not in %s\n",
                    VELMORA_DICTIONARIES);
    }
    std::printf("Topic file: %d bytes\n", int(bench::topicFile().bytes.size()));

    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double load = reporter.fastest("RegisterDictionaryModel");
    const double lines = reporter.fastest("TextStreamLines");
    // Both figures must be positive, so the line is left out when there is no time to report, and
    // the ratio never divides by zero.
    if (load > 0 && lines > 0)
        std::printf("\nDictionary model registration: %.0f ms (target: at most 1500 ms); bare line read %.0f ms, "
                    "%.1fx\n",
                    load, lines, load / lines);
    if (const double words = reporter.fastest("FirstGermanWords"); words > 0)
        std::printf("First allWords(3, \"de\"): %.0f ms (target: at most 1000 ms)\n", words);
    reporter.printRatios("Topic reload over nlohmann's parse (target: within 3x):",
                         {{"TopicReload", "RawTopicParse"}});
    benchmark::Shutdown();
    QResource::unregisterResource(QStringLiteral(VELMORA_DICTIONARIES));
    return 0;
}
