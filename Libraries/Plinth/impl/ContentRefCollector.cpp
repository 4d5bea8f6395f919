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
    m_childAdded = hierarchy->connectChildAdded([this](const INodePtr& child, std::size_t, bool) {
        if (child)
            addRefProvider(child->contentRefProvider());
    });
    m_childRemoved = hierarchy->connectChildRemoved([this](const INodePtr& child, bool) {
        if (child)
            removeRefProvider(child->contentRefProvider());
    });
    for (std::size_t index = 0; index < hierarchy->childCount(); ++index)
        addRefProvider(hierarchy->child(index)->contentRefProvider());
}

ContentRefCollector::~ContentRefCollector() = default;

ContentRefList ContentRefCollector::contentRefs() const
{
    ContentRefList references;
    references.reserve(m_references.size());
    for (const auto& entry : m_references) {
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
    for (const auto& [key, source] : m_providers)
        if (const auto provider = source.provider.lock()) {
            const content::ContentWrapperList own = provider->contentWrappers();
            wrappers.insert(wrappers.end(), own.begin(), own.end());
        }
    return wrappers;
}

void ContentRefCollector::addRefProvider(const std::shared_ptr<IContentRefProvider>& provider)
{
    if (!provider)
        return;
    const IContentRefProvider* key = provider.get();
    if (findSource(key))
        return;
    // A stale entry belonged to a provider that died at this address.
    Source& source = m_providers[key];
    source.provider = provider;
    source.connection = provider->connectContentRefsChanged(
        [this](const ContentRefList& added, const ContentRefList& removed) { adaptReferences(added, removed); });
    adaptReferences(provider->contentRefs(), {});
}

void ContentRefCollector::removeRefProvider(const std::shared_ptr<IContentRefProvider>& provider)
{
    if (!provider)
        return;
    const auto found = m_providers.find(provider.get());
    if (found == m_providers.end())
        return;
    const bool added = !found->second.provider.expired();
    m_providers.erase(found);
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
    m_references.push_back(reference);
    if (notify)
        emitContentRefsChangedSignal({reference}, {});
    return true;
}

bool ContentRefCollector::removeReference(const ReferencePtr& reference, std::int32_t count, bool notify)
{
    if (updateReference(reference, count, false) >= 1)
        return false;
    unlist(reference);
    if (notify)
        emitContentRefsChangedSignal({}, {reference});
    return true;
}

std::int32_t ContentRefCollector::updateReference(const ReferencePtr& reference, std::int32_t count, bool add)
{
    if (!reference)
        return 0;
    if (count < 1)
        return refCount(reference);
    const IContentRef* key = reference.get();
    Count* entry = findCount(key);
    if (add) {
        if (!entry) {
            m_counts[key] = Count{reference, count};
            return count;
        }
        entry->value = saturatingAdd(entry->value, count);
        return entry->value;
    }
    if (!entry)
        return 0;
    const std::int32_t remaining = entry->value - count;
    if (remaining < 1)
        m_counts.erase(key);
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
    const ContentRefList old = contentRefs();
    m_counts.clear();
    m_references.clear();
    emitContentRefsChangedSignal({}, old);
}

void ContentRefCollector::adaptReferences(const ContentRefList& added, const ContentRefList& removed)
{
    // Removals first: a reference in both lists keeps its count (and passes through 0 when it was 1).
    ContentRefList gone;
    for (const auto& reference : removed)
        if (reference && removeReference(reference, 1, false))
            gone.push_back(reference);
    ContentRefList fresh;
    for (const auto& reference : added)
        if (reference && updateReference(reference, 1, true) == 1) {
            m_references.push_back(reference);
            fresh.push_back(reference);
        }
    if (!fresh.empty() || !gone.empty())
        emitContentRefsChangedSignal(fresh, gone);
}

ContentRefCollector::Count* ContentRefCollector::findCount(const IContentRef* reference)
{
    const auto found = m_counts.find(reference);
    if (found == m_counts.end())
        return nullptr;
    if (found->second.reference.expired()) {
        m_counts.erase(found);
        return nullptr;
    }
    return &found->second;
}

const ContentRefCollector::Count* ContentRefCollector::findCount(const IContentRef* reference) const
{
    const auto found = m_counts.find(reference);
    return found == m_counts.end() || found->second.reference.expired() ? nullptr : &found->second;
}

ContentRefCollector::Source* ContentRefCollector::findSource(const IContentRefProvider* provider)
{
    const auto found = m_providers.find(provider);
    return found == m_providers.end() || found->second.provider.expired() ? nullptr : &found->second;
}

void ContentRefCollector::unlist(const ReferencePtr& reference)
{
    // Entries equal to the reference leave with it, unless their own object is still counted.
    const auto matches = [&](const std::weak_ptr<IContentRef>& entry) {
        const ReferencePtr listed = entry.lock();
        if (!reference)
            return !listed;
        if (listed != reference && !reference->isEqual(listed))
            return false;
        return !listed || !findCount(listed.get());
    };
    m_references.erase(std::remove_if(m_references.begin(), m_references.end(), matches), m_references.end());
}

} // namespace JXV::worksheet::model
