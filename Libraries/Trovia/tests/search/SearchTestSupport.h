#pragma once
// Recording stand-ins for the content browser's searches, filters and package sources, and a
// registry that holds them, for the content and online searches.

#include <Trovia/IAssetPackage.h>
#include <Trovia/impl/ContentSearchAL.h>

#include <Content/AbstractContentSearchFilter.h>
#include <Content/AbstractContents.h>
#include <Content/ContentGroups.h>
#include <Content/Contents.h>
#include <Content/IContentFactory.h>
#include <Content/ISimpleContentSource.h>
#include <Content/ISourcedContent.h>

#include <Core/FileSystem/PathFactory.h>
#include <Core/FileSystem/PathProvider.h>
#include <Core/ApplicationMemory.h>
#include <Core/impl/ObjectRegistry.h>
#include <Core/testing/ManualTimerFactory.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace JXV::trovia::test {

using testclock::ManualTimerFactory;
using Log = std::vector<std::string>;

class RecordingSearch;

// A compare filter that writes each change to the log and tells its search.
class RecordingFilter : public content::IContentSearchFilterCompare, public content::AbstractContentSearchFilter
{
public:
    using content::AbstractContentSearchFilter::check;
    // Accepts all content, since the tests look at how a filter is set and not at what it lets
    // through. The using line above keeps the base class's other check overloads visible, which
    // this override would otherwise hide.
    bool check(const std::shared_ptr<content::IContent>&) const override { return true; }
    RecordingFilter(std::string name, std::shared_ptr<Log> log) : m_name(std::move(name)), m_log(std::move(log)) {}
    // Joins the values with a bar: a filter named main given a and b logs "main.values=a|b", and
    // an empty list logs "main.values=". Nothing compares old and new values, so setting the same
    // list twice gives two entries and two notifications.
    void setAcceptedValues(const QStringList& values) override
    {
        m_values = values;
        record("values=" + values.join(QLatin1Char('|')).toStdString());
    }
    QStringList acceptedValues() const override { return m_values; }
    // Stores a list of one, so acceptedValues() answers the same as after setAcceptedValues with a
    // single entry; only the log tells the two calls apart, "value=" against "values=".
    void setCompareValue(const QString& value) override
    {
        m_values = QStringList{value};
        record("value=" + value.toStdString());
    }
    void clearValues() override
    {
        m_values.clear();
        record("clear");
    }
    void setMatchAll(bool all) override
    {
        m_matchAll = all;
        record(std::string("matchAll=") + (all ? "1" : "0"));
    }
    bool matchAll() const override { return m_matchAll; }
    // May be empty, and then changes are only logged. RecordingFilterSearch sets it to reach its
    // own change counter.
    std::function<void()> changed;

private:
    // Setters store the new state before they call this, and the entry is written before the
    // callback, so whoever is called back sees both the new values and the finished log.
    void record(const std::string& what)
    {
        m_log->push_back(m_name + "." + what);
        if (changed)
            changed();
    }
    std::string m_name;
    std::shared_ptr<Log> m_log;
    QStringList m_values;
    bool m_matchAll = false;
};

// A search that logs its update brackets and counts evaluations: one per outermost end-update after
// a change, one per change outside a bracket.
class RecordingSearch : public virtual content::IContentSearch, public AbstractRegisteredObject
{
public:
    RecordingSearch(std::string name, std::shared_ptr<Log> log) : m_name(std::move(name)), m_log(std::move(log)) {}
    // Inner brackets are logged as well, so nesting is visible in the log even though it does not
    // add evaluations.
    void beginUpdate() override
    {
        ++m_depth;
        m_log->push_back("begin:" + m_name);
    }
    // With begin, begin, two changes, end, end, the depth goes 2, 1, 0: the first end leaves the
    // dirty mark alone and the second turns both changes into one evaluation. A bracket without a
    // change adds none. Each call needs its own beginUpdate, because a depth below zero would make
    // the next bracket count its changes one by one.
    void endUpdate() override
    {
        m_log->push_back("end:" + m_name);
        if (--m_depth == 0 && m_dirty) {
            m_dirty = false;
            ++evaluations;
        }
    }
    void changed()
    {
        if (m_depth > 0)
            m_dirty = true;
        else
            ++evaluations;
    }
    content::ContentList results() const override { return {}; }
    // The slot is dropped and the returned connection is empty, so nobody is ever told of new
    // results by this search.
    nod::connection connectResultsChanged(std::function<void()>) override { return {}; }
    void addFilter(const std::shared_ptr<content::IContentSearchFilter>&) override {}
    // Only grows, and clearing the log does not reset it. Compare it with a value taken just
    // before the step under test.
    int evaluations = 0;

protected:
    std::string m_name;
    std::shared_ptr<Log> m_log;

private:
    int m_depth = 0;
    bool m_dirty = false;
};

