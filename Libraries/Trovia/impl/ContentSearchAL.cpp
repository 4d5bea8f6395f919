/*
 * Runs the content browser's searches by setting values on four cooperating searches (category,
 * group, main, package) and a separate in-text search, and tells listeners what is being searched.
 * Unless forced, a search that is already shown returns early; otherwise aboutToChangeSearch
 * clears the old one, mode and text are stored, the filters change inside an UpdateScope and the
 * change is emitted. Category names are resolved through maps rebuilt from the installed and
 * preview packages when those sources report changed lists. Two timers delay typed text, and
 * m_resetMode with m_resetData hold what reset returns to.
 */
#include <Trovia/impl/ContentSearchAL.h>

#include <Trovia/IAssetPackage.h>

#include <Content/AbstractContents.h>
#include <Content/ISourcedContent.h>

#include <Core/FileSystem/IPathFactory.h>
#include <Core/ITimerFactory.h>
#include <Core/Logger.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtGlobal>

namespace JXV::content::AL {

namespace {

const QString kCategoryKey = QStringLiteral("Category");
// Used for content that carries no visibility of its own.
constexpr int kFullyVisible = 2;

// Requires a non-null search; the result is null if its filter is not a compare filter.
std::shared_ptr<IContentSearchFilterCompare> compareFilterOf(const std::shared_ptr<IFilterBasedContentSearch>& search)
{
    return std::dynamic_pointer_cast<IContentSearchFilterCompare>(search->filter());
}

int visibilityOf(const IContent& content)
{
    if (const auto* basic = dynamic_cast<const AbstractBasicContent*>(&content))
        return static_cast<int>(basic->visibility());
    return kFullyVisible;
}

// The name is empty when the content has no source or one not derived from AbstractContentSource.
QString sourceNameOf(const IContent& content)
{
    const auto source = std::dynamic_pointer_cast<AbstractContentSource>(contentSourceOf(content));
    return source ? source->getName() : QString();
}

// The configuration the development tree keeps beside the application, used only when asked for.
QString developmentConfiguration()
{
    // An unset variable counts as empty too, so by default the file is not even looked for.
    if (qEnvironmentVariableIsEmpty("VELMORA_DEV_CONFIG"))
        return {};
    const QString file =
        QCoreApplication::applicationDirPath() + QStringLiteral("/res/LibraryConfigs/ContentBrowserUIConfig.json");
    // An empty result makes the constructor load no configuration.
    return QFileInfo::exists(file) ? file : QString();
}

} // namespace

// Brackets a group of filter changes: beginUpdate on construction, endUpdate on destruction, also
// when the block is left early. It holds the searches by shared pointer, so a search that got
// beginUpdate gets endUpdate too, even if its other owners let go meanwhile. Null entries, as an
// expired weak pointer gives, are skipped.
class ContentSearchAL::UpdateScope
{
public:
    explicit UpdateScope(std::vector<std::shared_ptr<IContentSearch>> searches) : m_searches(std::move(searches))
    {
        for (const auto& search : m_searches)
            if (search)
                search->beginUpdate();
    }
    ~UpdateScope()
    {
        for (const auto& search : m_searches)
            if (search)
                search->endUpdate();
    }
    // A copy would call endUpdate a second time for the same beginUpdate.
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;

private:
    std::vector<std::shared_ptr<IContentSearch>> m_searches;
};

// The registry must supply the path factory, the filter-based searches, both package sources and
// the timer factory, because they are dereferenced here.
ContentSearchAL::ContentSearchAL(const std::shared_ptr<IObjectRegistry>& registry)
{
    m_applicationMemory = registry->getObject<IApplicationMemory>(IApplicationMemory::ID);
    {
        const auto paths = registry->getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID);
        const auto resource = paths->createPath(QString::fromLatin1(CONFIGURATION_RESOURCE));
        // Loaded before the lookups below, so that objects the configuration registers can be
        // found by them. The development file is a second choice, tried only when the resource is
        // missing.
        if (resource && resource->exists()) {
            registry->loadConfigurationFile(QString::fromLatin1(CONFIGURATION_RESOURCE));
        } else if (const QString fallback = developmentConfiguration(); !fallback.isEmpty()) {
            JXV_WARN("Content browser configuration taken from '" + fallback.toStdString() + "'");
            registry->loadConfigurationFile(fallback);
        }
    }
    const auto categorySearch = registry->getObject<IFilterBasedContentSearch>("CONTENT_BROWSER_CATEGORY_SEARCH");
    m_categoryFilter = compareFilterOf(categorySearch);
    m_categorySearch = categorySearch;
    m_groupSearch = registry->getObject<IGroupBasedContentSearch>("CONTENT_BROWSER_GROUP_SEARCH");
    const auto inTextSearch = registry->getObject<IFilterBasedContentSearch>("CONTENT_BROWSER_IN_TEXT_SEARCH");
    m_inTextFilter = compareFilterOf(inTextSearch);
    m_inTextSearch = inTextSearch;
    const auto mainSearch = registry->getObject<IFilterBasedContentSearch>("CONTENT_BROWSER_MAIN_SEARCH");
    m_mainFilter = compareFilterOf(mainSearch);
    m_mainSearch = mainSearch;
    const auto packageSearch = registry->getObject<IFilterBasedContentSearch>("CONTENT_BROWSER_PACKAGE_SEARCH");
    m_packageFilter = compareFilterOf(packageSearch);
    m_packageSearch = packageSearch;
    m_systemGroupsSource = registry->getObject<IContentGroupSource>(IContentGroupSource::SYSTEM_ID);
    m_userGroupSource = registry->getObject<IContentGroupSource>(IContentGroupSource::USER_ID);

