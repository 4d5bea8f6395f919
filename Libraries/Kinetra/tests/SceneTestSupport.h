#pragma once

// Scene fixtures shared by the scene tests: a node that drives item properties, and a small scene.

#include "KinetraTestSupport.h"

#include <Kinetra/scene/Document.h>
#include <Kinetra/scene/Item.h>
#include <Kinetra/scene/Page.h>
#include <Kinetra/scene/UnsetPropertyAccessException.h>
#include <Kinetra/types/Mat44.h>
#include <Kinetra/types/Rectangle.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace JXV::Kinetra::Testing {

// Outputs "bounds" (Rectangle), "trafo" (Mat44), "visible" (bool) and "z" (int), set by hand; each
// holds no value until set.
class SceneDriverNode : public AtomicNode<SceneDriverNode>
{
public:
    static inline const std::string NODE_TYPE_ID = "testSceneDriver";

    static std::shared_ptr<SceneDriverNode> create(std::optional<UniString> persistentID = UniString("N:1"))
    {
        auto node = std::shared_ptr<SceneDriverNode>(new SceneDriverNode());
        if (persistentID)
            node->setPersistentID(*persistentID);
        return node;
    }

    std::string type() const override { return NODE_TYPE_ID; }
    void process() override {}

    void setBounds(const std::optional<Rectangle>& bounds) { outputSlot<Rectangle>({"bounds"})->setValue(bounds); }
    void setTrafo(const std::optional<Mat44>& trafo) { outputSlot<Mat44>({"trafo"})->setValue(trafo); }
    void setVisible(const std::optional<bool>& visible) { outputSlot<bool>({"visible"})->setValue(visible); }
    void setZ(const std::optional<int>& z) { outputSlot<int>({"z"})->setValue(z); }

private:
    SceneDriverNode() : AtomicNode<SceneDriverNode>(std::nullopt)
    {
        addOutputSlot(OutputSlot<Rectangle>::create(true), "bounds");
        addOutputSlot(OutputSlot<Mat44>::create(true), "trafo");
        addOutputSlot(OutputSlot<bool>::create(true), "visible");
        addOutputSlot(OutputSlot<int>::create(true), "z");
    }
};

// The message of what the action threw, with the class for the scene's own exceptions.
inline std::string messageOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const InvalidItemPathException& exception)
    {
        return std::string("InvalidItemPathException: ") + exception.what();
    }
    catch (const UnsetPropertyAccessException& exception)
    {
        return std::string("UnsetPropertyAccessException: ") + exception.what();
    }
    catch (const std::exception& exception)
    {
        return exception.what();
    }
    return "nothing thrown";
}

template <class SceneObject>
Json written(const SceneObject& object)
{
    Json json;
    to_json(json, object);
    return json;
}

// One page (bounds 800 x 600, thumbnail 4) holding A (children A1, A2) and B.
struct SmallScene
{
    std::shared_ptr<Document> document = std::make_shared<Document>();
    std::shared_ptr<Page> page = Page::create(document);
    std::shared_ptr<Item> a = Item::create(page, std::string("A"));
    std::shared_ptr<Item> a1 = Item::create(a, std::string("A1"));
    std::shared_ptr<Item> a2 = Item::create(a, std::string("A2"));
    std::shared_ptr<Item> b = Item::create(page, std::string("B"));

    SmallScene()
    {
        page->setBounds(Rectangle(800, 600));
        page->setThumbnailContentIndex(4);
    }
};

} // namespace JXV::Kinetra::Testing
