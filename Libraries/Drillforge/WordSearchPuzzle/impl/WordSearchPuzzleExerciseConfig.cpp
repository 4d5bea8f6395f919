/*
 * Stores the settings of a word search and tells listeners which of them changed. A public setter
 * gathers property ids in a set through the internal setters, which write a field just when its
 * value differs, and then sends the set as one report. Setters that affect which words are usable
 * also lower the word count to what the pool still offers before reporting. The pool comes from
 * the topic database if a topic is chosen, otherwise from the custom words. The rest reads and
 * writes the grid size as JSON and registers a factory that creates configs with access to that
 * database.
 */
#include <Drillforge/WordSearchPuzzle/WordSearchPuzzleExerciseConfig.h>

#include <Serialization/DeSerializer.h>
#include <Serialization/SerializationFactoryRegistry.h>

#include <cmath>
#include <limits>

namespace JXV::exercise {

namespace {

using Changed = WordSearchPuzzleExerciseConfig::ChangedProperty;
using Spelling = WordSearchPuzzleExerciseConfig::SpellingOption;
using Umlauts = WordSearchPuzzleExerciseConfig::UmlautBehaviorOption;

// Mask of the direction flags, used to notice options that allow no direction at all.
constexpr int kDirectionBits = WordSearchPuzzleExerciseConfig::AllowHorizontal |
                               WordSearchPuzzleExerciseConfig::AllowVertical |
                               WordSearchPuzzleExerciseConfig::AllowDiagonal;

// Whether a pool word survives the length, umlaut and ß rules the generator applies.
bool isUsableWord(const UniString& word, int maxWordLength, Umlauts umlauts, Spelling spelling)
{
    // A negative limit counts as 0; cast directly to an unsigned type it would become huge and let
    // every word through.
    if (word.symbolCount() > static_cast<std::size_t>(std::max(maxWordLength, 0)))
        return false;
    // Lower case first, so that a capital Ä, Ö or Ü is caught by the same comparisons.
    UniString copy = word.lower();
    if (umlauts == Umlauts::Exclude &&
        (copy.contains("ä", true) || copy.contains("ö", true) || copy.contains("ü", true)))
        return false;
    if (umlauts == Umlauts::Replace) {
        copy.replace("ä", "ae", true);
        copy.replace("ö", "oe", true);
        copy.replace("ü", "ue", true);
    }
    if (spelling == Spelling::UpperCase)
        copy.replace("ß", "ss", true);
    // Measured again because the replacements lengthen a word: with a limit of 3, "Bär" passes the
    // first check but becomes "baer" with 4 symbols and is rejected. Likewise "Straße" grows from
    // 6 to 7 in upper case.
    return copy.symbolCount() <= static_cast<std::size_t>(std::max(maxWordLength, 0));
}

// One JSON grid side: a number within int (a fraction truncated) or a boolean.
std::int32_t gridSide(const serialization::Json& json)
{
    if (json.is_boolean())
        return json.get<bool>() ? 1 : 0;
    if (json.is_number_integer()) {
        const auto value = json.get<std::int64_t>();
        // The library also counts unsigned values as integers, and reading one above the signed
        // 64-bit range wraps around. 18446744073709551615 would arrive as -1 and pass the range
        // check below, so the unsigned value is tested on its own.
        if (json.is_number_unsigned() && json.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int32_t>::max()))
            throw nlohmann::detail::out_of_range::create(406, "grid side out of range", &json);
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
            throw nlohmann::detail::out_of_range::create(406, "grid side out of range", &json);
        return static_cast<std::int32_t>(value);
    }
    if (json.is_number_float()) {
        // Truncating before the range check lets 2147483647.9 through as 2147483647. The finite
        // test is needed because NaN compares false against both bounds and would reach the cast.
        const double value = std::trunc(json.get<double>());
        if (!std::isfinite(value) || value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max())
            throw nlohmann::detail::out_of_range::create(406, "grid side out of range", &json);
        return static_cast<std::int32_t>(value);
    }
    throw nlohmann::detail::type_error::create(302, std::string("type must be number, but is ") + json.type_name(),
                                               &json);
}

} // namespace

// The order, width and then height, must match what from_json() reads.
void to_json(serialization::Json& json, const GridSize& size)
{
    json = serialization::Json::array({size.width, size.height});
}