// The search and its filter share one name but differ in the form of their entries: "begin:main"
// comes from the search, "main.clear" from the filter.
class RecordingFilterSearch : public content::IFilterBasedContentSearch, public RecordingSearch
{
public:
    RecordingFilterSearch(const std::string& name, const std::shared_ptr<Log>& log)
        : RecordingSearch(name, log), filter_(std::make_shared<RecordingFilter>(name, log))
    {
        // The callback holds a plain pointer to this search, while filter() gives out shared
        // ownership of the filter. The search must therefore outlive the last change made to the
        // filter.
        filter_->changed = [this] { changed(); };
    }
    std::shared_ptr<content::IContentSearchFilter> filter() const override { return filter_; }
    std::shared_ptr<RecordingFilter> filter_;
};

class RecordingGroupSearch : public content::IGroupBasedContentSearch, public RecordingSearch
{
public:
    using RecordingSearch::RecordingSearch;
    // The entry holds the group's id, or nothing after the equals sign for a null group. Setting
    // null is thus told apart from clearGroup, which logs ".clear", though both leave no group.
    // Setting the same group again counts as a change too.
    void setGroup(const std::shared_ptr<content::IContentGroup>& group) override
    {
        m_group = group;
        m_log->push_back(m_name + ".group=" + (group ? group->id() : std::string()));
        changed();
    }
    void clearGroup() override
    {
        m_group.reset();
        m_log->push_back(m_name + ".clear");
        changed();
    }
    std::shared_ptr<content::IContentGroup> group() const override { return m_group; }

private:
    std::shared_ptr<content::IContentGroup> m_group;
};

// A picture that knows its source.
class SourcedPicture : public content::AbstractBasicContent
{
public:
    explicit SourcedPicture(const QString& name, const std::string& type = content::IMAGE_CONTENT_TYPE)
        : content::AbstractBasicContent(type, name)
    {
    }
};

// An asset package as a child source of a package folder source.
class FakePackage : public IAssetPackage, public content::ContentBase, public content::AbstractContentSource
{
public:
    // The name goes to both the content base and the source base, as each is given its own. The
    // path has no ".pkg" ending, unlike the file that loadPackages lists for the same package.
    FakePackage(const QString& name, int productId, const QString& minimumVersion = {})
        : content::AbstractContentSource(name), m_productId(productId), m_minimum(minimumVersion)
    {
        content::ContentBase::setName(name);
        setPath(FileSystem::PathFactory(std::make_shared<FileSystem::PathProvider>()).createPath("/packages/" + name));
    }
    QString getName() const override { return content::AbstractContentSource::getName(); }
    using content::AbstractContentSource::getContentByPath;
    int productID() const override { return m_productId; }
    Version minSupportedAppVersion() const override { return m_minimum; }
    Version version() const override { return Version(QStringLiteral("1")); }
    bool isLegacyContent() const override { return false; }
    std::vector<std::shared_ptr<FileSystem::IPath>> galleryImagePaths() const override { return {}; }
    std::vector<std::shared_ptr<FileSystem::IPath>> translationPaths() const override { return {}; }

private:
    int m_productId;
    Version m_minimum;
};

// Hands the folder source the packages queued for the file names it is given.
class PackageFactory : public content::IContentFactory, public AbstractRegisteredObject
{
public:
    std::string contentType(const std::shared_ptr<FileSystem::IPath>&, bool) const override { return "PACKAGE"; }
    // Says yes to any path, so whether a file yields a package is decided in createContent alone.
    bool canCreateContent(const std::shared_ptr<FileSystem::IPath>&, bool) const override { return true; }
    // Looks the file up by its name with the extension, such as "Maths.pkg", and ignores the
    // folder. An unknown name returns false and leaves the contents untouched. The entry stays
    // queued, so loading the same file again yields the same package object.
    bool createContent(content::ContentList& contents, const std::shared_ptr<FileSystem::IPath>& file,
                       const std::shared_ptr<FileSystem::IPath>&) const override
    {
        const auto found = packages.find(file->name());
        if (found == packages.end())
            return false;
        contents.push_back(found->second);
        return true;
    }
    std::map<QString, std::shared_ptr<FakePackage>> packages;
};

struct PackageSpec
{
    // Names both the package and its file, so it must be unique within a factory: a second spec
    // with the same name replaces the first in the queue, and both files then lead to the second
    // package.
    QString name;
    int productId;
    std::vector<QString> categories;
    std::vector<QString> filters;
    bool enabled = true;
};

// The registry the content search is built from: five recording searches, two group sources, the
// two package folder sources (without packages until loadPackages), memory and the manual timers.
class SearchRegistry
{
public:
    SearchRegistry()
    {
        registry->addRegisteredObject(IApplicationMemory::ID, memory);
        registry->addRegisteredObject(FileSystem::IPathFactory::ID, paths);
        registry->addRegisteredObject(ITimerFactory::ID, timers);
        // These four share one search type, which lets the list deduce a single pair type. The
        // group search has another type and is registered on its own below.
        for (const auto& [id, search] : {std::pair{"CONTENT_BROWSER_CATEGORY_SEARCH", category},
                                         std::pair{"CONTENT_BROWSER_IN_TEXT_SEARCH", inText},
                                         std::pair{"CONTENT_BROWSER_MAIN_SEARCH", main},
                                         std::pair{"CONTENT_BROWSER_PACKAGE_SEARCH", package}})
            registry->addRegisteredObject(id, search);
        registry->addRegisteredObject("CONTENT_BROWSER_GROUP_SEARCH", group);
        registry->addRegisteredObject(content::IContentGroupSource::SYSTEM_ID, systemGroups);
        registry->addRegisteredObject(content::IContentGroupSource::USER_ID, userGroups);
        registry->addRegisteredObject("ASSET_PACKAGES_SOURCE", installed);
        registry->addRegisteredObject("ASSET_PREVIEW_PACKAGES_SOURCE", previews);
    }

