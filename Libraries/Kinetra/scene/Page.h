// Page, a page of the scene, which holds its top-level items.
#pragma once

#include <Kinetra/scene/IPage.h>
#include <Kinetra/types/Rectangle.h>

#include <optional>
#include <unordered_map>

namespace JXV::Kinetra {

class IDocument;

// A page holds its top-level items; it does not know its document.
class Page : public IPage
{
public:
    // A page numbered by the document's current page count, appended to the document.
    static std::shared_ptr<Page> create(const std::shared_ptr<IDocument>& document);

    explicit Page(std::size_t pageNo);

    std::size_t pageNo() const override;
    void addItem(const std::shared_ptr<IItem>& item) override;
    std::shared_ptr<IItem> item(ItemPath path) const override;
    std::vector<std::shared_ptr<IItem>>& items() override;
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
    // Tells the page that one of its items may change in sync: it holds a node reference, or it is
    // of another kind or placed from elsewhere and so cannot be vouched for.
    void noteItemToSync();
    // Tells the page that its tree of items may have changed (an item or a child added, or a list
    // handed out for editing): the items' places in the flattened page are found again.
    void noteItemsChanged();

private:
    void indexFlattenedItems() const;

    std::size_t m_pageNo;
    std::optional<Rectangle> m_bounds;
    std::optional<std::size_t> m_thumbnailContentIndex;
    std::vector<std::shared_ptr<IItem>> m_items;
    std::vector<std::shared_ptr<INode>> m_nodesForReset;
    // Until some item may change in sync, a step's sync has nothing to read on this page.
    bool m_itemsToSync = false;
    // Each item's place in the page's pre-order, made at the first question after a change of the
    // tree. It holds only while every item in the tree is of this kind and held where it was made, so
    // that any change below reaches this page; otherwise each question searches the tree.
    mutable std::unordered_map<const IItem*, std::size_t> m_flattenedIndex;
    mutable bool m_flattenedIndexMade = false;
    mutable bool m_flattenedIndexHolds = false;
};

} // namespace JXV::Kinetra
