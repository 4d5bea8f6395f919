/*
 * Runs a ContentSearchAL built by SearchRegistry against recording package, main, category, group
 * and in-text searches that write their calls to one shared log. A test starts a search and then
 * compares the whole log, the signals collected by the fixture and the string kept in the memory
 * service. Searches run synchronously, except for the delayed ones, which wait until the test
 * advances the fake timers. Because log and signals accumulate over a test, they are cleared right
 * before the step under test. Tests that need packages present at construction load them into the
 * services first and then make a second search.
 */
#include "SearchTestSupport.h"

#include <Core/LogCapture.h>

using namespace JXV;
using namespace JXV::content;
using namespace JXV::content::AL;
using namespace JXV::trovia::test;

namespace {

// Expected log of a search that fills only the main filter, which keyword, relatives and filter
// searches have in common. The begin entries precede the changes and the end entries follow them,
// and the group search is cleared without a begin or end of its own. Callers compare the complete
// log, so an extra, missing or reordered call fails the test. Values are joined with '|', and
// matchAll is "1" for relatives.
Log keywordSearchLog(const std::string& values, const std::string& matchAll = "0")
{
    return {"begin:package", "begin:main", "begin:category", "package.clear", "main.matchAll=" + matchAll,
            "main.values=" + values, "category.clear", "group.clear", "end:package", "end:main", "end:category"};
}

std::shared_ptr<SourcedPicture> picture(const QString& name, const QString& category = {},
                                        const QStringList& tags = {})
{
    auto made = std::make_shared<SourcedPicture>(name);
    // The metadata is set only for a non-empty category, so a picture made without one has no
    // "Category" entry at all and the fallback to the source's name can be tested.
    if (!category.isEmpty())
        made->setMetaData(QStringLiteral("Category"), category);
    made->setTags(tags);
    return made;
}

// Gives each test a fresh set of services and one search whose change signals are recorded in the
// order they arrive. A test that replaces the search must also renew searchChanged, because the
// connection belongs to the search it was made on.
class ContentSearch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        search = services.makeSearch();
        searchChanged = search->connectSearchChanged(
            [this](IContentSearchAL::SearchMode mode, const QString& text, std::shared_ptr<IContent> content) {
                signals.push_back({mode, text, content});
            });
    }

    QString memorised() const
    {
        return services.memory->readString(QString::fromLatin1(ContentSearchAL::MEMORY_KEY), QStringLiteral("<none>"));
    }

    struct Emitted
    {
        IContentSearchAL::SearchMode mode;
        QString text;
        std::shared_ptr<IContent> content;
    };

    // The order of the members matters: they are destroyed from last to first, so the connection
    // is cut before the vector its slot writes to goes away, and the services outlive the
    // fixture's reference to the search.
    SearchRegistry services;
    std::shared_ptr<ContentSearchAL> search;
    std::vector<Emitted> signals;
    nod::scoped_connection searchChanged;
};

// With nothing browsed yet, reset has no earlier search to return to and falls back on the empty
// keyword search. That is already the current one, so neither a signal nor a log entry may appear.
TEST_F(ContentSearch, StartsAsTheEmptyKeywordSearchThatResetRepeatsSilently)
{
    EXPECT_EQ(search->searchMode(), IContentSearchAL::KeywordSearch);
    search->reset();
    EXPECT_TRUE(signals.empty());
    EXPECT_TRUE(services.log->empty());
    const auto state = search->getState();
    EXPECT_EQ(state.mode, IContentSearchAL::KeywordSearch);
    EXPECT_TRUE(state.text.isEmpty());
    EXPECT_FALSE(search->isDelayedSearchPending());
}

