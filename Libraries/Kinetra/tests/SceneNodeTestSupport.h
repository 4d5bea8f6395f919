#pragma once

// Fixtures of the page, item and sensor node tests: a small scene and a camera stand-in whose active
// page index is set by hand.

#include "KinetraTestSupport.h"

#include <Kinetra/graphCreation/impl/GraphBuilder.h>
#include <Kinetra/impl/InputSlot.h>
#include <Kinetra/impl/OutputSlot.h>
#include <Kinetra/scene/impl/Document.h>
#include <Kinetra/scene/impl/Item.h>
#include <Kinetra/scene/impl/Page.h>
#include <Kinetra/types/Mat44.h>
#include <Kinetra/types/Rectangle.h>
#include <Kinetra/types/Tree.h>

#include <functional>
#include <memory>
#include <string>

namespace JXV::Kinetra::Testing {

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
    }
};

// Node equality, asked through the node interface (virtual nodes are graphs too).
inline bool nodesEqual(const INode& left, const INode& right) { return left.equals(right); }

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

} // namespace JXV::Kinetra::Testing