// Entries after the second are ignored, so [10.9, 8, 5] gives 10 by 8. The minimum applied by
// setGridSize() is not applied here.
void from_json(const serialization::Json& json, GridSize& size)
{
    if (!json.is_array())
        throw nlohmann::detail::type_error::create(302, std::string("type must be array, but is ") + json.type_name(),
                                                   &json);
    if (json.size() < 2)
        throw nlohmann::detail::out_of_range::create(401, "gridSize needs a width and a height", &json);
    const std::int32_t width = gridSide(json[0]);
    const std::int32_t height = gridSide(json[1]);
    // Assigned after both sides were read, so a bad height does not leave a half-changed size
    // behind.
    size = GridSize{width, height};
}

// The database is held weakly: the config does not keep it alive, and each use has to lock it and
// cope with null.
WordSearchPuzzleExerciseConfig::WordSearchPuzzleExerciseConfig(std::shared_ptr<Wordling::IWordsByTopicDB> db)
    : m_changedSignal(std::make_shared<Signals::CollectingSetSignal<ChangedProperty>>()), m_wordsByTopicDB(db)
{
    m_changedSignal->setOwnerType(typeid(WordSearchPuzzleExerciseConfig));
}

// The copy gets a signal of its own, so listeners of the source hear nothing from it. Constructing
// reports nothing either.
WordSearchPuzzleExerciseConfig::WordSearchPuzzleExerciseConfig(const WordSearchPuzzleExerciseConfig& other)
    : IExerciseConfig(),
      AbstractExerciseConfig(other),
      m_changedSignal(std::make_shared<Signals::CollectingSetSignal<ChangedProperty>>()),
      m_wordFilterChanged(other.m_wordFilterChanged),
      m_wordsByTopicDB(other.m_wordsByTopicDB.lock()),
      m_creationMode(other.m_creationMode),
      m_wordPoolID(other.m_wordPoolID),
      m_languageCode(other.m_languageCode),
      m_gridSize(other.m_gridSize),
      m_spellingOption(other.m_spellingOption),
      m_difficultyOptions(other.m_difficultyOptions),
      m_numWordsToUse(other.m_numWordsToUse),
      m_maxWordLength(other.m_maxWordLength),
      m_umlautBehavior(other.m_umlautBehavior),
      m_placedWords(other.m_placedWords),
      m_customWordPool(other.m_customWordPool),
      m_highlightInitials(other.m_highlightInitials)
{
    m_changedSignal->setOwnerType(typeid(WordSearchPuzzleExerciseConfig));
}

// Listeners of this object stay connected and receive one report naming just the properties that
// differ. The signal and the database reference are not taken over. The creation mode is copied
// without being reported.
WordSearchPuzzleExerciseConfig& WordSearchPuzzleExerciseConfig::operator=(const WordSearchPuzzleExerciseConfig& other)
{
    if (&other == this)
        return *this;
    AbstractExerciseConfig::operator=(other);
    m_creationMode = other.m_creationMode;
    ChangedProperties changes;
    // The internal setters are used because the public ones would report one by one and could
    // adjust values midway, for example cap the word count against a pool not yet copied.
    internalSetWordPoolID(other.m_wordPoolID, changes);
    internalSetLanguageCode(other.m_languageCode, changes);
    internalSetGridSize(other.m_gridSize, changes);
    internalSetSpellingOption(other.m_spellingOption, changes);
    internalSetDifficultyOptions(other.m_difficultyOptions, changes);
    internalSetNumWordsToUse(other.m_numWordsToUse, changes);
    internalSetMaxWordLength(other.m_maxWordLength, changes);
    internalSetUmlautBehaviour(other.m_umlautBehavior, changes);
    internalSetPlacedWords(other.m_placedWords, changes);
    internalSetCustomWordPool(other.m_customWordPool, changes);
    internalSetHighlightInitials(other.m_highlightInitials, changes);
    m_wordFilterChanged = other.m_wordFilterChanged;
    report(changes);
    return *this;
}

WordSearchPuzzleExerciseConfig::~WordSearchPuzzleExerciseConfig() = default;

bool WordSearchPuzzleExerciseConfig::operator==(const WordSearchPuzzleExerciseConfig& other) const
{
    return AbstractSerializationPropContainer::operator==(other);
}