    const auto packages = registry->getObject<LocalFileSystemContentSource>("ASSET_PACKAGES_SOURCE");
    // The source entered first wins a category that both sources list. A signal with a non-empty
    // first list puts its own source first: here the installed packages, and in the preview
    // connection, with the opposite condition, the previews.
    m_packagesCategoriesConnection = packages->connectCategoryListChanged(
        [this](const std::vector<Category>& first, const std::vector<Category>&) { updateCategoryPackageMap(!first.empty()); });
    m_packagesFiltersConnection = packages->connectFiltersChanged(
        [this](const std::vector<ContentFilter>& first, const std::vector<ContentFilter>&) {
            updateCategoryPackageMap(!first.empty());
        });
    m_packagesSource = packages;
    const auto previews = registry->getObject<LocalFileSystemContentSource>("ASSET_PREVIEW_PACKAGES_SOURCE");
    m_previewPackagesCategoriesConnection = previews->connectCategoryListChanged(
        [this](const std::vector<Category>& first, const std::vector<Category>&) { updateCategoryPackageMap(first.empty()); });
    m_previewPackagesSource = previews;
    // The connections report only later changes, so the maps are filled once here from the
    // packages already present, installed ones first.
    updateCategoryPackageMap(true);

    const auto timers = registry->getObject<ITimerFactory>(ITimerFactory::ID);
    m_keywordsTimer = timers->createTimer(true);
    m_keywordsTimerConnection = m_keywordsTimer->timeoutSignal().connect([this] {
        IContentSearchAL& self = *this;
        self.searchKeywords(m_pendingKeywords, false);
    });
    m_inTextTimer = timers->createTimer(true);
    m_inTextTimerConnection = m_inTextTimer->timeoutSignal().connect([this] {
        IContentSearchAL& self = *this;
        self.searchInText(m_pendingInTextKeywords);
    });
}

// Both timeout callbacks use this object, so neither timer may fire once destruction has begun.
ContentSearchAL::~ContentSearchAL()
{
    for (const auto& timer : {m_keywordsTimer, m_inTextTimer})
        if (timer)
            timer->stop();
}

void ContentSearchAL::setPreviewSearchEnabled(bool enabled)
{
    if (enabled == isPreviewSearchEnabled())
        return;
    // Sent before the switch, so listeners can still read the old state. The signal after the
    // switch is the preview source's own, handed out by connectPreviewSearchStateChanged.
    m_prePreviewSearchStateChanged(enabled);
    if (const auto previews = m_previewPackagesSource.lock())
        previews->setEnabled(enabled);
}

bool ContentSearchAL::isPreviewSearchEnabled() const
{
    const auto previews = m_previewPackagesSource.lock();
    return previews && previews->isEnabled();
}