// Unforced, words shorter than three characters are dropped: "a ab abc" leaves "abc", while force
// keeps all three words. Runs of spaces and spaces at the ends give no empty keywords.
TEST_F(ContentSearch, KeywordsKeepWordsOfThreeCharactersUnlessForced)
{
    const struct
    {
        QString text;
        bool force;
        QStringList keywords;
    } cases[] = {
        {"a ab abc", false, {"abc"}},
        {"a ab abc", true, {"a", "ab", "abc"}},
        {"  Haus   Baum ", false, {"Haus", "Baum"}},
        {"", false, {}},
    };
    for (const auto& [text, force, keywords] : cases) {
        SCOPED_TRACE(text.toStdString());
        // Puts a different text before each case. Otherwise a case equal to the current search
        // would be taken for a repetition and give no signal, depending on the order of the table.
        search->searchKeywords(QStringLiteral("something else"), false);
        services.log->clear();
        signals.clear();
        search->searchKeywords(text, force);
        EXPECT_EQ(search->actuallySearchedKeywords(), keywords);
        // For the empty text the joined list is empty too, so the log must hold "main.values="
        // with nothing after it. An empty keyword search sets an empty list on the main filter and
        // does not clear it.
        EXPECT_EQ(*services.log, keywordSearchLog(keywords.join(QLatin1Char('|')).toStdString()));
        // The assertion ends the test here if the signal is missing, since the next lines index
        // into the vector.
        ASSERT_EQ(signals.size(), 1u);
        EXPECT_EQ(signals[0].mode, IContentSearchAL::KeywordSearch);
        // The signal carries the text as typed, so "  Haus   Baum " keeps its spaces although the
        // keywords are "Haus" and "Baum".
        EXPECT_EQ(signals[0].text, text);
    }
}

// The comparison goes by the text and not by the resulting keywords. The unforced second call
// would reduce "a ab abc" to "abc", yet it starts nothing because the text is the one already
// searched.
TEST_F(ContentSearch, TheSameKeywordsRunAgainOnlyWhenForced)
{
    search->searchKeywords(QStringLiteral("a ab abc"), true);
    search->searchKeywords(QStringLiteral("a ab abc"), false);
    EXPECT_EQ(signals.size(), 1u);
    search->searchKeywords(QStringLiteral("a ab abc"), true);
    EXPECT_EQ(signals.size(), 2u);
}

// Five searches of different kinds run one after the other, so each of the four counters must end
// at 5. A search that evaluated after every single setter, and not once at the end of a change,
// would go beyond that. The in-text search takes no part and stays at 0.
TEST_F(ContentSearch, EachChangeEvaluatesEverySearchOnce)
{
    // The group has to exist before searchCategory("{g}"), so that the id can be resolved to a
    // group.
    services.userGroups->addGroups({std::make_shared<ContentGroup>("{g}", QStringLiteral("Mine"))});
    search->searchKeywords(QStringLiteral("Haus Baum"), false);
    search->searchCategory(QStringLiteral("Tiere"));
    search->searchCategory(QStringLiteral("{g}"));
    search->searchSource(QStringLiteral("OwnPictures"));
    search->searchRelatives(picture(QStringLiteral("Apfel")));
    // Four main searches each touch the package, main, category and group searches once.
    for (const auto* searched : {static_cast<RecordingSearch*>(services.package.get()),
                                 static_cast<RecordingSearch*>(services.main.get()),
                                 static_cast<RecordingSearch*>(services.category.get()),
                                 static_cast<RecordingSearch*>(services.group.get())})
        EXPECT_EQ(searched->evaluations, 5);
    EXPECT_EQ(services.inText->evaluations, 0);
}

TEST_F(ContentSearch, SignalsComeBeforeAndAfterTheSearchesChange)
{
    search->searchKeywords(QStringLiteral("Haus"), false);
    QString seenBefore;
    // Starts at a value the check cannot accept, so a signal that never fires is not mistaken for
    // an empty log.
    std::size_t logBefore = 99;
    nod::scoped_connection pre = search->connectPreSearchChanged([&] {
        seenBefore = search->searchedKeywords();
        logBefore = services.log->size();
    });
    // Emptied after the first search, so a size of 0 in the early slot proves that nothing had
    // been touched when it ran.
    services.log->clear();
    std::size_t logAtSignal = 0;
    nod::scoped_connection after = search->connectSearchChanged(
        [&](IContentSearchAL::SearchMode, const QString&, std::shared_ptr<IContent>) { logAtSignal = services.log->size(); });
    search->searchSource(QStringLiteral("OwnPictures"));
    EXPECT_EQ(seenBefore, QStringLiteral("Haus"));
    EXPECT_EQ(logBefore, 0u);
    // Equal sizes mean that no entry was added after the signal: listeners see the searches in
    // their final state, with the last "end" already logged.
    EXPECT_EQ(logAtSignal, services.log->size());
    EXPECT_EQ(services.log->back(), "end:category");
    EXPECT_EQ(search->searchedKeywords(), QString());
}

