/*
 * Declares the layer that turns browsing actions into content searches and remembers what was last
 * searched. A caller picks a category, keywords, a relative or a source, and the outcome is kept
 * in the members behind the searched getters and announced through signals, with separate signals
 * for the time before a change. Delayed variants have a pending text and a timer, one set for the
 * main keywords and one for the in-text keywords. Searches, filters and sources are held weakly,
 * so this object does not keep them alive and has to lock each one before use.
 */
#pragma once

#include <Trovia/IContentSearchAL.h>
#include <Trovia/TroviaExport.h>

#include <Content/IContentGroup.h>
#include <Content/IContentSearch.h>
#include <Content/IContentSearchFilterCompare.h>
#include <Content/LocalFileSystemContentSource.h>

#include <Core/IApplicationMemory.h>
#include <Core/IObjectRegistry.h>
#include <Core/ITimer.h>

#include <map>
#include <set>
#include <vector>

namespace JXV::content::AL {

// How the browser reaches one asset package by its product id.
struct PackageSearchRecord
{
    QString packageName;
    QString category;
    QString filter;
};

// Turns each browsing action into values of the five content-browser searches' filters, each
// change held between begin-update and end-update so that every search evaluates once.
class JXV_TROVIA_EXPORT ContentSearchAL : public virtual IContentSearchAL, public AbstractRegisteredObject
{
public:
    static constexpr const char* MEMORY_KEY = "App.ContentBrowser.Category";
    static constexpr const char* CONFIGURATION_RESOURCE = ":/LibraryConfigs/LibraryConfigs/ContentBrowserUIConfig.json";
    static constexpr int TYPING_DELAY_MS = 500;
    // A tenth of the typing delay: 50 ms against 500 ms.
    static constexpr int EMPTY_TEXT_DELAY_MS = 50;

    // None of the members declared here keeps the registry; what the object needs later has to be
    // held in the weak pointers below.
    explicit ContentSearchAL(const std::shared_ptr<IObjectRegistry>& registry);
    ~ContentSearchAL() override;
    // Deleting the copy operations also leaves the class without implicit moves, so an object
    // keeps one address for its whole life.
    ContentSearchAL(const ContentSearchAL&) = delete;
    ContentSearchAL& operator=(const ContentSearchAL&) = delete;

    void setPreviewSearchEnabled(bool enabled) override;
    bool isPreviewSearchEnabled() const override;
    nod::connection connectPrePreviewSearchStateChanged(std::function<void(bool)> slot) override;
    nod::connection connectPreviewSearchStateChanged(std::function<void(bool)> slot) override;
    SearchMode searchMode() const override { return m_searchMode; }
    bool isDelayedSearchPending() const override;
    nod::connection connectPreSearchChanged(std::function<void()> slot) override;
    nod::connection connectPreInTextSearchChanged(std::function<void()> slot) override;
    nod::connection connectSearchChanged(SearchChangedSlot slot) override;
    nod::connection connectInTextSearchChanged(std::function<void(const QString&)> slot) override;
    void reset() override;
    Category category(std::shared_ptr<IContent> content) const override;
    void searchCategory(const QString& name) override;
    void searchCategory(std::shared_ptr<IContent> content) override;
    void searchCategory(int productId) override;
    // Returns a reference to the member, so the text changes with the next search; copy it to keep
    // the earlier value.
    const QString& searchedCategory() const override { return m_searchedCategory; }
    void searchInText(QString text) override;
    void searchInTextDelayed(const QString& text) override;
    void resetInTextSearch() override;
    const QString& searchedInTextKeywords() const override { return m_searchedInTextKeywords; }
    // Returned by value, unlike the plain keywords: the caller gets a snapshot that a later search
    // does not alter.
    const QStringList actuallySearchedInTextKeywords() const override { return m_actuallySearchedInTextKeywords; }
    void searchKeywords(QString text, bool force) override;
    void searchKeywordsDelayed(const QString& text) override;
    const QString& searchedKeywords() const override { return m_searchedKeywords; }
    const QStringList actuallySearchedKeywords() const override { return m_actuallySearchedKeywords; }
    void searchRelatives(std::shared_ptr<IContent> content) override;
    // Hands out shared ownership; the pointer is null as long as no relative has been set.
    std::shared_ptr<IContent> searchedRelative() const override { return m_searchedRelative; }
    void searchSource(const QString& name) override;
    void searchSource(std::shared_ptr<IContent> content) override;
    const QString& searchedSource() const override { return m_searchedSource; }
    SearchState getState() const override;
    void setState(const SearchState& state) override;

