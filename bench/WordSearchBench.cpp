// Word search generation on a 10 x 10 grid with 10 words and a 40 x 40 grid with 30 words, against a
// 5,000-word dictionary and against ngerman (Debian's wngerman list, from Dictionaries.rcc beside the
// host), each with the refills it took and the cost of building one quick lookup of its grid; 2,400
// random settings drawn once, German and English in random order against ngerman and
// american-english, half of them on the bench's own words and half on the application's topic lists
// (a teacher's empty word list), and the largest grid a setting may ask for (100 x 100); the first
// and later builds of a dictionary's search; the peak memory of word searches in twelve language
// codes; reading 20 stored word searches through the factory manager. Every figure in milliseconds is
// the measuring thread's CPU time.

#include "BenchSupport.h"
#include "WordListSupport.h"

#include <Drillforge/DrillforgeManager.h>
#include <Drillforge/WordSearchPuzzle/impl/PuzzleQuickLookup.h>
#include <Drillforge/WordSearchPuzzle/WordSearchPuzzleDrillforge.h>
#include <Drillforge/WordSearchPuzzle/WordSearchPuzzleExercise.h>

#include <Serialization/DeSerializer.h>
#include <Serialization/SerializationFactoryManager.h>
#include <Serialization/SerializationObjectManager.h>

#include <Core/impl/ObjectRegistry.h>

#include <QFile>
#include <QResource>
#include <QTextStream>