// The keywords are the name, the category and the tags, in this order, and all of them must match.
// From "Apfel-Baum (rot)" the part in parentheses is left out, while the hyphenated word stays
// whole.
TEST_F(ContentSearch, RelativesComeFromNameCategoryAndTags)
{
    const auto apple = picture(QStringLiteral("Apfel-Baum (rot)"), QStringLiteral("Obst"), {QStringLiteral("Garten")});
    search->searchRelatives(apple);
    EXPECT_EQ(*services.log, keywordSearchLog("Apfel-Baum|Obst|Garten", "1"));
    EXPECT_EQ(search->searchMode(), IContentSearchAL::RelativesSearch);
    ASSERT_EQ(signals.size(), 1u);
    EXPECT_EQ(signals[0].content, apple);
    EXPECT_TRUE(signals[0].text.isEmpty());

    // The same content again counts as the search already shown, so the number of signals stays at
    // 1.
    search->searchRelatives(apple);
    EXPECT_EQ(signals.size(), 1u);
    const auto state = search->getState();
    EXPECT_EQ(state.mode, IContentSearchAL::RelativesSearch);
    EXPECT_TRUE(state.text.isEmpty());
    // The state refers to the content weakly and has to be locked. Keeping a state therefore does
    // not keep the picture alive.
    EXPECT_EQ(state.content.lock(), apple);

    // Without "Category" the source's name stands in; without a source it is empty.
    auto loose = picture(QStringLiteral("Katze"));
    search->searchRelatives(loose);
    EXPECT_EQ(search->actuallySearchedKeywords(), (QStringList{"Katze", ""}));
    auto owned = picture(QStringLiteral("Hund"));
    const auto source = std::make_shared<SimpleContentSource>(QStringLiteral("OwnPictures"));
    owned->setSource(source);
    search->searchRelatives(owned);
    EXPECT_EQ(search->actuallySearchedKeywords(), (QStringList{"Hund", "OwnPictures"}));
}

// Null contents are ignored before anything is evaluated or announced.
TEST_F(ContentSearch, EmptyContentsSearchNothing)
{
    search->searchRelatives(nullptr);
    // The null pointer is spelled with its type to choose the overload for contents, since
    // searchSource and searchCategory also accept names.
    search->searchSource(std::shared_ptr<IContent>());
    search->searchCategory(std::shared_ptr<IContent>());
    EXPECT_TRUE(signals.empty());
    EXPECT_TRUE(services.log->empty());
}