// Call this last, once the fields agree with each other, since listeners may read the config while
// handling the report. An empty set sends nothing.
void WordSearchPuzzleExerciseConfig::report(const ChangedProperties& changes)
{
    if (!changes.empty())
        m_changedSignal->emit(changes);
}

void WordSearchPuzzleExerciseConfig::setWordPoolID(const WordPoolID& id)
{
    // Has to be read before the new id is stored, as it tells a first topic from a switch between
    // topics.
    const bool hadPool = m_wordPoolID.has_value();
    ChangedProperties changes;
    internalSetWordPoolID(id, changes);
    if (changes.empty())
        return;
    if (id) {
        // The id carries a topic and its language, so the language follows the pool. Clearing the
        // id leaves the language as it was.
        internalSetLanguageCode(id->second, changes);
        // A first topic list starts with 10 of its words rather than all of them.
        if (!hadPool && m_numWordsToUse == 0 && usedWordPool().size() > 10)
            internalSetNumWordsToUse(10, changes);
    }
    // Runs after the starting count is set. A first topic with 25 words raises a count of 0 to 10,
    // and if just 7 of them pass the filters, this lowers it to 7. The listener gets one report
    // with the final count.
    adaptUsedWordsCountToConstraints(changes);
    report(changes);
}

void WordSearchPuzzleExerciseConfig::setLanguageCode(const std::string& code)
{
    ChangedProperties changes;
    internalSetLanguageCode(code, changes);
    report(changes);
}

void WordSearchPuzzleExerciseConfig::setGridSize(GridSize size)
{
    ChangedProperties changes;
    // Any side below 3 is stored as 2, so 1, 0 and -5 all become 2 while 3 stays 3. This happens
    // before the comparison, so setting 1 on a side that is already 2 is no change.
    internalSetGridSize(GridSize{size.width < 3 ? 2 : size.width, size.height < 3 ? 2 : size.height}, changes);
    report(changes);
}

void WordSearchPuzzleExerciseConfig::setSpellingOption(SpellingOption option)
{
    ChangedProperties changes;
    internalSetSpellingOption(option, changes);
    if (changes.empty())
        return;
    // Set before reporting so that listeners can already see it, and skipped when the option was
    // the same. The spelling acts as a filter because ß takes two letters in upper case.
    m_wordFilterChanged = true;
    adaptUsedWordsCountToConstraints(changes);
    report(changes);
}

void WordSearchPuzzleExerciseConfig::setDifficultyOptions(int options)
{
    ChangedProperties changes;
    // With no direction flag set, horizontal is added; the other bits are kept as given.
    internalSetDifficultyOptions((options & kDirectionBits) == 0 ? options | AllowHorizontal : options, changes);
    report(changes);
}

void WordSearchPuzzleExerciseConfig::setNumWordsToUse(int count)
{
    ChangedProperties changes;
    // Capped by the words usable right now, so a request for 20 with 12 usable words stores 12.
    // The pool and the filters should therefore be set before the count.
    internalSetNumWordsToUse(std::min(count, filteredWordsCount()), changes);
    report(changes);
}

void WordSearchPuzzleExerciseConfig::setMaxWordLength(int length)
{
    ChangedProperties changes;
    internalSetMaxWordLength(length, changes);
    if (changes.empty())
        return;
    m_wordFilterChanged = true;
    // A lower limit can shrink the count, but a higher one does not bring it back: 8 words cut to
    // 5 stay at 5 until the count is set again.
    adaptUsedWordsCountToConstraints(changes);
    report(changes);
}

void WordSearchPuzzleExerciseConfig::setUmlautBehavior(UmlautBehaviorOption behavior)
{
    ChangedProperties changes;
    internalSetUmlautBehaviour(behavior, changes);
    if (changes.empty())
        return;
    m_wordFilterChanged = true;
    adaptUsedWordsCountToConstraints(changes);
    report(changes);
}

void WordSearchPuzzleExerciseConfig::setPlacedWords(const std::vector<UniString>& words)
{
    ChangedProperties changes;
    internalSetPlacedWords(words, changes);
    report(changes);
}

// The word count is checked against the pool in use, so while a topic is chosen the custom words
// do not affect it. The change is reported all the same.
void WordSearchPuzzleExerciseConfig::setCustomWordPool(const std::vector<UniString>& words)
{
    ChangedProperties changes;
    internalSetCustomWordPool(words, changes);
    if (changes.empty())
        return;
    adaptUsedWordsCountToConstraints(changes);
    report(changes);
}