nod::connection ContentSearchAL::connectPrePreviewSearchStateChanged(std::function<void(bool)> slot)
{
    return m_prePreviewSearchStateChanged.connect(std::move(slot));
}

nod::connection ContentSearchAL::connectPreviewSearchStateChanged(std::function<void(bool)> slot)
{
    const auto previews = m_previewPackagesSource.lock();
    // Once the source is gone, the caller gets an empty connection and the slot is dropped.
    return previews ? previews->connectEnablingChanged(std::move(slot)) : nod::connection();
}

bool ContentSearchAL::isDelayedSearchPending() const
{
    return m_keywordsTimer->isRunning() || m_inTextTimer->isRunning();
}

nod::connection ContentSearchAL::connectPreSearchChanged(std::function<void()> slot)
{
    return m_preSearchChanged.connect(std::move(slot));
}

nod::connection ContentSearchAL::connectPreInTextSearchChanged(std::function<void()> slot)
{
    return m_preInTextSearchChanged.connect(std::move(slot));
}

nod::connection ContentSearchAL::connectSearchChanged(SearchChangedSlot slot)
{
    return m_searchChanged.connect(std::move(slot));
}

nod::connection ContentSearchAL::connectInTextSearchChanged(std::function<void(const QString&)> slot)
{
    return m_inTextSearchChanged.connect(std::move(slot));
}

// Goes back to the last category, group or source search. Keyword and relatives searches leave
// m_resetMode and m_resetData alone, so after category A and then some typed words it returns to
// A. If a remembered group no longer exists, the present search stays.
void ContentSearchAL::reset()
{
    IContentSearchAL& self = *this;
    switch (m_resetMode) {
    case CategorySearch:
        self.searchCategory(m_resetData);
        break;
    case GroupSearch:
        searchGroup(m_resetData);
        break;
    case SourceSearch:
        self.searchSource(m_resetData);
        break;
    default:
        self.searchKeywords(m_resetData, false);
        break;
    }
}

Category ContentSearchAL::category(std::shared_ptr<IContent> content) const
{
    // Text content is filed under the name of its source, even when it has Category metadata.
    if (content && content->getType() == TEXT_CONTENT_TYPE)
        return Category{sourceNameOf(*content), visibilityOf(*content)};
    return internalCategoryName(content);
}

Category ContentSearchAL::internalCategoryName(const std::shared_ptr<IContent>& content) const
{
    if (content && content->hasMetaData(kCategoryKey))
        return Category{content->getMetaDataValue(kCategoryKey).toString(), visibilityOf(*content)};
    // The empty name is the cue for searchCategory to search by source instead.
    return Category{QString(), kFullyVisible};
}

// Must run after the check for an unchanged search and before the new values are stored, since it
// wipes the searched fields. The search mode and the reset values are left for the caller to set.
void ContentSearchAL::aboutToChangeSearch()
{
    // Comes first, while getState still describes the old search.
    m_preSearchChanged();
    m_searchedCategory.clear();
    m_searchedKeywords.clear();
    m_actuallySearchedKeywords.clear();
    m_pendingKeywords.clear();
    m_searchedRelative.reset();
    m_searchedSource.clear();
    // Each new search starts without in-text words; if there were some, the in-text listeners are
    // told.
    resetInTextSearch();
    // Drops typed words still waiting, which would otherwise replace the new search when the timer
    // ran out.
    m_keywordsTimer->stop();
}

void ContentSearchAL::emitSearchChanged(const QString& text, const std::shared_ptr<IContent>& content)
{
    m_searchChanged(m_searchMode, text, content);
}

// Searches by words alone: package, category and group restrictions are cleared. The caller fills
// m_actuallySearchedKeywords first, but after aboutToChangeSearch, which empties it.
void ContentSearchAL::searchMainKeywords(bool matchAll)
{
    const UpdateScope scope({m_packageSearch.lock(), m_mainSearch.lock(), m_categorySearch.lock()});
    if (const auto packageFilter = m_packageFilter.lock())
        packageFilter->clearValues();
    if (const auto main = m_mainFilter.lock()) {
        main->setMatchAll(matchAll);
        main->setAcceptedValues(m_actuallySearchedKeywords);
    }
    if (const auto categoryFilter = m_categoryFilter.lock())
        categoryFilter->clearValues();
    if (const auto group = m_groupSearch.lock())
        group->clearGroup();
}

