/*
 * Counts the references that sources report and passes on just the changes that matter further up.
 * A source's change enters through adaptReferences, whether by direct link, by signal or because
 * the source was added or removed. Counts are adjusted there, and references that enter or leave
 * the list go out through report to the receiver, whose own adaptReferences repeats the step one
 * level higher. Directly linked sources sit in an intrusive list and have no entry in the
 * providers table, so code that concerns all sources must look at both.
 */
#include <Plinth/impl/ContentRefCollector.h>

#include <Core/BaseException.h>

#include <algorithm>
#include <limits>

namespace JXV::worksheet::model {

using content::ContentRefList;
using content::IContentRef;
using content::IContentRefProvider;

namespace {

const char* const kSourceFile = "Libraries/Plinth/impl/ContentRefCollector.cpp";

// The sum is formed in 64 bits, so it cannot overflow: 2147483647 + 1 stays at 2147483647. There
// is no lower bound, as the caller passes counts of at least 1.
std::int32_t saturatingAdd(std::int32_t a, std::int32_t b)
{
    const std::int64_t sum = std::int64_t(a) + b;
    return sum > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                           : static_cast<std::int32_t>(sum);
}

} // namespace

ContentRefCollector::ContentRefCollector(const std::shared_ptr<IHierarchy<INode>>& hierarchy)
{
    if (!hierarchy)
        return;
    if (auto* watched = dynamic_cast<Watched*>(hierarchy.get()); watched && watched->watchChildren(*this)) {
        // Remembered only when the watch was accepted, so the destructor ends just a watch that
        // exists.
        m_watched = hierarchy;
    } else {
        Tables& own = tables();
        // The scoped connections live in the tables and end with them, so the captured pointer
        // does not outlive the collector.
        own.childAdded = hierarchy->connectChildAdded([this](const INodePtr& child, std::size_t, bool) { childAdded(child); });
        own.childRemoved = hierarchy->connectChildRemoved([this](const INodePtr& child, bool) { childRemoved(child); });
    }
    for (std::size_t index = 0; index < hierarchy->childCount(); ++index)
        addRefProvider(hierarchy->child(index)->contentRefProvider());
}

ContentRefCollector::ContentRefCollector(const std::shared_ptr<IHierarchy<INode>>& hierarchy, FollowedByNode)
{
    // Asking for the made provider keeps children without a collector from making one here; an
    // empty result is ignored by addRefProvider. No watch is recorded, because the node holds it.
    for (std::size_t index = 0; index < hierarchy->childCount(); ++index)
        addRefProvider(hierarchy->child(index)->madeContentRefProvider());
}

void ContentRefCollector::takeWatch(const std::shared_ptr<IHierarchy<INode>>& hierarchy,
                                    const Hierarchy<INode>::ChildWatcher& from)
{
    // The hierarchy must really be a Hierarchy<INode>, as the cast is unchecked. When the watch is
    // not passed, nothing is remembered and the destructor has nothing to end.
    if (static_cast<Watched&>(*hierarchy).passWatch(from, *this))
        m_watched = hierarchy;
}

ContentRefCollector::~ContentRefCollector()
{
    if (const auto watched = m_watched.lock())
        static_cast<Watched*>(watched.get())->unwatchChildren(*this);
    // Takes this collector out of the receiver's list, which would otherwise keep a pointer to a
    // destroyed object.
    unlink();
    // The sources that reported here directly stay without a receiver.
    for (ContentRefCollector* source = m_firstLinked; source;) {
        // Read before the links are cleared, or the walk would stop after the first source.
        ContentRefCollector* const next = source->m_nextLinked;
        source->m_receiver = source->m_previousLinked = source->m_nextLinked = nullptr;
        source = next;
    }
}

void ContentRefCollector::childAdded(const INodePtr& child)
{
    if (child)
        addRefProvider(child->contentRefProvider());
}

void ContentRefCollector::childRemoved(const INodePtr& child)
{
    if (child)
        removeRefProvider(child->contentRefProvider());
}

ContentRefCollector::Tables& ContentRefCollector::tables()
{
    if (!m_tables)
        m_tables = std::make_unique<Tables>();
    return *m_tables;
}

void ContentRefCollector::report(const ContentRefList& added, const ContentRefList& removed)
{
    if (m_receiver)
        m_receiver->adaptReferences(added, removed);
    emitContentRefsChangedSignal(added, removed);
}

bool ContentRefCollector::linkTo(ContentRefCollector& receiver)
{
    // One set of link pointers allows one direct receiver; a second one is served by a signal
    // connection instead. Existing listeners also rule out a link, since report calls the receiver
    // first and would put it ahead of them. Listeners that connect after linking are still told by
    // report.
    if (m_receiver || hasContentRefsListeners())
        return false;
    m_receiver = &receiver;
    // New sources go to the front: linking A and then B gives the order B, A.
    m_nextLinked = receiver.m_firstLinked;
    if (m_nextLinked)
        m_nextLinked->m_previousLinked = this;
    receiver.m_firstLinked = this;
    return true;
}

void ContentRefCollector::unlink()
{
    if (!m_receiver)
        return;
    // Without a previous neighbour this is the first source, so the receiver's head pointer has to
    // move on.
    if (m_previousLinked)
        m_previousLinked->m_nextLinked = m_nextLinked;
    else
        m_receiver->m_firstLinked = m_nextLinked;
    if (m_nextLinked)
        m_nextLinked->m_previousLinked = m_previousLinked;
    m_receiver = m_previousLinked = m_nextLinked = nullptr;
}

ContentRefList ContentRefCollector::contentRefs() const
{
    ContentRefList references;
    if (!m_tables)
        return references;
    references.reserve(m_tables->references.size());
    for (const auto& entry : m_tables->references) {
        if (ReferencePtr reference = entry.lock())
            references.push_back(std::move(reference));
        else
            warnAt(kSourceFile, "70", "contentRefs", "Invalid content reference");
    }
    return references;
}

content::ContentWrapperList ContentRefCollector::contentWrappers() const
{
    content::ContentWrapperList wrappers;
    const auto gather = [&wrappers](const IContentRefProvider& provider) {
        const content::ContentWrapperList own = provider.contentWrappers();
        wrappers.insert(wrappers.end(), own.begin(), own.end());
    };
    if (m_tables)
        for (const auto& [key, source] : m_tables->providers)
            if (const auto provider = source.provider.lock())
                gather(*provider);
    // Linked sources are missing from the providers table and are gathered separately.
    for (const ContentRefCollector* source = m_firstLinked; source; source = source->m_nextLinked)
        gather(*source);
    return wrappers;
}

void ContentRefCollector::addRefProvider(const std::shared_ptr<IContentRefProvider>& provider)
{
    if (!provider)
        return;
    const IContentRefProvider* key = provider.get();
    auto* const collector = dynamic_cast<ContentRefCollector*>(provider.get());
    // A provider counts as added when it is linked here or has a live entry; adding it again would
    // count its references twice.
    if ((collector && collector->m_receiver == this) || findSource(key))
        return;
    if (!collector || !collector->linkTo(*this)) {
        // A stale entry belonged to a provider that died at this address.
        Source& source = tables().providers[key];
        // Assigning over a stale entry also replaces its old connection.
        source.provider = provider;
        source.connection = provider->connectContentRefsChanged(
            [this](const ContentRefList& added, const ContentRefList& removed) { adaptReferences(added, removed); });
    }
    // What the provider already lists is counted now, one use each; later changes arrive through
    // the link or the connection.
    adaptReferences(provider->contentRefs(), {});
}

void ContentRefCollector::removeRefProvider(const std::shared_ptr<IContentRefProvider>& provider)
{
    if (!provider)
        return;
    if (auto* const collector = dynamic_cast<ContentRefCollector*>(provider.get());
        collector && collector->m_receiver == this) {
        collector->unlink();
        // Takes back one use for each reference the provider lists now, the mirror of adding it.
        adaptReferences({}, provider->contentRefs());
        return;
    }
    if (!m_tables)
        return;
    const auto found = m_tables->providers.find(provider.get());
    if (found == m_tables->providers.end())
        return;
    // An expired entry belonged to another object at this address. The provider passed in was then
    // not added, so the entry goes but no uses are taken away.
    const bool added = !found->second.provider.expired();
    m_tables->providers.erase(found);
    if (added)
        adaptReferences({}, provider->contentRefs());
}

bool ContentRefCollector::addReference(const ReferencePtr& reference, std::int32_t count, bool notify)
{
    if (count < 1)
        return false;
    const std::int32_t counted = updateReference(reference, count, true);
    if (counted != 1)
        return false;
    tables().references.push_back(reference);
    if (notify)
        report({reference}, {});
    return true;
}

bool ContentRefCollector::removeReference(const ReferencePtr& reference, std::int32_t count, bool notify)
{
    // A reference that was not counted also gives 0, so it takes the path below and the result is
    // true.
    if (updateReference(reference, count, false) >= 1)
        return false;
    // Comes after the count is gone, because unlist keeps entries whose object is still counted.
    unlist(reference);
    if (notify)
        report({}, {reference});
    return true;
}

std::int32_t ContentRefCollector::updateReference(const ReferencePtr& reference, std::int32_t count, bool add)
{
    if (!reference)
        return 0;
    if (count < 1)
        return refCount(reference);
    const IContentRef* key = reference.get();
    // The lookup drops a stale entry, so a new object at a reused address starts from nothing.
    Count* entry = findCount(key);
    if (add) {
        if (!entry) {
            tables().counts[key] = Count{reference, count};
            return count;
        }
        entry->value = saturatingAdd(entry->value, count);
        return entry->value;
    }
    if (!entry)
        return 0;
    // May fall below 0: taking 3 uses from a count of 2 gives -1 and erases the entry.
    const std::int32_t remaining = entry->value - count;
    if (remaining < 1)
        m_tables->counts.erase(key);
    else
        entry->value = remaining;
    return remaining;
}

std::int32_t ContentRefCollector::refCount(const ReferencePtr& reference) const
{
    const Count* entry = reference ? findCount(reference.get()) : nullptr;
    return entry ? entry->value : 0;
}

void ContentRefCollector::reset()
{
    // Copied before clearing, since the report needs the references that were listed.
    const ContentRefList old = contentRefs();
    if (m_tables) {
        m_tables->counts.clear();
        m_tables->references.clear();
    }
    report({}, old);
}

void ContentRefCollector::adaptReferences(const ContentRefList& added, const ContentRefList& removed)
{
    // Removals first: a reference in both lists keeps its count (and passes through 0 when it was 1).
    ContentRefList gone;
    // Individual notices are off so that the whole change goes out as one report.
    for (const auto& reference : removed)
        if (reference && removeReference(reference, 1, false))
            gone.push_back(reference);
    ContentRefList fresh;
    for (const auto& reference : added)
        if (reference && updateReference(reference, 1, true) == 1) {
            tables().references.push_back(reference);
            fresh.push_back(reference);
        }
    // A count going from 1 to 2, or back to 1, changes no list, and the change stops climbing
    // here.
    if (!fresh.empty() || !gone.empty())
        report(fresh, gone);
}

ContentRefCollector::Count* ContentRefCollector::findCount(const IContentRef* reference)
{
    if (!m_tables)
        return nullptr;
    const auto found = m_tables->counts.find(reference);
    if (found == m_tables->counts.end())
        return nullptr;
    // Erasing here is what lets a new object take over the address; the const overload just
    // ignores the stale entry.
    if (found->second.reference.expired()) {
        m_tables->counts.erase(found);
        return nullptr;
    }
    return &found->second;
}

const ContentRefCollector::Count* ContentRefCollector::findCount(const IContentRef* reference) const
{
    if (!m_tables)
        return nullptr;
    const auto found = m_tables->counts.find(reference);
    return found == m_tables->counts.end() || found->second.reference.expired() ? nullptr : &found->second;
}

ContentRefCollector::Source* ContentRefCollector::findSource(const IContentRefProvider* provider)
{
    if (!m_tables)
        return nullptr;
    const auto found = m_tables->providers.find(provider);
    // A stale entry is treated as absent but left in place for addRefProvider to overwrite.
    return found == m_tables->providers.end() || found->second.provider.expired() ? nullptr : &found->second;
}

void ContentRefCollector::unlist(const ReferencePtr& reference)
{
    if (!m_tables)
        return;
    // Entries equal to the reference leave with it, unless their own object is still counted.
    const auto matches = [&](const std::weak_ptr<IContentRef>& entry) {
        const ReferencePtr listed = entry.lock();
        // An empty reference clears out the entries whose objects have died.
        if (!reference)
            return !listed;
        if (listed != reference && !reference->isEqual(listed))
            return false;
        // With equal objects A and B both counted, removing A drops A's entry and keeps B's,
        // because B is still found in the counts.
        return !listed || !findCount(listed.get());
    };
    auto& references = m_tables->references;
    references.erase(std::remove_if(references.begin(), references.end(), matches), references.end());
}

} // namespace JXV::worksheet::model
