/*
 * Checks how the connector turns the inner nodes of item nodes into node references on the items
 * of a document. An item node is matched to its item by its id, read as a path of indices such as
 * 0:1:7, and each property whose inner node was requested gets a reference there. Graphs may
 * contain each other, so a set of visited item nodes is carried along to end the walk. The scene
 * built here is deep enough for paths of four indices.
 */
#include "GraphTestSupport.h"
#include "SceneTestSupport.h"

#include <Kinetra/graphCreation/SceneBehaviorConnector.h>
#include <Kinetra/nodes/BoolNodeFactory.h>
#include <Kinetra/nodes/ItemNode.h>

using namespace JXV;
using namespace JXV::Kinetra;
using namespace JXV::Kinetra::Testing;

namespace {

// An item node that answers to an id of the test's choosing, as a node read from outside might.
class RenamedItemNode : public ItemNode
{
public:
    // The base class gets a real item while id() reports the given text, so a test can tell
    // whether the item is found by id or by the pointer the node was made with.
    RenamedItemNode(const std::shared_ptr<const IItem>& item, const std::shared_ptr<IGraphBuilder>& builder,
                    const std::string& id)
        : ItemNode(item, builder), m_id(UniString::fromUtf8(id))
    {
    }
    const std::optional<UniString>& id() const override { return m_id; }

private:
    std::optional<UniString> m_id;
};

// Page 0 holds items 0 and 1; item 1 holds eight children, the last of which holds six.
struct DeepScene
{
    // The order of these members matters: the page and the builder are created from the document,
    // which must exist first.
    std::shared_ptr<Document> document = std::make_shared<Document>();
    std::shared_ptr<Page> page = Page::create(document);
    std::shared_ptr<GraphBuilder> builder = GraphBuilder::create(document);

    DeepScene()
    {
        Item::create(page);
        const auto parent = Item::create(page);
        for (int index = 0; index < 8; ++index)
            Item::create(parent);
        for (int index = 0; index < 6; ++index)
            Item::create(parent->children()[7]);
        forEachItem([](IItem& item) {
            item.setRelBounds(Rectangle(2, 2));
            item.setRelTrafo(Mat44{});
            item.setVisibilityFlag(true);
        });
    }

    // Visits a parent before its children. Null stands for the top level of the page; a leaf hands
    // on the address of its empty list, not null, so the recursion ends there instead of starting
    // over.
    void forEachItem(const std::function<void(IItem&)>& action, const std::vector<std::shared_ptr<IItem>>* items = nullptr)
    {
        for (const auto& item : items ? *items : page->items()) {
            action(*item);
            forEachItem(action, &item->children());
        }
    }

    // The paths of the items that hold a reference for the property.
    std::vector<std::string> referenced(IItem::Property property)
    {
        std::vector<std::string> paths;
        forEachItem([&](IItem& item) {
            if (item.nodeReference(property))
                paths.push_back(Utils::to_string(item.path()));
        });
        return paths;
    }
};

} // namespace

TEST(SceneBehaviorConnector, ItemNodeIdsAreReadPieceByPiece)
{
    const struct
    {
        const char* id;
        const char* resolved;
    } cases[] = {
        {"0:1", "0:1"},         {"0:x3", "0:0"},        {"0:1:007", "0:1:7"},
        {"0:1:7:5a", "0:1:7:5"}, {"000:1:", "0:1:0"},   {"0:01:0007:0005", "0:1:7:5"},
    };
    // A piece is read up to its first character that is no digit, and a piece without leading
    // digits counts as 0. So 5a gives 5, x3 gives 0, the empty piece after the last colon gives 0,
    // and leading zeros have no effect.
    for (const auto& [id, resolved] : cases) {
        SCOPED_TRACE(id);
        DeepScene scene;
        const auto node = std::make_shared<RenamedItemNode>(scene.page->items()[0], scene.builder, id);
        // Called for its side effect: asking for the inner node creates it, and without it there
        // would be nothing to refer to.
        node->relBoundsNode();
        std::set<std::shared_ptr<const ItemNode>> visited;
        SceneBehaviorConnector().checkItemNode(scene.document, node, visited);
        // The node was made with item 0:0, yet the reference lands on the item its id names.
        EXPECT_EQ(scene.referenced(IItem::Property::RelBounds), std::vector<std::string>{resolved});
        EXPECT_EQ(visited.size(), 1u);
    }
}

