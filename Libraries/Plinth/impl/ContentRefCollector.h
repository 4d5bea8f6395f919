#pragma once

#include <Plinth/IContentRefCollector.h>
#include <Plinth/INode.h>
#include <Plinth/PlinthExport.h>

#include <Content/IContentRefProvider.h>
#include <Core/IHierarchy.h>
#include <Core/Hierarchy.h>

#include <nod/nod.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace JXV::worksheet::model {

// Gathers the content references of a node's subtree. Its sources are the providers added to it
// (the node's own content) and the providers of the node's children, followed through the node's
// hierarchy. Each reference is counted per source that reports it, listed once while its count is
// above 0, and reported as (added, removed) when it enters or leaves the list.
//
// Neither sources nor references are owned. Both are keyed by the address of their object with a
// weak pointer beside it: an entry whose object has died is stale and never mistaken for a new
// object that took over the address.
//
// A document holds one collector per node, so the common case costs no connection: the collector
// watches its own hierarchy directly, and a collector whose changes nobody else listens to reports
// them to the one collector it is a source of by a direct call. Both calls come first, where the
// connection made first would be. The tables are made when first needed.
class JXV_PLINTH_EXPORT ContentRefCollector : public content::AbstractContentRefProvider,
                                              public virtual IContentRefCollector,
                                              private Hierarchy<INode>::ChildWatcher
{
public:
    using ReferencePtr = std::shared_ptr<content::IContentRef>;

    // The hierarchy may be empty; otherwise its present and future children become sources.
    explicit ContentRefCollector(const std::shared_ptr<IHierarchy<INode>>& hierarchy);
    // The default collector of a node that watches the hierarchy itself and passes on the children
    // that bring content: of the present children, those whose collector is made become sources.
    struct FollowedByNode
    {
    };
    ContentRefCollector(const std::shared_ptr<IHierarchy<INode>>& hierarchy, FollowedByNode);
    ContentRefCollector(const ContentRefCollector&) = delete;
    ContentRefCollector& operator=(const ContentRefCollector&) = delete;
    ~ContentRefCollector() override;

    // The listed references in the order they became counted; a destroyed one is skipped with a warning.
    content::ContentRefList contentRefs() const override;
    // Every live source's wrappers, in no particular order.
    content::ContentWrapperList contentWrappers() const override;

    void addRefProvider(const std::shared_ptr<content::IContentRefProvider>& provider) override;
    // A provider that was not added changes nothing.
    void removeRefProvider(const std::shared_ptr<content::IContentRefProvider>& provider) override;

    // Adds count uses; true when the reference became counted by this call.
    bool addReference(const ReferencePtr& reference, std::int32_t count, bool notify = true);
    // Takes count uses away; true when the reference is no longer counted afterwards.
    bool removeReference(const ReferencePtr& reference, std::int32_t count, bool notify = true);
    // The raw counting step: the count afterwards (0 or less once the entry is gone). A count below 1
    // changes nothing and gives the current count.
    std::int32_t updateReference(const ReferencePtr& reference, std::int32_t count, bool add);
    // 0 when the reference is not counted or empty.
    std::int32_t refCount(const ReferencePtr& reference) const;
    // Forgets every count and reports the listed references removed; the sources stay.
    void reset();
    // Watches hierarchy from now on in the place of from, which watched it until now.
    void takeWatch(const std::shared_ptr<IHierarchy<INode>>& hierarchy, const Hierarchy<INode>::ChildWatcher& from);
    // Applies one source's change: removals first, then additions, then one report.
    void adaptReferences(const content::ContentRefList& added, const content::ContentRefList& removed);

private:
    using Watched = Hierarchy<INode>;

    struct Count
    {
        std::weak_ptr<content::IContentRef> reference;
        std::int32_t value = 0;
    };
    struct Source
    {
        std::weak_ptr<content::IContentRefProvider> provider;
        nod::scoped_connection connection;
    };

    struct Tables
    {
        std::map<const content::IContentRef*, Count> counts;
        std::vector<std::weak_ptr<content::IContentRef>> references;
        std::unordered_map<const content::IContentRefProvider*, Source> providers;
        // Only when the hierarchy could not be watched directly.
        nod::scoped_connection childAdded;
        nod::scoped_connection childRemoved;
    };

    void childAdded(const INodePtr& child) override;
    void childRemoved(const INodePtr& child) override;

    Tables& tables();
    // Tells the direct receiver, then the connected listeners.
    void report(const content::ContentRefList& added, const content::ContentRefList& removed);
    // Makes this collector report to receiver directly; false when it has listeners or a receiver.
    bool linkTo(ContentRefCollector& receiver);
    void unlink();

    // The live count entry of the reference, or null.
    Count* findCount(const content::IContentRef* reference);
    const Count* findCount(const content::IContentRef* reference) const;
    // The live source entry of the provider, or null.
    Source* findSource(const content::IContentRefProvider* provider);
    // Drops from the list the entries of a reference that left the counts.
    void unlist(const ReferencePtr& reference);

    std::unique_ptr<Tables> m_tables;
    std::weak_ptr<IHierarchy<INode>> m_watched;
    // The collector this one reports to directly, and its neighbours among that one's direct sources.
    ContentRefCollector* m_receiver = nullptr;
    ContentRefCollector* m_previousLinked = nullptr;
    ContentRefCollector* m_nextLinked = nullptr;
    // The first of the sources that report to this collector directly.
    ContentRefCollector* m_firstLinked = nullptr;
};

} // namespace JXV::worksheet::model
