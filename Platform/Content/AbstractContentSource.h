// AbstractContentSource, the base of content sources, with the filters and categories a source offers.
#pragma once

#include <Content/ContentExport.h>
#include <Content/IContent.h>
#include <Content/IContentSource.h>

#include <Core/IRegisteredObject.h>
#include <Core/Signals/Signal.h>
#include <Core/Switchable.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <functional>
#include <set>
#include <vector>

namespace JXV::content {

// A filter a source offers the browser: a name and the values it can take. Ordered by name, then by
// the values compared one by one.
struct ContentFilter
{
    ContentFilter() = default;
    ContentFilter(QString name, QStringList values) : name(std::move(name)), values(std::move(values)) {}

    QString name;
    QStringList values;

    friend bool operator==(const ContentFilter& a, const ContentFilter& b)
    {
        return a.name == b.name && a.values == b.values;
    }
    friend bool operator<(const ContentFilter& a, const ContentFilter& b)
    {
        if (a.name != b.name)
            return a.name < b.name;
        return std::lexicographical_compare(a.values.begin(), a.values.end(), b.values.begin(), b.values.end());
    }
};

// A category of a source's contents with the visibility it is shown at.
struct Category
{
    QString name;
    int visibility = 0;

    friend bool operator==(const Category& a, const Category& b)
    {
        return a.name == b.name && a.visibility == b.visibility;
    }
};

using ContentSourceList = std::vector<std::shared_ptr<IContentSource>>;

// Finishes the contents a source made of the files of one folder (names, categories from files
// beside them).
class IContentSourcePostProcessor : public virtual IRegisteredObject
{
public:
    virtual void processContent(const std::shared_ptr<FileSystem::IPath>& folder, ContentList& contents) = 0;
};

// A named set of contents with its filters and categories that can be switched on and off, and a
// registry object under the id it is served by. init() runs the subclass's loading (internalInit).
// A content it lists that tells no source yet gets this one (when it is owned by a shared pointer),
// until it removes the content again.
class JXV_CONTENT_EXPORT AbstractContentSource : public virtual IContentSource,
                              public Switchable,
                              public AbstractRegisteredObject,
                              public std::enable_shared_from_this<AbstractContentSource>
{
public:
    explicit AbstractContentSource(const QString& name) : m_name(name) {}

    virtual QString getName() const { return m_name; }
    virtual void setName(const QString& name) { m_name = name; }

    virtual void addContent(std::shared_ptr<IContent> content);
    virtual void addContent(const ContentList& contents);
    // Removes the given contents (compared by identity); how many were removed.
    std::size_t removeContents(const ContentList& contents);
    const ContentList& contents() const { return m_contents; }

    // The content whose path, data path or preview path is the path (compared as text).
    std::shared_ptr<IContent> getContentByPath(const std::shared_ptr<FileSystem::IPath>& path) const override;
    EventHistory* eventHistory() const override { return m_events.get(); }

    const std::set<ContentFilter>& filterList() const { return m_filters; }
    // Replaces the filters; a change is told as (new list, previous list).
    void setFilters(const std::set<ContentFilter>& filters);

    // The first list becomes the source's categories; the second is reserved for categories of
    // another kind and ignored here. A change is told as (new list, previous list).
    void adaptCategories(const std::vector<Category>& categories, const std::vector<Category>& other);
    const std::vector<Category>& categories() const { return m_categories; }
    const std::vector<Category>& categoryList() const { return m_categories; }

    using CategoriesChanged = std::function<void(const std::vector<Category>&, const std::vector<Category>&)>;
    using FiltersChanged = std::function<void(const std::vector<ContentFilter>&, const std::vector<ContentFilter>&)>;
    nod::connection connectCategoryListChanged(CategoriesChanged slot) { return m_categoriesChanged.connect(std::move(slot)); }
    nod::connection connectFiltersChanged(FiltersChanged slot) { return m_filtersChanged.connect(std::move(slot)); }
    // Emitted once for each change of the set of contents (added or removed); shared, so a search
    // can hold it while the source goes.
    std::shared_ptr<const Signals::Signal<>> contentsChangedSignal() const { return m_contentsChanged; }

    void init() { internalInit(); }

protected:
    void notifyContentsChanged() { m_contentsChanged->emit(); }

    virtual void internalInit() {}

private:
    // Stamps a content that tells no source with this one; forgets the stamp when it leaves.
    void claim(IContent& content);
    void release(IContent& content) const;

    QString m_name;
    ContentList m_contents;
    std::set<ContentFilter> m_filters;
    std::vector<Category> m_categories;
    std::shared_ptr<Signals::Signal<>> m_contentsChanged = std::make_shared<Signals::Signal<>>();
    std::unique_ptr<EventHistory> m_events = std::make_unique<EventHistory>(true);
    Signals::Signal<const std::vector<Category>&, const std::vector<Category>&> m_categoriesChanged;
    Signals::Signal<const std::vector<ContentFilter>&, const std::vector<ContentFilter>&> m_filtersChanged;
};

} // namespace JXV::content