TEST_F(ContentSearch, CategoriesByNameFallThroughToPackages)
{
    services.loadPackages(*services.installed, *services.installedFactory,
                          {{"Bauernhof", 11, {"Hoftiere"}, {}}, {"Metacom", 12, {}, {}}});
    // This search is constructed with both packages already loaded. The fixture's connection still
    // refers to the previous search, so the slot is connected again below.
    search = services.makeSearch();
    searchChanged = search->connectSearchChanged(
        [this](IContentSearchAL::SearchMode mode, const QString& text, std::shared_ptr<IContent> content) {
            signals.push_back({mode, text, content});
        });
    // The cases cover the ways a name finds its packages. "Hoftiere" is listed by Bauernhof,
    // "Metacom:Tiere" names its package before the colon and keeps the full text as category, and
    // "Tiere" belongs to no loaded package and gets the three standard ones. "ApplicationStories"
    // and "Bauernhof" are themselves names of a source and a package, and serve as both package
    // and category.
    const struct
    {
        QString name;
        QString packages;
        QString category;
    } cases[] = {
        {"Hoftiere", "Bauernhof", "Hoftiere"},
        {"Metacom:Tiere", "Metacom", "Metacom:Tiere"},
        {"Tiere", "BasicCliparts|OwnPictures|PremiumContentCliparts", "Tiere"},
        {"ApplicationStories", "ApplicationStories", "ApplicationStories"},
        {"Bauernhof", "Bauernhof", "Bauernhof"},
    };
    for (const auto& [name, packages, category] : cases) {
        SCOPED_TRACE(name.toStdString());
        services.log->clear();
        signals.clear();
        search->searchCategory(name);
        EXPECT_EQ(*services.log,
                  (Log{"begin:package", "begin:main", "begin:group", "begin:category",
                       "package.values=" + packages.toStdString(), "main.clear", "group.clear",
                       "category.value=" + category.toStdString(), "end:package", "end:main", "end:group",
                       "end:category"}));
        ASSERT_EQ(signals.size(), 1u);
        EXPECT_EQ(signals[0].mode, IContentSearchAL::CategorySearch);
        EXPECT_EQ(signals[0].text, name);
        // The memory receives the name the caller passed, before any package is worked out from
        // it.
        EXPECT_EQ(memorised(), name);
        // Browsed again: nothing.
        search->searchCategory(name);
        EXPECT_EQ(signals.size(), 1u);
    }
}

// The records are keyed by product id. Bauernhof is represented by "Hoftiere", the first of its
// two categories, and Rechnen, which has no category, by its filter "Minus". The package "Aus",
// loaded with false as its last value, appears neither in the records nor among the names, which
// leaves three.
TEST_F(ContentSearch, FiltersAndPackagesByProductId)
{
    services.loadPackages(*services.installed, *services.installedFactory,
                          {{"Bauernhof", 11, {"Hoftiere", "Felder"}, {"Zahlen"}},
                           {"Rechnen", 12, {}, {"Plus", "Minus"}},
                           {"Leer", 13, {}, {}},
                           {"Aus", 14, {"Aus-Kategorie"}, {}, false}});
    services.installed->setFilters({ContentFilter(QStringLiteral("Zahlen"), {QStringLiteral("eins"), QStringLiteral("zwei")})});
    search = services.makeSearch();
    ASSERT_EQ(search->packageSearchRecords().size(), 3u);
    EXPECT_EQ(search->packageSearchRecords().at(11).category, QStringLiteral("Hoftiere"));
    EXPECT_EQ(search->packageSearchRecords().at(12).filter, QStringLiteral("Minus"));
    EXPECT_EQ(search->packageNames(), (std::set<QString>{"Bauernhof", "Leer", "Rechnen"}));

    // Product 11 leads to the category in its record. Product 13 has neither category nor filter,
    // so the package name "Leer" is searched as the category.
    const struct
    {
        int productId;
        IContentSearchAL::SearchMode mode;
        QString category;
    } cases[] = {
        {11, IContentSearchAL::CategorySearch, "Hoftiere"},
        {13, IContentSearchAL::CategorySearch, "Leer"},
    };
    for (const auto& [productId, mode, category] : cases) {
        SCOPED_TRACE(productId);
        search->searchCategory(productId);
        EXPECT_EQ(search->searchMode(), mode);
        EXPECT_EQ(search->searchedCategory(), category);
    }

    // A filter of the installed source: its values go to the main filter, nothing to the others.
    services.log->clear();
    EXPECT_TRUE(search->searchFilter(QStringLiteral("Zahlen")));
    EXPECT_EQ(*services.log, (Log{"begin:package", "begin:main", "begin:category", "package.clear", "main.matchAll=0",
                                  "main.values=eins|zwei", "category.clear", "group.clear", "end:package", "end:main",
                                  "end:category"}));
    // A filter search reports itself as a category search with the filter's name as text.
    // Restoring such a state must therefore recognise the name as a filter again: after the
    // keyword search in between, setState brings back "eins" and "zwei".
    const auto state = search->getState();
    EXPECT_EQ(state.mode, IContentSearchAL::CategorySearch);
    EXPECT_EQ(state.text, QStringLiteral("Zahlen"));
    search->searchKeywords(QStringLiteral("Haus"), false);
    search->setState(state);
    EXPECT_EQ(search->actuallySearchedKeywords(), (QStringList{"eins", "zwei"}));
    EXPECT_FALSE(search->searchFilter(QStringLiteral("Unbekannt")));

    LogCapture capture;
    // Leaves the filter search first, so the keyword mode found after the call with the unknown id
    // shows that the call changed nothing.
    search->searchKeywords(QStringLiteral("Haus"), false);
    services.log->clear();
    search->searchCategory(99);
    EXPECT_TRUE(services.log->empty());
    EXPECT_EQ(search->searchMode(), IContentSearchAL::KeywordSearch);
    ASSERT_EQ(capture.warnings().size(), 1u);
    EXPECT_NE(capture.warnings()[0].find("[searchCategory] Trying to search category with unknown package #99"),
              std::string::npos);
}

