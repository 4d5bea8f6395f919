#pragma once

// Node entries read as the graph builder reads them, for a document of a given number of pages, so the
// camera, clock and browser factories have the document they hold weakly.

#include "KinetraStepHarness.h"

#include <Kinetra/impl/GenericNodeFactory.h>
#include <Kinetra/scene/impl/Document.h>
#include <Kinetra/scene/impl/Page.h>

#include <memory>

namespace JXV::Kinetra::Testing {

struct DocumentNodes
{
    explicit DocumentNodes(int pageCount = 1)
    {
        for (int page = 0; page < pageCount; ++page)
            Page::create(document);
        factory->init(document, nullptr);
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
    std::shared_ptr<GenericNodeFactory> factory = std::make_shared<GenericNodeFactory>();
};

} // namespace JXV::Kinetra::Testing
