// The content searches, filter-based and group-based, their property compare filter and their factory.
#pragma once

#include <Content/AbstractContentSearchFilter.h>
#include <Content/AbstractContentSource.h>
#include <Content/ContentExport.h>
#include <Content/IContentSearch.h>
#include <Content/IContentSearchFilterCompare.h>

#include <Core/ObjectPrototypeFactory.h>
#include <Core/Signals/Signal.h>

#include <QStringList>

#include <set>

namespace JXV::content {

// Compares one property of a content with its values. Keys: "Keywords" (a value found in the name
// or a tag, ignoring case), "Name", "Type", "Tags", "Visibility" (the number), anything else a
// metadata entry (a list matches when one element does); texts other than keywords compare exactly.
class JXV_CONTENT_EXPORT ContentSearchFilterCompare : public IContentSearchFilterCompare, public AbstractContentSearchFilter
{
public:
    explicit ContentSearchFilterCompare(QString key) : m_key(std::move(key)) {}

    const QString& key() const { return m_key; }

    void setAcceptedValues(const QStringList& values) override;
    QStringList acceptedValues() const override { return m_values; }
    void setMatchAll(bool all) override;
    bool matchAll() const override { return m_matchAll; }

    using AbstractContentSearchFilter::check;
    bool check(const std::shared_ptr<IContent>& content) const override;
    bool check(const std::shared_ptr<IContent>& content, HitCounts& hits) const override;

private:
    int matchedValues(const IContent& content) const;

    QString m_key;
    QStringList m_values;
    bool m_matchAll = false;
};

// The shared evaluation: sources or a group give candidates, every filter must keep them.
class JXV_CONTENT_EXPORT AbstractContentSearch : public virtual IContentSearch, public AbstractRegisteredObject
{
public:
    void beginUpdate() override { ++m_updateDepth; }
    void endUpdate() override;
    ContentList results() const override { return m_results; }
    nod::connection connectResultsChanged(std::function<void()> slot) override
    {
        return m_resultsChanged.connect(std::move(slot));
    }
    void addFilter(const std::shared_ptr<IContentSearchFilter>& filter) override;
    // Only contents of these types are kept; empty keeps every type.
    void restrictTypes(std::set<std::string> types);

protected:
    // Evaluates now, or at the end of the update block.
    void invalidate();
    virtual ContentList candidates() const = 0;
    void follow(const std::shared_ptr<IContentSearchFilter>& filter);

private:
    void evaluate();

    int m_updateDepth = 0;
    bool m_dirty = false;
    ContentList m_results;
    ContentSearchFilterList m_filters;
    std::set<std::string> m_types;
    std::vector<nod::scoped_connection> m_connections;
    Signals::Signal<> m_resultsChanged;
};

class JXV_CONTENT_EXPORT FilterBasedContentSearch : public IFilterBasedContentSearch, public AbstractContentSearch
{
public:
    FilterBasedContentSearch(std::vector<std::shared_ptr<AbstractContentSource>> sources,
                             std::shared_ptr<IContentSearchFilter> filter);

    std::shared_ptr<IContentSearchFilter> filter() const override { return m_filter; }

protected:
    ContentList candidates() const override;

private:
    std::vector<std::weak_ptr<AbstractContentSource>> m_sources;
    std::shared_ptr<IContentSearchFilter> m_filter;
    std::vector<nod::scoped_connection> m_sourceConnections;
};

class JXV_CONTENT_EXPORT GroupBasedContentSearch : public IGroupBasedContentSearch, public AbstractContentSearch
{
public:
    GroupBasedContentSearch();

    void setGroup(const std::shared_ptr<IContentGroup>& group) override;
    void clearGroup() override;
    std::shared_ptr<IContentGroup> group() const override { return m_group; }

protected:
    ContentList candidates() const override;

private:
    std::shared_ptr<IContentGroup> m_group;
    nod::scoped_connection m_groupConnection;
};

// Makes searches from a description (registry configuration files):
// {"Type": "FilterBased" | "GroupBased", "Sources": [registry ids of content sources],
//  "Key": compared key of the search's own filter ("Keywords" when missing),
//  "Filters": [registry ids of further filters]}. The worksheet factory keeps worksheet documents and
// templates only.
class JXV_CONTENT_EXPORT ContentSearchFactory : public IRegisteredObjectFactory, public AbstractRegisteredObject
{
public:
    static constexpr const char* GENERIC_ID = "GENERIC_CONTENT_SEARCH_FACTORY";
    static constexpr const char* WORKSHEET_ID = "WORKSHEET_CONTENT_SEARCH_FACTORY";

    explicit ContentSearchFactory(std::weak_ptr<IObjectRegistry> registry, std::set<std::string> types = {})
        : m_registry(std::move(registry)), m_types(std::move(types))
    {
    }

    std::shared_ptr<IRegisteredObject> createObject(const QMap<QString, QVariant>& description);
    std::shared_ptr<IRegisteredObject> createRegisteredObject(const QMap<QString, QVariant>& description) override
    {
        return createObject(description);
    }

private:
    std::weak_ptr<IObjectRegistry> m_registry;
    std::set<std::string> m_types;
};

} // namespace JXV::content