void ContentSearchAL::searchCategory(const QString& category, const QString& package, const QString& filter)
{
    searchCategory(category, std::vector<QString>{package}, filter);
}

// An empty filter means that the category name itself is compared. Category Animals with package A
// and no filter sets the package values to A and compares the category with Animals; with filter
// Pets it compares with Pets, while Animals stays the name shown and saved.
void ContentSearchAL::searchCategory(const QString& category, const std::vector<QString>& packages,
                                     const QString& filter)
{
    const QStringList packageValues(packages.begin(), packages.end());
    const auto packageFilter = m_packageFilter.lock();
    // The same category in other packages counts as a new search, hence the look at the package
    // filter. An expired filter reads as an empty list.
    if (m_searchMode == CategorySearch && m_searchedCategory == category &&
        (packageFilter ? packageFilter->acceptedValues() : QStringList()) == packageValues)
        return;
    aboutToChangeSearch();
    m_searchMode = m_resetMode = CategorySearch;
    m_resetData = m_searchedCategory = category;
    {
        // The block ends before the change is emitted, so listeners run after endUpdate has been
        // called on the searches.
        const UpdateScope scope({m_packageSearch.lock(), m_mainSearch.lock(), m_groupSearch.lock(), m_categorySearch.lock()});
        if (packageFilter)
            packageFilter->setAcceptedValues(packageValues);
        if (const auto main = m_mainFilter.lock())
            main->clearValues();
        if (const auto group = m_groupSearch.lock())
            group->clearGroup();
        if (const auto categoryFilter = m_categoryFilter.lock())
            categoryFilter->setCompareValue(filter.isEmpty() ? category : filter);
    }
    updateCategoryInAppMem();
    emitSearchChanged(m_searchedCategory, nullptr);
}

bool ContentSearchAL::searchFilter(const QString& name)
{
    // Installed packages are asked first, so their filter wins over a preview filter of the same
    // name.
    return searchFilter(name, m_packagesSource.lock()) || searchFilter(name, m_previewPackagesSource.lock());
}

// A named filter stands for a list of keywords. It is recorded as a category search under its
// name, while the main search gets the filter's values. The result is true also when the filter is
// already shown, so that searchCategory does not go on to its fallbacks.
bool ContentSearchAL::searchFilter(const QString& name, const std::shared_ptr<IContentSource>& source)
{
    const auto* filtered = dynamic_cast<const AbstractContentSource*>(source.get());
    if (!filtered)
        return false;
    const auto& filters = filtered->filterList();
    const auto found = std::find_if(filters.begin(), filters.end(),
                                    [&name](const ContentFilter& filter) { return filter.name == name; });
    if (found == filters.end())
        return false;
    if (m_searchMode == CategorySearch && m_searchedCategory == name)
        return true;
    // Copied, so the search no longer depends on found once aboutToChangeSearch has run listeners.
    const QStringList keywords = found->values;
    aboutToChangeSearch();
    m_searchMode = m_resetMode = CategorySearch;
    m_resetData = m_searchedCategory = name;
    m_actuallySearchedKeywords = keywords;
    searchMainKeywords(false);
    updateCategoryInAppMem();
    emitSearchChanged(m_searchedCategory, nullptr);
    return true;
}

bool ContentSearchAL::searchGroup(const QString& id)
{
    // The temporaries from lock live until the whole expression ends, so the raw pointers stay
    // valid during the calls. A system group wins over a user group with the same id.
    return searchGroup(id, m_systemGroupsSource.lock().get()) || searchGroup(id, m_userGroupSource.lock().get());
}