#include <algorithm>
#include <random>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bench {
namespace {

using namespace JXV;

// A word list of Dictionaries.rcc beside the host, one word a line.
std::vector<UniString> wordList(const char* language)
{
    std::vector<UniString> list;
    // The resource file has to be registered before the ":/" path below can be resolved. If
    // registration fails, the open fails too and the list comes back empty.
    QResource::registerResource(QStringLiteral(VELMORA_DICTIONARIES));
    // The language fills the %1: "de" reads WordDictionary_base_de.txt.
    QFile file(QStringLiteral(":/Dictionaries/Dictionaries/WordDictionary_base_%1.txt").arg(QLatin1String(language)));
    if (!file.open(QIODevice::ReadOnly))
        return list;
    QTextStream stream(&file);
    // Without an explicit codec the stream would decode by the locale, and umlauts could differ
    // from one machine to the next.
    stream.setCodec("UTF-8");
    while (!stream.atEnd()) {
        // Trimming drops a carriage return or blanks at the line's ends, so they do not count as
        // symbols of the word; lines left empty are skipped.
        const QString line = stream.readLine().trimmed();
        if (!line.isEmpty())
            list.emplace_back(line.toUtf8().constData());
    }
    return list;
}

const std::vector<UniString>& ngerman()
{
    // Loaded on the first call and kept until the process ends. Bilingual compares the address of
    // this one vector to tell the languages apart, so the function has to go on returning the same
    // object.
    static const std::vector<UniString> words = wordList("de");
    return words;
}

const std::vector<UniString>& americanEnglish()
{
    static const std::vector<UniString> words = wordList("en");
    return words;
}

// Every n-th ngerman word, 5,000 in all.
const std::vector<UniString>& fiveThousand()
{
    static const std::vector<UniString> words = [] {
        std::vector<UniString> list;
        const auto& all = ngerman();
        // The spacing spreads the sample over the whole list: 12,000 words give a step of 2 and
        // the indices 0, 2 ... 9998. The lower bound of 1 covers a list shorter than 5,000, where
        // a step of 0 would repeat the first word; such a list is taken whole.
        const std::size_t step = std::max<std::size_t>(1, all.size() / 5000);
        for (std::size_t i = 0; i < all.size() && list.size() < 5000; i += step)
            list.push_back(all[i]);
        return list;
    }();
    return words;
}

// Callers take the first n words or a window of ten, so a count above 30 would run past the end of
// this list.
const std::vector<UniString> kWords = {
    "Hund",   "Katze", "Maus",  "Igel",   "Pferd",   "Esel",    "Ziege", "Schaf", "Kuh",    "Huhn",
    "Ente",   "Gans",  "Biene", "Fuchs",  "Hase",    "Reh",     "Wolf",  "Baer",  "Luchs",  "Dachs",
    "Otter",  "Adler", "Eule",  "Falke",  "Taube",   "Spatz",   "Amsel", "Meise", "Elster", "Kraehe"};

// The application's topic lists, as a host reads them.
const std::shared_ptr<TopicLists>& topicLists()
{
    // Shared by all exercises and by the drawn settings, whose topic numbers are positions in this
    // one object's lists().
    static const auto lists = std::make_shared<TopicLists>(QStringLiteral(VELMORA_WORD_LISTS));
    return lists;
}

// Keeps a dictionary together with the generator that works on it. The dictionary has to stay
// declared first, since members are initialized in declaration order and the generator's
// constructor receives it.
struct Generator
{
    explicit Generator(const std::vector<UniString>& words)
        : dictionary(std::make_shared<Dictionary>(words)), drillforge(dictionary)
    {
    }
    std::shared_ptr<Dictionary> dictionary;
    generator::WordSearchPuzzleDrillforge drillforge;
};

Generator& generatorFor(int dictionary)
{
    // Both generators are created by the first call, whichever is asked for, and live on across
    // benchmarks, so a search built for one row serves later rows on the same dictionary.
    static Generator small(fiveThousand());
    static Generator large(ngerman());
    return dictionary == 0 ? small : large;
}

// Per case: each generation's thread CPU time, the refills it took and one lookup's build time.
struct Figures
{
    // The three vectors grow together, one entry per generation, so equal positions belong to the
    // same run.
    std::vector<double> milliseconds;
    std::vector<int> refills;
    std::vector<double> lookupMilliseconds;
};
// The benchmark functions append here and main prints the content. A std::map keeps references to
// its entries valid when others are added, which the reference held during a run relies on.
std::map<std::string, Figures> g_figures;

// Takes the grid's side, the number of words and the dictionary (0 for the 5,000 words, otherwise
// ngerman) from the row's arguments. It keeps its own thread CPU figures beside the library's
// timing, because the report at the end needs the single runs and not only their summary.
void Generate(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    const int dictionary = static_cast<int>(state.range(2));
    Generator& generator = generatorFor(dictionary);
    // Asked for before the loop so that the one-time build of the German search does not land in
    // the first generation's time.
    generator.drillforge.dictionarySearch("de");
    // The label is also the row in the report: side 40 with dictionary 1 gives "40x40 ngerman".
    // Repetitions of a row add to the same entry.
    Figures& figures = g_figures[std::to_string(side) + "x" + std::to_string(side) + (dictionary ? " ngerman" : " 5000")];
    for (auto _ : state) {
        state.PauseTiming();
        // A new configuration and exercise per iteration keep a run from starting on the grid of
        // the one before; their construction is excluded from the timing.
        auto config = std::make_shared<exercise::WordSearchPuzzleExerciseConfig>(nullptr);
        config->setCustomWordPool(std::vector<UniString>(kWords.begin(), kWords.begin() + count));
        config->setGridSize({side, side});
        config->setDifficultyOptions(15);
        auto exercise = std::make_shared<exercise::WordSearchPuzzleExercise>(config);
        state.ResumeTiming();
        // The clock is read after ResumeTiming and again before PauseTiming, so the cost of those
        // two calls stays out of the figure.
        const double start = bench::threadMilliseconds();
        const bool placed = generator.drillforge.execute(exercise);
        figures.milliseconds.push_back(bench::threadMilliseconds() - start);
        state.PauseTiming();
        // Has to be read before the generator executes again, as the same generator object serves
        // the next iteration.
        figures.refills.push_back(generator.drillforge.refillCount());
        // Covers the constructor and one letter list, taken from the finished grid while the
        // benchmark's timer is paused. DoNotOptimize keeps the compiler from dropping the unused
        // result.
        const double lookupStart = bench::threadMilliseconds();
        const generator::PuzzleQuickLookup lookup(*exercise, generator::PuzzleQuickLookup::Everything);
        benchmark::DoNotOptimize(lookup.stlLetterList(true));
        figures.lookupMilliseconds.push_back(bench::threadMilliseconds() - lookupStart);
        if (!placed)
            state.SkipWithError("a generation failed");
        state.ResumeTiming();
    }
}

// The thread's CPU time of each generation: of random settings (all, those up to 30 x 30, and
// those whose language differs from the one before), and of the largest grid.
struct SettingsFigures
{
    // Holds one value per generation; afterLanguageChange and sameLanguage split the same values
    // into two groups, and upTo30 repeats the small grids among them.
    std::vector<double> all;
    std::vector<double> upTo30;
    std::vector<double> afterLanguageChange;
    std::vector<double> sameLanguage;
    std::vector<double> largest;
    std::size_t english = 0;
    std::size_t onTopicLists = 0;
};
SettingsFigures g_settings;

// Builds an exercise ready for execute. With a topic, the words come from that list and the count
// is passed as the number to use; without one, the first words of kWords form the pool, so the
// count has to lie within 0 ... 30.
std::shared_ptr<exercise::WordSearchPuzzleExercise> settingsExercise(int width, int height, int words, int options,
                                                                      int spelling, const char* language = "de",
                                                                      std::optional<std::size_t> topic = std::nullopt)
{
    auto config = std::make_shared<exercise::WordSearchPuzzleExerciseConfig>(topicLists());
    if (topic) {
        // The index is not checked: it has to be a position in the lists of topicLists(), as
        // randomSettings() draws it.
        const TopicLists::List& list = topicLists()->lists()[*topic];
        // The title and code together name the pool, which the configuration can look up in the
        // topic lists given to its constructor.
        config->setWordPoolID(std::make_pair(list.title, list.code));
        config->setNumWordsToUse(words);
    } else {
        config->setCustomWordPool(std::vector<UniString>(kWords.begin(), kWords.begin() + words));
    }
    config->setGridSize({width, height});
    config->setDifficultyOptions(options);
    // The cast accepts any integer, so callers have to pass a number the enumeration has; the
    // benchmarks use 0 to 2.
    config->setSpellingOption(static_cast<exercise::WordSearchPuzzleExerciseConfig::SpellingOption>(spelling));
    config->setLanguageCode(language);
    return std::make_shared<exercise::WordSearchPuzzleExercise>(config);
}

// ngerman for German, american-english for English, every list for any other code: as the host's
// word dictionary model serves them.
class Bilingual : public Wordling::IWordDictionaryModel, public AbstractRegisteredObject
{
public:
    bool loadDictionary(std::shared_ptr<const FileSystem::IPath>, const std::string&) override { return false; }
    std::vector<std::string> dictionaryList() const override { return {"base_de", "base_en"}; }
    std::vector<UniString> allWords(std::size_t minimumSymbols, const std::string& language) const override
    {
        std::vector<UniString> result;
        for (const auto* list : {&ngerman(), &americanEnglish()}) {
            // A list is skipped only when the other language is asked for by its exact code. "de"
            // leaves ngerman and "en" leaves american-english, while "xx" or "DE" skips neither
            // and gets both, ngerman first.
            if ((language == "de" && list != &ngerman()) || (language == "en" && list != &americanEnglish()))
                continue;
            for (const UniString& word : *list)
                if (word.symbolCount() >= minimumSymbols)
                    result.push_back(word);
        }
        return result;
    }
    void forEachWord(const std::string& language, const std::function<void(const UniString&)>& visit) const override
    {
        // The selection has to stay the same as in allWords, or the two calls would describe
        // different dictionaries for one code.
        for (const auto* list : {&ngerman(), &americanEnglish()}) {
            if ((language == "de" && list != &ngerman()) || (language == "en" && list != &americanEnglish()))
                continue;
            for (const UniString& word : *list)
                visit(word);
        }
    }
    std::size_t wordCount() const override { return ngerman().size() + americanEnglish().size(); }
    const UniString& word(std::size_t index) const override
    {
        // Both lists form one index range, German first: with 1,000 German words, index 999 is the
        // last of them and 1000 is the first English one. An index past both lists throws
        // std::out_of_range.
        return index < ngerman().size() ? ngerman().at(index) : americanEnglish().at(index - ngerman().size());
    }
    // Uses the same border as word(), so a word and its dictionary's id agree for any valid index.
    const std::string& wordDictionaryID(std::size_t index) const override { return index < ngerman().size() ? m_de : m_en; }

private:
    std::string m_de = "base_de";
    std::string m_en = "base_en";
};

struct Setting
{
    // The words are a count, at most 30 because they may be cut from kWords; the options and the
    // spelling are plain numbers that settingsExercise passes on.
    int width, height, words, options, spelling;
    // Points to a string literal, which outlives the settings; compare its text, not the pointer.
    const char* language;
    // A topic list of the language to draw the words from, else the bench's own words.
    std::optional<std::size_t> topic;
};


constexpr int kRandomSettings = 2400;

// Sides 3 ... 100 each, 1 ... 30 words, any options, any spelling, German or English at random:
// drawn once, each generated once.
const std::vector<Setting>& randomSettings()
{
    static const std::vector<Setting> settings = [] {
        // The fixed seed repeats the same sequence in every run with the same standard library, so
        // figures of two runs concern the same settings. Adding, removing or reordering a draw
        // below changes all the settings that follow.
        std::mt19937 engine(103);
        const auto draw = [&engine](int a, int b) { return std::uniform_int_distribution<int>(a, b)(engine); };
        std::vector<Setting> drawn;
        for (int i = 0; i < kRandomSettings; ++i) {
            Setting setting{};
            setting.width = draw(3, 100);
            setting.height = draw(3, 100);
            setting.words = draw(1, 30);
            setting.options = draw(1, 15);
            setting.spelling = draw(0, 2);
            setting.language = draw(0, 1) == 0 ? "de" : "en";
            // About half of the settings try for a topic list. The list is drawn evenly among
            // those of the setting's language, as a position in the full lists() and not in the
            // filtered vector.
            if (draw(0, 1) == 0) {
                std::vector<std::size_t> ofLanguage;
                for (std::size_t i = 0; i < topicLists()->lists().size(); ++i)
                    if (topicLists()->lists()[i].code == setting.language)
                        ofLanguage.push_back(i);
                // With no list in this language the setting keeps its empty topic and falls back
                // to the bench's own words; the check also keeps draw from getting an upper bound
                // of -1.
                if (!ofLanguage.empty())
                    setting.topic = ofLanguage[std::size_t(draw(0, int(ofLanguage.size()) - 1))];
            }
            drawn.push_back(setting);
        }
        return drawn;
    }();
    return settings;
}

// Runs all drawn settings through one generator and sorts each time into the groups the report
// compares. Sharing the generator across both languages is the point: if a change of language made
// it rebuild a search, afterLanguageChange would stand out against sameLanguage.
void RandomSettings(benchmark::State& state)
{
    static const auto model = std::make_shared<Bilingual>();
    static const generator::WordSearchPuzzleDrillforge drillforge(model);
    // Each language's first use builds its search once (measured apart, below).
    drillforge.dictionarySearch("de");
    // Both languages are prepared up front; otherwise the first English and the first German
    // setting would carry a build and distort the maximum.
    drillforge.dictionarySearch("en");
    for (auto _ : state) {
        // Matches neither language, so the first setting counts as a change. The order de, de, en
        // puts the first and third times under afterLanguageChange and the second under
        // sameLanguage.
        const char* previous = "";
        for (const Setting& setting : randomSettings()) {
            state.PauseTiming();
            const auto exercise = settingsExercise(setting.width, setting.height, setting.words, setting.options,
                                                   setting.spelling, setting.language, setting.topic);
            state.ResumeTiming();
            const double start = bench::threadMilliseconds();
            // The result is not looked at: a generation that returns false counts with its time
            // like the others.
            drillforge.execute(exercise);
            const double used = bench::threadMilliseconds() - start;
            g_settings.all.push_back(used);
            // Both sides have to fit: 30 x 30 counts, 30 x 31 does not.
            if (setting.width <= 30 && setting.height <= 30)
                g_settings.upTo30.push_back(used);
            if (std::string(previous) != setting.language)
                g_settings.afterLanguageChange.push_back(used);
            else
                g_settings.sameLanguage.push_back(used);
            if (std::string(setting.language) == "en")
                ++g_settings.english;
            if (setting.topic)
                ++g_settings.onTopicLists;
            previous = setting.language;
        }
    }
}

// Times German generations with all 30 of the bench's words on the large dictionary, at the
// generator's own side limit, so a changed limit changes this benchmark too.
void LargestGrid(benchmark::State& state)
{
    Generator& generator = generatorFor(1);
    generator.drillforge.dictionarySearch("de");
    for (auto _ : state) {
        state.PauseTiming();
        const auto exercise = settingsExercise(generator::WordSearchPuzzleDrillforge::kMaxGridSide,
                                               generator::WordSearchPuzzleDrillforge::kMaxGridSide, 30, 15, 2);
        state.ResumeTiming();
        const double start = bench::threadMilliseconds();
        generator.drillforge.execute(exercise);
        g_settings.largest.push_back(bench::threadMilliseconds() - start);
    }
}

// The thread CPU of each build of a search, the first of the process apart.
struct BuildFigures
{
    // Kept in the order of the runs, so the first element is the process's first build for this
    // code; sorting in place would lose that.
    std::vector<double> milliseconds;
    std::size_t nodes = 0;
};
std::map<std::string, BuildFigures> g_builds;

// The first use of a language in a fresh model builds its dictionary's search: German on
// ngerman, and an unknown code on every dictionary.
void BuildSearch(benchmark::State& state, const char* code)
{
    BuildFigures& figures = g_builds[code];
    for (auto _ : state) {
        const auto dictionary = std::make_shared<Bilingual>();
        const generator::WordSearchPuzzleDrillforge drillforge(dictionary);
        const double start = bench::threadMilliseconds();
        // Overwritten by each run rather than collected: the same dictionary is built every time,
        // so the last count stands for all.
        figures.nodes = drillforge.dictionarySearch(code).nodeCount();
        figures.milliseconds.push_back(bench::threadMilliseconds() - start);
    }
}

void BuildNgermanSearch(benchmark::State& state)
{
    BuildSearch(state, "de");
}

void BuildEveryDictionarySearch(benchmark::State& state)
{
    BuildSearch(state, "xx");
}

// Word searches in twelve language codes, German, English and ten that select every dictionary
// (an unknown one among them), in one process: the peak resident memory afterwards. Its figure is
// the process's, so the row is run alone (--benchmark_filter=TwelveLanguageCodes).
const std::vector<std::string> kTwelveCodes = {"de", "en", "fr", "es", "it", "nl", "pl", "tr", "DE", "de-DE", "", "xx"};
long g_peakBefore = 0;
long g_peakAfter = 0;

// Sends one small exercise per code through a single generator, so whatever it holds for each
// language adds up in the process. The peak is a high-water mark that does not fall again, which
// is why earlier benchmarks in the same process would hide the growth.
void TwelveLanguageCodes(benchmark::State& state)
{
    for (auto _ : state) {
        const auto dictionary = std::make_shared<Bilingual>();
        // Loads both word lists before the first reading, so that their memory is part of the
        // figure before and not charged to the generator.
        ngerman();
        americanEnglish();
        g_peakBefore = bench::ownPeakKilobytes();
        const generator::WordSearchPuzzleDrillforge drillforge(dictionary);
        for (const std::string& code : kTwelveCodes)
            drillforge.execute(settingsExercise(20, 20, 15, 15, 2, code.c_str()));
        g_peakAfter = bench::ownPeakKilobytes();
    }
}

// A registry with the generator manager, the topic lists (none) and ngerman, and its factories.
struct ReadingServices
{
    ReadingServices()
    {
        registry->addRegisteredObject(drillforge::DrillforgeManager::ID, manager);
        registry->addRegisteredObject(Wordling::IWordsByTopicDB::ID, std::make_shared<NoTopics>());
        registry->addRegisteredObject(Wordling::IWordDictionaryModel::ID, std::make_shared<Dictionary>(ngerman()));
        // Created once the services are registered, so the registry it receives is already filled.
        factories = std::make_shared<serialization::SerializationFactoryManager>(registry);
        manager->generator<generator::IWordSearchPuzzleDrillforge>();
        // Twenty stored puzzles of 10 x 10 with 10 words each.
        const auto& drillforge = dynamic_cast<const generator::WordSearchPuzzleDrillforge&>(
            *manager->generator<generator::IWordSearchPuzzleDrillforge>());
        for (int i = 0; i < 20; ++i) {
            auto config = std::make_shared<exercise::WordSearchPuzzleExerciseConfig>(nullptr);
            // A window of ten words that moves by one: i = 0 takes words 0 to 9, i = 9 takes 9 to
            // 18, and i = 10 starts over. The end stays at 19 or below, well inside the 30 words.
            config->setCustomWordPool(std::vector<UniString>(kWords.begin() + i % 10, kWords.begin() + i % 10 + 10));
            auto exercise = std::make_shared<exercise::WordSearchPuzzleExercise>(config);
            drillforge.updateValues(*exercise);
            // Stored as text, so that a reading run starts from the string and includes the parse.
            stored.push_back(exercise->toJson(serialization::JsonPointer(),
                                              std::make_shared<serialization::SerializationObjectManager>())
                                 .dump());
        }
    }

