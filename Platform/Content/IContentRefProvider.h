// IContentRefProvider, something that holds content references and reports their changes as (added, removed).
#pragma once

#include <Content/ContentExport.h>
#include <Content/IContentRef.h>

#include <nod/nod.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace JXV::worksheet::model {
// A forward declaration is enough, since the lists below hold only shared pointers to this class.
class IContentWrapper;
}

namespace JXV::content {

using ContentRefList = std::vector<std::shared_ptr<IContentRef>>;
using ContentWrapperList = std::vector<std::shared_ptr<const worksheet::model::IContentWrapper>>;

// Something that holds content references and reports their changes as (added, removed).
class IContentRefProvider
{
public:
    using ContentRefsChanged = std::function<void(const ContentRefList& added, const ContentRefList& removed)>;
    using ContentWrappersChanged =
        std::function<void(const ContentWrapperList& added, const ContentWrapperList& removed)>;

    virtual ~IContentRefProvider() = default;

    // Returned by value, so a caller keeps a snapshot that later additions and removals do not
    // alter.
    virtual ContentRefList contentRefs() const = 0;
    virtual bool isReferenced(const std::shared_ptr<FileSystem::IPath>& path) const = 0;
    // Destroying a plain nod::connection does not disconnect its slot; a slot that captures an
    // object needs disconnecting, or a nod::scoped_connection, before that object dies.
    virtual nod::connection connectContentRefsChanged(ContentRefsChanged slot) const = 0;
    virtual ContentWrapperList contentWrappers() const = 0;
    virtual nod::connection connectContentWrappersChanged(ContentWrappersChanged slot) const = 0;
};

// Owns the two change signals and answers isReferenced over contentRefs().
class JXV_CONTENT_EXPORT AbstractContentRefProvider : public virtual IContentRefProvider
{
public:
    bool isReferenced(const std::shared_ptr<FileSystem::IPath>& path) const override;
    nod::connection connectContentRefsChanged(ContentRefsChanged slot) const override;
    nod::connection connectContentWrappersChanged(ContentWrappersChanged slot) const override;

protected:
    // Subclasses hold the list, so they must report its changes here, after updating it: a slot
    // calling isReferenced() is answered from the current contentRefs(). Replacing A with B gives
    // added {B}, removed {A}.
    void emitContentRefsChangedSignal(const ContentRefList& added, const ContentRefList& removed) const;
    void emitContentWrappersChangedSignal(const ContentWrapperList& added, const ContentWrapperList& removed) const;
    // Counts slots of the references signal alone; false permits skipping the added and removed
    // lists, but not a wrapper notice.
    bool hasContentRefsListeners() const { return m_contentRefsChanged.slot_count() > 0; }

private:
    // nod signals cannot be copied, which makes every provider derived from this class
    // non-copyable too.
    nod::signal<void(const ContentRefList&, const ContentRefList&)> m_contentRefsChanged;
    nod::signal<void(const ContentWrapperList&, const ContentWrapperList&)> m_contentWrappersChanged;
};

} // namespace JXV::content
