// Page, a page of the scene, which holds its top-level items.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/scene/IPage.h>
#include <Kinetra/types/Rectangle.h>

#include <optional>
#include <unordered_map>

namespace JXV::Kinetra {

class IDocument;

// A page holds its top-level items; it does not know its document. It takes items in only while a
// shared pointer holds it, so that they can name it as their page.
class JXV_KINETRA_EXPORT Page : public IPage, public std::enable_shared_from_this<Page>
{
public:
    // A page numbered by the document's current page count, appended to the document.
    static std::shared_ptr<Page> create(const std::shared_ptr<IDocument>& document);

    explicit Page(std::size_t pageNo);

    std::size_t pageNo() const override;
    void addItem(const std::shared_ptr<IItem>& item) override;
    bool removeItem(const std::shared_ptr<IItem>& item) override;
    std::shared_ptr<IItem> item(ItemPath path) const override;
    const std::vector<std::shared_ptr<IItem>>& items() override;
    std::vector<std::shared_ptr<const IItem>> items() const override;
    Rectangle bounds() const override;
    void setBounds(const Rectangle& bounds) override;
    Tree<int> zTree() const override;
    std::size_t itemIdxInFlattenedPage(const std::shared_ptr<const IItem>& item) const override;
    std::size_t thumbnailContentIndex() const override;
    void setThumbnailContentIndex(std::size_t index) override;
    const std::vector<std::shared_ptr<INode>>& nodesForReset() const override;
    void setNodesForReset(const std::vector<std::shared_ptr<INode>>& nodes) override;
    void sync(SceneEventList& events) override;
    // Tells the page that one of its items may change in sync: it holds a node reference, or it was
    // moved in from elsewhere with its tree and so cannot be vouched for.
    void noteItemToSync();
    // Tells the page that its tree of items has changed (an item added, moved or taken off): the
    // items' places in the flattened page are found again.
    void noteItemsChanged();

private:
    friend class Item;
    void indexFlattenedItems() const;
    // Drops item from the top-level list; false when it is not there.
    bool eraseItem(const IItem* item);

    std::size_t m_pageNo;
    std::optional<Rectangle> m_bounds;
    std::optional<std::size_t> m_thumbnailContentIndex;
    std::vector<std::shared_ptr<IItem>> m_items;
    std::vector<std::shared_ptr<INode>> m_nodesForReset;
    // Until some item may change in sync, a step's sync has nothing to read on this page.
    bool m_itemsToSync = false;
    // Each item's place in the page's pre-order, made at the first question after a change of the
    // tree. Every change below reaches this page: items are only added, moved and taken off through
    // their holders, which tell it.
    mutable std::unordered_map<const IItem*, std::size_t> m_flattenedIndex;
    mutable bool m_flattenedIndexMade = false;
};

} // namespace JXV::Kinetra
