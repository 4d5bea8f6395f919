#pragma once

// Fixtures for the scene nodes' tests: a page stand-in with outputs set by hand, a scene whose item
// nodes come from a stub builder, a stepper for the atomic nodes of a graph, and a small scene with a
// camera stand-in whose active page index is set by hand.

#include "KinetraTestSupport.h"

#include <Kinetra/graphCreation/GraphBuilder.h>
#include <Kinetra/impl/InputSlot.h>
#include <Kinetra/OutputSlot.h>
#include <Kinetra/nodes/ItemNode.h>
#include <Kinetra/scene/Document.h>
#include <Kinetra/scene/Item.h>
#include <Kinetra/scene/Page.h>
#include <Kinetra/types/Mat44.h>
#include <Kinetra/types/Rectangle.h>
#include <Kinetra/types/Tree.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace JXV::Kinetra::Testing {

// What an item node needs of its page: "absTrafo", "absBounds", "isVisible" and "zTree", each
// holding no value until a test sets it.
class TestPageNode : public AtomicNode<TestPageNode>
{
public:
    static inline const std::string NODE_TYPE_ID = "testPage";

    static std::shared_ptr<TestPageNode> create(const UniString& id)
    {
        return std::shared_ptr<TestPageNode>(new TestPageNode(id));
    }

    std::string type() const override { return NODE_TYPE_ID; }
    void process() override {}

private:
    explicit TestPageNode(const UniString& id) : AtomicNode<TestPageNode>(id)
    {
        addOutputSlot(OutputSlot<Mat44>::create(true), "absTrafo");
        addOutputSlot(OutputSlot<Rectangle>::create(true), "absBounds");
        addOutputSlot(OutputSlot<bool>::create(true), "isVisible");
        addOutputSlot(OutputSlot<Tree<int>>::create(true), "zTree");
    }
};

// A document of pages whose items carry all stored values, and item nodes over a stub builder that
// hands out the page stand-ins and the item nodes made so far.
struct ItemScene
{
    explicit ItemScene(std::size_t pageCount = 1)
    {
        for (std::size_t pageNo = 0; pageNo < pageCount; ++pageNo) {
            pages.push_back(Page::create(document));
            const auto page = TestPageNode::create(UniString::fromUtf8(std::to_string(pageNo)));
            builder->nodes[std::to_string(pageNo)] = page;
            pageNodes.push_back(page);
        }
    }

    template <class Parent>
    std::shared_ptr<Item> item(const std::shared_ptr<Parent>& parent, bool visible = true,
                               const Mat44& trafo = Mat44(), const Rectangle& bounds = Rectangle(10, 10))
    {
        auto made = Item::create(parent);
        made->setVisibilityFlag(visible);
        made->setRelTrafo(trafo);
        made->setRelBounds(bounds);
        return made;
    }

    // The item's node, remembered under its id as the builder remembers it.
    std::shared_ptr<ItemNode> node(const std::shared_ptr<const IItem>& forItem)
    {
        auto made = std::make_shared<ItemNode>(forItem, builder);
        builder->nodes[made->id()->toUtf8StdString()] = made;
        return made;
    }

    std::shared_ptr<Document> document = std::make_shared<Document>();
    std::shared_ptr<StubGraphBuilder> builder = std::make_shared<StubGraphBuilder>();
    std::vector<std::shared_ptr<Page>> pages;
    std::vector<std::shared_ptr<TestPageNode>> pageNodes;
};

// One step of the graph's atomic nodes. The nodes run as often as there are nodes, which lets every
// value travel through the longest chain whatever the order; the kinds used here give the same
// result when processed again within a step.
inline void stepAtomicNodes(BehaviorGraph& graph)
{
    const auto nodes = graph.allAtomicNodes();
    for (std::size_t pass = 0; pass < nodes.size(); ++pass)
        for (const auto& node : nodes)
            node->process();
}

// A node's name, or its id for an unnamed node with one, or "(unnamed)".
inline std::string labelOf(const INode& node)
{
    if (node.name())
        return *node.name();
    return node.id() ? node.id()->toUtf8StdString() : "(unnamed)";
}

inline std::vector<std::string> labelsOf(const std::vector<std::shared_ptr<INode>>& nodes)
{
    std::vector<std::string> labels;
    for (const auto& node : nodes)
        labels.push_back(node ? labelOf(*node) : "(gone)");
    return labels;
}