bool ContentSearchAL::searchGroup(const QString& id, const IContentGroupSource* groupSource)
{
    if (!groupSource)
        return false;
    // Group ids are compared as UTF-8 bytes, not as QString.
    const std::string bytes = id.toUtf8().toStdString();
    std::shared_ptr<IContentGroup> found;
    for (const auto& group : groupSource->groups())
        if (group && group->id() == bytes) {
            found = group;
            break;
        }
    // An unknown id changes nothing, and the false result lets searchCategory try its next choice.
    if (!found)
        return false;
    if (m_searchMode == GroupSearch && m_searchedCategory == id)
        return true;
    aboutToChangeSearch();
    m_searchMode = m_resetMode = GroupSearch;
    m_resetData = m_searchedCategory = id;
    {
        const UpdateScope scope({m_packageSearch.lock(), m_mainSearch.lock(), m_categorySearch.lock()});
        if (const auto packageFilter = m_packageFilter.lock())
            packageFilter->clearValues();
        if (const auto main = m_mainFilter.lock())
            main->clearValues();
        if (const auto categoryFilter = m_categoryFilter.lock())
            categoryFilter->clearValues();
        if (const auto group = m_groupSearch.lock())
            group->setGroup(found);
    }
    updateCategoryInAppMem();
    emitSearchChanged(m_searchedCategory, nullptr);
    return true;
}

// Resolves a bare name in a fixed order: category of an enabled package, filter, group, package
// name, Metacom prefix, and last a set of three general packages. For example, Metacom:Food, when
// none of the earlier steps knows it, searches the package Metacom and compares the category with
// the full text Metacom:Food.
void ContentSearchAL::searchCategory(const QString& name)
{
    if (const auto mapped = m_categoryPackageMap.find(name); mapped != m_categoryPackageMap.end()) {
        searchCategory(name, mapped->second, QString());
        return;
    }
    if (searchFilter(name) || searchGroup(name))
        return;
    if (name == QLatin1String("ApplicationStories") || m_packageNames.count(name) > 0)
        searchCategory(name, name, QString());
    else if (name.startsWith(QLatin1String("Metacom:")))
        searchCategory(name, QStringLiteral("Metacom"), QString());
    else
        searchCategory(name,
                       std::vector<QString>{QStringLiteral("BasicCliparts"), QStringLiteral("OwnPictures"),
                                            QStringLiteral("PremiumContentCliparts")},
                       QString());
}

void ContentSearchAL::searchCategory(int productId)
{
    const auto record = m_packageSearchRecords.find(productId);
    if (record == m_packageSearchRecords.end()) {
        JXV_WARN("Trying to search category with unknown package #" + std::to_string(productId));
        return;
    }
    // Copied because the search runs listeners, and a rebuild of the maps meanwhile would destroy
    // the record.
    const PackageSearchRecord found = record->second;
    if (!found.category.isEmpty())
        searchCategory(found.category, found.packageName, QString());
    else if (!found.filter.isEmpty())
        searchFilter(found.filter);
    else
        searchCategory(found.packageName, found.packageName, QString());
}

void ContentSearchAL::searchCategory(std::shared_ptr<IContent> content)
{
    if (!content)
        return;
    const QString name = internalCategoryName(content).name;
    // Text content and content without a category fall back to a search of their source. Other
    // content is searched by its category within its own source only.
    if (content->getType() == TEXT_CONTENT_TYPE || name.isEmpty())
        searchSource(content);
    else
        searchCategory(category(content).name, sourceNameOf(*content), name);
}

// An empty text ends the in-text search. Empty parts are skipped, so red and car with two spaces
// between them still give just two values. The first signal goes out while the old words are
// stored, the second once the filter is set.
void ContentSearchAL::searchInText(QString text)
{
    if (text == m_searchedInTextKeywords)
        return;
    m_preInTextSearchChanged();
    m_searchedInTextKeywords = text;
    m_actuallySearchedInTextKeywords.clear();
    // A direct search replaces a delayed one still waiting.
    m_inTextTimer->stop();
    {
        const UpdateScope scope({m_inTextSearch.lock()});
        for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            m_actuallySearchedInTextKeywords << part.trimmed();
        if (const auto filter = m_inTextFilter.lock())
            filter->setAcceptedValues(m_actuallySearchedInTextKeywords);
    }
    m_inTextSearchChanged(m_searchedInTextKeywords);
}

void ContentSearchAL::searchInTextDelayed(const QString& text)
{
    m_inTextTimer->stop();
    // Against what was last searched: the same text typed twice is searched once, not dropped.
    if (text == m_searchedInTextKeywords) {
        m_pendingInTextKeywords = text;
        return;
    }
    m_pendingInTextKeywords = text;
    // Each call restarts the wait, so of several quick inputs only the last is searched.
    m_inTextTimer->start(text.isEmpty() ? EMPTY_TEXT_DELAY_MS : TYPING_DELAY_MS);
}