TEST(SceneBehaviorConnector, PathsThatNameNoItemFail)
{
    // The page has items 0 and 1 only, and there is no page 1. The third id holds 2^64, one more
    // than a 64-bit index can take; wrapped round to 0 it would quietly name the existing item
    // 0:0, so overflow has to fail as well.
    for (const char* id : {"0:2", "1:0", "0:18446744073709551616", "0:1:7:99999999999999999999"}) {
        SCOPED_TRACE(id);
        DeepScene scene;
        const auto node = std::make_shared<RenamedItemNode>(scene.page->items()[0], scene.builder, id);
        node->relBoundsNode();
        std::set<std::shared_ptr<const ItemNode>> visited;
        LogCapture log;
        // rfind with position 0 can match only at the start, so a result of 0 means that the
        // message begins with this text. The path quoted after it is left open.
        EXPECT_EQ(messageOf([&] { SceneBehaviorConnector().checkItemNode(scene.document, node, visited); })
                      .rfind("InvalidItemPathException: Invalid item path '", 0),
                  0u);
    }
}

TEST(SceneBehaviorConnector, NamedInnerNodesBecomeReferencesAndParentsAreVisitedOnce)
{
    DeepScene scene;
    const auto child = std::make_shared<ItemNode>(scene.page->items()[1]->children()[7], scene.builder);
    child->visibilityFlagNode();
    child->relBoundsNode();
    // The parent item node inside the child's graph, and the child again inside the parent's.
    const auto parent = std::make_shared<ItemNode>(scene.page->items()[1], scene.builder);
    parent->relTrafoNode();
    child->addNode(parent);
    // This closes a ring of shared pointers. It has to stay the last node added to the parent,
    // because the pop_back at the end removes it to let both graphs be freed.
    parent->addNode(child);
    // A node with an id that is no item node leads nowhere.
    child->addNode(TestSourceNode::create(UniString("0:0")));

    // Both nodes are given at the top and are also reachable through each other, so the walk would
    // not end without the record of visited nodes.
    SceneBehaviorConnector().addNodeReferences(scene.document, graphOf({child, parent}));
    EXPECT_EQ(scene.referenced(IItem::Property::VisibilityFlag), std::vector<std::string>{"0:1:7"});
    EXPECT_EQ(scene.referenced(IItem::Property::RelBounds), std::vector<std::string>{"0:1:7"});
    EXPECT_EQ(scene.referenced(IItem::Property::RelTrafo), std::vector<std::string>{"0:1"});
    // Neither item node was asked for its Z node, so no item gets a reference for that property.
    EXPECT_TRUE(scene.referenced(IItem::Property::Z).empty());

    const auto item = scene.page->items()[1]->children()[7];
    const auto visibility = item->nodeReference(IItem::Property::VisibilityFlag);
    ASSERT_TRUE(visibility);
    EXPECT_EQ(visibility->node, std::static_pointer_cast<const INode>(child->visibilityFlagNode()));
    EXPECT_EQ(visibility->slotPath, SlotPath{"value"});
    EXPECT_EQ(item->nodeReference(IItem::Property::RelBounds)->slotPath, SlotPath{"value"});

    // An empty item node and one already visited change nothing.
    std::set<std::shared_ptr<const ItemNode>> visited{child};
    SceneBehaviorConnector().checkItemNode(scene.document, nullptr, visited);
    SceneBehaviorConnector().checkItemNode(scene.document, child, visited);
    EXPECT_EQ(visited.size(), 1u);
    // The two graphs hold each other.
    parent->nodes().pop_back();
}
