/*
 * Answers whether a path is in use by scanning the provider's current references, and relays its
 * two change signals, which go out only when the emit methods are called.
 */
#include <Content/IContentRefProvider.h>

namespace JXV::content {

bool AbstractContentRefProvider::isReferenced(const std::shared_ptr<FileSystem::IPath>& path) const
{
    if (!path)
        return false;
    // Paths are matched by their text, not by object, so two path objects for one file match,
    // while "a/B.png" and "a/b.png" do not.
    const QString wanted = path->toString();
    for (const auto& ref : contentRefs()) {
        if (!ref)
            continue;
        const auto own = ref->path();
        // A reference without a path matches nothing.
        if (own && own->toString() == wanted)
            return true;
    }
    return false;
}

nod::connection AbstractContentRefProvider::connectContentRefsChanged(ContentRefsChanged slot) const
{
    return m_contentRefsChanged.connect(std::move(slot));
}

nod::connection AbstractContentRefProvider::connectContentWrappersChanged(ContentWrappersChanged slot) const
{
    return m_contentWrappersChanged.connect(std::move(slot));
}

void AbstractContentRefProvider::emitContentRefsChangedSignal(const ContentRefList& added,
                                                              const ContentRefList& removed) const
{
    // Nothing is filtered here: empty lists are signalled too.
    m_contentRefsChanged(added, removed);
}

void AbstractContentRefProvider::emitContentWrappersChangedSignal(const ContentWrapperList& added,
                                                                  const ContentWrapperList& removed) const
{
    m_contentWrappersChanged(added, removed);
}

} // namespace JXV::content