void ContentSearchAL::resetInTextSearch()
{
    m_inTextTimer->stop();
    searchInText(QString());
}

// The text is a copy because the keyword timer passes m_pendingKeywords, which aboutToChangeSearch
// clears; a reference would be empty by the time it is stored. Force repeats a search for the same
// text and also lets short words through.
void ContentSearchAL::searchKeywords(QString text, bool force)
{
    if (m_searchMode == KeywordSearch && m_searchedKeywords == text && !force)
        return;
    aboutToChangeSearch();
    m_searchMode = KeywordSearch;
    m_searchedKeywords = text;
    for (const QString& part : m_searchedKeywords.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString keyword = part.trimmed();
        // Unforced, words under three characters are dropped: the text a red car gives red and
        // car, while forced it gives all three. If no word is left, the filter gets an empty list.
        if (keyword.size() >= 3 || (force && !keyword.isEmpty()))
            m_actuallySearchedKeywords << keyword;
    }
    searchMainKeywords(false);
    emitSearchChanged(m_searchedKeywords, nullptr);
}

void ContentSearchAL::searchKeywordsDelayed(const QString& text)
{
    m_keywordsTimer->stop();
    // The timer is already stopped, so typing back to the current text just cancels the waiting
    // search.
    if (m_searchMode == KeywordSearch && m_searchedKeywords == text)
        return;
    m_pendingKeywords = text;
    m_keywordsTimer->start(text.isEmpty() ? EMPTY_TEXT_DELAY_MS : TYPING_DELAY_MS);
}

// Name words keep only the listed letters, digits and hyphens and need four characters after that,
// so Red-Car (big) tree gives Red-Car and tree, while big falls away. The category, or the source
// name where there is none, and the tags are then added whatever their length.
void ContentSearchAL::fillRelativesKeywords(const IContent& content)
{
    static const QRegularExpression dropped(QString::fromUtf8("[^a-zA-Z0-9ÄÖÜäöüß\\-]"));
    for (QString part : content.getName().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        part.remove(dropped);
        if (part.size() >= 4)
            m_actuallySearchedKeywords << part;
    }
    if (content.hasMetaData(kCategoryKey))
        m_actuallySearchedKeywords << content.getMetaDataValue(kCategoryKey).toString();
    else
        m_actuallySearchedKeywords << sourceNameOf(content);
    if (const auto* basic = dynamic_cast<const AbstractBasicContent*>(&content))
        m_actuallySearchedKeywords << basic->tags();
}

void ContentSearchAL::searchRelatives(std::shared_ptr<IContent> content)
{
    // Pointers are compared, so a different object with the same name starts a new search.
    if (!content || (m_searchMode == RelativesSearch && content == m_searchedRelative))
        return;
    aboutToChangeSearch();
    m_searchMode = RelativesSearch;
    m_searchedRelative = content;
    fillRelativesKeywords(*content);
    // Only this search asks for match-all. searchMainKeywords sets the flag on every call, so the
    // next keyword or filter search turns it off again.
    searchMainKeywords(true);
    // aboutToChangeSearch emptied m_searchedKeywords, so listeners get the content with an empty
    // text.
    emitSearchChanged(m_searchedKeywords, m_searchedRelative);
}

// Searches a source through the package filter, with words, category and group cleared. Like a
// category it is kept for reset, but it is not written to the application memory.
void ContentSearchAL::searchSource(const QString& name)
{
    if (m_searchMode == SourceSearch && m_searchedSource == name)
        return;
    aboutToChangeSearch();
    m_searchMode = m_resetMode = SourceSearch;
    m_resetData = m_searchedSource = name;
    {
        const UpdateScope scope({m_packageSearch.lock(), m_mainSearch.lock(), m_categorySearch.lock()});
        if (const auto packageFilter = m_packageFilter.lock())
            packageFilter->setCompareValue(m_searchedSource);
        if (const auto main = m_mainFilter.lock())
            main->clearValues();
        if (const auto categoryFilter = m_categoryFilter.lock())
            categoryFilter->clearValues();
        if (const auto group = m_groupSearch.lock())
            group->clearGroup();
    }
    emitSearchChanged(m_searchedSource, nullptr);
}

