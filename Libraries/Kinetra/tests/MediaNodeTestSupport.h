#pragma once

// Node entries read as the graph builder reads them, for a document of a given number of pages (each
// with two items), so the camera, clock and browser factories have the document they hold weakly and
// item nodes find their items.

#include "KinetraStepHarness.h"

#include <Kinetra/graphCreation/GraphBuilder.h>
#include <Kinetra/impl/GenericNodeFactory.h>
#include <Kinetra/scene/Document.h>
#include <Kinetra/scene/Item.h>
#include <Kinetra/scene/Page.h>

#include <memory>

namespace JXV::Kinetra::Testing {

struct DocumentNodes
{
    explicit DocumentNodes(int pageCount = 1)
    {
        for (int page = 0; page < pageCount; ++page) {
            const auto made = Page::create(document);
            made->setBounds(Rectangle(400, 300));
            for (int index = 0; index < 2; ++index) {
                const auto item = Item::create(made);
                item->setRelBounds(Rectangle(40, 30));
                item->setRelTrafo(Mat44(Vec2(10.0 * index, 20), 0));
                item->setVisibilityFlag(true);
            }
        }
        factory->init(document, builder);
    }

    std::shared_ptr<INode> make(const Json& entry) const { return factory->createNode(entry); }

    template <class Node>
    std::shared_ptr<Node> make(const Json& entry) const
    {
        auto node = std::dynamic_pointer_cast<Node>(make(entry));
        if (!node)
            throw std::logic_error("the entry made a node of another class: " + entry.dump());
        return node;
    }

    std::shared_ptr<Document> document = std::make_shared<Document>();
    // Only the item nodes' factory asks for it.
    std::shared_ptr<GraphBuilder> builder = GraphBuilder::create(document);
    std::shared_ptr<GenericNodeFactory> factory = std::make_shared<GenericNodeFactory>();
};

} // namespace JXV::Kinetra::Testing
