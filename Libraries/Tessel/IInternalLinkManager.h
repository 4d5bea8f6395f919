// IInternalLinkManager ("INTERNAL_LINK_MANAGER"), which keeps internal page links right as pages move.
#pragma once

#include <Core/IRegisteredObject.h>
#include <Core/Signals/Signal.h>

#include <QList>

#include <functional>
#include <memory>

namespace JXV::worksheet::model {

class IDocumentPage;
class IHyperlinkItem;

// Keeps the internal page links of hyperlink items pointing at the right page while pages are
// inserted into and removed from a document ("INTERNAL_LINK_MANAGER"). Page numbers are the pages'
// 0-based positions among the document's pages; only the report to the user counts from 1.
class IInternalLinkManager : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "INTERNAL_LINK_MANAGER";

    // The page and its 0-based index (for a removal, the index the page had).
    using PageSignal = Signals::Signal<std::shared_ptr<IDocumentPage>, int>;
    // The number of dangling links and the 1-based numbers of the pages that hold them.
    using ShowDanglingLinkInfoFunc = std::function<void(int count, const QList<int>& pageNumbers)>;

    // While one lives, removing a linked page shows no report.
    class IScopedDanglingLinkInfoBlocker
    {
    public:
        virtual ~IScopedDanglingLinkInfoBlocker() = default;
    };

    ~IInternalLinkManager() override = default;

    virtual void registerHyperlinkItem(std::shared_ptr<IHyperlinkItem> item) = 0;
    virtual void unregisterHyperlinkItem(std::shared_ptr<IHyperlinkItem> item) = 0;
    // The manager follows at most one page-inserted and one page-removed signal at a time.
    virtual void connectPageInserted(const PageSignal& signal) = 0;
    virtual void onPageInserted(std::shared_ptr<IDocumentPage> page, int index) = 0;
    virtual void connectPageRemoved(const PageSignal& signal) = 0;
    virtual void onPageRemoved(std::shared_ptr<IDocumentPage> page, int index) = 0;
    virtual void setShowDanglingLinkInfoFunc(ShowDanglingLinkInfoFunc func) = 0;
    virtual std::unique_ptr<IScopedDanglingLinkInfoBlocker> danglingLinkInfoBlocker() = 0;
};

} // namespace JXV::worksheet::model