void ContentSearchAL::searchSource(std::shared_ptr<IContent> content)
{
    if (!content)
        return;
    IContentSearchAL& self = *this;
    self.searchSource(sourceNameOf(*content));
}

// A filter search is reported as a category search. The state holds just the name, not the
// packages, so setState resolves it again against the packages present at that time.
IContentSearchAL::SearchState ContentSearchAL::getState() const
{
    switch (m_searchMode) {
    case CategorySearch:
    case GroupSearch:
        return {m_searchMode, m_searchedCategory, {}};
    case RelativesSearch:
        return {RelativesSearch, QString(), m_searchedRelative};
    case SourceSearch:
        return {SourceSearch, m_searchedSource, {}};
    default:
        return {KeywordSearch, m_searchedKeywords, {}};
    }
}

void ContentSearchAL::setState(const SearchState& state)
{
    IContentSearchAL& self = *this;
    switch (state.mode) {
    case CategorySearch:
        self.searchCategory(state.text);
        break;
    case GroupSearch:
        searchGroup(state.text);
        break;
    case KeywordSearch:
        self.searchKeywords(state.text, false);
        break;
    case RelativesSearch:
        // The state holds the content weakly; if it is gone, lock gives null and the present
        // search stays.
        self.searchRelatives(state.content.lock());
        break;
    case SourceSearch:
        self.searchSource(state.text);
        break;
    default:
        break;
    }
}

void ContentSearchAL::updateCategoryInAppMem()
{
    // The recently used group is not written, so the category stored before it remains.
    if (m_searchedCategory.isEmpty() || m_searchedCategory == QLatin1String(RECENTLY_USED_GROUP_ID))
        return;
    if (const auto memory = m_applicationMemory.lock())
        memory->writeString(QString::fromLatin1(MEMORY_KEY), m_searchedCategory);
}

// Rebuilds all three lookups from scratch, so entries of removed or switched-off packages vanish.
// The order of the two passes decides which source owns a category that both list.
void ContentSearchAL::updateCategoryPackageMap(bool installedFirst)
{
    m_categoryPackageMap.clear();
    m_packageNames.clear();
    m_packageSearchRecords.clear();
    const auto installed = m_packagesSource.lock();
    const auto previews = m_previewPackagesSource.lock();
    updateCategoryPackageMap(installedFirst ? installed : previews);
    updateCategoryPackageMap(installedFirst ? previews : installed);
}

void ContentSearchAL::updateCategoryPackageMap(const std::shared_ptr<LocalFileSystemContentSource>& source)
{
    if (!source)
        return;
    for (const auto& child : source->childSources()) {
        const auto* package = dynamic_cast<const AbstractContentSource*>(child.get());
        if (!package || !package->isEnabled())
            continue;
        const QString name = package->getName();
        for (const Category& category : package->categoryList())
            updateCategoryPackageMap(category.name, name);
        m_packageNames.insert(name);
        if (const auto* asset = dynamic_cast<const trovia::IAssetPackage*>(child.get())) {
            PackageSearchRecord record{name, QString(), QString()};
            // With neither category nor filter both fields stay empty, and a search by product id
            // then uses the package name.
            if (!package->categoryList().empty())
                record.category = package->categoryList().front().name;
            else if (!package->filterList().empty())
                record.filter = package->filterList().begin()->name;
            // This assignment overwrites, so for a repeated product id the package entered last
            // wins, the reverse of the rule for categories.
            m_packageSearchRecords[asset->productID()] = record;
        }
    }
}

// The first package to claim a category keeps it: if A and then B list Animals, it stays mapped to
// A and B only causes a warning. A category listed twice by the same package passes silently.
void ContentSearchAL::updateCategoryPackageMap(const QString& category, const QString& packageName)
{
    const auto [entry, inserted] = m_categoryPackageMap.emplace(category, packageName);
    if (inserted || entry->second == packageName)
        return;
    JXV_WARN(QStringLiteral("The category '%1' is already used in asset package '%2' and will not be accessible for "
                            "asset package '%3'")
                 .arg(category, entry->second, packageName)
                 .toStdString());
}

} // namespace JXV::content::AL