// Two packages claim the category "Tiere". The one entered into the map first keeps it, and the
// other is reported in a single warning; installed packages are entered before previews at
// construction.
TEST_F(ContentSearch, APackageMapConflictKeepsTheFirstPackage)
{
    services.loadPackages(*services.installed, *services.installedFactory, {{"Zoo", 1, {"Tiere"}, {}}});
    services.loadPackages(*services.previews, *services.previewFactory, {{"Wald", 2, {"Tiere"}, {}}});
    // Has to exist before the search is made, because the conflict is logged while the constructor
    // builds the map.
    LogCapture capture;
    search = services.makeSearch();
    EXPECT_EQ(search->categoryPackageMap().at(QStringLiteral("Tiere")), QStringLiteral("Zoo"));
    ASSERT_EQ(capture.warnings().size(), 1u);
    EXPECT_NE(capture.warnings()[0].find("[updateCategoryPackageMap] The category 'Tiere' is already used in asset "
                                         "package 'Zoo' and will not be accessible for asset package 'Wald'"),
              std::string::npos);
    // A preview package reporting categories puts the previews first.
    const auto wald = services.previewFactory->packages.at("Wald.pkg");
    wald->adaptCategories({{QStringLiteral("Tiere"), 2}, {QStringLiteral("Pilze"), 2}}, {});
    EXPECT_EQ(search->categoryPackageMap().at(QStringLiteral("Tiere")), QStringLiteral("Zoo"));
    // The change on the package Wald alone left "Tiere" with Zoo. Once the preview source reports
    // categories, the map gives the name to Wald, so the owner of a shared category can change
    // while the search lives.
    services.previews->adaptCategories({{QStringLiteral("Vorschau"), 2}}, {});
    EXPECT_EQ(search->categoryPackageMap().at(QStringLiteral("Tiere")), QStringLiteral("Wald"));
    EXPECT_EQ(search->categoryPackageMap().at(QStringLiteral("Pilze")), QStringLiteral("Wald"));
}

// Two things are remembered separately: the string in the memory service, and the last browsing
// search that reset returns to. They can differ, as at the end of this test, where the memory says
// "{mine}" and reset goes to "OwnPictures".
TEST_F(ContentSearch, OnlyBrowsingWritesTheMemoryAndResetReturnsToIt)
{
    services.systemGroups->addGroups(
        {std::make_shared<ContentGroup>(RECENTLY_USED_GROUP_ID, QString::fromLatin1(RECENTLY_USED_GROUP_NAME))});
    services.userGroups->addGroups({std::make_shared<ContentGroup>("{mine}", QStringLiteral("Mine"))});

    search->searchCategory(QString::fromLatin1(RECENTLY_USED_GROUP_ID));
    EXPECT_EQ(search->searchMode(), IContentSearchAL::GroupSearch);
    EXPECT_EQ(services.group->group()->id(), RECENTLY_USED_GROUP_ID);
    // Although the recently used group is searched like any other group, its id is not written to
    // the memory.
    EXPECT_EQ(memorised(), QStringLiteral("<none>"));

    search->searchCategory(QStringLiteral("{mine}"));
    EXPECT_EQ(memorised(), QStringLiteral("{mine}"));
    search->searchKeywords(QStringLiteral("Haus"), false);
    search->searchRelatives(picture(QStringLiteral("Apfel"), QStringLiteral("Obst")));
    search->searchSource(QStringLiteral("OwnPictures"));
    EXPECT_EQ(memorised(), QStringLiteral("{mine}"));

    // The source search was the last browsing search.
    search->searchKeywords(QStringLiteral("Baum"), false);
    // The keyword search just before is skipped: reset goes back past it to the source search, not
    // to the start state.
    search->reset();
    EXPECT_EQ(search->searchMode(), IContentSearchAL::SourceSearch);
    EXPECT_EQ(search->searchedSource(), QStringLiteral("OwnPictures"));
}