    // From here on the methods carry no override mark, so callers reach them through this class
    // and not through the interface.
    void aboutToChangeSearch();
    void updateCategoryInAppMem();
    void updateCategoryPackageMap(bool installedFirst);
    void updateCategoryPackageMap(const std::shared_ptr<LocalFileSystemContentSource>& source);
    void updateCategoryPackageMap(const QString& category, const QString& packageName);
    Category internalCategoryName(const std::shared_ptr<IContent>& content) const;
    bool searchFilter(const QString& name);
    bool searchFilter(const QString& name, const std::shared_ptr<IContentSource>& source);
    bool searchGroup(const QString& id);
    // The raw pointer passes no ownership; the source has to stay alive for the duration of the
    // call.
    bool searchGroup(const QString& id, const IContentGroupSource* groupSource);
    void searchCategory(const QString& category, const QString& package, const QString& filter);
    void searchCategory(const QString& category, const std::vector<QString>& packages, const QString& filter);

    // These three getters expose the live tables, not copies: a reference or iterator taken from
    // them sees later updates and may be invalidated by them.
    const std::map<QString, QString>& categoryPackageMap() const { return m_categoryPackageMap; }
    const std::set<QString>& packageNames() const { return m_packageNames; }
    const std::map<int, PackageSearchRecord>& packageSearchRecords() const { return m_packageSearchRecords; }

private:
    // The held searches, locked for one change: begin-update in order before, end-update after.
    class UpdateScope;
    void emitSearchChanged(const QString& text, const std::shared_ptr<IContent>& content);
    void fillRelativesKeywords(const IContent& content);
    // The actually searched keywords into the main filter, the package, category and group searches
    // cleared, in one update of the package, main and category searches.
    void searchMainKeywords(bool matchAll);

    // Weak like the searches and sources below: lock() gives null once the owner has let go, and
    // each use has to allow for that.
    std::weak_ptr<IApplicationMemory> m_applicationMemory;
    SearchMode m_searchMode = KeywordSearch;
    // Starts in the same mode as m_searchMode, with empty reset data.
    SearchMode m_resetMode = KeywordSearch;
    QString m_resetData;
    QString m_searchedCategory;
    QString m_searchedInTextKeywords;
    QStringList m_actuallySearchedInTextKeywords;
    QString m_searchedKeywords;
    QStringList m_actuallySearchedKeywords;
    // A strong pointer, unlike the weak ones below: the content stays alive for as long as it is
    // remembered here.
    std::shared_ptr<IContent> m_searchedRelative;
    QString m_searchedSource;
    // The multithread policy guards a signal's own slot list, so connecting and emitting may
    // happen on different threads. It does not protect the search fields above.
    nod::signal_type<nod::multithread_policy, void(bool)> m_prePreviewSearchStateChanged;
    nod::signal_type<nod::multithread_policy, void()> m_preSearchChanged;
    nod::signal_type<nod::multithread_policy, void()> m_preInTextSearchChanged;
    nod::signal_type<nod::multithread_policy, void(SearchMode, const QString&, std::shared_ptr<IContent>)> m_searchChanged;
    nod::signal_type<nod::multithread_policy, void(const QString&)> m_inTextSearchChanged;
    std::weak_ptr<IContentSearchFilterCompare> m_categoryFilter;
    std::weak_ptr<IContentSearchFilterCompare> m_inTextFilter;
    std::weak_ptr<IContentSearchFilterCompare> m_mainFilter;
    std::weak_ptr<IContentSearchFilterCompare> m_packageFilter;
    std::weak_ptr<IContentSearch> m_categorySearch;
    std::weak_ptr<IGroupBasedContentSearch> m_groupSearch;
    std::weak_ptr<IContentSearch> m_inTextSearch;
    std::weak_ptr<IContentSearch> m_mainSearch;
    std::weak_ptr<IContentSearch> m_packageSearch;
    std::weak_ptr<IContentGroupSource> m_systemGroupsSource;
    std::weak_ptr<IContentGroupSource> m_userGroupSource;
    std::weak_ptr<LocalFileSystemContentSource> m_packagesSource;
    // Disconnects when this object dies or a new connection is assigned. The source is held weakly
    // and may live longer, so without this it could still call into a destroyed object.
    nod::scoped_connection m_packagesCategoriesConnection;
    nod::scoped_connection m_packagesFiltersConnection;
    std::weak_ptr<LocalFileSystemContentSource> m_previewPackagesSource;
    nod::scoped_connection m_previewPackagesCategoriesConnection;
    // One package name per category, since a map key is unique; categories iterate in sorted
    // order.
    std::map<QString, QString> m_categoryPackageMap;
    std::set<QString> m_packageNames;
    std::map<int, PackageSearchRecord> m_packageSearchRecords;
    std::shared_ptr<ITimer> m_keywordsTimer;
    // Declared after its timer and therefore destroyed before it, which ends the connection first.
    nod::scoped_connection m_keywordsTimerConnection;
    QString m_pendingKeywords;
    // In-text searching has its own timer and pending text, so the two kinds of delayed search
    // need not overwrite each other.
    std::shared_ptr<ITimer> m_inTextTimer;
    nod::scoped_connection m_inTextTimerConnection;
    QString m_pendingInTextKeywords;
};

} // namespace JXV::content::AL
