// WordSearchPuzzleExerciseConfig, what a teacher sets for one word search.
#pragma once

#include <Drillforge/AbstractExerciseConfig.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/ExerciseCreationMode.h>
#include <Drillforge/WordSearchPuzzle/GridSize.h>
#include <Drillforge/WordSearchPuzzle/impl/HeldObjectSerializationFactory.h>

#include <Wordling/IWordsByTopicDB.h>

#include <Serialization/ISerializationFactory.h>
#include <Serialization/SerializationProperty.h>

#include <Lexica/UniString.h>

#include <Core/IObjectRegistry.h>
#include <Core/Signals/CollectingSetSignal.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace JXV::exercise {

// What a teacher sets for one word search: where the words come from (a topic list of the
// words-by-topic database, or the teacher's own words), language, grid size, spelling, directions,
// how many and how long words, the umlaut rule. Every public setter reports what it changed once,
// as a set of ids on changedSignal(); reading stores values as they stand, without bounds or reports.
class JXV_DRILLFORGE_EXPORT WordSearchPuzzleExerciseConfig : public virtual IExerciseConfig,
                                                              public AbstractExerciseConfig
{
public:
    enum class SpellingOption : std::int32_t
    {
        UpperCase = 0,
        LowerCase = 1,
        AsWritten = 2
    };
    enum class UmlautBehaviorOption : std::int32_t
    {
        Keep = 0,
        Replace = 1,
        Exclude = 2
    };
    enum DifficultyOptionFlag : std::int32_t
    {
        AllowHorizontal = 1,
        AllowVertical = 2,
        AllowDiagonal = 4,
        AllowReversed = 8
    };
    enum class ChangedProperty : std::int32_t
    {
        CustomWordPool = 0,
        DifficultyOptions = 1,
        GridSize = 2,
        HighlightInitials = 3,
        LanguageCode = 4,
        MaxWordLength = 5,
        NumWordsToUse = 6,
        PlacedWords = 7,
        SpellingOption = 9,
        UmlautBehavior = 10,
        WordPoolID = 11
    };
    using ChangedProperties = std::set<ChangedProperty>;
    // A topic list's title and language code.
    using WordPoolID = std::optional<std::pair<UniString, std::string>>;

    // Keeps the database weakly; an empty pointer gives a configuration whose topic lists are empty.
    explicit WordSearchPuzzleExerciseConfig(std::shared_ptr<Wordling::IWordsByTopicDB> db);
    // A new, unconnected signal; the database reference only while the source's database lives.
    WordSearchPuzzleExerciseConfig(const WordSearchPuzzleExerciseConfig& other);
    // Values, without bounds, reported once; the signal and the database stay.
    WordSearchPuzzleExerciseConfig& operator=(const WordSearchPuzzleExerciseConfig& other);
    ~WordSearchPuzzleExerciseConfig() override;

    bool operator==(const WordSearchPuzzleExerciseConfig& other) const;
    bool operator!=(const WordSearchPuzzleExerciseConfig& other) const { return !(*this == other); }

    // Always Automatic, whatever "creationMode" holds.
    ExerciseCreationMode creationMode() const { return ExerciseCreationMode::Automatic; }
    ExerciseCreationMode storedCreationMode() const { return m_creationMode; }
    WordPoolID wordPoolID() const { return m_wordPoolID; }
    std::string languageCode() const { return m_languageCode; }
    GridSize gridSize() const { return m_gridSize; }
    SpellingOption spellingOption() const { return m_spellingOption; }
    int difficultyOptions() const { return m_difficultyOptions; }
    int numWordsToUse() const { return m_numWordsToUse; }
    int maxWordLength() const { return m_maxWordLength; }
    UmlautBehaviorOption umlautBehavior() const { return m_umlautBehavior; }
    std::vector<UniString> placedWords() const { return m_placedWords; }
    std::vector<UniString> customWordPool() const { return m_customWordPool; }
    bool highlightInitials() const { return m_highlightInitials; }

    void setWordPoolID(const WordPoolID& id);
    void setLanguageCode(const std::string& code);
    // Sides below 3 become 2; no upper limit here.
    void setGridSize(GridSize size);
    void setSpellingOption(SpellingOption option);
    // Without any of the three direction bits, AllowHorizontal is added.
    void setDifficultyOptions(int options);
    void setDifficultyOptions(DifficultyOptionFlag flag) { setDifficultyOptions(static_cast<int>(flag)); }
    // At most filteredWordsCount(); 0 means every usable word.
    void setNumWordsToUse(int count);
    void setMaxWordLength(int length);
    void setUmlautBehavior(UmlautBehaviorOption behavior);
    void setPlacedWords(const std::vector<UniString>& words);
    void setCustomWordPool(const std::vector<UniString>& words);
    void setHighlightInitials(bool highlight);

    // Store as given and record the change; no bound, no rule, no report.
    void internalSetWordPoolID(const WordPoolID& id, ChangedProperties& changes);
    void internalSetLanguageCode(const std::string& code, ChangedProperties& changes);
    void internalSetGridSize(GridSize size, ChangedProperties& changes);
    void internalSetSpellingOption(SpellingOption option, ChangedProperties& changes);
    void internalSetDifficultyOptions(int options, ChangedProperties& changes);
    void internalSetNumWordsToUse(int count, ChangedProperties& changes);
    void internalSetMaxWordLength(int length, ChangedProperties& changes);
    void internalSetUmlautBehaviour(UmlautBehaviorOption behavior, ChangedProperties& changes);
    void internalSetPlacedWords(const std::vector<UniString>& words, ChangedProperties& changes);
    void internalSetCustomWordPool(const std::vector<UniString>& words, ChangedProperties& changes);
    void internalSetHighlightInitials(bool highlight, ChangedProperties& changes);
    // Lowers "numWordsToUse" to the usable count (never a stored 0).
    void adaptUsedWordsCountToConstraints(ChangedProperties& changes);

    // The custom words without a pool id, else the topic list's words (empty when the database is
    // gone); asked anew on every call.
    std::vector<UniString> usedWordPool() const;
    // How many pool words pass the length, umlaut and ß rules.
    int filteredWordsCount() const;
    // The placed words in the configured spelling.
    std::vector<UniString> placedWordsWithAppliedSpelling() const;

    bool wordFilterChanged() const { return m_wordFilterChanged; }
    void setWordFilterChanged(bool changed) { m_wordFilterChanged = changed; }

    Signals::CollectingSetSignal<ChangedProperty>& changedSignal() const { return *m_changedSignal; }
    std::shared_ptr<Signals::CollectingSetSignal<ChangedProperty>> sharedChangedSignal() const
    {
        return m_changedSignal;
    }

private:
    void report(const ChangedProperties& changes);

    template <class T>
    using Field = serialization::SerializationProperty<T, serialization::FieldAccess<T>>;

    std::shared_ptr<Signals::CollectingSetSignal<ChangedProperty>> m_changedSignal;
    bool m_wordFilterChanged = false;
    std::weak_ptr<Wordling::IWordsByTopicDB> m_wordsByTopicDB;

    ExerciseCreationMode m_creationMode = ExerciseCreationMode::Manual;
    Field<ExerciseCreationMode> m_propCreationMode{this, "creationMode",
                                                   serialization::FieldAccess<ExerciseCreationMode>(m_creationMode)};
    WordPoolID m_wordPoolID;
    Field<WordPoolID> m_propWordPoolID{this, "wordPoolID", serialization::FieldAccess<WordPoolID>(m_wordPoolID)};
    std::string m_languageCode = "de";
    Field<std::string> m_propLanguageCode{this, "languageCode", serialization::FieldAccess<std::string>(m_languageCode)};
    GridSize m_gridSize;
    Field<GridSize> m_propGridSize{this, "gridSize", serialization::FieldAccess<GridSize>(m_gridSize)};
    SpellingOption m_spellingOption = SpellingOption::UpperCase;
    Field<SpellingOption> m_propSpellingOption{this, "spellingOption",
                                               serialization::FieldAccess<SpellingOption>(m_spellingOption)};
    int m_difficultyOptions = AllowHorizontal;
    Field<int> m_propDifficultyOptions{this, "difficultyOptions", serialization::FieldAccess<int>(m_difficultyOptions)};
    int m_numWordsToUse = 0;
    Field<int> m_propNumWordsToUse{this, "numWordsToUse", serialization::FieldAccess<int>(m_numWordsToUse)};
    int m_maxWordLength = 20;
    Field<int> m_propMaxWordLength{this, "maxWordLength", serialization::FieldAccess<int>(m_maxWordLength)};
    UmlautBehaviorOption m_umlautBehavior = UmlautBehaviorOption::Keep;
    Field<UmlautBehaviorOption> m_propUmlautBehavior{
        this, "umlautBehavior", serialization::FieldAccess<UmlautBehaviorOption>(m_umlautBehavior)};
    std::vector<UniString> m_placedWords;
    Field<std::vector<UniString>> m_propPlacedWords{this, "placedWords",
                                                    serialization::FieldAccess<std::vector<UniString>>(m_placedWords),
                                                    serialization::EmptyList::AsArray};
    std::vector<UniString> m_customWordPool;
    Field<std::vector<UniString>> m_propCustomWordPool{
        this, "customWordPool", serialization::FieldAccess<std::vector<UniString>>(m_customWordPool),
        serialization::EmptyList::AsArray};
    bool m_highlightInitials = false;
    Field<bool> m_propHighlightInitials{this, "highlightInitials", serialization::FieldAccess<bool>(m_highlightInitials)};
};