    // Clearing the log after construction leaves a test with only the entries its own steps cause.
    // The evaluation counters are not reset here.
    std::shared_ptr<content::AL::ContentSearchAL> makeSearch()
    {
        auto search = std::make_shared<content::AL::ContentSearchAL>(registry);
        log->clear();
        return search;
    }

    // Puts packages into a folder source; a package's filters and categories come before it is listed.
    void loadPackages(content::LocalFileSystemContentSource& source, PackageFactory& factory,
                      const std::vector<PackageSpec>& specs)
    {
        // The factory must be the one the source was built with: installedFactory for installed,
        // previewFactory for previews. With the wrong pair the source's factory has nothing queued
        // for these files.
        content::LocalFileSystemContentSource::PathList files;
        for (const auto& spec : specs) {
            auto made = std::make_shared<FakePackage>(spec.name, spec.productId);
            std::vector<content::Category> categories;
            for (const auto& name : spec.categories)
                categories.push_back({name, 2});
            made->adaptCategories(categories, {});
            // Each filter name becomes a filter with two made-up values: "Level" gets "Level-a"
            // and "Level-b".
            std::set<content::ContentFilter> filters;
            for (const auto& name : spec.filters)
                filters.insert(content::ContentFilter(name, {name + "-a", name + "-b"}));
            made->setFilters(filters);
            made->setEnabled(spec.enabled);
            factory.packages[spec.name + ".pkg"] = made;
            // The folder is the same for both sources, which does not matter to the factory
            // because it goes by file name only.
            files.push_back(paths->createPath("/packages/" + spec.name + ".pkg"));
        }
        // Comes last because the source asks the factory while loading, so every package must be
        // queued and fully set up by then.
        source.loadContent(files);
    }

    // Sums over the searches, so one step that changes two of them outside brackets adds 2.
    int evaluations() const
    {
        return category->evaluations + inText->evaluations + main->evaluations + package->evaluations +
               group->evaluations;
    }

    // Must stay above the searches: members are initialised in the order they are declared, and
    // each search copies this pointer when it is made.
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<ObjectRegistry> registry = std::make_shared<ObjectRegistry>();
    std::shared_ptr<ApplicationMemory> memory = std::make_shared<ApplicationMemory>();
    std::shared_ptr<FileSystem::PathFactory> paths =
        std::make_shared<FileSystem::PathFactory>(std::make_shared<FileSystem::PathProvider>());
    std::shared_ptr<ManualTimerFactory> timers = std::make_shared<ManualTimerFactory>();
    std::shared_ptr<RecordingFilterSearch> category = std::make_shared<RecordingFilterSearch>("category", log);
    std::shared_ptr<RecordingFilterSearch> inText = std::make_shared<RecordingFilterSearch>("inText", log);
    std::shared_ptr<RecordingFilterSearch> main = std::make_shared<RecordingFilterSearch>("main", log);
    std::shared_ptr<RecordingFilterSearch> package = std::make_shared<RecordingFilterSearch>("package", log);
    std::shared_ptr<RecordingGroupSearch> group = std::make_shared<RecordingGroupSearch>("group", log);
    std::shared_ptr<content::ContentGroupSource> systemGroups = std::make_shared<content::ContentGroupSource>();
    std::shared_ptr<content::ContentGroupSource> userGroups = std::make_shared<content::ContentGroupSource>();
    // Both factories and the path factory have to be declared before the two folder sources, whose
    // initialisers use them.
    std::shared_ptr<PackageFactory> installedFactory = std::make_shared<PackageFactory>();
    std::shared_ptr<PackageFactory> previewFactory = std::make_shared<PackageFactory>();
    std::shared_ptr<content::LocalFileSystemContentSource> installed = std::make_shared<content::LocalFileSystemContentSource>(
        "AssetPackages", paths->createPath("/packages"), false, false,
        std::vector<std::shared_ptr<content::IContentFactory>>{installedFactory},
        std::vector<std::shared_ptr<content::IContentSourcePostProcessor>>{});
    std::shared_ptr<content::LocalFileSystemContentSource> previews = std::make_shared<content::LocalFileSystemContentSource>(
        "AssetPreviewPackages", paths->createPath("/previews"), false, false,
        std::vector<std::shared_ptr<content::IContentFactory>>{previewFactory},
        std::vector<std::shared_ptr<content::IContentSourcePostProcessor>>{});
};

} // namespace JXV::trovia::test
