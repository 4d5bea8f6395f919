// Every pair of item behaviours, on one item and split over a parent and its child: the graph always
// runs, and a click turns pages and changes visibility exactly as the two behaviours do alone.

#include "BehaviorSupport.h"
#include "SceneTestSupport.h"

#include <Kinetra/behaviors/AudioPlaybackBehavior.h>
#include <Kinetra/behaviors/GotoPageBehavior.h>
#include <Kinetra/behaviors/MoveBehavior.h>
#include <Kinetra/behaviors/OpenHyperlinkBehavior.h>
#include <Kinetra/behaviors/VisibilityShowBehavior.h>
#include <Kinetra/behaviors/VisibilityToggleBehavior.h>
#include <Kinetra/graphCreation/GraphBuilder.h>
#include <Kinetra/scene/IInputEvent.h>
#include <Kinetra/scene/SceneEvents.h>
#include <Kinetra/simulation/Simulator.h>

#include <algorithm>
#include <functional>

using namespace JXV;
using namespace JXV::Kinetra;
using namespace JXV::Kinetra::Testing;

namespace {

using AddBehavior = std::function<void(const std::shared_ptr<Item>&)>;

const std::vector<std::pair<std::string, AddBehavior>>& itemBehaviors()
{
    static const std::vector<std::pair<std::string, AddBehavior>> behaviors = {
        {"page turn", [](const auto& item) { GotoPageBehavior::create(item, 1); }},
        {"show", [](const auto& item) { VisibilityShowBehavior::create(item); }},
        {"toggle", [](const auto& item) { VisibilityToggleBehavior::create(item); }},
        {"link", [](const auto& item) { OpenHyperlinkBehavior::create(item, "https://example.test/", ContentType::Website, 1); }},
        {"sound", [](const auto& item) { AudioPlaybackBehavior::create(item, 3, 1000, false, false); }},
        {"move", [](const auto& item) { MoveBehavior::create(item); }},
    };
    return behaviors;
}

// Two pages; on the first a parent (visible or not) 200 x 200 centred at (100, 100) and its child
// 100 x 100 centred at (150, 150). The behaviours go on the parent, or on the child when `onChild`.
// One click (on the child unless said otherwise); the page and visibility events that follow, sorted.
std::vector<std::string> clickEvents(const std::vector<const AddBehavior*>& onParent,
                                     const std::vector<const AddBehavior*>& onChild, bool parentVisible,
                                     Vec2 at = Vec2(150, 150))
{
    auto document = std::make_shared<Document>();
    std::shared_ptr<Item> parent;
    for (int pageNo = 0; pageNo < 2; ++pageNo) {
        auto page = Page::create(document);
        page->setBounds(Rectangle(800, 600));
        page->setThumbnailContentIndex(pageNo);
        if (pageNo == 0)
            parent = Item::create(page);
    }
    auto child = Item::create(parent);
    parent->setRelBounds(Rectangle(200, 200));
    parent->setRelTrafo(Mat44{Vec2{100, 100}, 0});
    parent->setVisibilityFlag(parentVisible);
    child->setRelBounds(Rectangle(100, 100));
    child->setRelTrafo(Mat44{Vec2{50, 50}, 0});
    child->setVisibilityFlag(true);
    for (const AddBehavior* add : onParent)
        (*add)(parent);
    for (const AddBehavior* add : onChild)
        (*add)(child);

    const auto builder = GraphBuilder::create(document);
    Simulator simulator;
    simulator.initScene(document, builder->buildGraph());
    simulator.setInputEvents({{1, {std::make_shared<ClickInputEvent>(at)}}});
    simulator.process(5);

    std::vector<std::string> events;
    for (const auto& [step, list] : simulator.sceneEvents()) {
        for (const auto& event : list) {
            if (const auto* visibility = dynamic_cast<const VisibilityFlagItemEvent*>(event.get()))
                events.push_back(std::string("visible ") + (visibility->newValue() ? "true" : "false"));
            else if (const auto* camera = dynamic_cast<const ActivePageCameraEvent*>(event.get()))
                events.push_back("page " + std::to_string(camera->newValue()));
        }
    }
    std::sort(events.begin(), events.end());
    return events;
}

std::vector<std::string> merged(std::vector<std::string> first, const std::vector<std::string>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    std::sort(first.begin(), first.end());
    return first;
}

bool bothDriveVisibility(const std::string& first, const std::string& second)
{
    const auto drives = [](const std::string& name) { return name == "show" || name == "toggle"; };
    return drives(first) && drives(second);
}

} // namespace

TEST(BehaviorPairs, AClickMakesWhatEachBehaviorMakesAloneOnOneItemAndOnParentAndChild)
{
    ScopedBehaviorFolder folder;
    LogCapture quiet;
    const auto& behaviors = itemBehaviors();
    const Vec2 besideChild(50, 50);
    for (const bool parentVisible : {true, false}) {
        for (std::size_t first = 0; first < behaviors.size(); ++first) {
            for (std::size_t second = 0; second < behaviors.size(); ++second) {
                const AddBehavior* a = &behaviors[first].second;
                const AddBehavior* b = &behaviors[second].second;
                const std::string pair = behaviors[first].first + " + " + behaviors[second].first +
                                         (parentVisible ? "" : " (hidden)");
                if (first < second) {
                    std::vector<std::string> together;
                    ASSERT_NO_THROW(together = clickEvents({a, b}, {}, parentVisible)) << "one item: " << pair;
                    // Show and toggle both drive the one flag; the later reference wins.
                    if (!bothDriveVisibility(behaviors[first].first, behaviors[second].first)) {
                        EXPECT_EQ(together,
                                  merged(clickEvents({a}, {}, parentVisible), clickEvents({b}, {}, parentVisible)))
                            << "one item: " << pair;
                    }
                }
                if (first != second) {
                    // The child's sensor, when active, takes a click on the child; a click beside the
                    // child reaches the parent's behaviour as if it were alone.
                    ASSERT_NO_THROW(clickEvents({a}, {b}, parentVisible)) << "parent and child: " << pair;
                    EXPECT_EQ(clickEvents({a}, {b}, parentVisible, besideChild),
                              clickEvents({a}, {}, parentVisible, besideChild))
                        << "parent and child: " << pair;
                }
            }
        }
    }
}