// The output "activePageIdx" as the graph's camera offers it; process publishes the index set.
class HandCameraNode : public AtomicNode<HandCameraNode>
{
public:
    static inline const std::string NODE_TYPE_ID = "camera";

    static std::shared_ptr<HandCameraNode> create()
    {
        return std::shared_ptr<HandCameraNode>(new HandCameraNode());
    }

    std::string type() const override { return NODE_TYPE_ID; }
    void process() override { outputSlot<int>({"activePageIdx"})->setValue(activePageIdx); }

    int activePageIdx = 0;

private:
    HandCameraNode() : AtomicNode<HandCameraNode>(UniString("camera"))
    {
        addOutputSlot(OutputSlot<int>::create(true), "activePageIdx");
    }
};

// Three pages. Page 0 (800 x 600) holds a group G (0:0) with children G1 (0:0:0) and G2 (0:0:1), then
// P (0:1), Q (0:2) and R (0:3); page 1 holds S (1:0); page 2 holds T (2:0).
struct SceneFixture
{
    std::shared_ptr<Document> document = std::make_shared<Document>();
    std::shared_ptr<Page> page0 = Page::create(document);
    std::shared_ptr<Page> page1 = Page::create(document);
    std::shared_ptr<Page> page2 = Page::create(document);
    std::shared_ptr<Item> g = Item::create(page0, std::string("G"));
    std::shared_ptr<Item> g1 = Item::create(g, std::string("G1"));
    std::shared_ptr<Item> g2 = Item::create(g, std::string("G2"));
    std::shared_ptr<Item> p = Item::create(page0, std::string("P"));
    std::shared_ptr<Item> q = Item::create(page0, std::string("Q"));
    std::shared_ptr<Item> r = Item::create(page0, std::string("R"));
    std::shared_ptr<Item> s = Item::create(page1, std::string("S"));
    std::shared_ptr<Item> t = Item::create(page2, std::string("T"));

    SceneFixture()
    {
        page0->setBounds(Rectangle(800, 600));
        page1->setBounds(Rectangle(400, 300));
        page2->setBounds(Rectangle(200, 100));
        for (const auto& item : {g, g1, g2, p, q, r, s, t}) {
            item->setRelBounds(Rectangle(10, 10));
            item->setRelTrafo(Mat44());
            item->setVisibilityFlag(true);
        }
    }
};

// Node equality, asked through the node interface (virtual nodes are graphs too).
inline bool equalNodes(const INode& left, const INode& right) { return left.equals(right); }

// The message of what action threw ("nothing thrown" when it returned), prefixed with the class for
// the exceptions whose kind a test checks.
inline std::string thrownMessage(const std::function<void()>& action)
{
    try {
        action();
    } catch (const InvalidItemPathException& exception) {
        return std::string("InvalidItemPathException: ") + exception.what();
    } catch (const KinetraException& exception) {
        return std::string("KinetraException: ") + exception.what();
    } catch (const Json::exception& exception) {
        return std::string("json: ") + exception.what();
    } catch (const std::invalid_argument& exception) {
        return std::string("std::invalid_argument");
    } catch (const std::out_of_range& exception) {
        return std::string("std::out_of_range");
    } catch (const std::exception& exception) {
        return std::string("std::exception: ") + exception.what();
    }
    return "nothing thrown";
}

// Node equality, asked through the node interface (virtual nodes are graphs too).
inline bool nodesEqual(const INode& left, const INode& right) { return left.equals(right); }

// "<type> <id>" of the node that make returns (the type alone for a node without id), or what it
// threw; an InvalidItemPathException as its kind alone, since the document words the rest of the path.
inline std::string madeOrThrown(const std::function<std::shared_ptr<INode>()>& make)
{
    std::string made;
    const std::string thrown = thrownMessage([&] {
        const std::shared_ptr<INode> node = make();
        made = node->type() + (node->id() ? " " + node->id()->toUtf8StdString() : std::string());
    });
    if (thrown.starts_with("InvalidItemPathException"))
        return "InvalidItemPathException";
    return thrown == "nothing thrown" ? made : thrown;
}

} // namespace JXV::Kinetra::Testing