    std::shared_ptr<ObjectRegistry> registry = std::make_shared<ObjectRegistry>();
    std::shared_ptr<drillforge::DrillforgeManager> manager = std::make_shared<drillforge::DrillforgeManager>(registry);
    std::shared_ptr<serialization::SerializationFactoryManager> factories;
    std::vector<std::string> stored;
};

void ReadTwentyStored(benchmark::State& state)
{
    // Built on the first call and outside the measured loop, so generating the puzzles is not part
    // of the reading time.
    static ReadingServices services;
    for (auto _ : state)
        for (const std::string& text : services.stored) {
            serialization::DeSerializer deserializer(services.factories, serialization::Json::parse(text));
            benchmark::DoNotOptimize(
                deserializer.deserializeObject<exercise::IWordSearchPuzzleExercise>(serialization::JsonPointer()));
        }
}

// Does the parse alone on texts generated the same way; set against ReadTwentyStored it shows how
// much of the reading is left for building the objects. Its services are a second instance,
// separate from the ones used there.
void ParseTwentyStored(benchmark::State& state)
{
    static ReadingServices services;
    for (auto _ : state)
        for (const std::string& text : services.stored)
            benchmark::DoNotOptimize(serialization::Json::parse(text));
}

// The arguments are side, word count and dictionary, in the order Generate reads them.
BENCHMARK(Generate)->Args({10, 10, 0})->Args({10, 10, 1})->Iterations(20)->Apply(bench::measure);
BENCHMARK(Generate)->Args({40, 30, 0})->Args({40, 30, 1})->Iterations(4)->Apply(bench::measure);
// One pass: every setting is fresh, none comes again in a later repetition.
BENCHMARK(RandomSettings)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LargestGrid)->Iterations(5)->Apply(bench::measure);
BENCHMARK(BuildNgermanSearch)->Iterations(1)->Apply(bench::measure);
BENCHMARK(BuildEveryDictionarySearch)->Iterations(1)->Apply(bench::measure);
// One iteration and one repetition, because a second pass would start with the peak already raised
// by the first and show no growth.
BENCHMARK(TwelveLanguageCodes)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadTwentyStored)->Iterations(3)->Apply(bench::measure);
BENCHMARK(ParseTwentyStored)->Apply(bench::measure);