void WordSearchPuzzleExerciseConfig::setHighlightInitials(bool highlight)
{
    ChangedProperties changes;
    internalSetHighlightInitials(highlight, changes);
    report(changes);
}

namespace {

// Shared core of the simple internal setters. An equal value leaves both the field and the set
// untouched, which is what lets callers take an empty set as "nothing happened".
template <class T>
void storeChange(T& field, const T& value, Changed id, WordSearchPuzzleExerciseConfig::ChangedProperties& changes)
{
    if (field == value)
        return;
    field = value;
    changes.insert(id);
}

// Order counts: the same words in another sequence are a change. The size test comes first because
// the three-iterator std::equal would read past the end of a shorter second list.
bool sameWords(const std::vector<UniString>& a, const std::vector<UniString>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// Two absent ids are equal, one absent id differs from any present one, and otherwise topic and
// language must both match.
bool samePool(const WordSearchPuzzleExerciseConfig::WordPoolID& a, const WordSearchPuzzleExerciseConfig::WordPoolID& b)
{
    if (!a || !b)
        return !a && !b;
    return a->first == b->first && a->second == b->second;
}

} // namespace

// Like the other internal setters it neither reports nor adapts dependent settings; that is left
// to the caller, who passes one set through several of them.
void WordSearchPuzzleExerciseConfig::internalSetWordPoolID(const WordPoolID& id, ChangedProperties& changes)
{
    if (samePool(m_wordPoolID, id))
        return;
    m_wordPoolID = id;
    changes.insert(Changed::WordPoolID);
}

void WordSearchPuzzleExerciseConfig::internalSetLanguageCode(const std::string& code, ChangedProperties& changes)
{
    storeChange(m_languageCode, code, Changed::LanguageCode, changes);
}

void WordSearchPuzzleExerciseConfig::internalSetGridSize(GridSize size, ChangedProperties& changes)
{
    storeChange(m_gridSize, size, Changed::GridSize, changes);
}

void WordSearchPuzzleExerciseConfig::internalSetSpellingOption(SpellingOption option, ChangedProperties& changes)
{
    storeChange(m_spellingOption, option, Changed::SpellingOption, changes);
}

void WordSearchPuzzleExerciseConfig::internalSetDifficultyOptions(int options, ChangedProperties& changes)
{
    storeChange(m_difficultyOptions, options, Changed::DifficultyOptions, changes);
}

// Stores the count without a cap, so callers must limit it themselves where that matters.
void WordSearchPuzzleExerciseConfig::internalSetNumWordsToUse(int count, ChangedProperties& changes)
{
    storeChange(m_numWordsToUse, count, Changed::NumWordsToUse, changes);
}

void WordSearchPuzzleExerciseConfig::internalSetMaxWordLength(int length, ChangedProperties& changes)
{
    storeChange(m_maxWordLength, length, Changed::MaxWordLength, changes);
}

void WordSearchPuzzleExerciseConfig::internalSetUmlautBehaviour(UmlautBehaviorOption behavior, ChangedProperties& changes)
{
    storeChange(m_umlautBehavior, behavior, Changed::UmlautBehavior, changes);
}

void WordSearchPuzzleExerciseConfig::internalSetPlacedWords(const std::vector<UniString>& words, ChangedProperties& changes)
{
    if (sameWords(m_placedWords, words))
        return;
    m_placedWords = words;
    changes.insert(Changed::PlacedWords);
}

void WordSearchPuzzleExerciseConfig::internalSetCustomWordPool(const std::vector<UniString>& words,
                                                               ChangedProperties& changes)
{
    if (sameWords(m_customWordPool, words))
        return;
    m_customWordPool = words;
    changes.insert(Changed::CustomWordPool);
}

void WordSearchPuzzleExerciseConfig::internalSetHighlightInitials(bool highlight, ChangedProperties& changes)
{
    storeChange(m_highlightInitials, highlight, Changed::HighlightInitials, changes);
}

// Only ever lowers the count, and adds to the caller's set so that cause and consequence go out in
// one report. A count of 0 is left alone, and a count reaches 0 when no word is usable.
void WordSearchPuzzleExerciseConfig::adaptUsedWordsCountToConstraints(ChangedProperties& changes)
{
    if (m_numWordsToUse == 0)
        return;
    const int usable = filteredWordsCount();
    if (usable < m_numWordsToUse)
        internalSetNumWordsToUse(usable, changes);
}

// A chosen topic takes precedence over the custom words, even if the database is gone, in which
// case the pool is empty. Topic words are fetched on each call, so keep the result when it is
// needed repeatedly.
std::vector<UniString> WordSearchPuzzleExerciseConfig::usedWordPool() const
{
    if (!m_wordPoolID)
        return m_customWordPool;
    const auto database = m_wordsByTopicDB.lock();
    if (!database)
        return {};
    return database->wordsForTopic(m_wordPoolID->first, Wordling::LanguageCode(m_wordPoolID->second));
}

// Counts afresh on each call with the current filters, so the fields must already hold their new
// values when this is used to adapt the word count.
int WordSearchPuzzleExerciseConfig::filteredWordsCount() const
{
    int count = 0;
    for (const UniString& word : usedWordPool())
        if (isUsableWord(word, m_maxWordLength, m_umlautBehavior, m_spellingOption))
            ++count;
    return count;
}

std::vector<UniString> WordSearchPuzzleExerciseConfig::placedWordsWithAppliedSpelling() const
{
    // Works on a copy, so the stored words keep their original spelling and the option can be
    // switched back and forth. Options other than upper and lower case return them unchanged.
    std::vector<UniString> words = m_placedWords;
    for (UniString& word : words) {
        if (m_spellingOption == SpellingOption::UpperCase) {
            // Upper case keeps ß as ẞ; the grid spells it ss, so the list does too.
            word.replace("ß", "ss", true);
            word = word.upper();
        } else if (m_spellingOption == SpellingOption::LowerCase) {
            word = word.lower();
        }
    }
    return words;
}

// The cache is weak, so it does not prolong the database's life, and an expired entry leads to a
// new lookup. A null result is not remembered as final: the next call asks the registry again.
std::shared_ptr<Wordling::IWordsByTopicDB> wordsByTopicDatabase(const std::weak_ptr<IObjectRegistry>& registry,
                                                               std::weak_ptr<Wordling::IWordsByTopicDB>& cache)
{
    if (auto database = cache.lock())
        return database;
    const auto objects = registry.lock();
    if (!objects)
        return nullptr;
    auto database = objects->getObject<Wordling::IWordsByTopicDB>(Wordling::IWordsByTopicDB::ID);
    cache = database;
    return database;
}

WordSearchPuzzleExerciseConfigSerializationFactory::WordSearchPuzzleExerciseConfigSerializationFactory(
    const std::shared_ptr<IObjectRegistry>& registry)
    : m_registry(registry)
{
}

WordSearchPuzzleExerciseConfigSerializationFactory::~WordSearchPuzzleExerciseConfigSerializationFactory() = default;

// Accepts the fixed id as well as the compiler's own type name, whose text differs between
// compilers.
bool WordSearchPuzzleExerciseConfigSerializationFactory::isTypeSupported(const std::string& typeId) const
{
    return typeId == kTypeId || typeId == typeid(WordSearchPuzzleExerciseConfig).name();
}

// The std::any holds a shared_ptr to the concrete config type, and std::any_cast has to name
// exactly that type. The config is created even if no database can be found; its topic pool is
// then empty.
std::any WordSearchPuzzleExerciseConfigSerializationFactory::createDefaultObject(const std::type_info&,
                                                                                  const serialization::Json&) const
{
    return std::make_shared<WordSearchPuzzleExerciseConfig>(wordsByTopicDatabase(m_registry, m_database));
}

WordSearchPuzzleExerciseConfigSerializationFactoryRegistrator::WordSearchPuzzleExerciseConfigSerializationFactoryRegistrator()
{
    // Only the creator function is stored here. The factory itself is made when the creator is
    // called with an object registry, which need not exist yet at this point.
    serialization::SerializationFactoryRegistry::instance().addCreator([](std::shared_ptr<IObjectRegistry> registry) {
        return std::make_shared<WordSearchPuzzleExerciseConfigSerializationFactory>(registry);
    });
}

namespace {
// Constructing this object during static initialization performs the registration. Nothing else
// here refers to it, so it must stay although it looks unused.
const WordSearchPuzzleExerciseConfigSerializationFactoryRegistrator wordSearchPuzzleExerciseConfigSerializationFactoryRegistrator;
} // namespace

} // namespace JXV::exercise