// States that cannot be restored must leave the current search alone, without a signal or a log
// entry. The valid source state at the end shows that setState still works afterwards.
TEST_F(ContentSearch, SetStateIgnoresNoSearchAndExpiredContents)
{
    search->setState({IContentSearchAL::NoSearch, QStringLiteral("Tiere"), {}});
    auto gone = picture(QStringLiteral("Apfel"));
    IContentSearchAL::SearchState state{IContentSearchAL::RelativesSearch, {}, gone};
    // Releases the last owner of the picture, so the weak reference inside the state is expired
    // when setState tries to lock it.
    gone.reset();
    search->setState(state);
    // A value outside the enumeration, as an unknown mode, has to be ignored like NoSearch.
    search->setState({static_cast<IContentSearchAL::SearchMode>(42), QStringLiteral("x"), {}});
    EXPECT_TRUE(signals.empty());
    EXPECT_TRUE(services.log->empty());
    search->setState({IContentSearchAL::SourceSearch, QStringLiteral("OwnPictures"), {}});
    EXPECT_EQ(search->getState().text, QStringLiteral("OwnPictures"));
}

// A limitedly visible content gives its category visibility 1, while the picture with default
// visibility gives 2. The story has no category of its own and takes the name of its source; the
// plain picture has neither and gets an empty name.
TEST_F(ContentSearch, ContentCategoriesAndTexts)
{
    auto story = std::make_shared<SourcedPicture>(QStringLiteral("Märchen"), TEXT_CONTENT_TYPE);
    story->setVisibility(ContentVisibility::LimitedlyVisible);
    const auto stories = std::make_shared<SimpleContentSource>(QStringLiteral("ApplicationStories"));
    story->setSource(stories);
    const auto category = search->category(story);
    EXPECT_EQ(category.name, QStringLiteral("ApplicationStories"));
    EXPECT_EQ(category.visibility, 1);
    const auto plain = search->internalCategoryName(picture(QStringLiteral("x")));
    EXPECT_TRUE(plain.name.isEmpty());
    EXPECT_EQ(plain.visibility, 2);

    // A story browses its source; a picture with a category browses it inside its source.
    search->searchCategory(std::shared_ptr<IContent>(story));
    EXPECT_EQ(search->searchMode(), IContentSearchAL::SourceSearch);
    EXPECT_EQ(search->searchedSource(), QStringLiteral("ApplicationStories"));
    auto pear = picture(QStringLiteral("Birne"), QStringLiteral("Obst"));
    const auto cliparts = std::make_shared<SimpleContentSource>(QStringLiteral("BasicCliparts"));
    pear->setSource(cliparts);
    // Drops the entries of the story's search, so the package entry found below can only come from
    // the pear.
    services.log->clear();
    search->searchCategory(std::shared_ptr<IContent>(pear));
    EXPECT_EQ(search->searchedCategory(), QStringLiteral("Obst"));
    // The package filter holds the pear's own source alone, not the three standard packages that a
    // category name without a package receives.
    EXPECT_NE(std::find(services.log->begin(), services.log->end(), "package.values=BasicCliparts"), services.log->end());
}