// Takes its values by copy because it sorts them, leaving the callers' run order intact. For an
// even count it returns the upper of the two middle values: 1, 2, 3, 4 gives index 2, the value 3.
// No values give 0.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // The index is the share of the count, cut to a whole number: 0.99 of 2,400 values gives index
    // 2376. A share of 1.0 would point one past the end, so the bound brings it back to the last
    // value, which is how the report gets its maximum.
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * double(values.size())))];
}

} // namespace
} // namespace bench

int main(int argc, char** argv)
{
    // The second callback reads the figures the benchmark functions left in the file's globals, so
    // it has to run after them.
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("ngerman: %zu words, american-english: %zu words; the 5,000-word dictionary takes every "
                        "n-th ngerman word.\n",
                        bench::ngerman().size(), bench::americanEnglish().size());
        },
        [](const bench::RatioReporter& reporter) {
            std::printf("\nGeneration per grid, thread CPU (targets: 10x10 median at most 100 ms, 40x40 on ngerman at most 1 s, "
                        "no run above 3 s):\n");
            for (const auto& [name, figures] : bench::g_figures) {
                // Summed as a double so that the mean keeps its fraction.
                double refills = 0;
                for (const int count : figures.refills)
                    refills += count;
                std::printf("  %-16s median %8.2f ms  slowest %8.2f ms  refillCount() mean %6.1f max %3d  "
                            "lookup build %.3f ms\n",
                            name.c_str(), bench::median(figures.milliseconds),
                            *std::max_element(figures.milliseconds.begin(), figures.milliseconds.end()),
                            refills / double(figures.refills.size()),
                            *std::max_element(figures.refills.begin(), figures.refills.end()),
                            bench::median(figures.lookupMilliseconds));
            }
            const auto& settings = bench::g_settings;
            const auto over = [](const std::vector<double>& values, double bound) {
                // Counts strictly above the bound; a run of exactly 50 ms is not counted.
                return std::count_if(values.begin(), values.end(), [bound](double v) { return v > bound; });
            };
            std::printf("\nRandom settings, thread CPU per generation (%zu settings drawn once, sides 3 to 100, "
                        "%zu English on american-english, the others German on ngerman, in random order; %zu on the "
                        "application's topic lists, the others on the bench's own words):\n"
                        "  median %.2f ms (target: at most 20 ms), p99 %.2f ms, max %.2f ms (target: under 50 ms), "
                        "%zd above 50 ms\n",
                        settings.all.size(), settings.english, settings.onTopicLists, bench::median(settings.all),
                        bench::percentile(settings.all, 0.99), bench::percentile(settings.all, 1.0),
                        over(settings.all, 50));
            std::printf("  after a change of language (%zu settings): median %.2f ms, p99 %.2f ms, max %.2f ms; "
                        "in the language before (%zu settings, the baseline): median %.2f ms; ratio of the medians "
                        "%.2f (target: about 1, no rebuild on a change)\n",
                        settings.afterLanguageChange.size(), bench::median(settings.afterLanguageChange),
                        bench::percentile(settings.afterLanguageChange, 0.99),
                        bench::percentile(settings.afterLanguageChange, 1.0), settings.sameLanguage.size(),
                        bench::median(settings.sameLanguage),
                        bench::median(settings.afterLanguageChange) / bench::median(settings.sameLanguage));
            std::printf("  up to 30 x 30 (%zu settings): slowest %.2f ms, %zd above 50 ms (target: none above 50 ms)\n",
                        settings.upTo30.size(), bench::percentile(settings.upTo30, 1.0), over(settings.upTo30, 50));
            std::printf("  largest grid, 100 x 100 with 30 words: median %.2f ms, slowest %.2f ms (target: under 200 ms)\n",
                        bench::median(settings.largest), bench::percentile(settings.largest, 1.0));
            std::printf("\nA dictionary's search, built at the first use of its language, thread CPU:\n");
            for (const auto& [code, figures] : bench::g_builds) {
                // The entry is created before the measuring loop, so it can exist without a time;
                // front() below needs at least one.
                if (figures.milliseconds.empty())
                    continue;
                std::printf("  %-34s first of the process %.1f ms, median %.1f ms, slowest %.1f ms (target: each under "
                            "50 ms), %zu nodes\n",
                            std::string(code) == "de" ? "German on ngerman" : "an unknown code on every dictionary",
                            figures.milliseconds.front(), bench::median(figures.milliseconds),
                            bench::percentile(figures.milliseconds, 1.0), figures.nodes);
            }
            // Stays 0 unless TwelveLanguageCodes has run, so the line is left out when a filter
            // excludes that benchmark.
            if (bench::g_peakAfter > 0)
                std::printf("Word searches in %zu language codes in one process: peak resident memory %.0f MB, %.0f MB "
                            "before the first (target: under 200 MB; run alone)\n",
                            bench::kTwelveCodes.size(), double(bench::g_peakAfter) / 1024, double(bench::g_peakBefore) / 1024);
            // The two names passed to the reporter repeat the benchmark functions' names, so
            // renaming a function means changing them here as well.
            std::printf("Reading 20 stored word searches through the factory manager: median %.1f ms "
                        "(target: at most 1 s); their raw parse %.2f ms\n",
                        reporter.median("ReadTwentyStored"), reporter.median("ParseTwentyStored"));
        });
}
