#pragma once

#include <Tessel/IInternalLinkManager.h>
#include <Tessel/TesselExport.h>

#include <Core/IRegisteredObject.h>

#include <nod/nod.hpp>

#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace JXV::worksheet::model {

class JXV_TESSEL_EXPORT InternalLinkManager : public virtual IInternalLinkManager, public AbstractRegisteredObject
{
public:
    using HyperlinkItems = std::vector<std::shared_ptr<IHyperlinkItem>>;

    // Holds the manager's blocker count shared, so a blocker may outlive its manager harmlessly.
    class ScopedDanglingLinkInfoBlocker : public IScopedDanglingLinkInfoBlocker
    {
    public:
        explicit ScopedDanglingLinkInfoBlocker(std::shared_ptr<int> count);
        ScopedDanglingLinkInfoBlocker(const ScopedDanglingLinkInfoBlocker&) = delete;
        ScopedDanglingLinkInfoBlocker& operator=(const ScopedDanglingLinkInfoBlocker&) = delete;
        ~ScopedDanglingLinkInfoBlocker() override;

    private:
        std::shared_ptr<int> m_count;
    };

    InternalLinkManager();
    ~InternalLinkManager() override;

    // An empty pointer is ignored; an item is registered once.
    void registerHyperlinkItem(std::shared_ptr<IHyperlinkItem> item) override;
    void unregisterHyperlinkItem(std::shared_ptr<IHyperlinkItem> item) override;
    void connectPageInserted(const PageSignal& signal) override;
    // Shifts the links at and after the index and re-attaches the links that pointed at a page
    // with the inserted page's id when it was removed.
    void onPageInserted(std::shared_ptr<IDocumentPage> page, int index) override;
    void connectPageRemoved(const PageSignal& signal) override;
    // Links to the removed page become bare internal links and are kept under the page's id; the
    // links after it shift down.
    void onPageRemoved(std::shared_ptr<IDocumentPage> page, int index) override;
    void setShowDanglingLinkInfoFunc(ShowDanglingLinkInfoFunc func) override;
    std::unique_ptr<IScopedDanglingLinkInfoBlocker> danglingLinkInfoBlocker() override;

    // The live registered items in registration order; expired entries are dropped.
    HyperlinkItems registeredHyperlinkItems();
    // An empty id records nothing; an empty list removes the entry.
    void registerDangling(const std::string& pageId, const HyperlinkItems& items);
    // Takes the entry out of the map; empty without one.
    HyperlinkItems resolveDangling(const std::string& pageId);
    // Reports the pages holding the dangling links, numbered from 1 as they are once the removed
    // page is gone; nothing while a blocker lives or without a callback.
    void showDanglingLinkInfo(const HyperlinkItems& items, int removedIndex);

private:
    std::vector<std::weak_ptr<IHyperlinkItem>> m_registeredItems;
    // The same entries by owner, so registering stays cheap in documents with many links.
    std::set<std::weak_ptr<IHyperlinkItem>, std::owner_less<std::weak_ptr<IHyperlinkItem>>> m_registeredOwners;
    std::map<std::string, HyperlinkItems> m_danglingLinks;
    nod::scoped_connection m_pageInsertedConnection;
    nod::scoped_connection m_pageRemovedConnection;
    ShowDanglingLinkInfoFunc m_showDanglingLinkInfo;
    std::shared_ptr<int> m_blockerCount = std::make_shared<int>(0);
};

} // namespace JXV::worksheet::model