// Each keystroke starts the 500 ms pause afresh. "x" at 0 ms is replaced by "xy" at 300 ms, so
// nothing has happened at 799 ms and the single search runs at 800 ms. It carries the last text.
TEST_F(ContentSearch, TypingWaitsForThePause)
{
    search->searchKeywordsDelayed(QStringLiteral("x"));
    services.timers->advance(300);
    search->searchKeywordsDelayed(QStringLiteral("xy"));
    EXPECT_TRUE(search->isDelayedSearchPending());
    services.timers->advance(499);
    EXPECT_TRUE(signals.empty());
    services.timers->advance(1);
    ASSERT_EQ(signals.size(), 1u);
    EXPECT_EQ(signals[0].text, QStringLiteral("xy"));
    EXPECT_FALSE(search->isDelayedSearchPending());

    // The empty text after 50 ms; the text already searched starts nothing.
    search->searchKeywordsDelayed(QString());
    services.timers->advance(50);
    ASSERT_EQ(signals.size(), 2u);
    EXPECT_TRUE(signals[1].text.isEmpty());
    search->searchKeywordsDelayed(QString());
    EXPECT_FALSE(search->isDelayedSearchPending());
}

// Typing the same text twice leaves one pending search, and after it has run the same text starts
// no new one. The log holds the in-text entries alone, so the main searches are not evaluated
// along with it.
TEST_F(ContentSearch, InTextTypedTwiceIsSearchedOnce)
{
    std::vector<QString> inText;
    nod::scoped_connection connection = search->connectInTextSearchChanged([&](const QString& text) { inText.push_back(text); });
    search->searchInTextDelayed(QStringLiteral("x"));
    search->searchInTextDelayed(QStringLiteral("x"));
    EXPECT_TRUE(search->isDelayedSearchPending());
    services.timers->advance(500);
    EXPECT_EQ(inText, (std::vector<QString>{"x"}));
    EXPECT_EQ(*services.log, (Log{"begin:inText", "inText.values=x", "end:inText"}));
    search->searchInTextDelayed(QStringLiteral("x"));
    EXPECT_FALSE(search->isDelayedSearchPending());

    // A main search ends the in-text search.
    search->searchKeywords(QStringLiteral("Haus"), false);
    // Ending the in-text search is announced with an empty text, so listeners can tell it from a
    // new one.
    EXPECT_EQ(inText, (std::vector<QString>{"x", ""}));
    EXPECT_TRUE(search->searchedInTextKeywords().isEmpty());
}

TEST_F(ContentSearch, PreviewSearchAnnouncesBeforeTheSourceSwitches)
{
    std::vector<std::string> order;
    nod::scoped_connection pre = search->connectPrePreviewSearchStateChanged(
        [&](bool enabled) { order.push_back(std::string("pre:") + (enabled ? "on" : "off")); });
    nod::scoped_connection post = search->connectPreviewSearchStateChanged(
        [&](bool enabled) { order.push_back(std::string("source:") + (enabled ? "on" : "off")); });
    // Preview search is on from the start, so this call changes nothing and must stay silent. The
    // two real changes that follow each give the early signal first and then the one for the
    // switched source.
    search->setPreviewSearchEnabled(true);
    EXPECT_TRUE(order.empty());
    search->setPreviewSearchEnabled(false);
    EXPECT_FALSE(search->isPreviewSearchEnabled());
    search->setPreviewSearchEnabled(true);
    EXPECT_EQ(order, (std::vector<std::string>{"pre:off", "source:off", "pre:on", "source:on"}));
}

// Each round puts an object of an unsuitable type under one required id in a fresh registry, so
// exactly one service is unusable at a time. Construction must then throw and not leave a search
// with a missing part.
TEST_F(ContentSearch, MissingServicesFailConstruction)
{
    for (const char* id : {"CONTENT_BROWSER_MAIN_SEARCH", "ASSET_PREVIEW_PACKAGES_SOURCE", "TIMER_FACTORY_ID"}) {
        SCOPED_TRACE(id);
        SearchRegistry partial;
        partial.registry->addRegisteredObject(id, std::make_shared<content::ContentGroupSource>());
        EXPECT_THROW(partial.makeSearch(), BaseException);
    }
}

} // namespace