// Reads configurations ("WordSearchPuzzleExerciseConfig" or the class's run-time type name), each
// bound to the words-by-topic database it fetches once and then keeps weakly.
class JXV_DRILLFORGE_EXPORT WordSearchPuzzleExerciseConfigSerializationFactory
    : public HeldObjectSerializationFactory<WordSearchPuzzleExerciseConfig>
{
public:
    static constexpr const char* kTypeId = "WordSearchPuzzleExerciseConfig";

    explicit WordSearchPuzzleExerciseConfigSerializationFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~WordSearchPuzzleExerciseConfigSerializationFactory() override;

    bool isTypeSupported(const std::string& typeId) const override;
    std::any createDefaultObject(const std::type_info&, const serialization::Json&) const override;

private:
    std::weak_ptr<IObjectRegistry> m_registry;
    mutable std::weak_ptr<Wordling::IWordsByTopicDB> m_database;
};

// Adds the configuration factory's creator to the process-wide registry while the library loads.
class JXV_DRILLFORGE_EXPORT WordSearchPuzzleExerciseConfigSerializationFactoryRegistrator
{
public:
    WordSearchPuzzleExerciseConfigSerializationFactoryRegistrator();
};

// The words-by-topic database of the registry, or null without a registry (tools and tests);
// cached weakly in cache. A registry without the database throws the registry's BaseException.
JXV_DRILLFORGE_EXPORT std::shared_ptr<Wordling::IWordsByTopicDB>
wordsByTopicDatabase(const std::weak_ptr<IObjectRegistry>& registry, std::weak_ptr<Wordling::IWordsByTopicDB>& cache);

} // namespace JXV::exercise
